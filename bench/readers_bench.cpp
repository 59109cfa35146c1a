// The period statistics over a year and the chronological protocol over a
// month, each beside the bare queries it runs: the same texts, translated
// once, on a plain SQLCipher connection, every row stepped and every column
// read, in the same run on the same file.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <vector>

#include "common/library_state.h"
#include "database/patient_settings.h"
#include "database/period_stats.h"
#include "database/protocol.h"
#include "database/schema.h"
#include "database/sql_days.h"
#include "database/sql_diary.h"
#include "database/sql_literals.h"
#include "database/sql_protocol.h"
#include "database/sql_statistics.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/jet_functions.h"
#include "platform/jet/jet_sql.h"
#include "tools/sample_patient.h"

namespace {

using namespace zevaro;
using automation::OleDate;

// Dates go to the readers as OLE dates, which count days, so the whole part names the day and the
// next day is one greater.
OleDate day(int y, int m, int d) {
  return automation::toOleDate(QDate(y, m, d));
}
// A time of day is the fraction of a day, so at(12, 0) is 0.5. The seconds default to zero: at(23,
// 59) ends a minute short of midnight, at(23, 59, 59) a second short.
OleDate at(int h, int m, int s = 0) {
  return automation::toOleTime(QTime(h, m, s));
}

// The password comes from the shared library state, which the SamplePatient constructor fills, so
// patient() has to run before this does; the callers get that by passing patient().path. The
// caller owns the connection and closes it.
sqlite3* openBare(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // SQLCipher needs the key after the open and before the first statement touches the file. The
  // Jet functions are registered per connection, so that translated texts can call them here too.
  const QByteArray key = common::library().sDBPassword.toUtf8();
  sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
  jet::registerJetFunctions(db);
  return db;
}

// The sample patient of the developer tools, with the year 2024.
struct SamplePatient {
  // Declared before path, which is built from it. The folder and the file in it live as long as
  // this object.
  QTemporaryDir dir;
  QString path;

  SamplePatient() {
    path = dir.filePath(QStringLiteral("sample.mdb"));
    // Set before the file is written, because openBare later reads the same field to unlock it.
    common::library().sDBPassword = QStringLiteral("benchpw");
    if (!tools::writeSamplePatient(path, common::library().sDBPassword, QDate(2024, 12, 31))) path.clear();
    // The limits, as the report loads them before its statistics.
    database::db_GetSettings(path, 0, database::udtPatientSettings());
  }
};

// The static is built on the first call, so the file is written once and the benchmarks of this
// program share it. A benchmark calls this outside its timed loop to keep the writing out of its
// time.
SamplePatient& patient() {
  static SamplePatient sample;
  return sample;
}

// Runs each text on the bare connection: translated, prepared, every row
// stepped and every column read.
void runBare(sqlite3* db, const std::vector<QByteArray>& texts, benchmark::State& state) {
  // Preparing is part of the measured work: the texts are compiled anew in each pass, while their
  // translation from Jet SQL was done beforehand.
  for (const QByteArray& text : texts) {
    sqlite3_stmt* stmt = nullptr;
    // A refused text leaves stmt null, so the early return has nothing to finalize. The error
    // marks the benchmark as failed instead of letting it report the time of a shorter list.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError("a query was refused");
      return;
    }
    const int columns = sqlite3_column_count(stmt);
    // The column values are fetched without a conversion to text or number. DoNotOptimize keeps
    // the compiler from dropping reads whose result nobody uses.
    while (sqlite3_step(stmt) == SQLITE_ROW)
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_value(stmt, c));
    sqlite3_finalize(stmt);
  }
}

// Called before the timed loops, so the bare figures hold no translation cost. The order of the
// texts is kept.
std::vector<QByteArray> translated(const QStringList& jetTexts) {
  std::vector<QByteArray> texts;
  for (const QString& text : jetTexts) texts.push_back(jet::translateJetSql(text).sql.toUtf8());
  return texts;
}

// The queries db_GetStats runs for a period, in its order (the summary of
// the readings is read once and serves the extremes too).
QStringList statisticsQueries(OleDate from, OleDate until) {
  using namespace database;
  // The two times span the whole day, and db_GetStats gets the same pair in the benchmark below,
  // so both sides select the same readings.
  const OleDate t0 = at(0, 0), t1 = at(23, 59, 59);
  const PatientSettings& limits = udtPatientSettings();
  const auto n = [](int value) { return QString::number(value); };
  QStringList q;
  // The glucose summary is asked four times: without a limit, then for target, hypo and hyper. The
  // limits enter as SQL fragments; with BGHypo 70 the condition is " <70", so a reading of exactly
  // 70 does not count as hypo, while BETWEEN includes both of its bounds.
  q << SQL_DaysWithGlucose(0, from, until, t0, t1, "", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, "", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1,
                        " BETWEEN " + n(limits.BGTargetMin) + " AND " + n(limits.BGTargetMax), "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, " <" + n(limits.BGHypo), "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, " >" + n(limits.BGHyper), "", "")
    << SQL_Glucose_SpeedQRY(0, from, until, t0, t1, "", "", "");
  // Three modes with two queries each add six texts. With six for glucose, two for intakes, six
  // for pressure and two for activities the list has 22.
  for (qint16 mode = 1; mode <= 3; ++mode)
    q << SQL_DaysWithInsulin(0, mode, from, until, t0, t1, "", "")
      << SQL_InsulinStats(0, mode, from, until, t0, t1, "", "");
  q << SQL_DaysWithIntakes(0, from, until, t0, t1, "", "")
    << SQL_IntakesStats(0, from, until, t0, t1, "", "");
  q << SQL_DaysWithPressure(0, from, until, t0, t1, "", "")
    << SQL_PressureStats(0, from, until, t0, t1, "", "")
    << SQL_PressureReadings(0, from, until, t0, t1, "", "");
  const QString period = SQL_DateTimeCriteria(from, until, t0, t1, "vdate", "vtime", "");
  const QString sys = "(bpsys between " + n(limits.BPTargetSysMin) + " AND " + n(limits.BPTargetSysMax) + ")";
  const QString dia = "(bpdia between " + n(limits.BPTargetDiaMin) + " AND " + n(limits.BPTargetDiaMax) + ")";
  // Three counts over the same period: both values in target, systolic in target, diastolic in
  // target. With targets of 100 to 140 and 60 to 90, a reading of 120/95 counts in the second
  // alone.
  q << "SELECT count(vdate) as iCNT from pressure where " + sys + " AND " + dia + " AND " + period
    << "SELECT count(vdate) as iCNT from pressure where " + sys + " AND" + period
    << "SELECT count(vdate) as iCNT from pressure where " + dia + " AND" + period;
  q << SQL_DaysWithActivities(0, from, until, t0, t1, "", "")
    << SQL_ActivityStats(0, from, until, t0, t1, "", "");
  return q;
}

void BM_db_GetStats_Year(benchmark::State& state) {
  const QString path = patient().path;
  // Declared outside the loop so that the result of the last pass is still there for the check and
  // the counter below.
  database::PeriodStats stats;
  for (auto _ : state) {
    database::db_GetStats(path, 0, day(2024, 1, 1), day(2024, 12, 31), at(0, 0), at(23, 59, 59), "", "",
                          stats, "", database::udtPatientSettings());
    benchmark::DoNotOptimize(stats);
  }
  // A period without readings would give a fast but meaningless time, so it is reported as an
  // error.
  if (stats.nBG == 0) state.SkipWithError("no readings");
  state.counters["readings"] = stats.nBG;
}
BENCHMARK(BM_db_GetStats_Year)->Unit(benchmark::kMillisecond);

void BM_GetStats_BareQueries_Year(benchmark::State& state) {
  const auto texts = translated(statisticsQueries(day(2024, 1, 1), day(2024, 12, 31)));
  // One connection serves the whole benchmark; opening and closing it lie outside the loop,
  // whereas db_GetStats is handed a path in each pass.
  sqlite3* db = openBare(patient().path);
  for (auto _ : state) runBare(db, texts, state);
  sqlite3_close(db);
}
BENCHMARK(BM_GetStats_BareQueries_Year)->Unit(benchmark::kMillisecond);

// The bits add up to 499; 4 and 8 are left out. Both protocol benchmarks use this one mask, so
// that they ask for the same kinds of entry.
constexpr int32_t kAllKinds = 1 | 2 | 16 | 32 | 64 | 128 | 256;

void BM_db_GetProtocol_Month(benchmark::State& state) {
  const QString path = patient().path;
  std::vector<database::ProtocolRow> rows;
  for (auto _ : state) {
    const int32_t count = database::db_GetProtocol(path, 0, day(2024, 3, 1), day(2024, 3, 31), at(0, 0),
                                                   at(23, 59), rows, "", kAllKinds, 511);
    benchmark::DoNotOptimize(count);
  }
  // The rows of the last call stand for each pass, which holds because the period, the mask and
  // the file stay the same.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_db_GetProtocol_Month)->Unit(benchmark::kMillisecond);

void BM_GetProtocol_BareQuery_Month(benchmark::State& state) {
  // The period and both times repeat those of BM_db_GetProtocol_Month; a change to one has to be
  // made in the other or the two times no longer compare.
  const auto texts = translated(
      {database::SQL_ChronoProtocol(day(2024, 3, 1), day(2024, 3, 31), at(0, 0), at(23, 59), "", kAllKinds)});
  sqlite3* db = openBare(patient().path);
  for (auto _ : state) runBare(db, texts, state);
  sqlite3_close(db);
}
BENCHMARK(BM_GetProtocol_BareQuery_Month)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The default locale is set before the benchmarks run, so that a QLocale made without arguments
  // is German whatever the machine is set to.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Initialize takes the benchmark options out of argc and argv and has to come before the run,
  // which applies them, such as a filter on the names.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
