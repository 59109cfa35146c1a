/*
 * Checks how the chart turns a position on its plot into a stored entry. One test compares the
 * query text built for a series, moment, value and id; the rest write rows to a temporary patient
 * database and look them up. A lookup has two modes, chosen by the id in the point handed in: zero
 * searches around the moment and value, anything else asks for that row. The same point carries
 * the result back, so a test that reuses one must mind the id left in it.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "charts/framework/hit_test.h"
#include "common/library_state.h"
#include "database/insulin_groups.h"
#include "fixtures/patient_db.h"
#include "platform/automation/ole_date.h"

using namespace zevaro::charts;
using zevaro::automation::toOleDate;
using zevaro::automation::toOleDateTime;
using zevaro::automation::toOleTime;
using zevaro::testing::PatientDb;

namespace {

// The upper bound is the last second of the day, because a time of day is a fraction below 1 and
// 24:00 would already be the next day.
const double kWholeDay = toOleTime(QTime(23, 59, 59));

double at(int month, int day, int hour, int minute) {
  return toOleDateTime(QDate(2004, month, day), QTime(hour, minute));
}

// The members are filled by position: file, start of the time window, end of it, weekday list. A
// start of 0 is midnight.
HitTestScope allDay(const QString& path = QString(), const QString& days = QString()) {
  return {path, 0, kWholeDay, days};
}

// The expected texts fix the rules of the query: a nonzero id replaces the value, date, time and
// weekday conditions, a moment of 0 drops the date condition, and the insulin series get no value
// condition. A series without a table gives an empty text.
TEST(BgChartHitSql, QueriesOfEverySeries) {
  const double when = at(3, 7, 8, 10);
  // The start lies after the end, so the window runs over midnight and becomes two ranges joined
  // by OR. The day list holds an entry that is no number, and the query then gets the list (0)
  // instead of the days 2 and 3.
  const HitTestScope wrap{QString(), toOleTime(QTime(22, 0)), toOleTime(QTime(6, 0)),
                          QStringLiteral("2, 3,x")};
  struct Case {
    qint16 series;
    double when;
    qint32 value;
    qint32 id;
    HitTestScope scope;
    // Compared character by character, so the doubled space left where a condition is absent
    // counts too.
    QString sql;
  } cases[] = {
      {0, when, 123, 0, allDay(),
       "SELECT *, value FROM glucose WHERE IIf(bloodtype IS NULL, 0, bloodtype)<4 AND (value BETWEEN 113 AND "
       "133) AND (vdate BETWEEN "
       "#3/7/2004# AND #3/7/2004#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  ORDER BY vdate, vtime"},
      {0, when, 123, 17, allDay(),
       "SELECT *, value FROM glucose WHERE IIf(bloodtype IS NULL, 0, bloodtype)<4 AND  ID=17"},
      // The insulin parts by their group: the basal part with the pump
      // rates, the rapid outline as the bolus part it frames.
      {2, when, 40, 0, allDay(QString(), QStringLiteral("2,3")),
       QStringLiteral("SELECT *, ") + zevaro::database::insulin_sql::kBasal +
           " as [value] FROM insulin WHERE (vdate BETWEEN #3/7/2004# AND #3/7/2004#) AND "
           "(vtime BETWEEN #00:00# AND #23:59:59#) AND (weekday(vdate) IN (2,3)) ORDER BY vdate, vtime"},
      {3, 0, 40, 0, allDay(),
       QStringLiteral("SELECT *, ") + zevaro::database::insulin_sql::kBolusAndRapid +
           " as [value] FROM insulin WHERE (vtime BETWEEN #00:00# AND #23:59:59#)  ORDER BY vdate, vtime"},
      {4, when, 2, 0, wrap,
       "SELECT *, value FROM intakes WHERE (value BETWEEN -8 AND 12) AND (vdate BETWEEN #3/7/2004# AND "
       "#3/7/2004#) AND ( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime BETWEEN #00:00# AND #06:00:59#) ) "
       "AND "
       "(weekday(vdate) IN (0)) ORDER BY vdate, vtime"},
      {5, when, 120, 0, allDay(),
       "SELECT *, BPSys as [value] FROM pressure WHERE (BPSys BETWEEN 110 AND 130) AND (vdate BETWEEN "
       "#3/7/2004# AND #3/7/2004#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  ORDER BY vdate, vtime"},
      {8, 0, 0, 9, allDay(), "SELECT *, value FROM activities WHERE  ID=9"},
      {9, 0, 0, 9, allDay(), "SELECT *, value FROM medicaldata WHERE  ID=9"},
      {10, when, 0, 0, allDay(), ""},
      {-1, when, 0, 0, allDay(), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hitTestSql(c.series, c.when, c.value, c.id, c.scope), c.sql)
        << "series " << c.series << " id " << c.id;
  }
}

class BgChartHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library state is shared by the whole process, so it is copied before the password
    // changes and put back in TearDown; otherwise later tests would run with this database's
    // password.
    saved_ = zevaro::common::library();
    zevaro::common::library().sDBPassword = db.password();
  }
  void TearDown() override { zevaro::common::library() = saved_; }

  // The point is input as well as output: with a nonzero id in it, moment and value no longer
  // choose the entry.
  bool find(qint16 series, double when, qint32 value, DataPoint& point, const QString& days = QString(),
            HitTestExtras* extras = nullptr) {
    return FindDataPoint(series, when, value, point, allDay(db.path(), days), extras);
  }

  PatientDb db;
  zevaro::common::LibraryState saved_;
};

// Both readings lie in the window 113 to 133, so the sum of minutes and value difference decides:
// 13 for the first, 12 for the second.
TEST_F(BgChartHitTest, NearestReadingInTimeAndValueWins) {
  db.glucose("3/7/2004", "08:00", 120).glucose("3/7/2004", "08:20", 125, 1, 0, "nach dem Essen");
  const qint64 later = db.lastId();
  DataPoint point;
  point.series = kSeriesGlucose;
  HitTestExtras extras;
  // 08:00: 10 minutes + 3 mg/dl; 08:20: 10 minutes + 2 mg/dl.
  ASSERT_TRUE(find(kSeriesGlucose, at(3, 7, 8, 10), 123, point, QString(), &extras));
  EXPECT_EQ(point.id, later);
  EXPECT_EQ(point.value, 125);
  EXPECT_EQ(point.date, toOleDate(QDate(2004, 3, 7)));
  EXPECT_NEAR(point.time, toOleTime(QTime(8, 20)), 1e-9);
  EXPECT_EQ(point.comment, QStringLiteral("nach dem Essen"));
  EXPECT_EQ(extras.bloodtype, 1);
  EXPECT_EQ(point.series, kSeriesGlucose);  // the caller's
}

// Both entries are 10 minutes away with no difference in value. The query sorts by date and time,
// and the first of equals is kept.
TEST_F(BgChartHitTest, EqualSumsGiveTheEarlierEntry) {
  db.glucose("3/7/2004", "08:00", 120);
  const qint64 first = db.lastId();
  db.glucose("3/7/2004", "08:20", 120);
  DataPoint point;
  ASSERT_TRUE(find(kSeriesGlucose, at(3, 7, 8, 10), 120, point));
  EXPECT_EQ(point.id, first);
}

// The bounds are inclusive: 131 is outside 110 to 130 when 120 is asked for, but on the edge of
// 111 to 131 for 121.
TEST_F(BgChartHitTest, ValueWindowIsTenEitherSide) {
  db.glucose("3/7/2004", "08:00", 131);
  DataPoint point;
  EXPECT_FALSE(find(kSeriesGlucose, at(3, 7, 8, 0), 120, point));
  EXPECT_EQ(point.id, 0);
  EXPECT_TRUE(find(kSeriesGlucose, at(3, 7, 8, 0), 121, point));
}

TEST_F(BgChartHitTest, SensorReadingsAreNeverHit) {
  db.glucose("3/7/2004", "08:00", 120, 255);
  const qint64 sensor = db.lastId();
  DataPoint point;
  EXPECT_FALSE(find(kSeriesGlucose, at(3, 7, 8, 0), 120, point));
  // The blood type condition stays in the query by id, so naming the row directly does not reach
  // it either.
  point.id = qint32(sensor);
  EXPECT_FALSE(find(kSeriesGlucose, 0, 0, point));
  EXPECT_EQ(point.id, 0);  // no entry found, none named
}

TEST_F(BgChartHitTest, InsulinHasNoValueWindowAndBasalMarksRapid) {
  db.insulin("3/7/2004", "07:00", 8, 20, true, QStringLiteral("Morgens"));
  const qint64 id = db.lastId();
  DataPoint point;
  // The dose of 20 is found although 190 is asked for, five hours away: insulin is chosen without
  // regard to a value window.
  ASSERT_TRUE(find(kSeriesBasal, at(3, 7, 12, 0), 190, point));
  EXPECT_EQ(point.id, id);
  EXPECT_EQ(point.value, 20);
  // The rapid flag of the row is shown in the basal description alone; the bolus read from the
  // same row below keeps the plain text.
  EXPECT_EQ(point.desc, QStringLiteral("Morgens [RAPID]"));

  DataPoint bolus;
  ASSERT_TRUE(find(kSeriesBolus, at(3, 7, 12, 0), 0, bolus));
  EXPECT_EQ(bolus.value, 8);
  EXPECT_EQ(bolus.desc, QStringLiteral("Morgens"));
  DataPoint rapid;
  ASSERT_TRUE(find(kSeriesRapid, at(3, 7, 12, 0), 0, rapid));
  EXPECT_EQ(rapid.id, id);
}

TEST_F(BgChartHitTest, TimeWindowOverMidnightAndWeekdays) {
  // 7 March 2004 is a Sunday.
  db.glucose("3/7/2004", "23:00", 100).glucose("3/7/2004", "12:00", 100).glucose("3/7/2004", "05:00", 100);
  const HitTestScope night{db.path(), toOleTime(QTime(22, 0)), toOleTime(QTime(6, 0)), QString()};
  DataPoint point;
  // The window wraps the time of day, not the date: all three rows belong to 7 March. From noon,
  // 23:00 is 11 hours off and 05:00 is 7, so the early one wins.
  ASSERT_TRUE(FindDataPoint(kSeriesGlucose, at(3, 7, 12, 0), 100, point, night));
  EXPECT_NEAR(point.time, toOleTime(QTime(5, 0)), 1e-9);  // 7 hours off; 12:00 is outside the window

  DataPoint workday;
  EXPECT_FALSE(find(kSeriesGlucose, at(3, 7, 12, 0), 100, workday, QStringLiteral("2,3,4,5,6")));
  // The failed lookup before left the id at 0, so this is a search again and not a lookup by id.
  EXPECT_TRUE(find(kSeriesGlucose, at(3, 7, 12, 0), 100, workday, QStringLiteral("0")));
}

// A lookup that finds nothing names no entry: not the one shown before, nor
// the file it came from, so that nothing is edited or deleted in its name.
TEST_F(BgChartHitTest, ByIdOfAnotherTableFailsAndNamesNoEntry) {
  db.sport("3/7/2004", "10:00", 45, QStringLiteral("Laufen"));
  const qint64 sport = db.lastId();
  db.glucose("3/7/2004", "09:00", 100);
  DataPoint point;
  point.series = kSeriesSport;
  point.id = qint32(sport) + 100;
  // Leftovers of an earlier hit, filled in so that the checks below can tell clearing from never
  // having been set.
  point.desc = QStringLiteral("vorher");
  point.file = zevaro::database::EntryFile(QStringLiteral("/elsewhere/other.pxd"), QStringLiteral("pw"));
  EXPECT_FALSE(find(kSeriesSport, 0, 0, point));
  EXPECT_EQ(point.id, 0);
  EXPECT_EQ(point.desc, QString());
  EXPECT_TRUE(point.file.empty());
  EXPECT_EQ(point.series, kSeriesSport);

  point.id = qint32(sport);
  ASSERT_TRUE(find(kSeriesSport, 0, 0, point));
  EXPECT_EQ(point.value, 45);
  EXPECT_EQ(point.desc, QStringLiteral("Laufen"));
}

TEST_F(BgChartHitTest, MethodSetsAndClearsTheLock) {
  db.glucose("3/7/2004", "08:00", 100, 0, 0, QString(), 3).glucose("3/7/2004", "18:00", 200);
  DataPoint point;
  HitTestExtras extras;
  ASSERT_TRUE(find(kSeriesGlucose, at(3, 7, 8, 0), 100, point, QString(), &extras));
  EXPECT_TRUE(point.locked);
  EXPECT_EQ(extras.method, 3);
  // Without this reset the next call would fetch the 08:00 entry again by its id.
  point.id = 0;
  ASSERT_TRUE(find(kSeriesGlucose, at(3, 7, 18, 0), 200, point, QString(), &extras));
  EXPECT_FALSE(point.locked);
  EXPECT_EQ(extras.method, 0);
  // Stored without a method (a dialog's or an older file's entry): typed by
  // hand, for the glucose, pressure and insulin charts alike.
  db.row("glucose", {{"vdate", PatientDb::date("3/7/2004")},
                     {"vtime", PatientDb::time("20:00")},
                     {"value", 250},
                     {"method", QVariant()}});
  point.id = 0;
  ASSERT_TRUE(find(kSeriesGlucose, at(3, 7, 20, 0), 250, point, QString(), &extras));
  EXPECT_FALSE(point.locked);
  EXPECT_EQ(extras.method, 0);
  // A failed lookup names no entry, locked or not.
  point.locked = true;
  point.id = 0;
  EXPECT_FALSE(find(kSeriesGlucose, at(3, 7, 18, 0), 400, point));
  EXPECT_FALSE(point.locked);
}

TEST_F(BgChartHitTest, WithoutADayEveryDayIsACandidateAndTheSumDoesNotOverflow) {
  // Without a day the minute distances from day 0 are millions of minutes,
  // far beyond a 16-bit sum: the nearest entry is still picked.
  db.glucose("3/9/2004", "08:00", 100).glucose("3/1/2004", "08:00", 100);
  // The 1 March row is inserted last, so the earliest entry has the higher id and cannot win by
  // insertion order.
  const qint64 earliest = db.lastId();
  DataPoint point;
  // Day 0 is 30 December 1899, which puts 1 March 2004 at day 38047, about 54.8 million minutes
  // away; the entry of 9 March is 11520 minutes further.
  ASSERT_TRUE(find(kSeriesGlucose, 0, 100, point));
  EXPECT_EQ(point.id, earliest);
}

TEST_F(BgChartHitTest, MissingDatabaseFindsNothing) {
  DataPoint point;
  EXPECT_FALSE(FindDataPoint(kSeriesGlucose, at(3, 7, 8, 0), 100, point,
                             allDay(db.folder() + QStringLiteral("/none.db"))));
  // Here the file exists and the series is the unknown part; both cases must report no hit.
  EXPECT_FALSE(FindDataPoint(42, at(3, 7, 8, 0), 100, point, allDay(db.path())));
}

}  // namespace
