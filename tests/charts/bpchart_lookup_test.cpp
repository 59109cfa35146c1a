// The blood-pressure chart's lookup of the entry under a chart position and
// its glucose statistics.
#include <QSignalSpy>

#include "bpchart_fixture.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/zoom.h"

namespace bpchart_test {
namespace {

using zevaro::charts::kSeriesBasal;
using zevaro::charts::kSeriesBolus;
using zevaro::charts::kSeriesPulse;
using zevaro::charts::kSeriesRapid;
using zevaro::charts::kSeriesSystolic;

double at(int day, int hour, int minute) {
  return PatientDb::date(QStringLiteral("3/%1/2004").arg(day)) + (hour * 60 + minute) / 1440.0;
}

TEST_F(BpChartTest, PressureSearchKeepsToTenMmHgAroundThePointer) {
  db.pressure("3/2/2004", "08:00", 140, 85, 70, 0, QStringLiteral("nach Sport"));
  EXPECT_FALSE(chart->findDataPoint(kSeriesSystolic, at(2, 8, 0), 152));
  EXPECT_EQ(chart->currentDataPoint().id, 0);
  ASSERT_TRUE(chart->findDataPoint(kSeriesSystolic, at(2, 8, 10), 145));
  EXPECT_EQ(chart->currentDataPoint().value, 140);
  EXPECT_EQ(chart->currentDataPoint().comment, QStringLiteral("nach Sport"));
  EXPECT_FALSE(chart->currentDataPoint().locked);
  chart->currentDataPoint().id = 0;
  ASSERT_TRUE(chart->findDataPoint(kSeriesPulse, at(2, 8, 0), 65));
  EXPECT_EQ(chart->currentDataPoint().value, 70);
  chart->currentDataPoint().id = 0;
  EXPECT_FALSE(chart->findDataPoint(kSeriesSystolic, at(3, 8, 0), 140));  // another day
}

TEST_F(BpChartTest, InsulinSearchUsesTheSumOfBothParts) {
  db.insulin("3/2/2004", "08:00", 8, 10, true, QStringLiteral("Mix"));
  for (const qint16 kind : {kSeriesBolus, kSeriesBasal, kSeriesRapid}) {
    chart->currentDataPoint() = {};
    ASSERT_TRUE(chart->findDataPoint(kind, at(2, 9, 0), 300)) << kind;
    EXPECT_EQ(chart->currentDataPoint().value, 18) << kind;
    EXPECT_EQ(chart->currentDataPoint().desc,
              kind == kSeriesBasal ? QStringLiteral("Mix [RAPID]") : QStringLiteral("Mix"));
  }
}

TEST_F(BpChartTest, GlucoseDeviationOfWholeDays) {
  db.glucose("3/2/2004", "08:00", 100).glucose("3/3/2004", "12:00", 120).glucose("3/4/2004", "23:00", 140);
  set(chart.get(), "TimeFrom", PatientDb::time("09:00"));
  set(chart.get(), "TimeUntil", PatientDb::time("10:00"));
  set(chart.get(), "Days", QStringLiteral("2"));
  chart->GetStats();
  EXPECT_NEAR(get(chart.get(), "sd").toDouble(), 20, 1e-9);
  EXPECT_FALSE(get(chart.get(), "nBGHypo").isValid());
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  chart->GetStats();
  EXPECT_TRUE(get(chart.get(), "sd").isNull());
}

}  // namespace
}  // namespace bpchart_test
