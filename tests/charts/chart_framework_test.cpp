// What every period chart shares: x counted from 00:00 of the first day, the
// target band of a new chart, and entries stored in the last minute of a day.
#include <QTime>
#include <cmath>
#include <functional>
#include <limits>

#include "bpchart_fixture.h"
#include "chart_fixture.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"

namespace chart_test {
namespace {

using zevaro::automation::OleDate;
using zevaro::charts::chartMinutes;
using zevaro::charts::chartMoment;
using zevaro::charts::targetBandColor;
using Kind = DrawOp::Kind;

constexpr quint32 kNewInstanceBand = 0x08000000;

double day(int d) {
  return PatientDb::date(QStringLiteral("3/%1/2004").arg(d));
}

TEST(ChartUnits, XCountsFromMidnightOfTheFirstDay) {
  const OleDate from = day(1) + PatientDb::time("08:00");
  EXPECT_EQ(chartMinutes(from, day(1), PatientDb::time("08:00")), 480);
  EXPECT_EQ(chartMinutes(from, day(2), PatientDb::time("07:45:30")), 1440 + 465);
  EXPECT_EQ(chartMinutes(day(1), day(1), 0), 0);
  EXPECT_DOUBLE_EQ(chartMoment(from, 1440 + 465), day(2) + PatientDb::time("07:45"));
  EXPECT_DOUBLE_EQ(chartMoment(day(1), 0), day(1));
  EXPECT_EQ(targetBandColor(0x00FF00FF), 0x00FF00FFu);
  EXPECT_NE(targetBandColor(kNewInstanceBand) & 0x00FFFFFFu, 0u);
}

// Chart x counts the day number and the hours and minutes of each value as
// its calendar date and clock time give them: also for values that round up
// to midnight, negative days, and values out of the range of dates (day 0, and
// the -1 hour and minute of an invalid time).
TEST(ChartUnits, XCountsTheDateAndClockTimeOfEveryValue) {
  using zevaro::automation::oleToDate;
  using zevaro::automation::oleToTime;
  const auto minutesOf = [](OleDate day, OleDate time) {
    const QTime clock = oleToTime(time);
    return QDate(1899, 12, 30).daysTo(oleToDate(day)) * 1440 + clock.hour() * 60 + clock.minute();
  };
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const OleDate values[] = {0,    0.5,        38053,   38053.25,  38053.9999999,    38053.99998, -1.25,
                            -0.5, -0.9999999, -657434, -657434.5, 2958465.9999999,  2958466,     1e300,
                            kNaN, kInf,       -kInf,   0.0006944, 0.999988425925926};
  for (const OleDate from : {0.0, day(1), day(1) + 0.75, -1.25, kNaN}) {
    for (const OleDate d : values) {
      for (const OleDate t : values) {
        EXPECT_EQ(chartMinutes(from, d, t), qint32(minutesOf(d, t) - minutesOf(from, 0)))
            << from << " " << d << " " << t;
      }
    }
  }
}

// A series reads the stored numbers of its rows read whole: the same number
// the conversion of the field's value gives, for every value a file holds
// (whole and decimal numbers, yes/no values, texts that are or are not
// numbers, Null) and none for a column the query lacks.
TEST_F(ChartTest, SeriesNumbersAreTheConvertedValuesOfTheirFields) {
  db.execute(QStringLiteral(
      "CREATE TABLE probe (ID INTEGER PRIMARY KEY, n DOUBLE, flag YESNO, t TEXT);"
      "INSERT INTO probe (n, flag, t) VALUES (12, 0, '80,5'), (-3, 1, '80.5'), (4.75, -1, 'abc'),"
      "(1099511627776, 5, ''), (9223372036854775807, NULL, ' 7 '), ('80,5', 'True', NULL),"
      "('abc', 'x', 12), (NULL, 0, 4.75), (38053.3125, 1, '3/7/2004'), (1e300, 0, -2147483649),"
      "(-0.0, 1, 'Wahr'), ('', 0, 38053.5)"));
  zevaro::charts::SeriesQuery query(*chart, db.path(),
                                    QStringLiteral("SELECT n, flag, t FROM probe ORDER BY ID"));
  ASSERT_TRUE(query.isOpen());
  int rows = 0;
  for (zevaro::jet::Recordset& walk = query.rows(); !walk.isEOF(); walk.MoveNext(), ++rows) {
    for (int c = 0; c < 3; ++c) {
      const QVariant v = query.value(c);
      const double expected = !v.isValid() || v.isNull() ? 0 : zevaro::automation::cDbl(v).valueOr(0);
      EXPECT_EQ(query.number(c), expected) << rows << " " << c << " " << v.toString().toStdString();
    }
    EXPECT_EQ(query.number(-1), 0);
  }
  EXPECT_EQ(rows, 12);
}

// Day counts of a period stay in 16 bits: a period from day 0 does not wrap
// to a negative count.
TEST(ChartUnits, DayCountsOfAPeriodStayInSixteenBits) {
  struct Case {
    OleDate from, until;
    int days, periodDays;
  } cases[] = {
      {day(1), day(14), 13, 14},
      {day(1) + 0.75, day(1) + 0.25, 0, 1},
      {0, PatientDb::date("12/31/2026"), 32767, 32767},
      {0, PatientDb::date("9/16/1989"), 32767, 32767},  // 32767 days: one day more than fits
      {0, PatientDb::date("9/15/1989"), 32766, 32767},
      {PatientDb::date("12/31/2026"), 0, -32768, -32768},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zevaro::charts::calendarDays(c.from, c.until), c.days) << c.until;
    EXPECT_EQ(zevaro::charts::periodDayCount(c.from, c.until), c.periodDays) << c.until;
  }
}

// The days a weekday list lets through (1 Sunday to 7 Saturday, as the
// queries count): 1 March 2004 is a Monday.
TEST(ChartUnits, DaysOfAWeekdayListCountTheDaysOfThePeriodOnThoseWeekdays) {
  const struct {
    const char *from, *until, *days;
    int counted;
  } cases[] = {
      {"3/1/2004", "3/14/2004", "", 14},   {"3/1/2004", "3/14/2004", "0", 14},
      {"3/1/2004", "3/7/2004", "2", 1},    {"3/1/2004", "3/17/2004", "2, 4", 6},
      {"3/1/2004", "3/17/2004", "1,7", 4}, {"3/2/2004", "3/2/2004", "2", 0},
      {"3/1/2004", "3/14/2004", "8", 0},   {"3/1/2004", "3/14/2004", "2,x", 0},
      {"3/14/2004", "3/1/2004", "2", 0},   {"1/1/1900", "12/31/2099", "1,2,3,4,5,6,7", 73049},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zevaro::charts::daysOfWeekdays(PatientDb::date(c.from), PatientDb::date(c.until), c.days),
              c.counted)
        << c.from << "-" << c.until << " [" << c.days << "]";
}

// The dots and circles of a drawing at a chart x and a value (in the chart's
// value units).
QList<DrawOp> opsAt(const zevaro::charts::ChartControl& chart, double x, double value) {
  const double yfactor = chart.gridParams().yfactor == 0 ? 1 : chart.gridParams().yfactor;
  QList<DrawOp> out;
  for (const DrawOp& op : chart.graph().recorded())
    if ((op.kind == Kind::Point || op.kind == Kind::Circle) && op.x1 == x &&
        std::abs(op.y1 - value * yfactor) < 1e-9)
      out.append(op);
  return out;
}

// The glucose chart and the pressure chart alike: a first day with a time of
// day, a reading in the last minute of the period's last day, the band of a
// new chart.
double minuteOf(int d, int hour, int minute) {
  return (d - 1) * 1440 + hour * 60 + minute;
}

void checkPeriodAndBand(zevaro::charts::ChartControl& chart, const std::function<void()>& redraw,
                        const std::function<void(const QString&, const QString&, int)>& reading) {
  reading("3/2/2004", "07:45", 130);
  reading("3/14/2004", "23:59:30", 140);
  set(&chart, "datefrom", day(1) + PatientDb::time("08:00"));
  redraw();
  const auto& pic = chart.graph();
  EXPECT_FALSE(opsAt(chart, minuteOf(2, 7, 45), 130).isEmpty());
  // Stored within the last minute of a window ending 23:59:59.
  EXPECT_FALSE(opsAt(chart, minuteOf(14, 23, 59), 140).isEmpty());
  // The grid's day lines start at 00:00 of the first day too.
  EXPECT_EQ(chart.gridParams().xextent, 14 * 1440);
  // The band of a new chart lets the readings show through.
  EXPECT_EQ(chart.gridParams().colorTargetArea, targetBandColor(kNewInstanceBand));
  EXPECT_FALSE(ops(pic, Kind::FilledBox, targetBandColor(kNewInstanceBand)).isEmpty());
  EXPECT_TRUE(ops(pic, Kind::FilledBox, 0).isEmpty());
}

TEST_F(ChartTest, GlucoseSeriesFromMidnightOfTheFirstDayOverALightBand) {
  EXPECT_EQ(get(chart.get(), "colorBGTargetArea").toUInt(), kNewInstanceBand);
  checkPeriodAndBand(
      *chart, [this] { redraw(); },
      [this](const QString& d, const QString& t, int v) { db.glucose(d, t, v); });
  EXPECT_EQ(get(chart.get(), "colorBGTargetArea").toUInt(), kNewInstanceBand);
}

class PressurePeriod : public bpchart_test::BpChartTest {};

TEST_F(PressurePeriod, PressureSeriesFromMidnightOfTheFirstDayOverALightBand) {
  checkPeriodAndBand(
      *chart, [this] { redraw(); },
      [this](const QString& d, const QString& t, int v) { db.pressure(d, t, v, 80, 60); });
  EXPECT_EQ(get(chart.get(), "colorBPTargetArea").toUInt(), kNewInstanceBand);
}

}  // namespace
}  // namespace chart_test
