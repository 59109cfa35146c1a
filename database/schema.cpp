/*
 * Turns lists of CREATE statements, kept as arrays of string literals, into new SQLite database
 * files. Macros spell the column types, and the compiler joins neighbouring literals into one text
 * per statement. The public creators take their list from the same functions that hand it to
 * callers, then pass it to create(), which refuses a path that exists, opens the connection and
 * runs the list as a single transaction. Failures go out through jet::fail.
 */
#include "database/schema.h"

#include <QFile>

#include "platform/jet/jet_errors.h"
#include "platform/jet/sqlite_connection.h"

namespace zevaro::database {
namespace {

// Column type words of the schema texts below.
#define ID "ID INTEGER PRIMARY KEY AUTOINCREMENT"
// Each type word starts with a blank because it follows a literal ending in the column name:
// "pat_id" SHORT joins to pat_id SMALLINT. ID has none, as it brings its own column name and comes
// right after an opening parenthesis.
#define SHORT " SMALLINT"
#define LONG " INTEGER"
#define SINGLE " FLOAT"
#define DOUBLE " DOUBLE"
// SQLite derives a column's affinity from its type name. REALDATE contains REAL, so dates stay
// floating-point numbers; plain DATE would give numeric affinity, and a whole-day value would come
// back as an integer.
#define DATE " REALDATE"
#define YESNO " YESNO"
// The collation on the column is the default for comparing and sorting it, so a query need not
// repeat it. SQLite itself does not enforce the length of 255.
#define TEXT " VARCHAR(255) COLLATE NOCASE"
#define MEMO " LONGTEXT COLLATE NOCASE"
// Columns the readers select on (kind of reading, entry method, rapid mark):
// a row whose writer names no value (the template copies name few columns)
// holds 0, the plain meter reading, the entry typed by hand, the insulin that
// is not rapid.
#define SHORT_0 " SMALLINT DEFAULT 0"
// A default fills the column when an INSERT leaves it out; an INSERT that names the column and
// passes NULL still stores NULL. That is why kNotRapid and kStoredBloodType test for NULL as well.
#define YESNO_0 " YESNO DEFAULT 0"

// The nutrient columns of a meal's food items.
#define NUTRIENTS                                                                              \
  "be" SINGLE ", kh" SINGLE ", fett" SINGLE ", chol" SINGLE ", protein" SINGLE ", kcal" SINGLE \
  ", ballast" SINGLE ", wasser" SINGLE

// The columns of a laboratory parameter's definition.
#define LAB_DEFINITION                                                                                  \
  "field" TEXT ", LongDesc" TEXT ", BDTKEY" TEXT ", comments" TEXT ", unit" SHORT ", displayunit" SHORT \
  ", rangefrom" SINGLE ", rangeuntil" SINGLE ", CriticalThreshold" SINGLE ", Display" YESNO ", type" SHORT

// One element is one statement without a closing semicolon, since create() puts the semicolons in.
// The indexes stand last because the tables they name must exist by then. A comma lost between two
// elements would join them into one broken statement. The column desc is quoted because DESC is an
// SQL keyword. Note the column flags in intakes and EventProt, but flag in glucose, pressure,
// insulin, activities and medicaldata.
const char* const kPatientSchema[] = {
    // Diary tables.
    "CREATE TABLE glucose (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", value" SHORT ", event" SHORT
    ", comment" TEXT ", extdata" TEXT ", mark" SHORT ", method" SHORT_0 ", bloodtype" SHORT_0 ", flag" LONG
    ", importid" LONG ")",
    "CREATE TABLE pressure (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", BPSys" SHORT
    ", BPDia" SHORT ", BPPulse" SHORT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0
    ", flag" LONG ", importid" LONG ")",
    "CREATE TABLE insulin (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", bolusie" DOUBLE
    ", basalie" DOUBLE ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0
    ", rapid" YESNO_0 ", flag" LONG ", importid" LONG ")",
    "CREATE TABLE insulinpump (vdate" DATE ", vtime" DATE ", amount" DOUBLE ", type" SHORT ", profile" SHORT
    ", event" SHORT ", \"desc\"" TEXT ", comment" TEXT ")",
    "CREATE TABLE intakes (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", value" DOUBLE
    ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0 ", flags" LONG
    ", importid" LONG ")",
    "CREATE TABLE detailed_intakes (lID" LONG ", \"desc\"" TEXT ", " NUTRIENTS ")",
    "CREATE TABLE activities (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", value" SHORT
    ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0 ", flag" LONG
    ", importid" LONG ")",
    "CREATE TABLE medicaldata (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", value" SINGLE
    ", \"desc\"" TEXT ", oadtype" SHORT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0
    ", flag" LONG ", importid" LONG ")",
    "CREATE TABLE EventProt (" ID ", pat_id" SHORT ", vdate" DATE ", vtime" DATE ", event" SHORT
    ", comment" TEXT ", flags" LONG ", importid" LONG ")",
    "CREATE TABLE patdat_doctor (" ID ", vdate" DATE ", vtime" DATE ", typ" SHORT ", bIsOk" YESNO
    ", mMemo" MEMO ", method" SHORT_0 ")",
    "CREATE TABLE patdat_labs (" ID ", vdate" DATE ", labor_desc" TEXT ", method" SHORT_0 ", dhba" SINGLE
    ", dhbac" SINGLE ", ichol" SHORT ", icreatinin" SINGLE ", ialbu" SHORT ", ihdl" SHORT ", ildl" SHORT
    ", itri" SHORT ", GLUC_NUE" SHORT ", GLUC_PP" SHORT ")",
    "CREATE TABLE memos (vdate" DATE ", vtime" DATE ", mmemo" MEMO ")",
    "CREATE TABLE day_info (" ID ", vdate" DATE ", iWeight" SINGLE ", dBodyFat" SINGLE ", bMenstruation" YESNO
    ", bIllness" YESNO ", bHospital" YESNO ", bPumpInsulinChanged" YESNO ", bPumpBatteryChanged" YESNO
    ", bPumpNeedleChanged" YESNO ", memo" TEXT ")",
    // Patient, settings and reference tables.
    "CREATE TABLE patdat (pat_id" SHORT ", number" TEXT ", name" TEXT ", firstname" TEXT ", street" TEXT
    ", zip" TEXT ", city" TEXT ", phone" TEXT ", fax" TEXT ", email" TEXT ", insurance" TEXT
    ", insurancenumber" TEXT ", gender" SHORT ", typ" SHORT ", height" SHORT ", DiabetesSince" SHORT
    ", OADSince" SHORT ", InsulinSince" SHORT ", CPeptid" SHORT ", birthday" DATE ")",
    "CREATE TABLE patdat_setup (pat_id" SHORT ", BGTargetMax" SHORT ", BGTargetMin" SHORT
    ", BPTargetSysMax" SHORT ", BPTargetSysMin" SHORT ", BPTargetDiaMax" SHORT ", BPTargetDiaMin" SHORT
    ", BGHyper" SHORT ", BGHypo" SHORT ", TargetWeight" LONG ", BUPerDayMax" DOUBLE ", KHPerDayMax" SHORT
    ", KCalPerDayMax" DOUBLE ", FatPerDayMax" SHORT ", CholPerDayMax" DOUBLE ", ProtPerDayMax" SHORT
    ", BB_From" DATE ", BB_Until" DATE ", AB_From" DATE ", AB_Until" DATE ", BL_From" DATE ", BL_Until" DATE
    ", AL_From" DATE ", AL_Until" DATE ", BS_From" DATE ", BS_Until" DATE ", AS_From" DATE ", AS_Until" DATE
    ", BD_From" DATE ", BD_Until" DATE ", AD_From" DATE ", AD_Until" DATE ", Bedtime_From" DATE
    ", Bedtime_Until" DATE ", UZT1_From" DATE ", UZT1_Until" DATE ", UZT2_From" DATE ", UZT2_Until" DATE
    ", UZT3_From" DATE ", UZT3_Until" DATE ", UZT4_From" DATE ", UZT4_Until" DATE ", UZT1_Desc" TEXT
    ", UZT2_Desc" TEXT ", UZT3_Desc" TEXT ", UZT4_Desc" TEXT ")",
    "CREATE TABLE Healthpass (Year" SHORT ", Quarter" SHORT ", iWeight" SINGLE ", iPressureSys" SHORT
    ", iPressureDia" SHORT ", iGlucoseMin_sober" SHORT ", iGlucoseMax_sober" SHORT ", iGlucoseMin" SHORT
    ", iGlucoseMax" SHORT ", iHypos" SHORT ", nBGMeasures" SHORT ", nBPMeasures" SHORT ", iCholesterol" SHORT
    ", ihdl" SHORT ", ildl" SHORT ", iTriglycerids" SHORT ", iAlbuminury" SHORT ", dHba" SINGLE
    ", dHbac" SINGLE ", iCreatinin" SINGLE ")",
    "CREATE TABLE PreferredInsulin (pat_id" SHORT ", \"desc\"" TEXT ", manufacturer" TEXT ", bolusie" SHORT
    ", basalie" SHORT ", rapid" YESNO ", bSelectable" YESNO ", iSortOrder" SHORT ")",
    "CREATE TABLE DEFAULTOAD (DefaultOAD1" TEXT ", DefaultOAD2" TEXT ", DefaultOAD3" TEXT ")",
    "CREATE TABLE customevents (evno" SHORT ", Event" TEXT ")",
    "CREATE TABLE COMMENTS (\"desc\"" TEXT ")",
    "CREATE TABLE labdefs (" LAB_DEFINITION ")",
    "CREATE TABLE labvalues (value" DOUBLE ", type" SHORT ")",
    // Day templates. The writers also store vdate, extdata, flags and importid there.
    "CREATE TABLE templates (template_id INTEGER PRIMARY KEY AUTOINCREMENT, type" SHORT ", isactive" YESNO
    ", \"desc\"" TEXT ", applyon" TEXT ")",
    "CREATE TABLE template_insulin (" ID ", template_id" LONG ", pat_id" SHORT ", vdate" DATE ", vtime" DATE
    ", bolusie" DOUBLE ", basalie" DOUBLE ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT
    ", method" SHORT_0 ", rapid" YESNO_0 ")",
    "CREATE TABLE template_intakes (" ID ", template_id" LONG ", pat_id" SHORT ", vdate" DATE ", vtime" DATE
    ", value" DOUBLE ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT ", method" SHORT_0
    ", flags" LONG ", importid" LONG ")",
    "CREATE TABLE template_activities (" ID ", template_id" LONG ", pat_id" SHORT ", vdate" DATE
    ", vtime" DATE ", value" SHORT ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT
    ", method" SHORT_0 ")",
    "CREATE TABLE template_medicaldata (" ID ", template_id" LONG ", pat_id" SHORT ", vdate" DATE
    ", vtime" DATE ", value" SINGLE ", \"desc\"" TEXT ", event" SHORT ", comment" TEXT ", extdata" TEXT
    ", oadtype" SHORT ", method" SHORT_0 ")",
    "CREATE TABLE template_detailed_intakes (lID" LONG ", \"desc\"" TEXT ", " NUTRIENTS ")",
    // Period queries read by date and time.
    "CREATE INDEX glucose_when ON glucose (vdate, vtime)",
    "CREATE INDEX pressure_when ON pressure (vdate, vtime)",
    "CREATE INDEX insulin_when ON insulin (vdate, vtime)",
    "CREATE INDEX intakes_when ON intakes (vdate, vtime)",
    "CREATE INDEX activities_when ON activities (vdate, vtime)",
    "CREATE INDEX medicaldata_when ON medicaldata (vdate, vtime)",
    "CREATE INDEX eventprot_when ON EventProt (vdate, vtime)",
    "CREATE INDEX detailed_intakes_meal ON detailed_intakes (lID)",
};

// Shares eleven columns with labdefs through LAB_DEFINITION, so a change to the macro alters both
// tables. LaborID is a twelfth column here, so a SELECT * copy between the two would not line up.
const char* const kCommonSchema[] = {
    "CREATE TABLE LABORDEFINITIONEN (" LAB_DEFINITION ", LaborID" LONG ")",
};

// INDEX is a reserved word in SQL, so the table name needs its quotes wherever it is used. Unlike
// the ID macro, this key has no AUTOINCREMENT: once the row with the highest ID is deleted, SQLite
// may hand that number out again.
const char* const kIndexSchema[] = {
    "CREATE TABLE \"INDEX\" (ID INTEGER PRIMARY KEY, Name" TEXT ", FirstName" TEXT ", dateofbirth" DATE ")",
};

#undef ID
#undef SHORT
#undef LONG
#undef SINGLE
#undef DOUBLE
#undef DATE
#undef YESNO
#undef TEXT
#undef MEMO
#undef SHORT_0
#undef YESNO_0
#undef NUTRIENTS
#undef LAB_DEFINITION

// N is deduced from the array, so an added statement needs no count kept in step. The order is
// kept, as the indexes need their tables first.
template <size_t N>
QStringList toList(const char* const (&statements)[N]) {
  QStringList list;
  for (const char* statement : statements) list << QString::fromUtf8(statement);
  return list;
}

// Returns true only once COMMIT has gone through. Otherwise the error is kObjectExists for a path
// in use, the connection's own error, or kCannotOpen with SQLite's message when a statement fails.
bool create(const QString& path, const QString& password, const QStringList& statements,
            const QByteArray& salt = QByteArray()) {
  if (QFile::exists(path)) {
    return jet::fail(jet::error::kObjectExists, QStringLiteral("Database '%1' already exists.").arg(path));
  }
  const jet::OpenResult opened = jet::createConnection(path, password, salt);
  if (!opened.connection) return jet::fail(opened.error, opened.errorText);
  sqlite3* db = opened.connection->handle();
  // Gives BEGIN;first;second;COMMIT; for a list of two. SQLite runs CREATE inside transactions, so
  // a failure halfway does not leave a file with only some of its tables.
  const QString script =
      QStringLiteral("BEGIN;") + statements.join(QLatin1Char(';')) + QStringLiteral(";COMMIT;");
  char* message = nullptr;
  // sqlite3_exec stops at the first statement that fails, so COMMIT is not reached after an error.
  if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    // A failed CREATE leaves the transaction open, so it is ended here. The result is ignored: if
    // BEGIN itself failed, there is nothing to roll back.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return jet::fail(jet::error::kCannotOpen, text);
  }
  return true;
}

}  // namespace

QStringList patientSchema() {
  return toList(kPatientSchema);
}

QStringList commonSchema() {
  return toList(kCommonSchema);
}

QStringList patientIndexSchema() {
  return toList(kIndexSchema);
}

// The one creator that lets its caller choose the salt; the other two leave create() its default.
bool createPatientDatabase(const QString& path, const QString& password, const QByteArray& salt) {
  return create(path, password, patientSchema(), salt);
}

bool createCommonDatabase(const QString& path, const QString& password) {
  return create(path, password, commonSchema());
}

bool createPatientIndexDatabase(const QString& path) {
  return create(path, QString(), patientIndexSchema());
}

}  // namespace zevaro::database
