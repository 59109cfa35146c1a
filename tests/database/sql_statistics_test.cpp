/*
 * Pins the exact SQL text of the statistics builders: aggregates over a period, sums per day,
 * figures per hour and the Healthpass lookup. Each case calls its builder inside a parameter list,
 * and one shared test body compares the result with the expected string, so adding a case needs no
 * new test code. The insulin expectations are put together from the insulin_sql constants. Editing
 * such a constant therefore changes the expected text as well, and these cases fix where an
 * expression stands in the statement, not how it is spelled. Nothing here runs a query.
 */
#include "database/sql_statistics.h"

#include <gtest/gtest.h>

#include "database/insulin_groups.h"
#include "sql_test_support.h"

namespace zevaro::database {
namespace {

namespace ig = insulin_sql;
using namespace Qt::Literals::StringLiterals;

using testing::at;
using testing::day;
using testing::Golden;

// Start of the period in nearly every case, expected as #3/1/2024# with the month first and no
// leading zeros. The date and the time of day reach the builders as separate arguments and end up
// in separate conditions on vdate and vtime. As a result the time range applies to each day of the
// period; it does not mark one span running from the first date to the last.
const double kMarch1 = day(2024, 3, 1);
// BETWEEN includes both ends, so rows dated 31 March belong to the period. That works because the
// date literal is compared with vdate alone while the clock time is tested through vtime. The day
// 31 cannot be read as a month, so this date would also expose a swapped order of month and day.
const double kMarch31 = day(2024, 3, 31);
// Paired with a start of 0 this covers the whole day in a single BETWEEN. The cases that run from
// 22:00 to 06:00 have a start later than the end, so the builders join two ranges with OR: 22:00
// to 23:59:59 and 00:00 to 06:00:59. The added 59 seconds keep an entry made at 06:00:30 inside
// the last minute. Since the dates are filtered separately, 02:00 on 1 March is included, while
// 02:00 on 1 April is not.
const double kLastMinute = at(23, 59, 59);

// An empty fixture that only carries the parameter type; the four instantiations below share it
// and its single test. Their prefixes keep the groups apart in the test names, and goldenName
// supplies the last part of each name. Gtest requires that part to be unique within an
// instantiation and to consist of letters, digits and underscores, so a new case needs a name of
// that kind.
class StatisticsBuilderGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(StatisticsBuilderGolden, TextIsExact) {
  // Both sides are converted to UTF-8 std::string, which gtest prints as readable text when a case
  // fails. That helps with statements this long, where the difference may be a single blank. The
  // conversion also turns a null QString into an empty string, so a case that expects "" does not
  // tell the two apart.
  EXPECT_EQ(GetParam().actual.toStdString(), GetParam().expected.toStdString());
}

// Patient 0 leaves PAT_ID out, while 7 gives PAT_ID=7. Conditions are respaced, so " <50" becomes
// "value < 50". Weekday list "8" turns into IN (0), which matches no row because weekday() returns
// 1 to 7. Bloodtype list "0" is a real filter that also finds NULL. Insulin modes 0 to 3 pick the
// kAll, kBolus, kBasal and kRapid expressions, and the hourly mode 0 case expects its ">2" to
// leave no trace. Aggregates skip Null, so a pressure row of 120/80 with pulse 0 counts for both
// pressures but not for the pulse.
INSTANTIATE_TEST_SUITE_P(
    Aggregates, StatisticsBuilderGolden,
    ::testing::Values(
        Golden{"glucose_stats_midnight",
               SQL_GlucoseStats(0, kMarch1, kMarch31, at(22, 0), at(6, 0), u" <50"_qs, u"2,3"_qs, {}),
               "SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(glucose.Value) AS "
               "[Values], "
               "Avg(glucose.Value) as iAVGValue , stdev(glucose.value) as iSD  From glucose WHERE  (vdate "
               "BETWEEN "
               "#3/1/2024# AND #3/31/2024#) AND ( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime BETWEEN "
               "#00:00# AND "
               "#06:00:59#) )  AND (value < 50)  AND (weekday(vdate) IN (2,3) )"},
        Golden{
            "glucose_stats_patient_bloodtypes",
            SQL_GlucoseStats(7, kMarch1, kMarch31, 0, kLastMinute, u"BETWEEN 70 AND 140"_qs, {}, u"0"_qs),
            "SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(glucose.Value) AS "
            "[Values], "
            "Avg(glucose.Value) as iAVGValue , stdev(glucose.value) as iSD  From glucose WHERE PAT_ID=7 AND  "
            "(vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND "
            "(IIf(bloodtype IS NULL, 0, bloodtype) "
            "IN (0) )  AND (value BETWEEN 70 AND 140) "},
        Golden{
            "glucose_stats_invalid_days",
            SQL_GlucoseStats(0, kMarch1, kMarch31, 0, kLastMinute, {}, u"8"_qs, {}),
            "SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(glucose.Value) AS "
            "[Values], "
            "Avg(glucose.Value) as iAVGValue , stdev(glucose.value) as iSD  From glucose WHERE  (vdate "
            "BETWEEN "
            "#3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND (weekday(vdate) IN "
            "(0) )"},
        Golden{"glucose_hourly",
               SQL_Glucose_HiLoAvgSD(0, kMarch1, kMarch31, 0, kLastMinute, u">1"_qs, u"1"_qs, u"2"_qs),
               "SELECT count(value) as nValues ,Min(value) AS MinValue, Max(value) AS MaxValue, "
               "int(AVG(value)) AS "
               "iAVGValue, StDev(value) AS SD, hour(vtime) AS iHour From glucose WHERE  (vdate BETWEEN "
               "#3/1/2024# AND "
               "#3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND (value > 1)  AND (IIf(bloodtype "
               "IS NULL, 0, bloodtype) IN (2) "
               ")  AND "
               "(weekday(vdate) IN (1) ) GROUP BY hour(vtime)"},
        Golden{
            "glucose_weekday",
            SQL_Glucose_HiLoAvgSD_Weekday(0, kMarch1, kMarch31, 0, kLastMinute, u">1"_qs, u"1"_qs, u"2"_qs),
            "SELECT count(value) as iCount, Min(value) AS MinValue, Max(value) AS MaxValue, int(AVG(value)) "
            "AS "
            "iAVGValue, StDev(value) AS SD, weekday(vdate) AS iWeekDay From glucose WHERE  (vdate BETWEEN "
            "#3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND (value > 1)  AND "
            "(weekday(vdate) IN (1) ) AND (IIf(bloodtype IS NULL, 0, bloodtype) IN (2) )  GROUP BY "
            "weekday(vdate)"},
        Golden{"intakes_hourly", SQL_Intakes_HiLoAvgSD(0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT count(value) as nValues ,Min(value) AS MinValue, Max(value) AS MaxValue, "
               "int(AVG(value)) AS "
               "iAVGValue, StDev(value) AS SD, hour(vtime) AS iHour From intakes WHERE intakes.value>=0 AND  "
               "(vdate BETWEEN #3/1/2024# AND "
               "#3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  GROUP BY hour(vtime)"},
        Golden{"insulin_hourly_mode3", SQL_Insulin_HiLoAvgSD(0, 3, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT count("_s + ig::kRapid + u") as nValues ,Min("_s + ig::kRapid +
                   u") AS MinValue, Max("_s + ig::kRapid + u") AS MaxValue, int(AVG("_s + ig::kRapid +
                   u")) AS iAVGValue, StDev("_s + ig::kRapid +
                   u") AS SD, hour(vtime) AS iHour From insulin WHERE  "_s + ig::kRapid +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#)  GROUP BY hour(vtime)"_s},
        Golden{"insulin_hourly_mode0",
               SQL_Insulin_HiLoAvgSD(0, 0, kMarch1, kMarch31, 0, kLastMinute, u">2"_qs, {}),
               u"SELECT count("_s + ig::kAll + u") as nValues ,Min("_s + ig::kAll + u") AS MinValue, Max("_s +
                   ig::kAll + u") AS MaxValue, int(AVG("_s + ig::kAll + u")) AS iAVGValue, StDev("_s +
                   ig::kAll + u") AS SD, hour(vtime) AS iHour From insulin WHERE  "_s + ig::kAll +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#)  GROUP BY hour(vtime)"_s},
        Golden{"intakes_stats", SQL_IntakesStats(0, kMarch1, kMarch31, 0, kLastMinute, u">0"_qs, {}),
               "SELECT Min(value) AS MinValue, Max(value) AS MaxValue,sum(intakes.Value) AS [Total],"
               "Count(intakes.Value) AS [Values], Avg(intakes.Value) as iAVGValue , stdev(intakes.value) as "
               "iSD  From "
               "intakes WHERE intakes.value>=0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime "
               "BETWEEN #00:00# AND #23:59:59#)  AND "
               "(value > 0) "},
        Golden{"insulin_stats_mode1", SQL_InsulinStats(0, 1, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT Min("_s + ig::kBolus + u") AS MinValue, Max("_s + ig::kBolus +
                   u") AS MaxValue, sum("_s + ig::kBolus + u") AS [Total],Count("_s + ig::kBolus +
                   u") AS [Values], Avg("_s + ig::kBolus + u") as iAVGValue , stdev("_s + ig::kBolus +
                   u") as iSD  From insulin WHERE  "_s + ig::kBolus +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#) "_s},
        Golden{
            "insulin_stats_mode2_patient", SQL_InsulinStats(4, 2, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
            u"SELECT Min("_s + ig::kBasal + u") AS MinValue, Max("_s + ig::kBasal + u") AS MaxValue, sum("_s +
                ig::kBasal + u") AS [Total],Count("_s + ig::kBasal + u") AS [Values], Avg("_s + ig::kBasal +
                u") as iAVGValue , stdev("_s + ig::kBasal + u") as iSD  From insulin WHERE  "_s + ig::kBasal +
                u">0 AND PAT_ID=4 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime "
                u"BETWEEN #00:00# AND #23:59:59#) "_s},
        // The insulin table has no value column: mode 0 sums the whole dose.
        Golden{"insulin_stats_mode0", SQL_InsulinStats(0, 0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT Min("_s + ig::kAll + u") AS MinValue, Max("_s + ig::kAll + u") AS MaxValue, sum("_s +
                   ig::kAll + u") AS [Total],Count("_s + ig::kAll + u") AS [Values], Avg("_s + ig::kAll +
                   u") as iAVGValue , stdev("_s + ig::kAll + u") as iSD  From insulin WHERE  "_s + ig::kAll +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#) "_s},
        Golden{"activity_stats", SQL_ActivityStats(0, kMarch1, kMarch31, 0, kLastMinute, {}, u"2"_qs),
               "SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(activities.Value) AS "
               "[TotalNumofActivities], Avg(activities.Value) as iAVGValue , Sum(activities.value) as itotal "
               "From "
               "activities WHERE  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND "
               "#23:59:59#)  "
               "AND (weekday(vdate) IN (2) )"},
        Golden{
            "pressure_stats", SQL_PressureStats(0, kMarch1, kMarch31, 0, kLastMinute, u">1"_qs, {}),
            // Each value counts only where it was measured (above 0).
            "SELECT DISTINCT  count(IIf(BPSYS>0, BPSYS, Null)) as iCountSys, Min(IIf(BPSYS>0, BPSYS, Null)) "
            "AS MinValueSys, "
            "Max(IIf(BPSYS>0, BPSYS, Null)) AS MaxValueSYS, int(AVG(IIf(BPSYS>0, BPSYS, Null))) AS "
            "iAVGValueSYS, "
            "StDev(IIf(BPSYS>0, BPSYS, Null)) AS SDSYS,count(IIf(BPDIA>0, BPDIA, Null)) as iCountDIa, "
            "Min(IIf(BPDIA>0, BPDIA, Null)) AS MinValueDia, "
            "Max(IIf(BPDIA>0, BPDIA, Null)) AS MaxValueDia, int(AVG(IIf(BPDIA>0, BPDIA, Null))) AS "
            "iAVGValueDia, "
            "StDev(IIf(BPDIA>0, BPDIA, Null)) AS SDDia,count(IIf(BPPulse>0, BPPulse, Null)) as iCountPulse, "
            "Min(IIf(BPPulse>0, BPPulse, Null)) AS MinValuePulse, Max(IIf(BPPulse>0, BPPulse, Null)) AS "
            "MaxValuePulse, "
            "int(AVG(IIf(BPPulse>0, BPPulse, Null))) AS iAVGValuePulse, StDev(IIf(BPPulse>0, BPPulse, Null)) "
            "AS SDPulse From pressure "
            "WHERE  (vdate "
            "BETWEEN "
            "#3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#) "}),
    testing::goldenName);

// Injections and pump doses come from different tables and are joined by UNION ALL, so a day with
// both returns two rows that the reader of the result has to add up. A plain UNION would drop one
// of two identical rows and lose that dose. In the rapid form the rapid dose arrives in the
// BolusIE column, marked by rapid = 1, and the one closing order by sorts the whole union.
// Grouping is by vdate, so a night from 22:00 to 06:00 is divided between two dates. For
// intakes_sum, the arguments 3, 9 and "nonsense" do not appear in the text.
INSTANTIATE_TEST_SUITE_P(
    DailySums, StatisticsBuilderGolden,
    ::testing::Values(
        Golden{
            "intakes_sum", SQL_Intakes_Sum(3, 9, kMarch1, kMarch31, 0, kLastMinute, u"nonsense"_qs, u"2"_qs),
            "SELECT SUM(value) as BU,vdate FROM intakes WHERE intakes.value>=0 AND (vdate BETWEEN #3/1/2024# "
            "AND #3/31/2024#) AND "
            "(vtime BETWEEN #00:00# AND #23:59:59#)  AND (weekday(vdate) IN (2) ) group BY vdate"},
        Golden{"insulin_sum", SQL_Insulin_Sum(0, 0, kMarch1, kMarch31, at(22, 0), at(6, 0), {}, {}),
               u"SELECT   SUM("_s + ig::kBolus + u") as BolusIE,SUM("_s + ig::kBasal +
                   u") as BasalIE,SUM("_s + ig::kRapid +
                   u") as RapidIE,vdate FROM insulin WHERE (vdate BETWEEN #3/1/2024# AND "
                   u"#3/31/2024#) AND ( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime BETWEEN "
                   u"#00:00# AND #06:00:59#) )  group BY vdate UNION ALL SELECT SUM("_s +
                   ig::kPumpBolus + u") as BolusIE,SUM("_s + ig::kPumpBasal +
                   u") as BasalIE, 0 as RapidIE,vdate FROM insulinpump WHERE ("_s + ig::kPumpBolus +
                   u" + "_s + ig::kPumpBasal +
                   u")>0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND ( (vtime BETWEEN #22:00# AND "
                   u"#23:59:59#) OR (vtime BETWEEN #00:00# AND #06:00:59#) )  group BY vdate"_s},
        Golden{"insulin_sum_rapid", SQL_Insulin_SumRapid(0, kMarch1, kMarch31, 0, kLastMinute, {}, u"0"_qs),
               u"SELECT SUM("_s + ig::kBolus + u") as BolusIE,SUM("_s + ig::kBasal +
                   u") as BasalIE, 0 as rapid, vdate FROM insulin WHERE (vdate BETWEEN #3/1/2024# "
                   u"AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  group BY vdate "
                   u"UNION ALL SELECT SUM("_s +
                   ig::kPumpBolus + u") as BolusIE,SUM("_s + ig::kPumpBasal +
                   u") as BasalIE, 0 as rapid, vdate FROM insulinpump WHERE ("_s + ig::kPumpBolus + u" + "_s +
                   ig::kPumpBasal +
                   u")>0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND "
                   u"#23:59:59#)  group BY vdate UNION ALL SELECT SUM("_s +
                   ig::kRapid + u") as BolusIE, 0 as BasalIE, 1 as rapid, vdate FROM insulin WHERE "_s +
                   ig::kRapid +
                   u">0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#)  group BY vdate order by vdate"_s}),
    testing::goldenName);

// The type column is not simply the mode: mode 5 reports type 6 (pump rows of type 1) and mode 6
// reports type 7 (pump rows of type 2 or 3). Type 5 belongs to the pump half of mode 0. There a
// plain UNION loses nothing, because the halves differ in type (0 and 5) and each has one row per
// hour. Mode 10 reads intakes instead of insulin and lacks the value>=0 condition that the bread
// unit query has. Mode 4 yields an empty text, so a caller must be ready to get no statement.
// Hours without entries produce no row.
INSTANTIATE_TEST_SUITE_P(
    PerHour, StatisticsBuilderGolden,
    ::testing::Values(
        Golden{
            "glucose_per_hour",
            SQL_GlucoseValuePerHour(2, kMarch1, kMarch31, 0, kLastMinute, u"<100"_qs, u"1"_qs, u"0,255"_qs),
            "SELECT hour(vtime) as iHour, StDev(glucose.value) as iSD, Avg(glucose.Value) as iAVGValue, "
            "Count(glucose.Value) AS [Values] From glucose WHERE PAT_ID=2 AND  (vdate BETWEEN #3/1/2024# AND "
            "#3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND (value < 100)  AND (weekday(vdate) "
            "IN "
            "(1) ) "
            "AND (IIf(bloodtype IS NULL, 0, bloodtype) IN (0,255) )  GROUP BY hour(vtime)"},
        Golden{
            "bread_units_per_hour", SQL_BEValuePerHour(0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
            "SELECT hour(vtime) as iHour, Sum(intakes.Value) as iSUMValue,Avg(intakes.Value) as iAVGValue, "
            "Count(intakes.Value) AS [Values] From intakes WHERE intakes.value>=0 AND (vdate BETWEEN "
            "#3/1/2024# "
            "AND #3/31/2024#) "
            "AND "
            "(vtime BETWEEN #00:00# AND #23:59:59#)  GROUP BY hour(vtime)"},
        Golden{"insulin_per_hour_mode0",
               SQL_InsulinValuePerHour(0, 0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT hour(vtime) as iHour, 0 as type, Sum("_s + ig::kAll + u") as iSUMValue,Avg("_s +
                   ig::kAll + u") as iAVGValue, Count("_s + ig::kAll +
                   u") AS [Values] From insulin WHERE  "_s + ig::kAll +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#)    GROUP BY hour(vtime) UNION SELECT hour(vtime) as iHour, 5 as "
                   u"type, Sum(cdbl(amount)) as iSUMValue,Avg(cdbl(amount)) as iAVGValue, "
                   u"Count(cdbl(amount)) AS [Values] From insulinpump WHERE  amount>0 AND  (vdate "
                   u"BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  "
                   u"  GROUP BY hour(vtime)"_s},
        Golden{// The pump table has no patient column: only the injections are
               // the patient's.
               "insulin_per_hour_mode0_patient",
               SQL_InsulinValuePerHour(3, 0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT hour(vtime) as iHour, 0 as type, Sum("_s + ig::kAll + u") as iSUMValue,Avg("_s +
                   ig::kAll + u") as iAVGValue, Count("_s + ig::kAll +
                   u") AS [Values] From insulin WHERE  "_s + ig::kAll +
                   u">0 AND PAT_ID=3 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime "
                   u"BETWEEN #00:00# AND #23:59:59#)    GROUP BY hour(vtime) UNION SELECT "
                   u"hour(vtime) as iHour, 5 as type, Sum(cdbl(amount)) as "
                   u"iSUMValue,Avg(cdbl(amount)) as iAVGValue, Count(cdbl(amount)) AS [Values] From "
                   u"insulinpump WHERE  amount>0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND "
                   u"(vtime BETWEEN #00:00# AND #23:59:59#)    GROUP BY hour(vtime)"_s},
        Golden{"insulin_per_hour_mode1",
               SQL_InsulinValuePerHour(0, 1, kMarch1, kMarch31, 0, kLastMinute, {}, u"2"_qs),
               u"SELECT hour(vtime) as iHour, 1 as type, Sum("_s + ig::kBolus + u") as iSUMValue,Avg("_s +
                   ig::kBolus + u") as iAVGValue, Count("_s + ig::kBolus +
                   u") AS [Values] From insulin WHERE  "_s + ig::kBolus +
                   u">0 AND  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# "
                   u"AND #23:59:59#)  AND (weekday(vdate) IN (2) )   GROUP BY hour(vtime)"_s},
        Golden{"insulin_per_hour_mode5",
               SQL_InsulinValuePerHour(0, 5, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT hour(vtime) as iHour, 6 as type, Sum(amount) as iSUMValue,Avg(amount) as "
               u"iAVGValue, Count(amount) AS [Values] From insulinpump WHERE  amount>0 AND  "
               u"(vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND "
               u"#23:59:59#)   AND  type=1  GROUP BY hour(vtime)"_s},
        Golden{"insulin_per_hour_mode6",
               SQL_InsulinValuePerHour(0, 6, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT hour(vtime) as iHour, 7 as type, Sum(amount) as iSUMValue,Avg(amount) as "
               u"iAVGValue, Count(amount) AS [Values] From insulinpump WHERE  amount>0 AND  "
               u"(vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND "
               u"#23:59:59#)   AND (type=2 or type=3)   GROUP BY hour(vtime)"_s},
        Golden{"insulin_per_hour_mode10",
               SQL_InsulinValuePerHour(0, 10, kMarch1, kMarch31, 0, kLastMinute, u">1"_qs, {}),
               "SELECT hour(vtime) as iHour, 10 as type, Sum(value) as iSUMValue,Avg(value) as iAVGValue, "
               "Count(value) AS [Values] From intakes WHERE  (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND "
               "(vtime "
               "BETWEEN #00:00# AND #23:59:59#)  AND (value > 1)    GROUP BY hour(vtime)"},
        Golden{"insulin_per_hour_mode4",
               SQL_InsulinValuePerHour(0, 4, kMarch1, kMarch31, 0, kLastMinute, {}, {}), ""}),
    testing::goldenName);

// With the flag false, exactly the given quarter is selected; with true, the quarters that begin
// before it. Quarter 3 starts in month 1+((3-1)*3) = 7, so the limit is 1 July 2024. The
// comparison is strict: quarter 2 of 2024 (1 April) and quarter 4 of 2023 (1 October) pass, but
// quarter 3 itself does not. Comparing start dates avoids separate handling of the change of year.
// Quarter 0 drops the filter altogether, even though a year and the flag are given. The order is
// newest first, so in the "before" form the first row is the closest earlier quarter on record.
INSTANTIATE_TEST_SUITE_P(
    HealthPass, StatisticsBuilderGolden,
    ::testing::Values(
        Golden{"quarter", SQL_GetHealthPassSettings(3, 2024, false),
               "SELECT * FROM Healthpass WHERE Year=2024 AND Quarter=3 ORDER BY [Year] DESC , [quarter] "
               "DESC"},
        Golden{"before", SQL_GetHealthPassSettings(3, 2024, true),
               "SELECT * FROM Healthpass WHERE dateserial(Year,1+((quarter-1)*3),1) < dateserial "
               "(2024,7,1)  ORDER BY [Year] DESC , [quarter] DESC"},
        Golden{"no_quarter", SQL_GetHealthPassSettings(0, 2024, true),
               "SELECT * FROM Healthpass ORDER BY [Year] DESC , [quarter] DESC"}),
    testing::goldenName);

}  // namespace
}  // namespace zevaro::database
