// The shipped doctor's report prints every page the same whatever printed
// before it: its entries in reverse order give, page for page, the pages of
// each entry printed alone, compared as a PDF viewer draws them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "fixtures/render_output.h"
#include "quickprint/quick_print.h"
#include "report/report_fixture.h"

namespace {

using report_test::VariedDaysReportTest;

constexpr int kDotsPerInch = 50;

class DoctorsReportOrderTest : public VariedDaysReportTest {
 protected:
  void SetUp() override {
    VariedDaysReportTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // The report file's settings as the quick print program hands them over.
    const QString file = QStringLiteral(ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt");
    report->setbgAutoScale(false);
    report->setbgscalemax(
        zevaro::quickprint::GetIni(QStringLiteral("SETUP"), QStringLiteral("ShowMAX"), "500", file).toInt());
    report->setParameterBG(
        QStringLiteral("|Show24hmode=-1|ConnectBG=0|ShowGlucoseAVGLine=-1|StartTime=0|ShowGlucoseCont=-1"));
    // The quarter that ends with the fixture's days.
    entries = zevaro::quickprint::GetReportDef(file, QStringLiteral("02032024"), 0, 0)
                  .split(QLatin1Char('|'), Qt::SkipEmptyParts);
  }

  // The pages of a run of the entries as drawn from its PDF, without their
  // footers (the page numbers count on through the document).
  QList<QImage> printed(const QStringList& run) {
    report->setReportDef(run.join(QLatin1Char('|')) + QLatin1Char('|'));
    EXPECT_TRUE(report->CreateReport()) << report->status().toStdString();
    const QString pdf = dir.filePath(QStringLiteral("run%1.pdf").arg(++runs));
    if (!report->vsp().document().writePdf(pdf)) return {};
    QList<QImage> pages = zevaro::test::renderPdfPages(pdf, kDotsPerInch);
    // The footer stands below the bottom rule, 20 mm above the paper's edge.
    const int footer = qRound(19.5 / 25.4 * kDotsPerInch);
    for (QImage& page : pages)
      for (int y = page.height() - footer; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) page.setPixel(x, y, qRgb(255, 255, 255));
    return pages;
  }

  QTemporaryDir dir;
  QStringList entries;
  int runs = 0;
};

TEST_F(DoctorsReportOrderTest, EntriesInReverseOrderPrintTheSamePagesAsEachAlone) {
  ASSERT_EQ(entries.size(), 15);
  EXPECT_TRUE(entries.first().startsWith("035")) << "the pass comes first, so reversed it comes last";
  QStringList reversed = entries;
  std::reverse(reversed.begin(), reversed.end());
  const QList<QImage> together = printed(reversed);
  QList<QImage> alone;
  QStringList owners;  // the entry type of each page printed alone
  for (const QString& entry : reversed) {
    const QList<QImage> own = printed({entry});
    ASSERT_FALSE(own.isEmpty()) << entry.toStdString();
    alone += own;
    for (qsizetype i = 0; i < own.size(); ++i) owners << entry.left(3);
  }
  ASSERT_EQ(together.size(), alone.size());
  for (qsizetype page = 0; page < alone.size(); ++page) {
    ASSERT_EQ(together[page].size(), alone[page].size()) << "page " << page + 1;
    int differing = 0;
    for (int y = 0; y < alone[page].height(); ++y)
      for (int x = 0; x < alone[page].width(); ++x)
        differing += together[page].pixel(x, y) != alone[page].pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels of page " << page + 1 << " (type " << owners[page].toStdString()
                            << ") that differ from the entry printed alone";
  }
}

}  // namespace
