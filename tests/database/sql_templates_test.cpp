/*
 * Checks the SQL text that the template and day-record builders return against fixed strings,
 * without opening a database. Each case is a Golden holding a name, the text a builder returned
 * and the text required, and the suites feed their cases to one parameterised test. The builders
 * run while the parameters are generated, before any test body, so the test only compares finished
 * strings. Case names become test names: they must be unique within a suite, though two suites may
 * share one.
 */
#include "database/sql_templates.h"

#include <gtest/gtest.h>

#include "database/sql_dayinfo.h"
#include "sql_test_support.h"

namespace zevaro::database {
namespace {

using testing::day;
using testing::Golden;

// Month and day differ, so swapping them would give #3/5/2004# instead of the required #5/3/2004#.
const double kMay3 = day(2004, 5, 3);

class TemplateBuilderGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(TemplateBuilderGolden, TextIsExact) {
  // The comparison is exact: letter case, doubled spaces and a trailing space all count.
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// A first argument of 0 adds no row condition, so (0, 3) reads all of template 3, while (8, 3)
// puts ID=8 before the template condition. Spacing after WHERE and AND differs between the tables,
// and the expected texts keep that.
INSTANTIATE_TEST_SUITE_P(
    Reads, TemplateBuilderGolden,
    ::testing::Values(Golden{"insulin_all", SQL_Insulin_Template(0, 3),
                             "SELECT * FROM template_insulin WHERE  template_ID=3 ORDER BY vtime"},
                      Golden{"insulin_row", SQL_Insulin_Template(8, 3),
                             "SELECT * FROM template_insulin WHERE ID=8 AND  template_ID=3 ORDER BY vtime"},
                      Golden{"intakes_all", SQL_Intakes_Template(0, 3),
                             "SELECT * FROM template_intakes WHERE  template_ID=3 ORDER BY vtime"},
                      Golden{
                          "medicaldata_row", SQL_medicaldata_Template(8, 3),
                          "SELECT * FROM template_medicaldata WHERE ID=8 AND template_ID=3 ORDER BY vtime"},
                      Golden{"activities_all", SQL_Activities_Template(0, 3),
                             "SELECT * FROM template_activities WHERE template_ID=3 ORDER BY vtime"}),
    testing::goldenName);

// The given date is written as a constant vdate, while vtime comes from the template row. The
// INSERT names no target columns, so the aliases and column order are part of the required text.
// IIf turns a NULL method into 0 and a NULL rapid into false. A last argument of 0 copies the
// whole template, 11 adds ID=11. The pump case computes profile from event, so event 115 would
// give 2. The food item case reads rows with lID 7 and writes them with lid 42.
INSTANTIATE_TEST_SUITE_P(
    Inserts, TemplateBuilderGolden,
    ::testing::Values(
        Golden{"insulin", SQL_AddInsulin_Template(3, kMay3, 0),
               "INSERT INTO insulin SELECT #5/3/2004# as vdate, vtime, bolusie, basalie, "
               "desc,event,IIf(method IS NULL, 0, method) as method,comment,IIf(rapid IS NULL, false, rapid) "
               "as rapid"
               "  FROM template_insulin WHERE  template_ID=3"},
        Golden{"insulin_row", SQL_AddInsulin_Template(3, kMay3, 11),
               "INSERT INTO insulin SELECT #5/3/2004# as vdate, vtime, bolusie, basalie, "
               "desc,event,IIf(method IS NULL, 0, method) as method,comment,IIf(rapid IS NULL, false, rapid) "
               "as rapid"
               "  FROM template_insulin WHERE  ID=11 AND  template_ID=3"},
        Golden{"insulin_pump", SQL_AddInsulinPump_Template(3, kMay3, 11),
               "INSERT INTO insulinpump SELECT #5/3/2004# as vdate, vtime, bolusie as amount, 1 as type, "
               "cint(event-113) as profile, event, desc, comment  FROM template_insulin WHERE  ID=11 AND  "
               "template_ID=3"},
        Golden{"intakes", SQL_AddIntakes_Template(0, 3, kMay3, 11),
               "INSERT INTO intakes SELECT#5/3/2004# as vdate, vtime, value,desc,event,comment, IIf(method "
               "IS NULL, 0, method) as method  FROM "
               "template_intakes "
               "WHERE  ID=11 AND  template_ID=3"},
        Golden{"intakes_both_ids", SQL_AddIntakes_Template(5, 3, kMay3, 11),
               "INSERT INTO intakes SELECT#5/3/2004# as vdate, vtime, value,desc,event,comment, IIf(method "
               "IS NULL, 0, method) as method  FROM "
               "template_intakes "
               "WHERE ID=5 AND  ID=11 AND  template_ID=3"},
        Golden{"medicaldata", SQL_AddMedicalData_Template(0, 3, kMay3, 0),
               "INSERT INTO medicaldata SELECT#5/3/2004# as vdate, vtime, value,desc,event,comment, oadtype, "
               "IIf(method IS NULL, 0, method) as method  "
               "FROM "
               "template_medicaldata WHERE  template_ID=3"},
        Golden{"activities", SQL_AddActivities_Template(0, 3, kMay3, 0),
               "INSERT INTO activities SELECT#5/3/2004# as vdate, vtime, value,desc,event,comment, "
               "IIf(method IS NULL, 0, method) as method  FROM "
               "template_activities WHERE  template_ID=3"},
        Golden{"food_items", SQL_AddIntakesDetail_Template(42, 7),
               "INSERT INTO detailed_intakes SELECT 42 AS lid, desc, be,ballast,chol, fett, "
               "kcal,kh,protein,wasser FROM "
               "template_detailed_intakes WHERE  lID=7"}),
    testing::goldenName);

// A row ID of 0 empties the whole template and 9 removes one row; the template condition stays in
// both, so rows of other templates remain.
INSTANTIATE_TEST_SUITE_P(
    Deletes, TemplateBuilderGolden,
    ::testing::Values(Golden{"insulin_all", SQL_DeleteInsulin_TemplateEntries(0, 3),
                             "DELETE * FROM template_insulin WHERE  TEMPLATE_ID=3"},
                      Golden{"intakes_row", SQL_DeleteIntakes_TemplateEntries(9, 3),
                             "DELETE * FROM template_intakes WHERE ID=9 AND  TEMPLATE_ID=3"},
                      Golden{"activities_all", SQL_DeleteActivities_TemplateEntries(0, 3),
                             "DELETE * FROM template_activities WHERE  TEMPLATE_ID=3"},
                      Golden{"medicaldata_all", SQL_Deletemedicaldata_TemplateEntries(0, 3),
                             "DELETE * FROM template_medicaldata WHERE  TEMPLATE_ID=3"}),
    testing::goldenName);

const double kJan1 = day(2024, 1, 1);
// Day 31 cannot be a month, so the upper bound shows that the literal puts the month first.
const double kJan31 = day(2024, 1, 31);

// A record ID other than 0 replaces the date range, weekday filter and sort order: ID 4 with
// weekdays 2 leaves only ID=4. Otherwise weekdays 2,3 become an IN list, while an empty list or 0
// adds nothing. A field not accepted for its table gives an empty text instead of a query, as memo
// does for day_info.
INSTANTIATE_TEST_SUITE_P(
    DayRecords, TemplateBuilderGolden,
    ::testing::Values(
        Golden{"day_info", SQL_GetDayInfo(0, kJan1, kJan1, {}, {}),
               "SELECT  * FROM day_info WHERE (vdate BETWEEN #1/1/2024# AND #1/1/2024#)  ORDER BY vdate"},
        Golden{"day_info_record", SQL_GetDayInfo(4, kJan1, kJan1, {}, u"2"_qs),
               "SELECT  * FROM day_info WHERE ID=4"},
        Golden{"field", SQL_GetDayInfoFld(0, kJan1, kJan31, {}, u"2,3"_qs, u"iweight"_qs, u"day_info"_qs),
               "SELECT vdate, iweight FROM day_info WHERE (vdate BETWEEN #1/1/2024# AND #1/31/2024#)  AND "
               "(weekday(vdate) IN (2,3) ) ORDER BY vdate"},
        // Neither table has a value column: a valid condition adds nothing, an
        // invalid one matches no row.
        Golden{"field_criteria",
               SQL_GetDayInfoFld(0, kJan1, kJan31, u">80"_qs, u"0"_qs, u"dhbac"_qs, u"patdat_labs"_qs),
               "SELECT vdate, dhbac FROM patdat_labs WHERE (vdate BETWEEN #1/1/2024# AND #1/31/2024#)  ORDER "
               "BY vdate"},
        Golden{"field_invalid_criteria",
               SQL_GetDayInfoFld(0, kJan1, kJan31, u"1=1"_qs, {}, u"iweight"_qs, u"day_info"_qs),
               "SELECT vdate, iweight FROM day_info WHERE (vdate BETWEEN #1/1/2024# AND #1/31/2024#)  AND "
               "(1=0)  ORDER "
               "BY vdate"},
        Golden{"field_unknown", SQL_GetDayInfoFld(0, kJan1, kJan31, {}, {}, u"memo"_qs, u"day_info"_qs), ""},
        Golden{"field_unsafe",
               SQL_GetDayInfoFld(0, kJan1, kJan31, {}, {}, u"x FROM glucose; --"_qs, u"patdat_labs"_qs), ""},
        Golden{"field_other_table", SQL_GetDayInfoFld(0, kJan1, kJan31, {}, {}, u"value"_qs, u"glucose"_qs),
               ""},
        Golden{"min_max", SQL_MinMaxDayInfoFld(0, kJan1, kJan31, {}, u"0"_qs, u"iweight"_qs, u"day_info"_qs),
               "SELECT MIN(iweight) as iMin, MAX(iweight) as iMax, StDev(iweight) as iSD FROM day_info WHERE "
               "(vdate "
               "BETWEEN #1/1/2024# AND #1/31/2024#) "},
        Golden{"min_max_record",
               SQL_MinMaxDayInfoFld(6, kJan1, kJan31, {}, {}, u"GLUC_NUE"_qs, u"patdat_labs"_qs),
               "SELECT MIN(GLUC_NUE) as iMin, MAX(GLUC_NUE) as iMax, StDev(GLUC_NUE) as iSD FROM patdat_labs "
               "WHERE "
               "ID=6"}),
    testing::goldenName);

}  // namespace
}  // namespace zevaro::database
