/*
 * Pins the exact SQL text of the diary builders: lists, averages, maxima, date ranges and
 * deletions. Each table entry holds a name, the text a builder returned for fixed arguments and
 * the text expected of it. Googletest hands the entries one at a time to a single parameterised
 * test, which compares the two strings. The statements are compared, not run, so a changed space
 * or letter case fails just as a changed condition does. The four lists share the test class and
 * the date and time constants and differ in the kind of statement they cover.
 */
#include "database/sql_diary.h"

#include <gtest/gtest.h>

#include "sql_test_support.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::Golden;

// Dates and times go to the builders as plain doubles. March has a one-digit month and its first
// day a one-digit day, so the expected literal #3/1/2004# shows both the month-first order and the
// absence of leading zeros.
const double kMarch1 = day(2004, 3, 1);
const double kMarch31 = day(2004, 3, 31);
// As the start of a window this appears in the text as #00:00#, without seconds, whereas the end
// of a window is written with them.
const double kMidnight = at(0, 0);
// An end of 23:59:59 and an end of 23:59 give the same literal, #23:59:59#, because the end is
// taken to the last second of its minute. The entry glucose_month passes the shorter form to show
// this.
const double kLastMinute = at(23, 59, 59);

// The leading :: is needed: inside zevaro::database the bare name testing finds zevaro::testing,
// where at, day and Golden come from, and not googletest's own namespace.
class DiaryBuilderGolden : public ::testing::TestWithParam<Golden> {};

// The builders have already run when this body starts, since their calls stand in the parameter
// lists, which googletest evaluates while it registers the tests. A crash inside a builder
// therefore shows before any test has begun, not as the failure of one named entry.
TEST_P(DiaryBuilderGolden, TextIsExact) {
  // An intended change to a builder's text needs the same change in the expected string, down to
  // the double space after SELECT or the missing space between a weekday condition and ORDER BY.
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// A record number other than 0 replaces the period and the conditions: 5 gives just WHERE ID=5.
// With 0 the window applies, and one that starts later than it ends is split at midnight: 22:00 to
// 06:00 becomes 22:00 to 23:59:59 or 00:00 to 06:00:59, in brackets so that the OR stays inside
// the AND. An empty weekday list or "0" adds no condition. The order of conditions differs by
// builder: SQL_Glucose puts the blood type last, SQL_Glucose_SpeedQRY first. An order text that is
// not a plain column list gives way to vdate, vtime.
INSTANTIATE_TEST_SUITE_P(
    ListBuilders, DiaryBuilderGolden,
    ::testing::Values(
        Golden{"glucose_month", SQL_Glucose(0, kMarch1, kMarch31, kMidnight, at(23, 59), {}, {}, {}),
               "SELECT  * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#) ORDER BY vdate, vtime"},
        Golden{"glucose_record",
               SQL_Glucose(5, kMarch1, kMarch31, kMidnight, kLastMinute, u">1"_qs, u"2"_qs, u"1"_qs),
               "SELECT  * FROM glucose WHERE ID=5"},
        Golden{
            "glucose_all_conditions",
            SQL_Glucose(0, kMarch1, kMarch31, at(22, 0), at(6, 0), u" >180"_qs, u"2,3,4,5,6"_qs, u"0,255"_qs),
            "SELECT  * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND( (vtime BETWEEN "
            "#22:00# AND "
            "#23:59:59#) OR (vtime BETWEEN #00:00# AND #06:00:59#) )  AND (value > 180)  AND (weekday(vdate) "
            "IN "
            "(2,3,4,5,6) ) AND (IIf(bloodtype IS NULL, 0, bloodtype) IN (0,255) ) ORDER BY vdate, vtime"},
        Golden{"glucose_weekdays_then_order",
               SQL_Glucose(0, kMarch1, kMarch31, at(6, 0), at(22, 0), {}, u"1,7"_qs, {}),
               "SELECT  * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#06:00# AND "
               "#22:00:59#)  AND (weekday(vdate) IN (1,7) )ORDER BY vdate, vtime"},
        Golden{
            "speed_record", SQL_Glucose_SpeedQRY(5, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}, {}),
            "SELECT id, vdate, vtime, value, event, bloodtype FROM glucose WHERE ID=5 ORDER BY vdate, vtime"},
        Golden{
            "speed_period",
            SQL_Glucose_SpeedQRY(0, kMarch1, kMarch31, kMidnight, kLastMinute, u"<50"_qs, u"2"_qs, u"255"_qs),
            "SELECT id, vdate, vtime, value, event, bloodtype FROM glucose WHERE (vdate BETWEEN #3/1/2004# "
            "AND "
            "#3/31/2004#) AND(vtime BETWEEN #00:00# AND #23:59:59#)  AND (IIf(bloodtype IS NULL, 0, "
            "bloodtype) IN (255) )  AND (value < "
            "50)  AND "
            "(weekday(vdate) IN (2) )ORDER BY vdate, vtime"},
        Golden{"pressure_period", SQL_Pressure(0, kMarch1, kMarch31, kMidnight, kLastMinute, {}, u"0"_qs),
               "SELECT  * FROM pressure WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#) ORDER BY vdate, vtime"},
        // The pressure table has no value column: a valid condition adds nothing.
        Golden{"pressure_value_condition_left_out",
               SQL_Pressure(0, kMarch1, kMarch31, kMidnight, kLastMinute, u">140"_qs, u"2"_qs),
               "SELECT  * FROM pressure WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#)  AND (weekday(vdate) IN (2) )ORDER BY vdate, vtime"},
        Golden{"pressure_invalid_condition_matches_nothing",
               SQL_Pressure(0, kMarch1, kMarch31, kMidnight, kLastMinute, u"1=1"_qs, {}),
               "SELECT  * FROM pressure WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#)  AND (1=0) ORDER BY vdate, vtime"},
        Golden{"pressure_record", SQL_Pressure(12, 0, 0, 0, 0, {}, {}),
               "SELECT  * FROM pressure WHERE ID=12"},
        Golden{"insulin_default_order",
               SQL_Insulin(0, 0, kMarch1, kMarch31, kMidnight, kLastMinute, {}, u"0"_qs, {}),
               "SELECT * FROM insulin WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#) ORDER BY vdate, vtime"},
        Golden{"insulin_order_text",
               SQL_Insulin(0, 3, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}, u"vtime, vdate"_qs),
               "SELECT * FROM insulin WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#) ORDER BY vtime, vdate"},
        Golden{"insulin_unsafe_order_text_falls_back",
               SQL_Insulin(0, 0, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {},
                           u"vdate; DELETE * FROM insulin"_qs),
               "SELECT * FROM insulin WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#) ORDER BY vdate, vtime"},
        Golden{"insulin_record", SQL_Insulin(7, 0, 0, 0, 0, 0, {}, {}, u"vtime"_qs),
               "SELECT * FROM insulin WHERE ID=7"},
        Golden{"intakes_value",
               SQL_intakes(0, kMarch1, kMarch31, kMidnight, kLastMinute, u"BETWEEN 2 AND 4.5"_qs, {}, {}),
               "SELECT * FROM intakes WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#)  AND (value BETWEEN 2 AND 4.5) ORDER BY vdate, vtime"},
        Golden{"medicaldata_period", SQL_medicaldata(0, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}),
               "SELECT * FROM medicaldata WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# "
               "AND #23:59:59#) ORDER BY vdate, vtime"},
        Golden{"activities_record", SQL_activities(9, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}),
               "SELECT * FROM activities WHERE ID=9"}),
    testing::goldenName);

// Here the first argument filters by PAT_ID instead of picking a record, so 3 adds PAT_ID=3 and
// the period still applies; 0 adds nothing. The averages are grouped by vdate and give one row per
// day. SQL_GlucoseMax has no grouping, so its text ends with the last condition or, without
// conditions, with the window and a trailing space. The pressure columns turn values of 0 or less
// into Null, which SQL aggregates skip: readings of 80 and 0 average 80, not 40.
INSTANTIATE_TEST_SUITE_P(
    AggregateBuilders, DiaryBuilderGolden,
    ::testing::Values(
        Golden{
            "glucose_avg_no_patient",
            SQL_GlucoseAVG(0, kMarch1, kMarch31, kMidnight, kLastMinute, u">100"_qs, u"2"_qs, u"1"_qs),
            "SELECT *, avg(value) as lvalue FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) "
            "AND(vtime BETWEEN #00:00# AND #23:59:59#)  AND (value > 100)  AND (weekday(vdate) IN (2) ) AND "
            "(IIf(bloodtype IS NULL, 0, bloodtype) IN (1) ) group BY vdate"},
        Golden{"glucose_avg_patient",
               SQL_GlucoseAVG(3, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}, {}),
               "SELECT *, avg(value) as lvalue FROM glucose WHERE PAT_ID=3 AND (vdate BETWEEN #3/1/2004# AND "
               "#3/31/2004#) AND(vtime BETWEEN #00:00# AND #23:59:59#) group BY vdate"},
        Golden{"intakes_avg", SQL_intakesAVG(0, kMarch1, kMarch31, kMidnight, kLastMinute, {}, u"1"_qs),
               "SELECT avg(value) as lvalue,* FROM intakes WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) "
               "AND(vtime BETWEEN #00:00# AND #23:59:59#)  AND (weekday(vdate) IN (1) )Group BY vdate"},
        Golden{"pressure_avg", SQL_PressureAVG(0, kMarch1, kMarch31, at(22, 0), at(6, 0), {}, {}),
               // The ranges of the measured values (above 0) only.
               "SELECT vdate, avg(IIf(BPDIA>0, BPDIA, Null)) as avgDIA, max(IIf(BPDIA>0, BPDIA, Null)) as "
               "maxDIA, "
               "min(IIf(BPDIA>0, BPDIA, Null)) as minDIA,avg(IIf(BPSYS>0, BPSYS, Null)) as avgSYS, "
               "max(IIf(BPSYS>0, BPSYS, Null)) as maxSYS, "
               "min(IIf(BPSYS>0, BPSYS, Null)) as minSYS FROM pressure WHERE (vdate BETWEEN #3/1/2004# AND "
               "#3/31/2004#) AND( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime BETWEEN #00:00# AND "
               "#06:00:59#) "
               ") group "
               "BY vdate"},
        Golden{"glucose_max_ends_with_last_condition",
               SQL_GlucoseMax(0, kMarch1, kMarch31, kMidnight, kLastMinute, u">1"_qs, u"3"_qs, u"0"_qs),
               "SELECT Max([value]) as [lmax] FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) "
               "AND(vtime "
               "BETWEEN #00:00# AND #23:59:59#)  AND (value > 1)  AND (IIf(bloodtype IS NULL, 0, bloodtype) "
               "IN (0) )  AND (weekday(vdate) "
               "IN (3) )"},
        Golden{"glucose_max_ends_with_window",
               SQL_GlucoseMax(7, kMarch1, kMarch31, kMidnight, kLastMinute, {}, {}, {}),
               "SELECT Max([value]) as [lmax] FROM glucose WHERE PAT_ID=7 AND (vdate BETWEEN #3/1/2004# AND "
               "#3/31/2004#) AND(vtime BETWEEN #00:00# AND #23:59:59#) "}),
    testing::goldenName);

// A start date of 0 switches the period off even when an end date is passed, as labor_all shows.
// Unlike in the diary lists, a record number and a period can stand together, joined by AND. For
// doctor entries the type list "0" means no restriction, and a text that is no list of numbers is
// replaced by -1 instead of being copied into the statement. The date range leaves out rows whose
// vdate is 0, which would otherwise become the earliest date.
INSTANTIATE_TEST_SUITE_P(
    OtherReads, DiaryBuilderGolden,
    ::testing::Values(
        Golden{"labor_all", SQL_Labor(0, 0, kMarch31), "SELECT * FROM patdat_labs  ORDER BY vdate DESC"},
        Golden{"labor_period", SQL_Labor(0, kMarch1, kMarch31),
               "SELECT * FROM patdat_labs  WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) ORDER BY vdate "
               "DESC"},
        Golden{"labor_record_and_period", SQL_Labor(4, kMarch1, kMarch31),
               "SELECT * FROM patdat_labs WHERE ID=4 AND (vdate BETWEEN #3/1/2004# AND #3/31/2004#) ORDER BY "
               "vdate "
               "DESC"},
        Golden{"doctor_types_only", SQL_Doctor(0, 0, 0, 0, u"1,2"_qs),
               "SELECT * FROM patdat_doctor  WHERE  (typ IN (1,2) ) ORDER BY vdate DESC"},
        Golden{"doctor_period_and_types", SQL_Doctor(0, kMarch1, kMarch31, 0, u"7"_qs),
               "SELECT * FROM patdat_doctor  WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND  (typ IN "
               "(7) ) "
               "ORDER BY vdate DESC"},
        Golden{"doctor_all_types", SQL_Doctor(3, 0, 0, 0, u"0"_qs),
               "SELECT * FROM patdat_doctor WHERE ID=3 ORDER BY vdate DESC"},
        Golden{"doctor_invalid_types", SQL_Doctor(0, 0, 0, 0, u"1) OR (1=1"_qs),
               "SELECT * FROM patdat_doctor  WHERE  (typ IN (-1) ) ORDER BY vdate DESC"},
        Golden{"preferred_insulin", SQL_GetPreferredInsulin(), "SELECT * FROM PreferredInsulin"},
        Golden{"date_range", SQL_GetDateRange(u"glucose"_qs),
               "SELECT COUNT(vdate) as ino, max(vdate) as vmax, min(vdate) as vmin FROM glucose WHERE "
               "vdate<>cdate(0)"},
        Golden{"date_range_unknown_table", SQL_GetDateRange(u"glucose; DROP TABLE x"_qs), ""}),
    testing::goldenName);

// The first argument picks the table: 0 glucose, 2 insulin, 3 intakes, 10 patdat_doctor. The
// second is a record number, and when it is set the window and conditions are ignored, so
// glucose_record deletes by ID=12 alone. Otherwise the window is split at midnight and its end
// extended as in the list queries, so that the rows deleted are the rows listed. The invalid
// weekday 8 turns into IN (0); weekday() returns 1 to 7, so such a statement matches no row.
INSTANTIATE_TEST_SUITE_P(
    Deletion, DiaryBuilderGolden,
    ::testing::Values(
        Golden{"glucose_record", SQL_DeleteData(0, 12, kMarch1, kMarch31, 0, 0, u">1"_qs, u"2"_qs),
               "DELETE * FROM glucose WHERE ID=12"},
        Golden{"meal_period",
               SQL_DeleteData(3, 0, kMarch1, kMarch31, at(22, 0), at(6, 0), u"<3"_qs, u"1,7"_qs),
               "DELETE * FROM intakes WHERE  (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND( (vtime BETWEEN "
               "#22:00# "
               "AND #23:59:59#) OR (vtime BETWEEN #00:00# AND #06:00:59#) )  AND (value < 3)  AND "
               "(weekday(vdate) "
               "IN (1,7) )"},
        Golden{
            "doctor_period_value_left_out",
            SQL_DeleteData(10, 0, kMarch1, kMarch31, 0, kLastMinute, u"<3"_qs, {}),
            "DELETE * FROM patdat_doctor WHERE  (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
            "#00:00# AND #23:59:59#) "},
        Golden{"insulin_invalid_days", SQL_DeleteData(2, 0, kMarch1, kMarch31, 0, kLastMinute, {}, u"8"_qs),
               "DELETE * FROM insulin WHERE  (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
               "#00:00# AND "
               "#23:59:59#)  AND (weekday(vdate) IN (0) )"},
        Golden{"kind_without_table", SQL_DeleteData(255, 1, 0, 0, 0, 0, {}, {}),
               "DELETE * FROM  WHERE ID=1"}),
    testing::goldenName);

}  // namespace
}  // namespace zevaro::database
