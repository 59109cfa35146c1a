// The analysis chart finds the reading under the pointer from the dots it
// drew, with the new-instance colours and with a host's colours in which a
// reading class shares the average line's blue; the hour-count tip of the
// hourly distribution stands for no entry.
#include "analysis_mouse_fixture.h"

namespace analysis_test {
namespace {

constexpr quint32 kAverageBlue = 0x00FF0000;

class AnalysisEntryHitTest : public AnalysisMouseTest {
 protected:
  void SetUp() override {
    AnalysisMouseTest::SetUp();
    // About a minute a pixel.
    chart->resize(1920, 480);
    set(chart.get(), "EditOnClick", true);
    set(chart.get(), "ShowGlucoseAVGLine", true);
    // Hourly averages of 100 at 08:30 and 09:30, joined by the average line.
    db.glucose("3/2/2004", "08:00", 100).glucose("3/2/2004", "08:59", 100);
    db.glucose("3/3/2004", "09:25", 100);
    late = int(db.lastId());
  }
  void click(QPoint p) {
    QTest::mouseMove(chart->graphView(), p);
    QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, p);
  }

  int late = 0;
};

TEST_F(AnalysisEntryHitTest, OnlyADrawnReadingIsReportedAndEdited) {
  for (const quint32 hypo : {0x00FFFF00u, kAverageBlue}) {
    SCOPED_TRACE(hypo);
    set(chart.get(), "colorBGHypo", hypo);
    set(chart.get(), "bgHypo", 110);  // the readings of 100 are hypo dots
    redraw();
    const double yf = chart->gridParams().yfactor;
    QSignalSpy moves(chart.get(), &AnalyzingChart::MouseMoveDataPoint);
    QSignalSpy clicks(chart.get(), &AnalyzingChart::ClickDataPoint);
    calls->clear();
    // On the average line at 09:16, within ten minutes of the 09:25 reading.
    const QPoint line = pixel(556, 100 * yf);
    ASSERT_EQ(zevaro::canvas::fromRgb32(chart->graph().image().pixel(line)), kAverageBlue);
    click(line);
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_TRUE(calls->isEmpty());
    // On the dot itself.
    click(pixel(565, 100 * yf));
    ASSERT_EQ(calls->size(), 1);
    EXPECT_EQ(calls->at(0).id, late);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][2].toInt(), late);
  }
}

// A reading's method decides the lock as in every view: one stored without a
// method is the user's own as one of method 0 is and opens unlocked; an
// imported one (method 5) opens locked while LockImportedData is on.
TEST_F(AnalysisEntryHitTest, AReadingStoredWithoutAMethodIsTheUsersOwn) {
  set(chart.get(), "LockImportedData", true);
  const struct {
    const char* method;
    bool imported;
  } methods[] = {{"NULL", false}, {"0", false}, {"5", true}};
  for (const auto& m : methods) {
    SCOPED_TRACE(m.method);
    db.execute(QStringLiteral("UPDATE glucose SET method=%1").arg(QLatin1String(m.method)));
    redraw();
    calls->clear();
    click(pixel(565, 100 * chart->gridParams().yfactor));
    ASSERT_EQ(calls->size(), 1);
    EXPECT_EQ(calls->at(0).id, late);
    EXPECT_EQ(calls->at(0).locked, m.imported);
  }
}

TEST_F(AnalysisEntryHitTest, AClickOnTheHourCountTipRaisesNothingAfterAReadingWasFound) {
  redraw();
  QSignalSpy moves(chart.get(), &AnalyzingChart::MouseMoveDataPoint);
  QTest::mouseMove(chart->graphView(), pixel(565, 100 * chart->gridParams().yfactor));
  ASSERT_EQ(moves.size(), 1);
  set(chart.get(), "graphtype", 2);
  redraw();
  QSignalSpy clicks(chart.get(), &AnalyzingChart::ClickDataPoint);
  QTest::mouseMove(chart->graphView(), pixel(510, 50));
  ASSERT_TRUE(chart->toolTip().isVisible());
  EXPECT_EQ(chart->toolTip().text(), " 2 ");
  QTest::mouseClick(&chart->toolTip(), Qt::LeftButton);
  EXPECT_TRUE(clicks.isEmpty());
  EXPECT_TRUE(calls->isEmpty());
}

// The hour tip counts the readings of the bar shown: a drawing off the screen
// and a print of another file and period count their own hours, and the tip
// still counts those of the picture; a drawing on the screen hides it.
TEST_F(AnalysisEntryHitTest, TheHourTipCountsTheBarShownWhateverIsDrawnOrPrintedElsewhere) {
  set(chart.get(), "graphtype", 2);
  redraw();
  const QPoint bar = pixel(510, 50);
  QTest::mouseMove(chart->graphView(), bar);
  ASSERT_EQ(chart->toolTip().text(), " 2 ");

  PatientDb other(QStringLiteral("kennwort-b"));
  for (const char* time : {"08:00", "08:10", "08:20", "08:30", "08:40"}) other.glucose("4/6/2004", time, 100);
  zevaro::common::library().sDBPassword = other.password();
  set(chart.get(), "DatabaseName", other.path());
  set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("4/1/2004")));
  set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("4/14/2004")));
  chart->draw(1);
  zevaro::printer::Printer page;
  page.StartDoc();
  chart->PrintGraph(&page, 10, 10, 180, 60);
  page.EndDoc();
  ASSERT_EQ(chart->hourlyStats().nHourCount[8], 5);
  QTest::mouseMove(chart->graphView(), QPoint(0, 0));
  QTest::mouseMove(chart->graphView(), bar);
  ASSERT_TRUE(chart->toolTip().isVisible());
  EXPECT_EQ(chart->toolTip().text(), " 2 ");

  redraw();
  EXPECT_FALSE(chart->toolTip().isVisible());
  QTest::mouseMove(chart->graphView(), QPoint(0, 0));
  QTest::mouseMove(chart->graphView(), bar);
  EXPECT_EQ(chart->toolTip().text(), " 5 ");
}

}  // namespace
}  // namespace analysis_test
