// Every builder's text run on a small patient database through the engine:
// the text must be accepted and give the rows its Part describes.

#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>
#include <memory>

#include "common/library_state.h"
#include "database/connection.h"
#include "database/data_range.h"
#include "database/sql_dayinfo.h"
#include "database/sql_days.h"
#include "database/sql_diary.h"
#include "database/sql_protocol.h"
#include "database/sql_statistics.h"
#include "database/sql_templates.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "sql_test_support.h"

namespace zevaro::database {
namespace {

using namespace Qt::Literals::StringLiterals;
using zevaro::testing::PatientDb;

// Turns month/day/year text into the double the builders take, so 3/1/2004 is 1 March, not 3
// January.
double d(const char* text) {
  return PatientDb::date(QString::fromLatin1(text));
}
// Takes hh:mm or hh:mm:ss. The result is the time alone, without a date, as the diary tables keep
// the two in separate columns.
double t(const char* text) {
  return PatientDb::time(QString::fromLatin1(text));
}

// Both ends of the period count. The fixture has one reading on 1 March and later ones up to 1
// April, so a period that ran a day too long would show.
const double kMarch1 = d("3/1/2004");
const double kMarch31 = d("3/31/2004");
const double kDayStart = t("00:00");
const double kDayEnd = t("23:59:59");

// The rows of a fixture diary in March 2004 (1 March is a Monday).
void fillDiary(PatientDb& db, qint64* templateId) {
  // Seven readings, five of them in March. The one on 1 April and the one with date 0 are there to
  // be left out by the period. The row order matters as well: the first reading gets ID 1, which
  // speed_record and the deletion test rely on. The fourth argument is the blood type and the
  // fifth the event code, so the reading of 60 has type 255 and the one of 200 has event 71.
  db.glucose("3/1/2004", "07:30", 120, 0, 1)
      .glucose("3/1/2004", "22:30", 200, 1, 71, u"late"_s)
      .glucose("3/2/2004", "05:00", 60, 255)
      .glucose("3/6/2004", "12:00", 90)
      .glucose("3/1/2004", "23:59:30", 150)
      .glucose("4/1/2004", "08:00", 100)
      .row(u"glucose"_s, {{"vdate", 0.0}, {"vtime", t("09:00")}, {"value", 50}, {"bloodtype", 0}});
  // The second row has a pulse of 0, which the protocol still writes out, as P:0.
  db.pressure("3/1/2004", "08:00", 130, 80, 70).pressure("3/2/2004", "22:15", 140, 90, 0);
  // The two numbers are bolus and basal units, followed by the rapid mark. The statistics sort
  // these rows by more than the column: bolus is 6 + 2 = 8, rapid is the marked bolus of 3, and
  // basal is 10 + 5 + 5 plus the 1.5 with event 116, in all 21.5. A basal dose with the rapid mark
  // stays basal. Changing one amount here moves several expected totals below.
  db.insulin("3/1/2004", "07:30", 6, 0, false, u"Actrapid"_s)
      .insulin("3/1/2004", "22:00", 0, 10, false, u"Lantus"_s)
      .insulin("3/2/2004", "12:00", 3, 0, true)
      .insulin("3/2/2004", "01:00", 1.5, 0, false, QString(), 116)
      .insulin("3/3/2004", "08:00", 0, 5)
      .insulin("3/3/2004", "09:00", 0, 5, true)
      .insulin("3/4/2004", "10:00", 2, 0, false, QString(), 75, u"tube"_s);
  // The pump table is separate from insulin. Type 1 and type 2 fall on the same day but in
  // different hours and with different amounts, so a query that mixed them up would give a
  // different sum.
  db.row(u"insulinpump"_s, {{"vdate", d("3/1/2004")}, {"vtime", t("03:00")}, {"amount", 1.2}, {"type", 1}});
  db.row(u"insulinpump"_s, {{"vdate", d("3/1/2004")}, {"vtime", t("04:00")}, {"amount", 0.8}, {"type", 2}});
  // mealItem follows the first meal in the chain and belongs to it; the second meal has no items
  // and no event code.
  db.meal("3/1/2004", "07:35", 4, u"Breakfast"_s, 72).mealItem(u"Bread"_s, 4).meal("3/2/2004", "12:30", 2.5);
  db.sport("3/2/2004", "18:00", 45, u"Walk"_s);
  db.medication("3/1/2004", "08:00", 500, u"Metformin"_s, 1);
  // Code 75 also stands on the insulin row of 4 March, so that an event query has to collect the
  // same code from two tables.
  db.event("3/2/2004", "09:00", 75, u"tube"_s);
  db.doctor("3/3/2004", "10:00", 2, true, u"check"_s);
  // Stored in single precision, 7.1 reads back as 7.099999905, which is the text labor_all
  // expects.
  db.row(u"patdat_labs"_s, {{"vdate", d("3/10/2004")}, {"dhbac", 7.1}, {"GLUC_NUE", 110}});
  db.dayInfo("3/1/2004", 80).dayInfo("3/2/2004", 79.5);
  // Two quarters of one year, so that a lookup for a quarter, for the one before it and for the
  // whole table each give a different answer.
  db.row(u"Healthpass"_s, {{"Year", 2004}, {"Quarter", 1}, {"iHypos", 3}});
  db.row(u"Healthpass"_s, {{"Year", 2004}, {"Quarter", 2}, {"iHypos", 2}});
  db.row(u"PreferredInsulin"_s, {{"desc", u"Actrapid"_s}, {"bolusie", 100}, {"basalie", 0}});
  // The header row has to come first: its ID is read directly afterwards, before another insert,
  // and links the entries below to this template.
  db.row(u"templates"_s, {{"type", 0}, {"isactive", true}, {"desc", u"Work day"_s}, {"applyon", u"23456"_s}});
  *templateId = db.lastId();
  const QVariant id(*templateId);
  // The values are chosen to be recognised after copying: 4 units of Actrapid must turn up in the
  // insulin table and, as amount 4, in the pump table.
  db.row(u"template_insulin"_s, {{"template_id", id},
                                 {"vtime", t("07:00")},
                                 {"bolusie", 4.0},
                                 {"basalie", 0.0},
                                 {"desc", u"Actrapid"_s},
                                 {"event", 116},
                                 {"method", 0},
                                 {"rapid", false}});
  db.row(u"template_intakes"_s,
         {{"template_id", id}, {"vtime", t("07:05")}, {"value", 3.0}, {"desc", u"Muesli"_s}, {"event", 0}});
  // Read before the items are added, since they refer to this meal through lID and their own
  // inserts would change the last ID.
  const QVariant mealId(db.lastId());
  // Two items, 2.0 and 1.0, which together make the 3.0 of the meal. The copying test counts them
  // again in detailed_intakes.
  db.row(u"template_detailed_intakes"_s, {{"lID", mealId}, {"desc", u"Oats"_s}, {"be", 2.0}});
  db.row(u"template_detailed_intakes"_s, {{"lID", mealId}, {"desc", u"Milk"_s}, {"be", 1.0}});
  db.row(u"template_activities"_s,
         {{"template_id", id}, {"vtime", t("18:00")}, {"value", 30}, {"desc", u"Run"_s}});
  db.row(u"template_medicaldata"_s, {{"template_id", id},
                                     {"vtime", t("08:00")},
                                     {"value", 500.0},
                                     {"desc", u"Metformin"_s},
                                     {"oadtype", 1}});
}

// A value as the tests write it: numbers without trailing zeros, Null as "-".
QString shown(const QVariant& value) {
  // An aggregate over no rows still returns one row holding Null; glucose_max_empty depends on
  // seeing that as "-" and not as 0.
  if (!value.isValid() || value.isNull()) return u"-"_s;
  if (value.typeId() == QMetaType::QString) return value.toString();
  // The engine stores True as -1, so a flag reads the same whether it arrives as a Bool or as a
  // number.
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? u"-1"_s : u"0"_s;
  // Ten significant digits hide rounding noise but keep real differences: 470 / 3 becomes
  // 156.6666667. Times come through here as fractions of a day, so expected times have to be
  // formatted with the same 'g', 10.
  return QString::number(value.toDouble(), 'g', 10);
}

// One statement and what it must return. With a null column just the number of rows is compared.
// With anyOrder set, the values should cover every row, because otherwise it would be open which
// of the tied rows come first.
struct Query {
  const char* name;
  QString sql;
  int rows;               // expected number of rows
  const char* column;     // a column whose values are checked, or nullptr
  QStringList values;     // its values, row by row (only the first ones when shorter)
  bool anyOrder = false;  // rows that tie in the ordering may come in any order
};

// One database serves all tests of this class, which is possible because they only read. A
// statement that changes rows belongs in ActionOnEngine, or the counts expected by the other tests
// would depend on the order in which they run.
class BuilderOnEngine : public ::testing::Test {
 protected:
  // The order matters: the rows are written before the engine opens the file, and the password is
  // put into the library state before db_init, which is not given it as an argument.
  static void SetUpTestSuite() {
    db_ = new PatientDb();
    fillDiary(*db_, &templateId_);
    common::library().sDBPassword = db_->password();
    // The last argument is true here and false in ActionOnEngine, where statements change the
    // file.
    ASSERT_EQ(db_init(engine_, database_, db_->path(), true), 0);
  }
  static void TearDownTestSuite() {
    // The engine lets go of the file before the object that made it is deleted. The slots are
    // static and would otherwise outlive it.
    db_cleanup(engine_, database_, recordset_);
    delete db_;
    db_ = nullptr;
  }

  // Runs one statement and compares its rows. A failed ASSERT leaves just this function, so the
  // loops that call it go on with the next query, and one run reports every builder that fails.
  static void check(const Query& query) {
    SCOPED_TRACE(query.name);
    // A slot of its own for each query, so rows of an earlier one cannot be taken for the result
    // of a statement that failed to open.
    RecordsetSlot recordset;
    db_OpenRecordset(database_, recordset, query.sql, jet::dbOpenSnapshot);
    // A statement the engine rejects is reported through the error state, so it has to be checked
    // before the recordset is touched. The message carries the whole SQL text, as the engine's
    // description alone seldom shows where the text is wrong.
    ASSERT_FALSE(automation::errorState().failed())
        << automation::errorState().number() << " " << automation::errorState().description().toStdString()
        << "\n"
        << query.sql.toStdString();
    ASSERT_TRUE(recordset);
    QStringList values;
    int rows = 0;
    // Walks to the end even when the values are complete, since the row count covers the whole
    // result. In insulin_order one value is compared but seven rows are counted.
    for (; !recordset->isEOF(); recordset->MoveNext(), ++rows) {
      if (query.column && rows < query.values.size())
        values << shown(recordset->Fields(QString::fromLatin1(query.column)));
    }
    EXPECT_EQ(rows, query.rows) << query.sql.toStdString();
    if (query.column) {
      QStringList expected = query.values;
      // Sorts both lists, so the comparison no longer depends on order but still notices a missing
      // or doubled value.
      if (query.anyOrder) values.sort(), expected.sort();
      EXPECT_EQ(values, expected) << query.sql.toStdString();
    }
  }

  // A pointer, so that the database is created and removed with the suite and not during static
  // initialisation and exit.
  static PatientDb* db_;
  static qint64 templateId_;
  static EngineSlot engine_;
  static DatabaseSlot database_;
  static RecordsetSlot recordset_;
};

// Static members that are not inline need one definition outside the class.
PatientDb* BuilderOnEngine::db_ = nullptr;
qint64 BuilderOnEngine::templateId_ = 0;
EngineSlot BuilderOnEngine::engine_;
DatabaseSlot BuilderOnEngine::database_;
RecordsetSlot BuilderOnEngine::recordset_;

TEST_F(BuilderOnEngine, DiaryLists) {
  // The glucose entries can be traced by hand. The month keeps five of seven readings, and 150
  // comes before 60 because 23:59:30 on 1 March precedes 05:00 on 2 March. The window 22:00 to
  // 06:00 drops 07:30 and 12:00 and leaves three. Invalid conditions must give no rows rather than
  // all of them or an error. A value condition on pressure or insulin has no effect, so the counts
  // stay at 2 and 7. The date range counts 6, leaving out just the undated reading.
  const Query queries[] = {
      {"glucose_month",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       5,
       "value",
       {u"120"_s, u"200"_s, u"150"_s, u"60"_s, u"90"_s}},  // 23:59:30 lies within 23:59:59
      {"glucose_until_2359",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, t("23:59"), {}, {}, {}),
       5,  // a window ending 23:59 keeps its last minute: 23:59:30 belongs to it
       "value",
       {u"120"_s, u"200"_s, u"150"_s, u"60"_s, u"90"_s}},
      {"glucose_midnight",
       SQL_Glucose(0, kMarch1, kMarch31, t("22:00"), t("06:00"), {}, {}, {}),
       3,  // the window keeps its last minute: 23:59:30 belongs to it
       "value",
       {u"200"_s, u"150"_s, u"60"_s}},
      {"glucose_value",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">100"_s, {}, {}),
       3,
       nullptr,
       {}},
      {"glucose_monday",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, u"2"_s, {}),
       3,
       nullptr,
       {}},
      {"glucose_saturday",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, u"7"_s, {}),
       1,
       "value",
       {u"90"_s}},
      {"glucose_sensor",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, u"255"_s),
       1,
       "value",
       {u"60"_s}},
      {"glucose_invalid_days",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, u"8"_s, {}),
       0,
       nullptr,
       {}},
      {"glucose_invalid_value",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, u"> 1 OR 1=1"_s, {}, {}),
       0,
       nullptr,
       {}},
      {"glucose_invalid_bloodtypes",
       SQL_Glucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, u"x"_s),
       0,
       nullptr,
       {}},
      {"speed",
       SQL_Glucose_SpeedQRY(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, u"0,1"_s),
       4,
       "bloodtype",
       {u"0"_s, u"1"_s, u"0"_s, u"0"_s}},
      {"speed_record", SQL_Glucose_SpeedQRY(1, 0, 0, 0, 0, {}, {}, {}), 1, "value", {u"120"_s}},
      {"pressure",
       SQL_Pressure(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, {}),
       2,
       "BPSys",
       {u"130"_s, u"140"_s}},
      {"insulin",
       SQL_Insulin(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, {}, {}),
       7,
       "bolusie",
       {u"6"_s, u"0"_s, u"1.5"_s, u"3"_s}},
      {"insulin_order",
       SQL_Insulin(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, u"vtime DESC"_s),
       7,
       "bolusie",
       {u"0"_s}},
      {"intakes",
       SQL_intakes(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">3"_s, {}, {}),
       1,
       "value",
       {u"4"_s}},
      {"medicaldata",
       SQL_medicaldata(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "desc",
       {u"Metformin"_s}},
      {"activities", SQL_activities(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}), 1, "value", {u"45"_s}},
      {"glucose_avg",
       SQL_GlucoseAVG(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       3,
       "lvalue",
       {u"156.6666667"_s, u"60"_s, u"90"_s}},
      {"intakes_avg",
       SQL_intakesAVG(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "lvalue",
       {u"4"_s, u"2.5"_s}},
      {"pressure_avg",
       SQL_PressureAVG(0, kMarch1, kMarch31, kDayStart, kDayEnd, u"<5"_s, {}),
       2,
       "avgSYS",
       {u"130"_s, u"140"_s}},
      {"glucose_max",
       SQL_GlucoseMax(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       1,
       "lmax",
       {u"200"_s}},
      {"glucose_max_empty",
       SQL_GlucoseMax(0, kMarch31, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       1,
       "lmax",
       {u"-"_s}},
      {"labor_all", SQL_Labor(0, 0, 0), 1, "dhbac", {u"7.099999905"_s}},
      {"labor_period", SQL_Labor(0, kMarch1, kMarch31), 1, nullptr, {}},
      {"doctor_type", SQL_Doctor(0, kMarch1, kMarch31, 0, u"2"_s), 1, "typ", {u"2"_s}},
      {"doctor_other_type", SQL_Doctor(0, kMarch1, kMarch31, 0, u"1,7"_s), 0, nullptr, {}},
      {"preferred", SQL_GetPreferredInsulin(), 1, nullptr, {}},
      {"date_range", SQL_GetDateRange(u"glucose"_s), 1, "ino", {u"6"_s}},
  };
  for (const Query& query : queries) check(query);
}

TEST_F(BuilderOnEngine, Protocol) {
  // The last argument is a bit mask of the kinds of entry to include. With 0x1FF the three days
  // give 17 rows: 4 glucose, 6 insulin, 2 pressure, 2 meals and one each of medication, sport and
  // doctor. The pump rows and the row added with db.event are not among them, and the dose of 4
  // March lies outside the period.
  const QString all = SQL_ChronoProtocol(kMarch1, d("3/3/2004"), kDayStart, kDayEnd, {}, 0x1FF);
  // cstr writes the user's decimal separator (the tests run in de_DE). A sensor
  // reading (bloodtype 255) keeps its value without a mark.
  check({"chrono_all",
         all,
         17,
         "ivalue",
         {u"120"_s, u"6"_s, u"4"_s, u"130/80  P:70"_s, u"500"_s, u"10"_s, u"P+200"_s, u"150"_s, u"1,5"_s,
          u"60"_s, u"3"_s, u"2.5"_s, u"140/90  P:0"_s, u"45"_s, u"5"_s, u"5"_s, u"2"_s},
         true});
  // The order check that chrono_all leaves out. The sugar and the dose at 07:30 tie, as do the two
  // entries at 08:00, but tied rows have the same vtime, so this column can be compared in
  // sequence. The ninth value, 01:00, shows that the date sorts before the time.
  check({"chrono_order",
         all,
         17,
         "vtime",
         {QString::number(t("07:30"), 'g', 10), QString::number(t("07:30"), 'g', 10),
          QString::number(t("07:35"), 'g', 10), QString::number(t("08:00"), 'g', 10),
          QString::number(t("08:00"), 'g', 10), QString::number(t("22:00"), 'g', 10),
          QString::number(t("22:30"), 'g', 10), QString::number(t("23:59:30"), 'g', 10),
          QString::number(t("01:00"), 'g', 10)}});
  // Mask 0x81 takes glucose and pressure. The doses at 22:00 and 01:00 lie in the window too and
  // would appear if the mask let insulin through. The weekday list 2,3 is Monday and Tuesday, and
  // the pressure row at 22:15 on 2 March comes last.
  check({"chrono_glucose_midnight",
         SQL_ChronoProtocol(kMarch1, d("3/3/2004"), t("22:00"), t("06:00"), u"2,3"_s, 0x81),
         4,
         "ivalue",
         {u"P+200"_s, u"150"_s, u"60"_s, u"140/90  P:0"_s}});
  // Mask 0x40 alone selects the doctor entry.
  check({"chrono_doctor",
         SQL_ChronoProtocol(kMarch1, d("3/3/2004"), kDayStart, kDayEnd, {}, 0x40),
         1,
         "comment",
         {u"check"_s}});

  // Events come from several tables in order of date and time. The code 0 sets no restriction, yet
  // the 07:30 reading with code 1 is not listed.
  check({"events_all",
         SQL_Events(kMarch1, kMarch31, kDayStart, kDayEnd, {}, QVariant(0), u"IE"_s),
         5,
         "event",
         {u"72"_s, u"71"_s, u"116"_s, u"75"_s, u"75"_s}});
  // The unit text contains a double quote, which must not end the string literal it is put into
  // and has to come back unchanged. The row found has code 75, so a code argument of 1 does not
  // restrict the list to code 1.
  check({"events_insulin_comment",
         SQL_Events(d("3/4/2004"), d("3/4/2004"), kDayStart, kDayEnd, {}, QVariant(1), u"I\"E"_s),
         1,
         "comment",
         {u"2 I\"E -tube%"_s}});
  // A text in place of a number is used as a condition on the code. Codes 71, 72 and 116 drop out
  // and the two rows with 75 remain, iType telling which source each came from.
  check({"events_range",
         SQL_Events(kMarch1, kMarch31, kDayStart, kDayEnd, {}, QVariant(u" BETWEEN 73 and 75"_s), u"IE"_s),
         2,
         "iType",
         {u"5"_s, u"2"_s}});
  // A number such as 116 must match exactly; together with weekday 3 it leaves the dose of Tuesday
  // at 01:00.
  check({"events_code",
         SQL_Events(kMarch1, kMarch31, kDayStart, kDayEnd, u"3"_s, QVariant(116), u"IE"_s),
         1,
         "vtime",
         {QString::number(t("01:00"), 'g', 10)}});
}

// The glucose average is (120 + 200 + 60 + 90 + 150) / 5 = 124, and the target range 70 to 140
// keeps 120 and 90. The hourly and weekday results have rows just for hours and days with data, so
// five hours come back and not 24.
TEST_F(BuilderOnEngine, Statistics) {
  // The second argument of the insulin builders selects the kind: 1 bolus, 2 basal, 3 rapid, 0
  // everything. The totals must add up: 8 + 21.5 + 3 = 32.5. Per hour, 5 and 6 select the two pump
  // types, and 0 returns every kind side by side, not merged by hour: 2 bolus rows, 4 basal, 1
  // rapid and 1 for each pump type make 9. In insulin_sum the basal column runs over 1 to 4 March
  // and then adds the pump row with 1.2.
  const Query queries[] = {
      {"glucose_stats",
       SQL_GlucoseStats(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       1,
       "iAVGValue",
       {u"124"_s}},
      {"glucose_stats_until_2359",
       SQL_GlucoseStats(0, kMarch1, kMarch31, kDayStart, t("23:59"), {}, {}, {}),
       1,
       "Values",
       {u"5"_s}},
      {"glucose_stats_target",
       SQL_GlucoseStats(0, kMarch1, kMarch31, kDayStart, kDayEnd, u" BETWEEN 70 AND 140"_s, {}, {}),
       1,
       "Values",
       {u"2"_s}},
      {"glucose_hourly",
       SQL_Glucose_HiLoAvgSD(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       5,
       "iHour",
       {u"5"_s, u"7"_s, u"12"_s, u"22"_s, u"23"_s}},
      {"glucose_weekday",
       SQL_Glucose_HiLoAvgSD_Weekday(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       3,
       "iWeekDay",
       {u"2"_s, u"3"_s, u"7"_s}},
      {"intakes_hourly",
       SQL_Intakes_HiLoAvgSD(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "nValues",
       {u"1"_s, u"1"_s}},
      {"insulin_hourly_bolus",
       SQL_Insulin_HiLoAvgSD(0, 1, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, {}),
       2,  // basal doses and the pump's profile rate at 01:00 are no bolus entries
       "iHour",
       {u"7"_s, u"10"_s}},
      {"insulin_hourly_rapid",
       SQL_Insulin_HiLoAvgSD(0, 3, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       nullptr,
       {}},
      {"intakes_stats",
       SQL_IntakesStats(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "Total",
       {u"6.5"_s}},
      {"insulin_bolus",
       SQL_InsulinStats(0, 1, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "Total",
       {u"8"_s}},  // the pump's profile rate counts as basal
      {"insulin_basal",
       SQL_InsulinStats(0, 2, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "Total",
       {u"21.5"_s}},
      {"insulin_rapid",
       SQL_InsulinStats(0, 3, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "Total",
       {u"3"_s}},
      {"insulin_whole",
       SQL_InsulinStats(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, u">0"_s, {}),
       1,
       "Total",
       {u"32.5"_s}},
      {"activity",
       SQL_ActivityStats(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "itotal",
       {u"45"_s}},
      {"pressure",
       SQL_PressureStats(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">0"_s, {}),
       1,
       "iAVGValueSys",
       {u"135"_s}},
      {"intakes_sum",
       SQL_Intakes_Sum(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "BU",
       {u"4"_s, u"2.5"_s}},
      {"insulin_sum",
       SQL_Insulin_Sum(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       5,
       "BasalIE",
       {u"10"_s, u"1.5"_s, u"10"_s, u"0"_s, u"1.2"_s}},  // the last of the pump table
      // Basal 5 with and basal 5 without the rapid mark on one day: both are
      // basal insulin; the day has no rapid units and so no rapid row.
      {"insulin_sum_rapid",
       SQL_Insulin_SumRapid(0, d("3/3/2004"), d("3/3/2004"), kDayStart, kDayEnd, {}, {}),
       1,
       "BasalIE",
       {u"10"_s}},
      {"glucose_per_hour",
       SQL_GlucoseValuePerHour(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       5,
       "Values",
       {u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}},
      {"bread_units_per_hour",
       SQL_BEValuePerHour(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "iSUMValue",
       {u"4"_s, u"2.5"_s}},
      {"insulin_per_hour_0",
       SQL_InsulinValuePerHour(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       9,
       nullptr,
       {}},
      {"insulin_per_hour_1",
       SQL_InsulinValuePerHour(0, 1, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "iSUMValue",
       {u"6"_s, u"2"_s}},
      // Basal doses at 01 (the profile rate), 08, 09 (with the rapid mark)
      // and 22 o'clock; the one rapid dose at 12.
      {"insulin_per_hour_2",
       SQL_InsulinValuePerHour(0, 2, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       4,
       "iHour",
       {u"1"_s, u"8"_s, u"9"_s, u"22"_s}},
      {"insulin_per_hour_3",
       SQL_InsulinValuePerHour(0, 3, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "iHour",
       {u"12"_s}},
      {"insulin_per_hour_5",
       SQL_InsulinValuePerHour(0, 5, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "iSUMValue",
       {u"1.2"_s}},
      {"insulin_per_hour_6",
       SQL_InsulinValuePerHour(0, 6, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "iSUMValue",
       {u"0.8"_s}},
      {"insulin_per_hour_10",
       SQL_InsulinValuePerHour(0, 10, kMarch1, kMarch31, kDayStart, kDayEnd, u">3"_s, {}),
       1,
       "type",
       {u"10"_s}},
      {"health_pass_quarter", SQL_GetHealthPassSettings(1, 2004, false), 1, "iHypos", {u"3"_s}},
      {"health_pass_before", SQL_GetHealthPassSettings(2, 2004, true), 1, "Quarter", {u"1"_s}},
      {"health_pass_all", SQL_GetHealthPassSettings(0, 0, false), 2, "Quarter", {u"2"_s, u"1"_s}},
  };
  for (const Query& query : queries) check(query);
}

TEST_F(BuilderOnEngine, DaysWithData) {
  // These queries return one row per day, and the PerDay columns count entries rather than add
  // amounts: the breakfast of 4 gives a BUPerDay of 1. The five days with data are 1, 2, 3, 4 and
  // 6 March; the laboratory row of 10 March does not make a sixth. Insulin of any kind covers four
  // days, bolus 1 and 4 March, and basal 1, 2 and 3 March, the second because of the dose with
  // event 116.
  const Query queries[] = {
      {"data", SQL_DaysWithData(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, u"0"_s), 5, nullptr, {}},
      {"pressure",
       SQL_DaysWithPressure(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, {}),
       2,
       nullptr,
       {}},
      {"medicaldata",
       SQL_DaysWithMedicaldata(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "MedsPerDay",
       {u"1"_s}},
      {"activities",
       SQL_DaysWithActivities(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "SportsPerDay",
       {u"1"_s}},
      {"glucose",
       SQL_DaysWithGlucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}, {}),
       3,
       "MeasuresPerDay",
       {u"3"_s, u"1"_s, u"1"_s}},
      {"glucose_weekdays",
       SQL_DaysWithGlucose(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, u"2,3"_s, u"0,255"_s),
       2,
       nullptr,
       {}},
      {"doctor", SQL_DaysWithDoctor(0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, {}), 1, nullptr, {}},
      {"intakes",
       SQL_DaysWithIntakes(0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       "BUPerDay",
       {u"1"_s, u"1"_s}},
      {"insulin_any",
       SQL_DaysWithInsulin(0, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       4,
       nullptr,
       {}},
      {"insulin_bolus",
       SQL_DaysWithInsulin(0, 1, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       2,
       nullptr,
       {}},
      {"insulin_basal",
       SQL_DaysWithInsulin(0, 2, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       3,
       nullptr,
       {}},
      // The basal dose with the rapid mark is no rapid dose.
      {"insulin_rapid",
       SQL_DaysWithInsulin(0, 3, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       nullptr,
       {}},
      {"pump_profile",
       SQL_PumpProfile(0, 1, 2, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "iHour",
       {u"1"_s}},
      {"pump_rates",
       SQL_PumpRates(0, 2, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}),
       1,
       "event",
       {u"116"_s}},
  };
  for (const Query& query : queries) check(query);
}

TEST_F(BuilderOnEngine, TemplatesAndDayRecords) {
  // A first argument of 0 with a template ID lists the entries of that template. The next higher
  // ID belongs to no template and must give no rows, which shows that the filter works although
  // the fixture holds one template. The day field builders take the column and the table as text,
  // so the same builder reads the weight from day_info and a laboratory value from patdat_labs.
  const Query queries[] = {
      {"template_insulin", SQL_Insulin_Template(0, templateId_), 1, "bolusie", {u"4"_s}},
      {"template_intakes", SQL_Intakes_Template(0, templateId_), 1, "value", {u"3"_s}},
      {"template_medicaldata", SQL_medicaldata_Template(0, templateId_), 1, "oadtype", {u"1"_s}},
      {"template_activities", SQL_Activities_Template(0, templateId_), 1, "value", {u"30"_s}},
      {"template_other", SQL_Activities_Template(0, templateId_ + 1), 0, nullptr, {}},
      {"day_info", SQL_GetDayInfo(0, kMarch1, kMarch1, u">1"_s, {}), 1, "iWeight", {u"80"_s}},
      {"day_field",
       SQL_GetDayInfoFld(0, kMarch1, kMarch31, {}, u"2,3"_s, u"iweight"_s, u"day_info"_s),
       2,
       "iweight",
       {u"80"_s, u"79.5"_s}},
      {"day_min_max",
       SQL_MinMaxDayInfoFld(0, kMarch1, kMarch31, u">70"_s, u"0"_s, u"iweight"_s, u"day_info"_s),
       1,
       "iMin",
       {u"79.5"_s}},
      {"lab_field",
       SQL_GetDayInfoFld(0, kMarch1, kMarch31, {}, {}, u"GLUC_NUE"_s, u"patdat_labs"_s),
       1,
       "GLUC_NUE",
       {u"110"_s}},
  };
  for (const Query& query : queries) check(query);
}

TEST_F(BuilderOnEngine, PatientDataRange) {
  // The count starts at -5, a value no table can give, so a count that was written can be told
  // from one left alone.
  qint32 count = -5;
  double first = 0, last = 0;
  db_GetPatientDataRange(database_, 0, u"glucose"_s, count, first, last);
  EXPECT_EQ(count, 6);  // the undated reading does not count
  EXPECT_EQ(first, d("3/1/2004"));
  EXPECT_EQ(last, d("4/1/2004"));

  const double today = automation::toOleDate(QDate::currentDate());
  // first and last start out different from today, so the checks show which of them the call
  // replaces: first becomes today and last keeps its date.
  count = -5, first = 0, last = d("1/1/2000");
  db_GetPatientDataRange(database_, 0, u"memos"_s, count, first, last);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(first, today);
  EXPECT_EQ(last, d("1/1/2000"));  // no date in the table keeps what was passed

  count = -5, first = 0, last = 0;
  // Without an open database the count is left as it was, while both dates are set to today. A
  // caller can thus tell this case from an empty table, where the count becomes 0.
  db_GetPatientDataRange(DatabaseSlot(), 0, u"glucose"_s, count, first, last);
  EXPECT_EQ(count, -5);
  EXPECT_EQ(first, today);
  EXPECT_EQ(last, today);
}

// Statements that change the file, each on a database of its own.
class ActionOnEngine : public ::testing::Test {
 protected:
  // Each test fills and opens a database of its own, so a deletion in one cannot change the counts
  // in another.
  void SetUp() override {
    fillDiary(db_, &templateId_);
    common::library().sDBPassword = db_.password();
    ASSERT_EQ(db_init(engine_, database_, db_.path(), false), 0);
  }
  // Runs before the members are destroyed, so the file is closed while db_ still exists.
  void TearDown() override { db_cleanup(engine_, database_, recordset_); }

  // ASSERT_TRUE leaves just this helper. After a failure the test goes on, and the counts that
  // follow are likely to fail as well, so the first message is the one to read.
  void execute(const QString& sql) {
    ASSERT_TRUE(database_->Execute(sql)) << automation::errorState().description().toStdString() << "\n"
                                         << sql.toStdString();
  }
  // The statement has to name its result n. The call reuses recordset_, so a field of an earlier
  // query must be read before counting. Without a recordset the result is -1, which matches no
  // expected count.
  int count(const QString& sql) {
    db_OpenRecordset(database_, recordset_, sql, jet::dbOpenSnapshot);
    EXPECT_FALSE(automation::errorState().failed()) << sql.toStdString();
    return recordset_ ? recordset_->Fields(u"n"_s).toInt() : -1;
  }

  // Declared before the slots and therefore destroyed after them.
  PatientDb db_;
  qint64 templateId_ = 0;
  EngineSlot engine_;
  DatabaseSlot database_;
  RecordsetSlot recordset_;
};

TEST_F(ActionOnEngine, DeleteByWindowMatchesTheListQuery) {
  // Kind 0 is glucose. Three of the seven readings go, and the four left include the undated one
  // and the one of 1 April, which the period must not touch.
  execute(SQL_DeleteData(0, 0, kMarch1, kMarch31, t("22:00"), t("06:00"), {}, {}));
  // 22:30, 23:59:30 and 05:00 are gone: the window keeps its last minute.
  EXPECT_EQ(count(u"SELECT count(*) as n FROM glucose"_s), 4);
  EXPECT_EQ(count(u"SELECT count(*) as n FROM glucose WHERE value=150"_s), 0);
  // Deletes by record number with a window of zeros, which shows that the window plays no part. ID
  // 1 is the 07:30 reading, which the deletion above has left in place.
  execute(SQL_DeleteData(0, 1, 0, 0, 0, 0, {}, {}));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM glucose WHERE ID=1"_s), 0);
  // Kind 1 is pressure. The value condition is left out, as in the list query, and weekday 2
  // removes the Monday row and leaves the Tuesday one.
  execute(SQL_DeleteData(1, 0, kMarch1, kMarch31, kDayStart, kDayEnd, u">1"_s, u"2"_s));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM pressure"_s), 1);
  execute(SQL_DeleteData(10, 0, kMarch1, kMarch31, kDayStart, kDayEnd, {}, {}));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM patdat_doctor"_s), 0);
  // An invalid condition deletes nothing.
  execute(SQL_DeleteData(2, 0, kMarch1, kMarch31, kDayStart, kDayEnd, u"1=1"_s, {}));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM insulin"_s), 7);
}

TEST_F(ActionOnEngine, TemplateInsertsAndDeletes) {
  // A day without diary entries, so rows found on it can only have come from the template.
  const double day = d("3/8/2004");
  execute(SQL_AddInsulin_Template(templateId_, day, 0));
  EXPECT_EQ(
      count(u"SELECT count(*) as n FROM insulin WHERE vdate=#3/8/2004# AND bolusie=4 AND desc='Actrapid'"_s),
      1);
  // The same template entry goes into the pump table in another shape: the bolus units become the
  // amount, with type 1 and profile 3.
  execute(SQL_AddInsulinPump_Template(templateId_, day, 0));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM insulinpump WHERE vdate=#3/8/2004# AND amount=4 AND type=1 AND "
                  "profile=3"_s),
            1);
  execute(SQL_AddIntakes_Template(0, templateId_, day, 0));
  // The insert does not return the ID of the new meal, so the highest one is looked up. This has
  // to happen before another meal is added.
  db_OpenRecordset(database_, recordset_, u"SELECT MAX(id) as mxid from intakes"_s, jet::dbOpenSnapshot);
  const qint32 mealId = recordset_->Fields(u"mxid"_s).toInt();
  // Opens on the same recordset as the query above, which is why mealId was copied into a variable
  // first.
  db_OpenRecordset(database_, recordset_, SQL_Intakes_Template(0, templateId_), jet::dbOpenSnapshot);
  const qint32 templateMealId = recordset_->Fields(u"ID"_s).toInt();
  // The items need both IDs: they are found by the meal in the template and written with the meal
  // in the diary as lID. This must come after the meal itself has been inserted and found.
  execute(SQL_AddIntakesDetail_Template(mealId, templateMealId));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM detailed_intakes WHERE lID="_s + QString::number(mealId)), 2);
  execute(SQL_AddActivities_Template(0, templateId_, day, 0));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM activities WHERE vdate=#3/8/2004# AND value=30"_s), 1);
  execute(SQL_AddMedicalData_Template(0, templateId_, day, 0));
  EXPECT_EQ(count(u"SELECT count(*) as n FROM medicaldata WHERE vdate=#3/8/2004# AND oadtype=1"_s), 1);

  execute(SQL_DeleteInsulin_TemplateEntries(0, templateId_));
  // Takes the ID of the template's meal along with the template ID, where the other three calls
  // pass 0 and clear the whole template.
  execute(SQL_DeleteIntakes_TemplateEntries(templateMealId, templateId_));
  execute(SQL_DeleteActivities_TemplateEntries(0, templateId_));
  execute(SQL_Deletemedicaldata_TemplateEntries(0, templateId_));
  // The fixture puts one entry in each of these tables, so after the four deletions they must be
  // empty. The table name is added to the message, as the four checks share one line.
  for (const char* table :
       {"template_insulin", "template_intakes", "template_activities", "template_medicaldata"})
    EXPECT_EQ(count(u"SELECT count(*) as n FROM "_s + QString::fromLatin1(table)), 0) << table;
}

}  // namespace
}  // namespace zevaro::database
