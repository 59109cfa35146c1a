/*
 * Compares the complete SQL of the day lists and the pump queries with fixed texts, character by
 * character. Each Golden carries a case name, the text a builder returned and the text expected.
 * The builders are called while the parameter lists are made, before any test body runs; the
 * single TEST_P then compares the two texts, and goldenName labels the case. Blanks count,
 * including missing and doubled ones, so a change of spacing in a builder has to be repeated here.
 */
#include "database/sql_days.h"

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

// The shared range covers March 2024 from 00:00 on. kLastMinute already has its 59 seconds and
// appears as #23:59:59#, whereas the plain at(6, 0) in the midnight case is extended to
// #06:00:59#.
const double kMarch1 = day(2024, 3, 1);
const double kMarch31 = day(2024, 3, 31);
const double kLastMinute = at(23, 59, 59);

// Empty, as it only carries the parameter type and the suite name under which both lists below are
// registered.
class DaysBuilderGolden : public ::testing::TestWithParam<Golden> {};

// Runs once for each Golden, so a new case needs an entry in a list but no new test body.
TEST_P(DaysBuilderGolden, TextIsExact) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// A macro because the compiler joins neighbouring string literals, which it could not do with a
// constant. The text starts without a blank and ends with one, so "WHERE" SELECTION yields
// "WHERE(vdate" and SELECTION "GROUP BY" comes out with a gap.
#define SELECTION "(vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND(vtime BETWEEN #00:00# AND #23:59:59#) "

// The arguments begin with the patient, where 0 adds no condition and 7 adds PAT_ID=7. UNION
// without ALL lists a day once even if several tables have data for it. Pressure has no value
// column, so its "> 1" leaves no trace. Blood types come before weekdays. The insulin builder
// takes a mode as second argument: 0 counts all injections of a day, while 1, 2 and 3 keep only
// rows where the kBolus, kBasal or kRapid expression is above 0. In the midnight case 22:00 to
// 06:00 becomes two time ranges joined by OR.
INSTANTIATE_TEST_SUITE_P(
    DaysWithData, DaysBuilderGolden,
    ::testing::Values(
        Golden{"all_kinds", SQL_DaysWithData(0, kMarch1, kMarch31, 0, kLastMinute, {}, u"0"_qs),
               "SELECT DISTINCT vDate From glucose WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From pressure WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From insulin WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From intakes WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From activities WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From patdat_doctor WHERE " SELECTION},
        // The value condition applies to the tables with a value column only.
        Golden{"value_condition_per_table",
               SQL_DaysWithData(0, kMarch1, kMarch31, 0, kLastMinute, u">5"_qs, {}),
               "SELECT DISTINCT vDate From glucose WHERE " SELECTION
               " AND (value > 5)  UNION SELECT DISTINCT vDate From pressure WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From insulin WHERE " SELECTION
               " UNION SELECT DISTINCT vDate From intakes WHERE " SELECTION
               " AND (value > 5)  UNION SELECT DISTINCT vDate From activities WHERE " SELECTION
               " AND (value > 5)  UNION SELECT DISTINCT vDate From patdat_doctor WHERE " SELECTION},
        Golden{"glucose_bloodtypes_then_weekdays",
               SQL_DaysWithGlucose(0, kMarch1, kMarch31, 0, kLastMinute, {}, u"2,3"_qs, u"0,255"_qs),
               "SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From glucose WHERE" SELECTION
               " AND (IIf(bloodtype IS NULL, 0, bloodtype) IN (0,255) )  AND (weekday(vdate) IN (2,3) )GROUP "
               "BY glucose.vDate"},
        Golden{"pressure_patient", SQL_DaysWithPressure(7, kMarch1, kMarch31, 0, kLastMinute, u">1"_qs, {}),
               "SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From pressure WHERE PAT_ID=7 "
               "AND " SELECTION "GROUP BY pressure.vDate"},
        Golden{"medicaldata", SQL_DaysWithMedicaldata(0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT DISTINCTROW vDate , count (vdate) AS MedsPerDay From Medicaldata WHERE" SELECTION
               "GROUP BY Medicaldata.vDate"},
        Golden{"activities", SQL_DaysWithActivities(0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT DISTINCTROW vDate , count (vdate) AS SportsPerDay From activities WHERE" SELECTION
               "GROUP BY activities.vDate"},
        Golden{"doctor", SQL_DaysWithDoctor(0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From patdat_doctor WHERE" SELECTION
               "GROUP BY patdat_doctor.vDate"},
        Golden{"intakes_midnight", SQL_DaysWithIntakes(0, kMarch1, kMarch31, at(22, 0), at(6, 0), {}, {}),
               "SELECT DISTINCTROW vDate , count (vdate) AS IntakesPerDay, count(value) as BUPerDay From "
               "intakes WHERE intakes.value>=0 AND "
               "(vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND( (vtime BETWEEN #22:00# AND #23:59:59#) OR "
               "(vtime BETWEEN "
               "#00:00# AND #06:00:59#) ) GROUP BY vDate"},
        Golden{
            "insulin_mode0", SQL_DaysWithInsulin(0, 0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
            "SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay, count (bolusie) as InsulinPerDay, "
            "count(basalie) as InsulinBasalPerDay From insulin WHERE " SELECTION "GROUP BY vDate"},
        Golden{"insulin_mode1", SQL_DaysWithInsulin(0, 1, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
                   ig::kBolus +
                   u">0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND(vtime BETWEEN #00:00# AND "
                   u"#23:59:59#) GROUP BY vDate"_s},
        Golden{"insulin_mode1_patient", SQL_DaysWithInsulin(7, 1, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
                   ig::kBolus +
                   u">0 AND PAT_ID=7 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND(vtime "
                   u"BETWEEN #00:00# AND #23:59:59#) GROUP BY vDate"_s},
        Golden{"insulin_mode2", SQL_DaysWithInsulin(0, 2, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
                   ig::kBasal +
                   u">0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND(vtime BETWEEN #00:00# AND "
                   u"#23:59:59#) GROUP BY vDate"_s},
        Golden{"insulin_mode3", SQL_DaysWithInsulin(0, 3, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
                   ig::kRapid +
                   u">0 AND (vdate BETWEEN #3/1/2024# AND #3/31/2024#) AND(vtime BETWEEN #00:00# AND "
                   u"#23:59:59#) GROUP BY vDate"_s},
        Golden{"insulin_other_mode", SQL_DaysWithInsulin(0, 9, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               SELECTION "GROUP BY vDate"}),
    testing::goldenName);

// The second argument is a mode, and together with the third it selects the event. In mode 1 the
// two cases add the third argument to 114, so 2 gives 116 and 1 gives 115; in mode 0 a 1 gives
// 111. Mode 2 takes event 77 and everything from 114 on. NULL needs its own test beside
// rapid=false, since a comparison with NULL is never true and those rows would be lost. The
// profile groups by hour, so 07:10 and 07:50 of different days fall into one row; the rates keep
// single rows in order of time.
INSTANTIATE_TEST_SUITE_P(
    Pump, DaysBuilderGolden,
    ::testing::Values(
        Golden{
            "profile_mode1", SQL_PumpProfile(0, 1, 2, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
            "SELECT hour(vtime) as iHour, Sum(insulin.bolusie) as iSUMValue,Avg(insulin.bolusie) as "
            "iAVGValue, "
            "Count(insulin.bolusie) AS [Values] From insulin WHERE  (rapid=false OR rapid IS NULL) AND  "
            "(vdate BETWEEN "
            "#3/1/2024# AND "
            "#3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND event =116 GROUP BY hour(vtime)"},
        Golden{
            "profile_mode0_patient", SQL_PumpProfile(3, 0, 1, kMarch1, kMarch31, 0, kLastMinute, {}, u"2"_qs),
            "SELECT hour(vtime) as iHour, Sum(insulin.bolusie) as iSUMValue,Avg(insulin.bolusie) as "
            "iAVGValue, "
            "Count(insulin.bolusie) AS [Values] From insulin WHERE  (rapid=false OR rapid IS NULL) AND "
            "PAT_ID=3 AND  (vdate "
            "BETWEEN "
            "#3/1/2024# AND #3/31/2024#) AND (vtime BETWEEN #00:00# AND #23:59:59#)  AND (weekday(vdate) IN "
            "(2) ) AND "
            "event =111 GROUP BY hour(vtime)"},
        Golden{"rates_mode2", SQL_PumpRates(0, 2, 0, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT * From insulin WHERE  (rapid=false OR rapid IS NULL) AND  (vdate BETWEEN #3/1/2024# "
               "AND #3/31/2024#) AND "
               "(vtime "
               "BETWEEN #00:00# AND #23:59:59#)  AND (event=77 or event>=114) ORDER BY vdate, vtime"},
        Golden{"rates_mode1", SQL_PumpRates(0, 1, 1, kMarch1, kMarch31, 0, kLastMinute, {}, {}),
               "SELECT * From insulin WHERE  (rapid=false OR rapid IS NULL) AND  (vdate BETWEEN #3/1/2024# "
               "AND #3/31/2024#) AND "
               "(vtime "
               "BETWEEN #00:00# AND #23:59:59#)  AND event =115 ORDER BY vdate, vtime"}),
    testing::goldenName);

}  // namespace
}  // namespace zevaro::database
