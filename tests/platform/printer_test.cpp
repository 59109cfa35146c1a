// The page document: lengths with units, page model, operations, saved format,
// and its replay to PDF and page images.
#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "fixtures/render_output.h"
#include "platform/automation/error_state.h"
#include "platform/printer/page_units.h"

using zevaro::printer::PageDocument;
using zevaro::printer::PageOp;
using zevaro::printer::parseLength;
using zevaro::printer::Printer;

TEST(PageUnitsTest, ParsesNumbersAndTextsWithUnits) {
  struct Case {
    QVariant input;
    std::optional<double> twips;
  };
  const Case cases[] = {
      {1440, 1440.0},
      {12.5, 12.5},
      {"1440", 1440.0},
      {"20mm", 20 * 1440 / 25.4},
      {" 0.3mm ", 0.3 * 1440 / 25.4},
      {"2cm", 20 * 1440 / 25.4},
      {"1in", 1440.0},
      {"10pt", 200.0},
      {"100tw", 100.0},
      {"2CM", 20 * 1440 / 25.4},
      {" 5 Twips", 5.0},
      {"", std::nullopt},
      {"mm", std::nullopt},
      {"abc", std::nullopt},
      {"3,5mm", std::nullopt},
      {QVariant(), std::nullopt},
  };
  for (const Case& c : cases) {
    const auto result = parseLength(c.input);
    ASSERT_EQ(result.has_value(), c.twips.has_value()) << c.input.toString().toStdString();
    if (result) {
      EXPECT_NEAR(*result, *c.twips, 1e-9) << c.input.toString().toStdString();
    }
  }
}

TEST(PrinterTest, PageSizesFollowPaperAndOrientation) {
  Printer vsp;
  EXPECT_EQ(vsp.PageWidth(), 11906);
  EXPECT_EQ(vsp.PageHeight(), 16838);
  vsp.setOrientation(zevaro::printer::kLandscape);
  EXPECT_EQ(vsp.PageWidth(), 16838);
  vsp.setPaperSize(zevaro::printer::kPaperLetter);
  EXPECT_EQ(vsp.PageWidth(), 15840);
  EXPECT_EQ(vsp.PageHeight(), 12240);
  vsp.StartDoc();
  vsp.NewPage();
  vsp.setOrientation(zevaro::printer::kPortrait);  // the next page takes it
  vsp.NewPage();
  ASSERT_EQ(vsp.pageCount(), 3);
  EXPECT_EQ(vsp.document().pages[1].width, 15840) << "a started page keeps its size";
  EXPECT_EQ(vsp.document().pages[2].width, 12240);
}

TEST(PrinterTest, RecordsOperationsWithTheirSettings) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setPenColor(0x00A0A0A0);
  vsp.setPenWidth("0.3mm");
  vsp.DrawLine(100, 200, "10mm", 400);
  vsp.setBrushStyle(zevaro::printer::kBrushSolid);
  vsp.setBrushColor(0x00E0E0E0);
  vsp.DrawRectangle(900, 800, 100, 200);  // corners in any order
  vsp.DrawCircle(1000, 1000, 50, 0.5, 1.5);
  const auto& ops = vsp.pageOps(0);
  ASSERT_EQ(ops.size(), 3);
  EXPECT_EQ(ops[0].kind, PageOp::Kind::Line);
  EXPECT_NEAR(ops[0].x2, 566.93, 0.01);
  EXPECT_NEAR(ops[0].penWidth, 17.0, 0.01);
  EXPECT_EQ(ops[0].penColor, 0x00A0A0A0u);
  EXPECT_EQ(ops[1].kind, PageOp::Kind::Rectangle);
  EXPECT_EQ(ops[1].x1, 100);
  EXPECT_EQ(ops[1].y1, 200);
  EXPECT_EQ(ops[1].x2, 900);
  EXPECT_EQ(ops[1].y2, 800);
  EXPECT_EQ(ops[1].brushColor, 0x00E0E0E0u);
  EXPECT_TRUE(ops[2].sector);
  EXPECT_EQ(ops[2].startAngle, 0.5);
}

TEST(PrinterTest, TextPrintsAtCurrentPositionAndMovesOn) {
  Printer vsp;
  vsp.setFontname("Arial");
  vsp.setFontsize(10);
  vsp.setCurrentX("30mm");
  vsp.setCurrentY(2000);
  vsp.setTextAngle(900);
  vsp.setText("Titel");
  vsp.setTextAngle(0);
  vsp.setText("AB");
  const auto& ops = vsp.pageOps(0);
  ASSERT_EQ(ops.size(), 2);
  EXPECT_NEAR(ops[0].x1, 30 * 1440 / 25.4, 1e-6);
  EXPECT_EQ(ops[0].textAngle, 900);
  EXPECT_EQ(ops[1].x1, ops[0].x1);  // a turned text does not move the position
  EXPECT_NEAR(vsp.currentX(), ops[1].x1 + vsp.TextWidth("AB"), 1e-6);
  // A 10 pt line is a little above 200 twips high.
  EXPECT_GE(vsp.TextHeight("XXX"), 200);
  EXPECT_LE(vsp.TextHeight("XXX"), 260);
  EXPECT_EQ(vsp.TextHeight("a\nb"), 2 * vsp.TextHeight("a"));

  // Line breaks of either form move down a line and print nothing themselves.
  const double y = vsp.currentY();
  vsp.setText("\r\n\r\nC\r\nD\n");
  ASSERT_EQ(vsp.pageOps(0).size(), 4);
  EXPECT_EQ(vsp.pageOps(0)[2].text, "C");
  EXPECT_EQ(vsp.pageOps(0)[3].text, "D");
  EXPECT_NEAR(vsp.currentY(), y + 4 * vsp.TextHeight("X"), 1e-6);
}

TEST(PrinterTest, UnreadableLengthIsRefusedAndLeavesTheValue) {
  Printer vsp;
  vsp.setCurrentX(500);
  zevaro::automation::errorState().clear();
  vsp.setCurrentX("links");
  EXPECT_EQ(vsp.currentX(), 500);
  EXPECT_EQ(zevaro::automation::errorState().number(), 380);
  vsp.DrawLine("x", 0, 1, 1);
  EXPECT_EQ(vsp.pageCount(), 0);
  zevaro::automation::errorState().clear();
}

class SavedDocumentTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  static Printer& sample(Printer& vsp) {
    vsp.StartDoc();
    vsp.DrawLine(0, 0, 1000, 1000);
    vsp.setCurrentX(1440);
    vsp.setCurrentY(1440);
    vsp.setText("Blutzucker mg/dl");
    vsp.NewPage();
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    vsp.DrawPicture(logo, 100, 100, "10mm", "10mm");
    vsp.DrawCircle(3000, 3000, 500, 0.1, 2.0);
    vsp.EndDoc();
    return vsp;
  }
};

TEST_F(SavedDocumentTest, RoundTripsEveryOperation) {
  Printer vsp;
  sample(vsp);
  const QString path = dir.filePath("doc.z4p");
  ASSERT_TRUE(vsp.SaveDoc(path));
  PageDocument loaded;
  ASSERT_TRUE(loaded.load(path));
  ASSERT_EQ(loaded.pages.size(), 2);
  ASSERT_EQ(loaded.pages[0].ops.size(), 2);
  EXPECT_EQ(loaded.pages[0].ops[1].text, "Blutzucker mg/dl");
  EXPECT_EQ(loaded.pages[0].ops[1].font, vsp.document().pages[0].ops[1].font);
  ASSERT_EQ(loaded.pages[1].ops.size(), 2);
  EXPECT_EQ(loaded.pages[1].ops[0].picture.pixel(1, 1), QColor(Qt::red).rgb());
  EXPECT_TRUE(loaded.pages[1].ops[1].sector);
  EXPECT_EQ(loaded.pages[1].ops[1].endAngle, 2.0);
}

// The quick print saves a report and converts the file right after: that
// load takes the pages from memory. It must give what reading the file gives
// (pictures as decoded from it, equal ones shared), and a file changed after
// the save is read as it is now.
TEST_F(SavedDocumentTest, ALoadRightAfterTheSaveGivesWhatTheFileReadsBack) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setText("Blutzucker mg/dl");
  QImage shaded(3, 2, QImage::Format_ARGB32_Premultiplied);
  shaded.fill(qRgba(40, 80, 120, 100));
  QImage grey(5, 5, QImage::Format_Grayscale8);
  grey.fill(128);
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  QImage redAgain(4, 4, QImage::Format_RGB32);  // another image, the same pixels
  redAgain.fill(Qt::red);
  vsp.DrawPicture(shaded, 100, 100, "10mm", "5mm");
  vsp.DrawPicture(grey, 400, 100, "10mm", "10mm");
  vsp.DrawPicture(red, 700, 100, "10mm", "10mm");
  vsp.NewPage();
  vsp.DrawPicture(redAgain, 100, 100, "10mm", "10mm");
  vsp.DrawPicture(red, 900, 100, "10mm", "10mm");
  vsp.EndDoc();
  const QString path = dir.filePath("doc.z4p");
  const QString copy = dir.filePath("copy.z4p");
  ASSERT_TRUE(vsp.SaveDoc(path));
  ASSERT_TRUE(QFile::copy(path, copy));

  const auto expectSame = [](const PageDocument& a, const PageDocument& b) {
    ASSERT_EQ(a.pages.size(), b.pages.size());
    EXPECT_EQ(a.tags, b.tags);
    QList<qint64> keysA, keysB;
    for (qsizetype p = 0; p < a.pages.size(); ++p) {
      ASSERT_EQ(a.pages[p].ops.size(), b.pages[p].ops.size());
      for (qsizetype k = 0; k < a.pages[p].ops.size(); ++k) {
        const PageOp& x = a.pages[p].ops[k];
        const PageOp& y = b.pages[p].ops[k];
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.text, y.text);
        EXPECT_EQ(x.font, y.font);
        EXPECT_EQ(x.x1, y.x1);
        EXPECT_EQ(x.y2, y.y2);
        EXPECT_EQ(x.picture.format(), y.picture.format()) << p << "/" << k;
        EXPECT_EQ(x.picture, y.picture) << p << "/" << k;
        if (!x.picture.isNull()) {
          keysA.append(x.picture.cacheKey());
          keysB.append(y.picture.cacheKey());
        }
      }
    }
    // Which pictures are one image (embedded once in a PDF) is the same.
    for (qsizetype i = 0; i < keysA.size(); ++i)
      for (qsizetype j = 0; j < keysA.size(); ++j) EXPECT_EQ(keysA[i] == keysA[j], keysB[i] == keysB[j]);
  };
  PageDocument fromMemory, fromFile, again;
  ASSERT_TRUE(fromMemory.load(path));
  ASSERT_TRUE(fromFile.load(copy));
  expectSame(fromMemory, fromFile);
  ASSERT_TRUE(again.load(path));  // read from the file this time
  expectSame(again, fromFile);

  // Saved again, then the file changed in place before the load.
  ASSERT_TRUE(vsp.SaveDoc(path));
  Printer other;
  other.StartDoc();
  other.setText("Blutdruck mmHg");
  other.EndDoc();
  const QString otherPath = dir.filePath("other.z4p");
  ASSERT_TRUE(other.SaveDoc(otherPath));
  ASSERT_TRUE(vsp.SaveDoc(path));
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(otherPath, path));
  PageDocument changed;
  ASSERT_TRUE(changed.load(path));
  ASSERT_EQ(changed.pages.size(), 1);
  ASSERT_EQ(changed.pages[0].ops.size(), 1);
  EXPECT_EQ(changed.pages[0].ops[0].text, "Blutdruck mmHg");
}

// Pictures of a colour table with the same pixel bits and other colours (a
// black and a red icon of one shape) stay two pictures in their own colours,
// from the file and from the document just saved.
TEST_F(SavedDocumentTest, PicturesOfOneShapeInOtherColoursStayApart) {
  for (const QImage::Format format : {QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_MonoLSB}) {
    SCOPED_TRACE(format);
    QImage black(8, 2, format);
    black.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    black.fill(0);
    black.setPixel(1, 1, 1);
    QImage red = black.copy();
    red.setColorTable({qRgb(255, 0, 0), qRgb(255, 255, 255)});
    Printer vsp;
    vsp.StartDoc();
    vsp.DrawPicture(black, 100, 100, "10mm", "5mm");
    vsp.DrawPicture(red, 900, 100, "10mm", "5mm");
    vsp.EndDoc();
    const QString path = dir.filePath("icons.z4p");
    const QString copy = dir.filePath("icons-copy.z4p");
    QFile::remove(copy);
    ASSERT_TRUE(vsp.SaveDoc(path));
    ASSERT_TRUE(QFile::copy(path, copy));
    for (const QString& file : {copy, path}) {
      PageDocument loaded;
      ASSERT_TRUE(loaded.load(file));
      ASSERT_EQ(loaded.pages.size(), 1);
      ASSERT_EQ(loaded.pages[0].ops.size(), 2);
      const QImage& first = loaded.pages[0].ops[0].picture;
      const QImage& second = loaded.pages[0].ops[1].picture;
      EXPECT_EQ(first.pixel(0, 0), qRgb(0, 0, 0)) << file.toStdString();
      EXPECT_EQ(second.pixel(0, 0), qRgb(255, 0, 0)) << file.toStdString();
      EXPECT_EQ(second.pixel(1, 1), qRgb(255, 255, 255)) << file.toStdString();
    }
  }
}

TEST_F(SavedDocumentTest, RefusesDamagedForeignAndNewerFiles) {
  Printer vsp;
  sample(vsp);
  const QString path = dir.filePath("doc.z4p");
  ASSERT_TRUE(vsp.SaveDoc(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();

  auto loadBytes = [&](const QByteArray& content) {
    const QString other = dir.filePath("other.z4p");
    QFile out(other);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content);
    out.close();
    PageDocument doc;
    doc.pages.append(zevaro::printer::Page{});
    QString error;
    const bool ok = doc.load(other, &error);
    if (!ok) {
      EXPECT_EQ(doc.pages.size(), 1) << "a failed load leaves the document";
      EXPECT_FALSE(error.isEmpty());
    }
    return ok;
  };
  EXPECT_TRUE(loadBytes(bytes));
  EXPECT_FALSE(loadBytes(bytes.left(bytes.size() / 2)));
  EXPECT_FALSE(loadBytes(QByteArray("%PDF-1.4 not ours")));
  QByteArray newer = bytes;
  newer[5] = char(0x7F);  // version field after the four-byte magic
  EXPECT_FALSE(loadBytes(newer));
  QByteArray hugeCount = bytes;
  hugeCount[6] = char(0x7F);  // page count
  EXPECT_FALSE(loadBytes(hugeCount));
  PageDocument none;
  EXPECT_FALSE(none.load(dir.filePath("missing.z4p")));
}

TEST_F(SavedDocumentTest, ReplaysToPdfWithEmbeddedFontsAndToPageImages) {
  Printer vsp;
  sample(vsp);
  const QString pdf = dir.filePath("doc.pdf");
  ASSERT_TRUE(vsp.document().writePdf(pdf, "Bericht"));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.contains("/FontFile2")) << "fonts are embedded";
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2);

  const QImage page = vsp.document().renderPage(0, 72);
  EXPECT_EQ(page.width(), 595);
  EXPECT_EQ(page.height(), 842);
  EXPECT_NE(page.pixel(10, 10), page.pixel(100, 100)) << "the line crosses (10, 10)";
  EXPECT_TRUE(vsp.document().renderPage(5, 72).isNull());
  EXPECT_FALSE(PageDocument().writePdf(dir.filePath("empty.pdf")));
}

// A page's lines look the same in the PDF as its first page and as a later
// one: the thinnest pen (0) and pens of one and of twenty twips, as a PDF
// viewer draws them.
TEST_F(SavedDocumentTest, ThePdfDrawsAPageAlikeAsItsFirstPageAndAsALaterOne) {
  Printer vsp;
  const auto page = [&] {
    for (const int width : {1, 0, 20}) {
      vsp.setPenWidth(width);
      const double y = 2000 + 1000 * width;
      vsp.DrawLine(1440, y, 10000, y);
      vsp.DrawRectangle(1440, y + 200, 10000, y + 600);
    }
  };
  vsp.StartDoc();
  page();
  vsp.NewPage();
  page();
  vsp.EndDoc();
  const QString pdf = dir.filePath("twice.pdf");
  ASSERT_TRUE(vsp.document().writePdf(pdf));
  const QList<QImage> pages = zevaro::test::renderPdfPages(pdf, 50);
  ASSERT_EQ(pages.size(), 2);
  int differing = 0;
  for (int y = 0; y < pages[0].height(); ++y)
    for (int x = 0; x < pages[0].width(); ++x) differing += pages[0].pixel(x, y) != pages[1].pixel(x, y);
  EXPECT_EQ(differing, 0) << "pixels of the first page that differ from the same page printed later";
}

TEST_F(SavedDocumentTest, PrintsThroughThePrinter) {
  Printer vsp;
  sample(vsp);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  ASSERT_TRUE(vsp.document().print(printer));
  QFile file(dir.filePath("printed.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
  QPrinter idle;
  EXPECT_FALSE(PageDocument().print(idle)) << "nothing to print";
}

TEST_F(SavedDocumentTest, PageBeyondAnyPaperIsRefusedAndPreviewsStaySmall) {
  for (const double side : {200000.0, 1e300, -5.0, std::nan("")}) {
    PageDocument huge;
    huge.pages.append(zevaro::printer::Page{side, 16838, 0, 9, {}});
    // Neither written nor, when a file holds it, read (see the page document fuzz test).
    const QString path = dir.filePath("huge.z4p");
    QString error;
    EXPECT_FALSE(huge.save(path, &error)) << side;
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
  }
  // A document made in memory at the largest size, previewed at a huge zoom.
  Printer vsp;
  sample(vsp);
  vsp.document().pages[0].width = PageDocument::kMaxPageSide;
  vsp.document().pages[0].height = PageDocument::kMaxPageSide;
  vsp.setZoom(100000);
  vsp.setPreviewPage(1);
  const QImage preview = vsp.previewImage();
  ASSERT_FALSE(preview.isNull());
  EXPECT_LE(qint64(preview.width()) * preview.height(), PageDocument::kMaxPreviewPixels);
}

// A document with more pages or tags than a file of it may hold is not
// saved: neither the load right after the save nor a later one gives it back.
TEST_F(SavedDocumentTest, DocumentBeyondTheCountsOfAFileIsNotSaved) {
  const QString path = dir.filePath("many.z4p");
  PageDocument pages;
  pages.pages.fill(zevaro::printer::Page{11906, 16838, 0, 9, {}}, 100001);
  PageDocument tags;
  tags.pages.append(zevaro::printer::Page{11906, 16838, 0, 9, {}});
  tags.tags.fill(zevaro::printer::DocumentTag{0, QString()}, 1000001);
  for (const PageDocument* document : {&pages, &tags}) {
    QString error;
    EXPECT_FALSE(document->save(path, &error)) << document->pages.size();
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    PageDocument loaded;
    EXPECT_FALSE(loaded.load(path));
  }
  // At the counts a file holds, the save is read back alike right after it and later.
  pages.pages.resize(100000);
  ASSERT_TRUE(pages.save(path));
  PageDocument first, second;
  ASSERT_TRUE(first.load(path));
  ASSERT_TRUE(second.load(path));
  EXPECT_EQ(first.pages.size(), 100000);
  EXPECT_EQ(second.pages.size(), 100000);
}

TEST_F(SavedDocumentTest, ConverterTurnsTheSavedDocumentIntoAPdf) {
  Printer vsp;
  sample(vsp);
  const QString saved = dir.filePath("doc.z4p");
  ASSERT_TRUE(vsp.SaveDoc(saved));
  const QString pdf = dir.filePath("doc.pdf");
  ASSERT_TRUE(zevaro::printer::convertToPdf(saved, pdf));
  QProcess fonts;
  fonts.start("pdffonts", {pdf});
  ASSERT_TRUE(fonts.waitForFinished(20000));
  const QString listing = QString::fromUtf8(fonts.readAllStandardOutput());
  EXPECT_TRUE(listing.contains("Liberation")) << listing.toStdString();
  const QStringList lines = listing.split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 5);
    EXPECT_EQ(fields[fields.size() - 5], "yes") << "embedded: " << line.toStdString();
  }
  QProcess text;
  text.start("pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("Blutzucker mg/dl"));
  QString error;
  EXPECT_FALSE(zevaro::printer::convertToPdf(dir.filePath("missing.z4p"), dir.filePath("x.pdf"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

TEST(PrinterTest, HatchedBrushesReplayAsHatches) {
  // A red square on white paper with each brush style: solid fills it, the
  // hatches leave white between their red lines, transparent leaves it white.
  struct Case {
    int style;
    bool red;
    bool white;
  } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {5, true, true}, {7, true, true}};
  for (const Case& c : cases) {
    Printer vsp;
    vsp.StartDoc();
    vsp.setPenColor(0x00FFFFFF);
    vsp.setBrushColor(0x000000FF);
    vsp.setBrushStyle(c.style);
    vsp.DrawRectangle(2000, 2000, 4000, 4000);
    vsp.EndDoc();
    const QImage page = vsp.document().renderPage(0, 144);
    bool red = false, white = false;
    // The inside of the square: 2000..4000 twips at 144 dpi is 200..400 pixels.
    for (int y = 220; y < 380; ++y)
      for (int x = 220; x < 380; ++x) {
        const QRgb p = page.pixel(x, y);
        red = red || (qRed(p) > 200 && qGreen(p) < 60);
        white = white || (qRed(p) > 200 && qGreen(p) > 200);
      }
    EXPECT_EQ(red, c.red) << "style " << c.style;
    EXPECT_EQ(white, c.white) << "style " << c.style;
  }
}

// A hatch keeps its spacing on paper, as a legend's symbol shows it: the
// same number of lines crosses a 20 mm square at every resolution.
TEST(PrinterTest, HatchLinesKeepTheirSpacingOnPaper) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setPenColor(0x00FFFFFF);
  vsp.setBrushColor(0x000000FF);
  vsp.setBrushStyle(7);
  vsp.DrawRectangle("20mm", "20mm", "40mm", "40mm");
  vsp.EndDoc();
  // The runs of tinted pixels along the middle row of the square.
  const auto linesAt = [&](double dpi) {
    const QImage page = vsp.document().renderPage(0, dpi);
    const double pixelsPerMm = dpi / 25.4;
    const int y = int(30 * pixelsPerMm);
    int lines = 0;
    bool inLine = false;
    for (int x = int(21 * pixelsPerMm); x < int(39 * pixelsPerMm); ++x) {
      const bool tinted = qGreen(page.pixel(x, y)) < 230;
      lines += tinted && !inLine;
      inLine = tinted;
    }
    return lines;
  };
  const int coarse = linesAt(150), fine = linesAt(300);
  // Diagonals 28 twips apart cross 18 mm some 26 to 52 times, as the two
  // families meet or not on that row.
  EXPECT_GE(coarse, 20);
  EXPECT_LE(coarse, 60);
  EXPECT_NEAR(fine, coarse, 3);
}

// Text widths are kept per font: after a change of font a text is measured in
// the new one.
TEST(PrinterTest, TextIsMeasuredInTheCurrentFont) {
  Printer vsp;
  const QString text = QStringLiteral("Blutzucker 12.03.2026");
  vsp.setFontsize(10);
  const double small = vsp.TextWidth(text);
  const double smallHeight = vsp.TextHeight(text);
  vsp.setFontsize(20);
  const double large = vsp.TextWidth(text);
  EXPECT_GT(large, 1.5 * small);
  EXPECT_GT(vsp.TextHeight(text), 1.5 * smallHeight);
  vsp.setFontBold(true);
  EXPECT_GT(vsp.TextWidth(text), large);
  vsp.setFontBold(false);
  vsp.setFontsize(10);
  EXPECT_EQ(vsp.TextWidth(text), small);
}
