// The blood-pressure chart's lookup of the entry under a chart position and
// its glucose statistics.
#include <QSignalSpy>

#include "bpchart_fixture.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/zoom.h"
#include "database/patient_settings.h"

namespace bpchart_test {
namespace {

using zevaro::charts::kSeriesBasal;
using zevaro::charts::kSeriesBolus;
using zevaro::charts::kSeriesPulse;
using zevaro::charts::kSeriesRapid;
using zevaro::charts::kSeriesSystolic;

// Gives a moment in March 2004 as a day number plus a fraction of a day; at(2, 8, 10) is 2 March
// plus 490/1440.
double at(int day, int hour, int minute) {
  return PatientDb::date(QStringLiteral("3/%1/2004").arg(day)) + (hour * 60 + minute) / 1440.0;
}

TEST_F(BpChartTest, PressureSearchKeepsToTenMmHgAroundThePointer) {
  db.pressure("3/2/2004", "08:00", 140, 85, 70, 0, QStringLiteral("nach Sport"));
  // 152 lies 12 above the stored 140 and misses, while 145 further down lies 5 above it and hits,
  // even with the time ten minutes off.
  EXPECT_FALSE(chart->findDataPoint(kSeriesSystolic, at(2, 8, 0), 152));
  EXPECT_EQ(chart->currentDataPoint().id, 0);
  ASSERT_TRUE(chart->findDataPoint(kSeriesSystolic, at(2, 8, 10), 145));
  EXPECT_EQ(chart->currentDataPoint().value, 140);
  EXPECT_EQ(chart->currentDataPoint().comment, QStringLiteral("nach Sport"));
  EXPECT_FALSE(chart->currentDataPoint().locked);
  // The data point is shared by all searches, so its id goes back to 0, the state of nothing
  // found, before the next one.
  chart->currentDataPoint().id = 0;
  ASSERT_TRUE(chart->findDataPoint(kSeriesPulse, at(2, 8, 0), 65));
  // The systolic search left 140 here, so 70 can only come from the pulse search.
  EXPECT_EQ(chart->currentDataPoint().value, 70);
  chart->currentDataPoint().id = 0;
  EXPECT_FALSE(chart->findDataPoint(kSeriesSystolic, at(3, 8, 0), 140));  // another day
}

TEST_F(BpChartTest, InsulinSearchUsesTheSumOfBothParts) {
  db.insulin("3/2/2004", "08:00", 8, 10, true, QStringLiteral("Mix"));
  for (const qint16 kind : {kSeriesBolus, kSeriesBasal, kSeriesRapid}) {
    chart->currentDataPoint() = {};
    // The pointer is an hour late and at height 300, far from any dose, yet the entry is found:
    // the ten-unit limit of the pressure search does not apply to insulin. The value is 8 + 10 =
    // 18 for each of the three kinds, and only the basal kind adds the rapid mark to the
    // description.
    ASSERT_TRUE(chart->findDataPoint(kind, at(2, 9, 0), 300)) << kind;
    EXPECT_EQ(chart->currentDataPoint().value, 18) << kind;
    EXPECT_EQ(chart->currentDataPoint().desc,
              kind == kSeriesBasal ? QStringLiteral("Mix [RAPID]") : QStringLiteral("Mix"));
  }
}

TEST_F(BpChartTest, GlucoseDeviationOfWholeDays) {
  // All three readings lie outside the 09:00 to 10:00 window set below and still count. Their mean
  // is 120 and the squared deviations add up to 800; divided by n - 1 = 2 that is 400, whose root
  // is 20. Dividing by n would give about 16.3.
  db.glucose("3/2/2004", "08:00", 100).glucose("3/3/2004", "12:00", 120).glucose("3/4/2004", "23:00", 140);
  set(chart.get(), "TimeFrom", PatientDb::time("09:00"));
  set(chart.get(), "TimeUntil", PatientDb::time("10:00"));
  set(chart.get(), "Days", QStringLiteral("2"));
  // The shared patient settings stand for this file (which has no settings
  // row) and hold no limits, whichever file an earlier test filled them from.
  zevaro::database::PatientSettings& shared = zevaro::database::udtPatientSettings();
  zevaro::database::db_GetSettings(db.path(), 0, shared);
  shared = {};
  chart->GetStats();
  EXPECT_NEAR(get(chart.get(), "sd").toDouble(), 20, 1e-9);
  EXPECT_FALSE(get(chart.get(), "nBGHypo").isValid());
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  chart->GetStats();
  // Only the reading of 2 March is left, and one value has no deviation. The result must become
  // null rather than keep the 20 of the previous run.
  EXPECT_TRUE(get(chart.get(), "sd").isNull());
}

}  // namespace
}  // namespace bpchart_test

namespace bpchart_test {
namespace {

TEST_F(BpChartTest, MovesOverAPointReportItAndShowItsToolTip) {
  db.pressure("3/2/2004", "07:45", 128, 85, 70);
  chart->show();
  redraw();
  QSignalSpy moves(chart.get(), &PressureChart::MouseMove);
  QSignalSpy points(chart.get(), &PressureChart::MouseMoveDataPoint);
  // Chart positions are in minutes from the start of the shown range across and in mmHg upwards.
  const double x = minuteOf(2, 7, 45);
  // A pixel of the systolic colour near the reading.
  double px = x, py = 128;
  bool hit = false;
  // The scan goes 3 mmHg up and down in half steps and an hour to either side in steps of five
  // minutes, and stops at the first match. A drawn pixel is needed because the lookup depends on
  // what was painted there, not on the position alone.
  for (double dy = -3; dy <= 3 && !hit; dy += 0.5)
    for (double dx = -60; dx <= 60 && !hit; dx += 5)
      if (chart->graph().Point(x + dx, 128 + dy) == 0x000000FF) {
        px = x + dx;
        py = 128 + dy;
        hit = true;
      }
  ASSERT_TRUE(hit);
  // The view's signal is emitted directly with chart coordinates, so no conversion from widget
  // pixels takes part in this test.
  emit chart->graphView()->mouseMove(0, 0, px, py);
  ASSERT_EQ(moves.size(), 1);
  ASSERT_EQ(points.size(), 1);
  EXPECT_EQ(points[0].at(0).toInt(), 1);
  // This is the stored value, not the pointer's height, which may be up to 3 mmHg away from it.
  EXPECT_EQ(points[0].at(4).toDouble(), 128);
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 1);
  EXPECT_TRUE(chart->toolTip()->isVisible());
  EXPECT_TRUE(chart->toolTip()->text().endsWith(QStringLiteral("128 mmHg")));
  EXPECT_TRUE(chart->toolTip()->text().contains(QStringLiteral("07:45")));
}

TEST_F(BpChartTest, ShiftDragZoomsToTheDaysItCovers) {
  chart->show();
  redraw();
  QSignalSpy bounds(chart.get(), &PressureChart::BoundingBoxChanged);
  // The shown range starts on 1 March, so 3000 minutes is two full days and a bit, which falls on
  // 3 March. The second argument is the shift state; it matters at the press, and the release
  // below comes without it.
  emit chart->graphView()->mouseDown(1, 1, 3000, 50);  // 3 March
  EXPECT_TRUE(chart->zoomBox()->isVisible());
  emit chart->graphView()->mouseUp(1, 0, 8000, 50);  // 6 March 13:20
  ASSERT_EQ(bounds.size(), 1);
  // The drag starts and ends in the middle of a day, but the new range takes whole days.
  EXPECT_EQ(chart->dateFrom(), PatientDb::date("3/3/2004"));
  EXPECT_EQ(chart->dateUntil(), PatientDb::date("3/6/2004"));
  EXPECT_FALSE(get(chart.get(), "ShowMarquee").toBool());
  ASSERT_EQ(chart->zoomHistory().size(), 1);
  // The history keeps the range that was left, which is what a step back needs.
  EXPECT_EQ(chart->zoomHistory().newest().from, PatientDb::date("3/1/2004"));
}

TEST_F(BpChartTest, OtherChartTypesIgnoreMoves) {
  set(chart.get(), "ChartTypeBP", 3);
  redraw();
  QSignalSpy moves(chart.get(), &PressureChart::MouseMove);
  emit chart->graphView()->mouseMove(0, 0, 3000, 50);
  EXPECT_TRUE(moves.isEmpty());
  // The move must leave no trace either: the current date keeps its initial 0.
  EXPECT_EQ(get(chart.get(), "CurrentDate").toDouble(), 0.0);
}

}  // namespace
}  // namespace bpchart_test
