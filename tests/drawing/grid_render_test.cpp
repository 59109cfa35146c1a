// A printed grid rendered to a PDF file and to a page image.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "drawing/print_grid.h"
#include "drawing_test_util.h"

using namespace zevaro::drawing;
using zevaro::printer::Printer;

TEST(GridRenderTest, PrintedGridBecomesAValidPdfAndPageImage) {
  Printer vsp;
  vsp.setOrientation(zevaro::printer::kLandscape);
  vsp.StartDoc();
  GridParams p;
  p.scalemax = 300;
  p.ShowTargetArea = true;
  p.targetmin = 80;
  p.targetmax = 160;
  p.datefrom = drawing_test::ole(2004, 3, 1);
  p.DateUntil = drawing_test::ole(2004, 3, 14);
  p.AxisTitleLeft = "Blutzucker (mg/dl)";
  p.caption = "Zeitraum 01.03.2004 - 14.03.2004";
  p.box.left = 1134;
  p.box.top = 1134;
  p.box.width = 14000;
  p.box.height = 6000;
  // print_grid takes the mode by reference and may replace it, so it needs a variable here and not
  // the bare constant.
  GridMode mode = gridPeriod;
  print_grid(p, vsp, mode);
  vsp.EndDoc();

  QTemporaryDir dir;
  const QString pdf = dir.filePath("grid.pdf");
  ASSERT_TRUE(vsp.document().writePdf(pdf, "Blutzucker"));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-1."));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
  // FontFile2 is the PDF key for an embedded TrueType font, so the text does not depend on fonts
  // installed where the file is opened.
  EXPECT_TRUE(bytes.contains("/FontFile2"));

  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // The text check needs an external tool; where pdftotext is not installed, this part is skipped
  // and the test goes on.
  if (!pdftotext.isEmpty()) {
    QProcess extract;
    extract.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(extract.waitForFinished(10000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    for (const char* expected : {"Zeitraum 01.03.2004 - 14.03.2004", "280", "40", "01.03.2004", "13.03.2004"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in\n" << text.toStdString();
  }

  const QString png = dir.filePath("grid.png");
  ASSERT_TRUE(vsp.document().renderPage(0, 96).save(png));
  const QImage image(png);
  ASSERT_FALSE(image.isNull());
  // 297 mm at 96 dots per inch are 1122.5 pixels and 210 mm are 793.7; both are expected rounded
  // to whole pixels.
  EXPECT_EQ(image.width(), 1123);  // A4 landscape at 96 dots per inch
  EXPECT_EQ(image.height(), 794);
  // The grid's frame is black at the box's top-left corner, the band grey.
  const int frameX = tx(700) * 96 / 1440;
  // A twip is 1/1440 inch, hence the factor 96 / 1440. With the box's bottom at 7134 and 6000 /
  // 337.5 twips a unit, the value 300 lies at 1801 twips, which is pixel row 120.
  const int frameY = tyValue(300) * 96 / 1440;
  bool black = false;
  // One row of tolerance on either side absorbs the rounding from twips to pixels; the mask drops
  // the alpha byte.
  for (int y = frameY - 1; y <= frameY + 1; ++y) black = black || (image.pixel(frameX, y) & 0xFFFFFF) == 0;
  EXPECT_TRUE(black);
  // 125 is inside the band of 80 to 160 and off the value lines, and 8000 twips fall between two
  // day lines, so the pixel shows the band alone.
  EXPECT_EQ(image.pixel(8000 * 96 / 1440, tyValue(125) * 96 / 1440) & 0xFFFFFF, 0xE0E0E0u);
}
