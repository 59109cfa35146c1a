/*
 * Builds an encrypted sample patient database and, on request, a whole sample installation around
 * it. The file is created first, then a year of diary entries goes through one row writer inside a
 * single transaction. The writer remembers a failure, so the code that fills the tables checks no
 * single row, and the caller commits or rolls back by that flag. The random values come from one
 * generator with a fixed seed, drawn in the order the rows are written, so an added or moved draw
 * changes the values after it. The installation adds index, common database and, last, the
 * registry values.
 */
#include "sample_patient.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "database/schema.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"
#include "platform/registry/registry_store.h"

namespace zevaro::tools {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// Event codes the diary uses.
constexpr int kEventNone = 0;
// The first codes go with the meter readings of a day and say how a reading relates to a meal.
constexpr int kEventFasting = 1;
constexpr int kEventAfterBreakfast = 3;
constexpr int kEventAfterLunch = 5;
// Replaces the meal code when a reading is turned into a low one, and brings the comment about
// glucose tablets with it.
constexpr int kEventHypo = 9;
// Pump maintenance: battery 70 to 72, cartridge 73 and 74, catheter 75 and 76.
constexpr int kEventBattery = 71;
constexpr int kEventCartridge = 73;
constexpr int kEventCatheter = 75;
// Written once on a pump day, at midnight, ahead of the hourly rates of the profile.
constexpr int kEventPumpRate = 77;
// Pump boluses of the standard kind (110 + kind) and the basal rates of the
// first profile (114 + profile number).
constexpr int kEventPumpBolus = 110;
// 114 itself is profile number 0, whose rows are described as "Profil 1 ". The pump template
// writes the same code as a plain 114, so the two have to change together.
constexpr int kEventProfile = 114;
// Goes into the column bloodtype, not into event. Meter readings have 0 to 3 there, so the two
// kinds of reading can be told apart.
constexpr int kSensorReading = 255;

// The laboratory parameters of the sample: field, description, BDT key,
// unit, normal range and kind.
struct LabParameter {
  // The name of the column in patdat_labs that holds the results of this parameter; writeQuarters
  // fills columns of the same names.
  const char* field;
  const char* text;
  const char* bdt;
  // Written as both the stored and the displayed unit of the parameter.
  int unit;
  // The upper end also sets the critical threshold, so changing it moves both.
  double from, until;
  int type;
};
// Serves the patient's own definitions and those of the common database, so the two agree.
constexpr LabParameter kLabParameters[] = {{"dhbac", "HbA1c", "3561", 2, 4.0, 6.5, 1},
                                           {"dhba", "HbA1", "3560", 2, 5.0, 8.0, 1},
                                           {"ichol", "Cholesterin", "3250", 0, 120, 200, 2},
                                           {"ihdl", "HDL", "3251", 0, 40, 200, 2},
                                           {"ildl", "LDL", "3252", 0, 0, 130, 2},
                                           {"itri", "Triglyceride", "3253", 0, 0, 150, 2},
                                           {"icreatinin", "Kreatinin", "3400", 0, 0.5, 1.2, 3},
                                           {"ialbu", "Mikroalbumin", "3410", 3, 0, 20, 3}};

// Adds rows to the tables through the engine, as the library's writers do.
class TableWriter {
 public:
  // The writer starts no transaction itself. Whoever creates it begins one before and ends it
  // after asking ok().
  explicit TableWriter(std::shared_ptr<jet::Database> db) : db_(std::move(db)) {}

  // Returns the ID of the new row, which detail rows need as their link. 0 comes back on failure
  // but also for a table without an ID column, so only ok() tells whether something went wrong.
  qint64 add(const QString& table, Values values) {
    // The recordset of a table is opened at its first row and kept for the rows after it. If
    // opening fails the entry stays empty, and the next row for that table tries again.
    auto& rs = tables_[table];
    if (!rs) rs = db_->OpenRecordset(table, jet::dbOpenTable);
    if (!rs || !rs->AddNew()) return fail(table);
    // Columns are found by name, and the first one refused ends the row before Update, so no
    // partly filled row is stored.
    for (const auto& [name, value] : values) {
      if (!rs->SetField(QString::fromLatin1(name), value)) return fail(table + "." + name);
    }
    // Read between AddNew and Update: in DAO the new record is current only until Update, and its
    // automatic number is already given by then. Afterwards the ID of another record could be
    // read.
    const qint64 id =
        rs->FieldIndex(QStringLiteral("ID")) >= 0 ? rs->Fields(QStringLiteral("ID")).toLongLong() : 0;
    if (!rs->Update()) return fail(table);
    return id;
  }

  // Once false it stays false, however many rows succeed later. It has to be asked before the
  // transaction is committed.
  bool ok() const { return ok_; }

 private:
  // Only the first failure is printed, as later ones may just follow from it. The 0 lets add()
  // fail in one statement.
  qint64 fail(const QString& what) {
    if (ok_) {
      qWarning("sample patient: %s: %s", qPrintable(what),
               qPrintable(automation::errorState().description()));
    }
    ok_ = false;
    return 0;
  }

  std::shared_ptr<jet::Database> db_;
  // Declared after the database and therefore destroyed before it, so the recordsets go before the
  // writer gives up its hold on the database.
  std::map<QString, std::shared_ptr<jet::Recordset>> tables_;
  bool ok_ = true;
};

// One laboratory definition row, in the patient file's labdefs or in the
// common database's LABORDEFINITIONEN (the same columns).
void addLabDefinition(TableWriter& out, const QString& table, const LabParameter& l) {
  // The threshold lies half above the normal range: for HbA1c 6.5 * 1.5 = 9.75.
  out.add(table, {{"field", l.field},
                  {"LongDesc", l.text},
                  {"BDTKEY", l.bdt},
                  {"comments", ""},
                  {"unit", l.unit},
                  {"displayunit", l.unit},
                  {"rangefrom", l.from},
                  {"rangeuntil", l.until},
                  {"CriticalThreshold", l.until * 1.5},
                  {"Display", true},
                  {"type", l.type}});
}

// Name and birthday stand here because they are written twice, in the patient's file and in the
// index of the installation, and must agree there.
const char* const kFamilyName = "Beispiel";
const char* const kFirstName = "Maria";
const QDate kBirthday(1975, 4, 23);

// Writes the diary of patient 1 in one go. An object is meant for one write(), since the generator
// moves on and a second call would add other random values for the same days.
class SampleDiary {
 public:
  // Going back 364 days gives 365 days, as first and last day both count.
  SampleDiary(TableWriter& out, const QDate& lastDay)
      : out_(out), first_(lastDay.addDays(-364)), last_(lastDay) {}

  // Only the daily entries draw random numbers. Changes to the patient, reference, template or
  // quarter rows therefore leave the random values as they are, whereas a change in writeDay
  // shifts the days that follow.
  void write() {
    writePatient();
    writeReferenceTables();
    writeTemplates();
    for (QDate day = first_; day <= last_; day = day.addDays(1)) writeDay(day);
    writeQuarters();
  }

 private:
  // A new distribution for each call keeps no second value in reserve, so the result depends on
  // the generator alone. How many numbers a distribution draws is up to the standard library, so
  // another one may give another diary from the same seed.
  double normal(double mean, double deviation) {
    return std::normal_distribution<double>(mean, deviation)(rng_);
  }
  // Both ends are included.
  int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // A time near hh:mm, in whole minutes.
  double around(int hour, int minute, int spread) {
    // Clamped to 0 to 1439 minutes, so a time near midnight stays within its day and QTime gets a
    // valid hour. Around 7:15 with a spread of 20 gives 415 to 455 minutes, that is 6:55 to 7:35.
    const int minutes = std::clamp(hour * 60 + minute + uniform(-spread, spread), 0, 24 * 60 - 1);
    return toOleTime(QTime(minutes / 60, minutes % 60));
  }
  // A plausible glucose reading in mg/dl for a time of day.
  int glucoseAt(double hourOfDay) {
    // A sine over the day: zero at 6 and 18 o'clock, highest at noon and lowest at midnight. The
    // mean thus runs between 110 and 160 mg/dl.
    const double swing = 25 * std::sin((hourOfDay - 6) / 24 * 2 * M_PI);
    // The normal distribution has no bounds, so rare extremes are cut to 40 and 420.
    return std::clamp(static_cast<int>(std::lround(normal(135 + swing, 38))), 40, 420);
  }

  void writePatient() {
    out_.add("patdat", {{"pat_id", 1},
                        {"number", "000001"},
                        {"name", kFamilyName},
                        {"firstname", kFirstName},
                        {"street", "Lindenweg 12"},
                        {"zip", "50667"},
                        {"city", "K\u00f6ln"},
                        {"phone", "0221 123456"},
                        {"fax", ""},
                        {"email", "maria.beispiel@example.org"},
                        {"insurance", "Muster BKK"},
                        {"insurancenumber", "A123456789"},
                        {"gender", 2},
                        {"typ", 1},
                        {"height", 168},
                        {"DiabetesSince", 1998},
                        {"OADSince", 0},
                        {"InsulinSince", 1998},
                        {"CPeptid", 0},
                        {"birthday", toOleDate(kBirthday)}});
    // The windows must neither overlap nor leave a gap, so each ends a minute before the next
    // begins: BB until 7:29, AB from 7:30. From BB to Bedtime they cover 5:00 to 23:59, and UZT1
    // and UZT2 fill the night from 0:00 to 4:59. UZT3 and UZT4 have neither a name nor a span.
    out_.add("patdat_setup", {{"pat_id", 1},
                              {"BGTargetMax", 160},
                              {"BGTargetMin", 80},
                              {"BPTargetSysMax", 135},
                              {"BPTargetSysMin", 100},
                              {"BPTargetDiaMax", 85},
                              {"BPTargetDiaMin", 60},
                              {"BGHyper", 250},
                              {"BGHypo", 60},
                              {"TargetWeight", 64},
                              {"BUPerDayMax", 18.0},
                              {"KHPerDayMax", 220},
                              {"KCalPerDayMax", 2000.0},
                              {"FatPerDayMax", 70},
                              {"CholPerDayMax", 300.0},
                              {"ProtPerDayMax", 80},
                              {"BB_From", t(5, 0)},
                              {"BB_Until", t(7, 29)},
                              {"AB_From", t(7, 30)},
                              {"AB_Until", t(10, 59)},
                              {"BL_From", t(11, 0)},
                              {"BL_Until", t(12, 29)},
                              {"AL_From", t(12, 30)},
                              {"AL_Until", t(15, 59)},
                              {"BS_From", t(16, 0)},
                              {"BS_Until", t(17, 59)},
                              {"AS_From", t(18, 0)},
                              {"AS_Until", t(18, 59)},
                              {"BD_From", t(19, 0)},
                              {"BD_Until", t(20, 29)},
                              {"AD_From", t(20, 30)},
                              {"AD_Until", t(21, 59)},
                              {"Bedtime_From", t(22, 0)},
                              {"Bedtime_Until", t(23, 59)},
                              {"UZT1_From", t(0, 0)},
                              {"UZT1_Until", t(2, 59)},
                              {"UZT2_From", t(3, 0)},
                              {"UZT2_Until", t(4, 59)},
                              {"UZT3_From", t(0, 0)},
                              {"UZT3_Until", t(0, 0)},
                              {"UZT4_From", t(0, 0)},
                              {"UZT4_Until", t(0, 0)},
                              {"UZT1_Desc", "Nacht"},
                              {"UZT2_Desc", "Fr\u00fchmorgen"},
                              {"UZT3_Desc", ""},
                              {"UZT4_Desc", ""}});
  }

  // A fixed time as a fraction of the day, so t(12, 0) is 0.5. Unlike around(), it draws no random
  // number.
  static double t(int hour, int minute) { return toOleTime(QTime(hour, minute)); }

  void writeReferenceTables() {
    // Bolus and basal shares add up to 100 in each row; the premixed insulin has 30 and 70.
    const struct {
      const char* desc;
      const char* manufacturer;
      int bolus, basal;
      bool rapid;
    } insulins[] = {{"Humalog", "Lilly", 100, 0, true},
                    {"NovoRapid", "Novo Nordisk", 100, 0, true},
                    {"Lantus", "Sanofi", 0, 100, false},
                    {"Actraphane 30", "Novo Nordisk", 30, 70, false}};
    // Numbered from 1 in the order of the list, so moving a row in the list changes its place.
    int order = 1;
    for (const auto& i : insulins) {
      out_.add("PreferredInsulin", {{"pat_id", 1},
                                    {"desc", i.desc},
                                    {"manufacturer", i.manufacturer},
                                    {"bolusie", i.bolus},
                                    {"basalie", i.basal},
                                    {"rapid", i.rapid},
                                    {"bSelectable", true},
                                    {"iSortOrder", order++}});
    }
    out_.add("DEFAULTOAD",
             {{"DefaultOAD1", "Metformin"}, {"DefaultOAD2", "Sitagliptin"}, {"DefaultOAD3", ""}});
    const char* events[] = {"Schwimmen", "Arbeit Sp\u00e4tschicht", "Kindergeburtstag"};
    // The numbers start at 0, and the 3 has to follow the length of the list above.
    for (int n = 0; n < 3; ++n) out_.add("customevents", {{"evno", n}, {"Event", events[n]}});
    for (const char* comment : {"vor dem Sport", "nach dem Sport", "Infekt", "Feier", "Sensor neu gesetzt"}) {
      out_.add("COMMENTS", {{"desc", comment}});
    }
    for (const LabParameter& l : kLabParameters) addLabDefinition(out_, "labdefs", l);
  }

  // The ids returned for the two templates link their rows through template_id, so the templates
  // have to be added first.
  void writeTemplates() {
    const qint64 weekday =
        out_.add("templates", {{"type", 0}, {"isactive", true}, {"desc", "Werktag"}, {"applyon", "23456"}});
    const qint64 pump =
        out_.add("templates", {{"type", 1}, {"isactive", false}, {"desc", "Basalprofil A"}, {"applyon", ""}});
    const struct {
      int hour;
      double bolus, basal, bu;
      const char* meal;
    } entries[] = {{7, 6, 0, 4, "Fr\u00fchst\u00fcck"},
                   {12, 5, 0, 4.5, "Mittagessen"},
                   {18, 5, 0, 4, "Abendessen"},
                   {22, 0, 14, 0, ""}};
    // An entry has either a bolus or a basal dose, and that decides insulin name and rapid flag.
    // The one at 7:00 gives 6 units of Humalog and a breakfast of 4 bread units, the one at 22:00
    // gives 14 units of Lantus and no meal.
    for (const auto& s : entries) {
      out_.add("template_insulin", {{"template_id", weekday},
                                    {"pat_id", 1},
                                    {"vtime", t(s.hour, 0)},
                                    {"bolusie", s.bolus},
                                    {"basalie", s.basal},
                                    {"desc", s.basal > 0 ? "Lantus " : "Humalog "},
                                    {"event", kEventNone},
                                    {"comment", " "},
                                    {"method", 0},
                                    {"rapid", s.bolus > 0}});
      if (s.bu > 0) {
        const qint64 meal = out_.add("template_intakes", {{"template_id", weekday},
                                                          {"vtime", t(s.hour, 0)},
                                                          {"value", s.bu},
                                                          {"desc", QString::fromUtf8(s.meal) + " "},
                                                          {"event", kEventNone},
                                                          {"comment", " "},
                                                          {"method", 0}});
        // The single item covers half the meal, at 12 g carbohydrates per bread unit: a meal of 4
        // gets 2 bread units, 24 g and 240 kcal. lID needs the id of the meal, so the meal row
        // comes first.
        out_.add("template_detailed_intakes", {{"lID", meal},
                                               {"desc", "Vollkornbrot"},
                                               {"be", s.bu / 2},
                                               {"kh", s.bu * 6},
                                               {"kcal", s.bu * 60}});
      }
    }
    out_.add("template_activities", {{"template_id", weekday},
                                     {"pat_id", 1},
                                     {"vtime", t(17, 30)},
                                     {"value", 30},
                                     {"desc", "Spaziergang "},
                                     {"event", kEventNone},
                                     {"comment", " "},
                                     {"method", 0}});
    out_.add("template_medicaldata", {{"template_id", weekday},
                                      {"pat_id", 1},
                                      {"vtime", t(7, 0)},
                                      {"value", 500.0},
                                      {"desc", "Metformin "},
                                      {"event", kEventNone},
                                      {"comment", " "},
                                      {"oadtype", 1},
                                      {"method", 0}});
    // Six rates from 0:00 to 20:00. hour % 8 is 0 or 4 in turn, which gives 0.8 and 1.2
    // alternately. As in the pump rows of the diary, the rate stands in bolusie and basalie is 0.
    for (int hour = 0; hour < 24; hour += 4) {
      out_.add("template_insulin", {{"template_id", pump},
                                    {"pat_id", 1},
                                    {"vtime", t(hour, 0)},
                                    {"bolusie", 0.8 + 0.1 * (hour % 8)},
                                    {"basalie", 0.0},
                                    {"desc", "Pumpe "},
                                    {"event", 114},
                                    {"comment", " "},
                                    {"method", 0},
                                    {"rapid", false}});
    }
  }

  // Writes all rows of one day. The order of the blocks matters for the values, since they share
  // one generator: an extra draw in the readings also changes the pressure and the meals.
  void writeDay(const QDate& day) {
    const double date = toOleDate(day);
    // Days 30, 60 and so on to 360 of the year, about one a month.
    const bool pumpDay = day.dayOfYear() % 30 == 0;
    // Meter readings around the meals and at bedtime.
    const struct {
      int hour, minute, event;
    } readings[] = {{7, 0, kEventFasting},
                    {9, 30, kEventAfterBreakfast},
                    {12, 0, 0},
                    {14, 30, kEventAfterLunch},
                    {18, 0, 0},
                    {22, 30, 0}};
    for (const auto& r : readings) {
      // Leaves out about one reading in eight, as a real diary has gaps. A skipped reading uses up
      // this one draw and no more.
      if (chance(0.12)) continue;
      const double time = around(r.hour, r.minute, 25);
      // The value follows the planned hour, not the shifted time of the entry.
      int value = glucoseAt(r.hour + r.minute / 60.0);
      int event = r.event;
      // One reading in fifty becomes a low one. The range 38 to 58 lies wholly under the patient's
      // limit of 60, so it counts as low whatever was drawn before, and it may go below the floor
      // of glucoseAt.
      if (chance(0.02)) {
        value = uniform(38, 58);
        event = kEventHypo;
      }
      // Ends up in the column bloodtype: 1 to 3 for about one reading in twenty, otherwise 0, and
      // thus apart from the 255 of the sensor.
      const int mark = chance(0.05) ? uniform(1, 3) : 0;
      out_.add("glucose", {{"pat_id", 1},
                           {"vdate", date},
                           {"vtime", time},
                           {"value", value},
                           {"event", event},
                           {"comment", event == kEventHypo ? QVariant("Traubenzucker ") : QVariant()},
                           {"mark", 0},
                           {"method", chance(0.7) ? 12 : 0},
                           {"bloodtype", mark},
                           {"flag", 0},
                           {"importid", 0}});
    }
    // Sensor readings every three hours.
    for (int hour = 1; hour < 24; hour += 3) {
      out_.add("glucose", {{"pat_id", 1},
                           {"vdate", date},
                           {"vtime", t(hour, 15)},
                           {"value", glucoseAt(hour + 0.25)},
                           {"event", kEventNone},
                           {"mark", 0},
                           {"method", 40},
                           {"bloodtype", kSensorReading},
                           {"flag", 0},
                           {"importid", day.dayOfYear()}});
    }
    if (chance(0.8)) {
      // Several draws stand in one list of values. Braces are evaluated from left to right, so
      // their order is fixed, and swapping two such columns changes the values. About one row in
      // ten has a pulse of 0.
      out_.add("pressure", {{"pat_id", 1},
                            {"vdate", date},
                            {"vtime", around(7, 15, 10)},
                            {"BPSys", static_cast<int>(std::lround(normal(128, 9)))},
                            {"BPDia", static_cast<int>(std::lround(normal(82, 6)))},
                            {"BPPulse", chance(0.1) ? 0 : static_cast<int>(std::lround(normal(72, 7)))},
                            {"event", kEventNone},
                            {"method", 0},
                            {"flag", 0},
                            {"importid", 0}});
    }
    writeMealsAndInsulin(day, date);
    // The pump rows come on top of the meal boluses and the evening dose, which are written on a
    // pump day as well.
    if (pumpDay) writePumpEntries(date);
    // Tuesday, Thursday and about three Saturdays in five; Qt counts Monday as 1. The draw stands
    // last, so only Saturdays use one.
    if (day.dayOfWeek() == 2 || day.dayOfWeek() == 4 || (day.dayOfWeek() == 6 && chance(0.6))) {
      out_.add("activities", {{"pat_id", 1},
                              {"vdate", date},
                              {"vtime", around(17, 30, 40)},
                              {"value", uniform(3, 12) * 5},
                              {"desc", day.dayOfWeek() == 6 ? "Radfahren " : "Laufen "},
                              {"event", kEventNone},
                              {"comment", " "},
                              {"method", 0},
                              {"flag", 0},
                              {"importid", 0}});
    }
    out_.add("medicaldata", {{"pat_id", 1},
                             {"vdate", date},
                             {"vtime", around(7, 5, 5)},
                             {"value", 500.0},
                             {"desc", "Metformin "},
                             {"oadtype", 1},
                             {"event", kEventNone},
                             {"comment", " "},
                             {"method", 0},
                             {"flag", 0},
                             {"importid", 0}});
    // Mondays and the multiples of 17 in the year. Other days get no row and so carry no flags,
    // not even a pump day.
    if (day.dayOfWeek() == 1 || day.dayOfYear() % 17 == 0) {
      // Weight and body fat are rounded to one decimal. The illness flag and the memo use the same
      // condition, true on days 97 to 99 for instance, and have to change together.
      out_.add("day_info", {{"vdate", date},
                            {"iWeight", std::round(normal(66, 0.8) * 10) / 10},
                            {"dBodyFat", std::round(normal(27, 0.5) * 10) / 10},
                            {"bMenstruation", day.day() <= 4},
                            {"bIllness", day.dayOfYear() % 97 < 3},
                            {"bHospital", false},
                            {"bPumpInsulinChanged", pumpDay},
                            {"bPumpBatteryChanged", pumpDay && day.month() % 2 == 0},
                            {"bPumpNeedleChanged", day.dayOfYear() % 3 == 0},
                            {"memo", day.dayOfYear() % 97 < 3 ? "Erk\u00e4ltung" : ""}});
    }
    // Days 45, 90 and so on to 360. The comment of the event is the first custom event with a
    // blank after it.
    if (day.dayOfYear() % 45 == 0) {
      out_.add("memos", {{"vdate", date}, {"vtime", t(20, 0)}, {"mmemo", "Neue Pen-Nadeln bestellt."}});
      out_.add("EventProt", {{"pat_id", 1},
                             {"vdate", date},
                             {"vtime", t(20, 5)},
                             {"event", 30},
                             {"comment", "Schwimmen "},
                             {"flags", 0},
                             {"importid", 0}});
    }
  }

  // Writes three meals with their items and boluses, then the basal dose of the evening.
  void writeMealsAndInsulin(const QDate&, double date) {
    const struct {
      int hour, minute;
      double bu;
      const char* name;
      const char* items[3];
    } meals[] = {
        {7, 15, 4, "Fr\u00fchst\u00fcck", {"Vollkornbr\u00f6tchen", "Konfit\u00fcre", "Milchkaffee"}},
        {12, 30, 5, "Mittagessen", {"Kartoffeln", "Gem\u00fcse", "Apfel"}},
        {18, 30, 4, "Abendessen", {"Brot", "K\u00e4se", "Tomate"}}};
    for (const auto& m : meals) {
      // Meal and bolus get the same time, so the two can be matched.
      const double time = around(m.hour, m.minute, 20);
      // Rounded to halves and at least 1: a drawn 4.23 doubles to 8.46, rounds to 8 and gives 4.
      const double bu = std::max(1.0, std::round(normal(m.bu, 0.8) * 2) / 2);
      const qint64 meal = out_.add("intakes", {{"pat_id", 1},
                                               {"vdate", date},
                                               {"vtime", time},
                                               {"value", bu},
                                               {"desc", QString::fromUtf8(m.name) + " "},
                                               {"event", kEventNone},
                                               {"comment", " "},
                                               {"method", 0},
                                               {"flags", 0},
                                               {"importid", 0}});
      double left = bu;
      // The first two items take about a third each, rounded to halves, and the last takes the
      // rest, so the items add up to the meal: 4 splits into 1.5, 1.5 and 1. A meal of 1 is used
      // up after two items of 0.5, and the loop ends there. Halves are exact in a double, so the
      // comparison with 0 can be relied on.
      for (int i = 0; i < 3 && left > 0; ++i) {
        const double part = i == 2 ? left : std::min(left, std::round(bu / 3 * 2) / 2);
        left -= part;
        // The nutrients are fixed amounts per bread unit, 12 g of carbohydrates among them, so the
        // items add up in proportion to the meal.
        out_.add("detailed_intakes", {{"lID", meal},
                                      {"desc", m.items[i]},
                                      {"be", part},
                                      {"kh", part * 12},
                                      {"fett", part * 3},
                                      {"chol", part * 10},
                                      {"protein", part * 4},
                                      {"kcal", part * 95},
                                      {"ballast", part * 2},
                                      {"wasser", part * 40}});
      }
      // One and a half units per bread unit, rounded to halves: 4 bread units get 6 units, 4.5 get
      // 6.75 and after rounding 7.
      out_.add("insulin", {{"pat_id", 1},
                           {"vdate", date},
                           {"vtime", time},
                           {"bolusie", std::round(bu * 1.5 * 2) / 2},
                           {"basalie", 0.0},
                           {"desc", "Humalog "},
                           {"event", kEventNone},
                           {"comment", " "},
                           {"method", 0},
                           {"rapid", true},
                           {"flag", 0},
                           {"importid", 0}});
    }
    out_.add("insulin", {{"pat_id", 1},
                         {"vdate", date},
                         {"vtime", around(22, 0, 15)},
                         {"bolusie", 0.0},
                         {"basalie", 14.0},
                         {"desc", "Lantus "},
                         {"event", kEventNone},
                         {"comment", " "},
                         {"method", 0},
                         {"rapid", false},
                         {"flag", 0},
                         {"importid", 0}});
  }

  // A pump day: cartridge and catheter changed, the basal rates of the day's
  // profile, and the pump boluses.
  void writePumpEntries(double date) {
    // The three changes are entered at 8:10, 8:11 and 8:12 with 0 units: they mark an event and
    // add no insulin to the day.
    const int events[] = {kEventCartridge, kEventCatheter, kEventBattery};
    for (int i = 0; i < 3; ++i) pumpInsulin(date, t(8, 10 + i), 0.0, "Pumpe ", events[i]);
    pumpInsulin(date, t(0, 0), 0.9, "Basalrate ", kEventPumpRate);
    // The profile's hourly rates: low at night, higher at dawn.
    for (int hour = 0; hour < 24; ++hour) {
      // The first condition that holds decides: 0.7 before 4:00, 1.1 before 8:00, 0.9 before 18:00
      // and 0.8 after that. Over 24 hours this makes 2.8 + 4.4 + 9.0 + 4.8 = 21 units.
      const double rate = hour < 4 ? 0.7 : hour < 8 ? 1.1 : hour < 18 ? 0.9 : 0.8;
      // A minute past the hour, so the first rate does not share its time with the midnight row
      // above.
      pumpInsulin(date, t(hour, 1), rate, "Profil 1 ", kEventProfile);
    }
    const struct {
      int hour, minute;
      double units;
    } boluses[] = {{7, 35, 4.5}, {12, 40, 3.5}, {18, 50, 4.0}};
    for (const auto& b : boluses) pumpInsulin(date, t(b.hour, b.minute), b.units, "Bolus ", kEventPumpBolus);
    // The pump's own log of the same rates and boluses is left out: the
    // insulin table holds every unit of the day, and the figures that read
    // the pump table would count them a second time.
  }

  // An insulin entry the pump delivered.
  void pumpInsulin(double date, double time, double units, const char* desc, int event) {
    // Basal rates stand in bolusie like the boluses, with basalie 0. Only the event code tells
    // them apart, so a sum over bolusie alone takes both.
    out_.add("insulin", {{"pat_id", 1},
                         {"vdate", date},
                         {"vtime", time},
                         {"bolusie", units},
                         {"basalie", 0.0},
                         {"desc", desc},
                         {"event", event},
                         {"comment", " "},
                         {"method", 30},
                         {"rapid", false},
                         {"flag", 0},
                         {"importid", 0}});
  }

  // Doctor visits, laboratory results and health-pass figures once a quarter.
  void writeQuarters() {
    // The visits fall on days 20, 111, 202 and 293 after the first, all within the year of the
    // diary.
    for (int q = 0; q < 4; ++q) {
      const QDate visit = first_.addDays(20 + q * 91);
      const double date = toOleDate(visit);
      for (int typ : {1, 2, 3, 4, 7}) {
        // Kind 1 comes at each visit, the others at every second one: the first and third visit
        // get 1, 2 and 4, the second and fourth 1, 3 and 7.
        if (typ != 1 && (q + typ) % 2 != 0) continue;
        out_.add("patdat_doctor",
                 {{"vdate", date},
                  {"vtime", t(9 + typ, 0)},
                  {"typ", typ},
                  {"bIsOk", typ != 3},
                  {"mMemo", QStringLiteral("Quartalskontrolle %1, Befund %2").arg(q + 1).arg(typ)},
                  {"method", 0}});
      }
      // The results improve from visit to visit: HbA1c goes 7.2, 7.05, 6.9, 6.75 and stays above
      // the normal 6.5, while cholesterol falls from 210 to 195 and so crosses its limit of 200.
      out_.add("patdat_labs", {{"vdate", date},
                               {"labor_desc", "Labor Dr. Muster"},
                               {"method", 0},
                               {"dhba", 8.1 - 0.1 * q},
                               {"dhbac", 7.2 - 0.15 * q},
                               {"ichol", 210 - 5 * q},
                               {"icreatinin", 0.9},
                               {"ialbu", 12},
                               {"ihdl", 58},
                               {"ildl", 128 - 4 * q},
                               {"itri", 140},
                               {"GLUC_NUE", 118},
                               {"GLUC_PP", 165}});
      // Repeats the HbA1c of the visit, so the formula has to stay the same as for dhbac above.
      out_.add("labvalues", {{"value", 7.2 - 0.15 * q}, {"type", 1}});
      // Whole-number division gives the quarter: May is (5 - 1) / 3 + 1 = 2.
      out_.add("Healthpass", {{"Year", visit.year()},
                              {"Quarter", (visit.month() - 1) / 3 + 1},
                              {"iWeight", 64.0},
                              {"iPressureSys", 130},
                              {"iPressureDia", 80},
                              {"iGlucoseMin_sober", 80},
                              {"iGlucoseMax_sober", 120},
                              {"iGlucoseMin", 70},
                              {"iGlucoseMax", 180},
                              {"iHypos", 2},
                              {"nBGMeasures", 4},
                              {"nBPMeasures", 1},
                              {"iCholesterol", 200},
                              {"ihdl", 50},
                              {"ildl", 130},
                              {"iTriglycerids", 150},
                              {"iAlbuminury", 20},
                              {"dHba", 8.0},
                              {"dHbac", 7.0},
                              {"iCreatinin", 1.1}});
    }
  }

  // Only a reference: the writer has to outlive the diary, and the caller asks it for the result.
  TableWriter& out_;
  const QDate first_;
  const QDate last_;
  // A fixed seed, so that two runs for the same last day give the same entries.
  std::mt19937 rng_{4711};
};

}  // namespace

// The rows are written all or none, but the file is created before the transaction begins. After a
// later failure it remains without the diary, and removing it is up to the caller.
bool writeSamplePatient(const QString& path, const QString& password, const QDate& lastDay) {
  if (!database::createPatientDatabase(path, password)) return false;
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  auto db = engine->OpenDatabase(path, false, false, QStringLiteral("MS Access;pwd=") + password);
  if (!db || !db->BeginTrans()) return false;
  TableWriter writer(db);
  SampleDiary(writer, lastDay).write();
  // write() returns nothing, so this is where a refused row shows. Committing without asking would
  // keep an incomplete diary.
  if (!writer.ok()) {
    db->Rollback();
    return false;
  }
  return db->CommitTrans();
}

namespace {

// Colours as the registry keeps them: 00BBGGRR.
constexpr quint32 bgr(quint32 red, quint32 green, quint32 blue) {
  // The parts are not masked, so each must lie within 0 to 255. bgr(0, 70, 190) gives 0x00BE4600.
  return blue << 16 | green << 8 | red;
}

// The display settings of the printed report in the user's default profile:
// systole, diastole and pulse in colours of their own, basal insulin visible
// on white paper, the weight line dark enough to print.
bool writeDisplaySettings() {
  using registry::RegistryStore;
  const QString key = QStringLiteral("SOFTWARE\\Norbrix\\ZEVARO5 PRO\\Profiles\\Default\\User Configuration");
  // Only an outright failure counts. A key that is there already will do, so a second run
  // overwrites the values.
  if (RegistryStore::createKey(registry::HKEY_CURRENT_USER, key) == RegistryStore::CreateResult::Failed)
    return false;
  // The last entry is no colour but the upper end of the pressure scale; it shares the list
  // because it is stored as a number too.
  const struct {
    const char* name;
    quint32 value;
  } numbers[] = {
      {"colorBPSys", bgr(0, 70, 190)},           {"colorBPDia", bgr(200, 30, 30)},
      {"colorPulse", bgr(0, 150, 60)},           {"colorInsulin1", bgr(0, 160, 0)},
      {"colorInsulin2", bgr(240, 150, 0)},       {"colorInsulinRapid", bgr(190, 0, 190)},
      {"colorIntakes", bgr(40, 90, 230)},        {"colorWeight", bgr(0, 120, 140)},
      {"colorBGTargetArea", bgr(170, 225, 170)}, {"BPScaleMax", 200},
  };
  for (const auto& n : numbers) {
    // Stops at the first value that cannot be written; those before it stay in the registry.
    if (!RegistryStore::setValue(registry::HKEY_CURRENT_USER, key, QString::fromLatin1(n.name),
                                 {registry::ValueType::Number, QVariant::fromValue(n.value)}))
      return false;
  }
  return true;
}

// The program folder and the language pack of the installation.
bool writeInstallationKey(const QString& programFolder) {
  using registry::RegistryStore;
  // This key belongs to the machine, whereas the display settings above belong to the current
  // user.
  const QString key = QStringLiteral("SOFTWARE\\Norbrix\\ZEVARO5 PRO");
  if (RegistryStore::createKey(registry::HKEY_LOCAL_MACHINE, key) == RegistryStore::CreateResult::Failed)
    return false;
  const auto text = [&](const char* name, const QString& value) {
    return RegistryStore::setValue(registry::HKEY_LOCAL_MACHINE, key, QString::fromLatin1(name),
                                   {registry::ValueType::String, value});
  };
  return text("Path", programFolder) && text("LanguageDLL", QStringLiteral("de"));
}

// Adds rows to a new database file (opened without a password when none is
// given), all or none.
template <typename Fill>
bool fillDatabase(const QString& path, const QString& password, Fill fill) {
  // The fill function returns nothing; its failures are found through the writer, as for the
  // patient's file. The password has to be the one the database was created with, and for the
  // index that means none.
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  const QString connect =
      password.isEmpty() ? QStringLiteral("MS Access;") : QStringLiteral("MS Access;pwd=") + password;
  auto db = engine->OpenDatabase(path, false, false, connect);
  if (!db || !db->BeginTrans()) return false;
  TableWriter writer(db);
  fill(writer);
  if (!writer.ok()) {
    db->Rollback();
    return false;
  }
  return db->CommitTrans();
}

}  // namespace

// Builds folders, patient file, index and common database in this order and stops at the first
// failure, leaving behind what is already there. The registry comes last, so it is pointed at the
// folder only when all files are complete.
bool writeSampleInstallation(const QString& folder, const QString& password, const QDate& lastDay) {
  // Made absolute because this path also goes into the registry, where a relative one would depend
  // on the current folder of whoever reads it. The names below are appended directly and need the
  // slash at the end.
  const QString root = QDir(folder).absolutePath() + QLatin1Char('/');
  const QString patients = root + QStringLiteral("patients/");
  const QString index = patients + QStringLiteral("index.mdb");
  const QString patient = patients + QStringLiteral("ZV4_000001.pxd");
  const QString common = root + QStringLiteral("defs.mdb");
  // mkpath also succeeds when the folders exist, so a second run into the same folder passes.
  if (!QDir().mkpath(patients) || !QDir().mkpath(root + QStringLiteral("reports"))) return false;
  // A new installation each time: the tool can run again.
  for (const QString& file : {index, patient, common}) {
    QFile::remove(file);
    // A journal left over from the earlier file must not meet a new file of the same name.
    QFile::remove(file + QStringLiteral("-journal"));
  }
  if (!writeSamplePatient(patient, password, lastDay)) return false;
  if (!database::createPatientIndexDatabase(index)) return false;
  // The ID is given here and equals the pat_id of the patient's own rows. The empty password opens
  // the index without one.
  const bool indexed = fillDatabase(index, QString(), [](TableWriter& out) {
    out.add(
        QStringLiteral("INDEX"),
        {{"ID", 1}, {"Name", kFamilyName}, {"FirstName", kFirstName}, {"dateofbirth", toOleDate(kBirthday)}});
  });
  // The common database takes the same password as the patient's file, and it is opened with it
  // again to be filled.
  if (!indexed || !database::createCommonDatabase(common, password)) return false;
  const bool defined = fillDatabase(common, password, [](TableWriter& out) {
    for (const LabParameter& l : kLabParameters)
      addLabDefinition(out, QStringLiteral("LABORDEFINITIONEN"), l);
  });
  return defined && writeInstallationKey(root) && writeDisplaySettings();
}

}  // namespace zevaro::tools
