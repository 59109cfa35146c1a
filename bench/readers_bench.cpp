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

namespace {

using namespace zevaro;
using automation::OleDate;

OleDate day(int y, int m, int d) {
  return automation::toOleDate(QDate(y, m, d));
}
OleDate at(int h, int m, int s = 0) {
  return automation::toOleTime(QTime(h, m, s));
}

sqlite3* openBare(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray key = common::library().sDBPassword.toUtf8();
  sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
  jet::registerJetFunctions(db);
  return db;
}

// A patient with a year of entries: ten glucose readings, four insulin
// entries, three meals and two pressure readings a day, sport every other day.
struct SamplePatient {
  QTemporaryDir dir;
  QString path;

  SamplePatient() {
    path = dir.filePath(QStringLiteral("sample.mdb"));
    common::library().sDBPassword = QStringLiteral("benchpw");
    database::createPatientDatabase(path, common::library().sDBPassword);
    sqlite3* db = openBare(path);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto insert = [&](const char* sql, const std::vector<double>& values) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
      for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_double(stmt, static_cast<int>(i + 1), values[i]);
      sqlite3_step(stmt);
      sqlite3_finalize(stmt);
    };
    const OleDate first = day(2024, 1, 1);
    for (int d = 0; d < 366; ++d) {
      const OleDate date = first + d;
      for (int r = 0; r < 10; ++r)
        insert(
            "INSERT INTO glucose (vdate, vtime, value, bloodtype, event, method, comment) VALUES (?1, ?2, "
            "?3, ?4, 0, 0, ' ')",
            {date, at(6 + r * 1, (d * 7 + r * 13) % 60), double(60 + (d * 37 + r * 53) % 220),
             r == 9 ? 255.0 : 0.0});
      insert(
          "INSERT INTO insulin (vdate, vtime, bolusie, basalie, rapid, \"desc\", event, method) VALUES (?1, "
          "?2, 6, 0, 0, 'Bolus ', 0, 0)",
          {date, at(7, 30)});
      insert(
          "INSERT INTO insulin (vdate, vtime, bolusie, basalie, rapid, \"desc\", event, method) VALUES (?1, "
          "?2, 8, 0, 0, 'Bolus ', 0, 0)",
          {date, at(12, 30)});
      insert(
          "INSERT INTO insulin (vdate, vtime, bolusie, basalie, rapid, \"desc\", event, method) VALUES (?1, "
          "?2, 0, 20, 0, 'Basal ', 0, 0)",
          {date, at(22, 0)});
      insert(
          "INSERT INTO insulin (vdate, vtime, bolusie, basalie, rapid, \"desc\", event, method) VALUES (?1, "
          "?2, 2, 0, -1, 'Rapid ', 0, 0)",
          {date, at(16, 0)});
      for (int m = 0; m < 3; ++m)
        insert(
            "INSERT INTO intakes (vdate, vtime, value, \"desc\", event, method) VALUES (?1, ?2, ?3, 'Essen "
            "', 0, 0)",
            {date, at(7 + m * 5, 35), 3.5 + m});
      for (int p = 0; p < 2; ++p)
        insert(
            "INSERT INTO pressure (vdate, vtime, BPSys, BPDia, BPPulse, event, method) VALUES (?1, ?2, ?3, "
            "?4, 70, 0, 0)",
            {date, at(8 + p * 12, 0), double(115 + d % 30), double(70 + d % 20)});
      if (d % 2 == 0)
        insert(
            "INSERT INTO activities (vdate, vtime, value, \"desc\", event, method) VALUES (?1, ?2, 45, "
            "'Laufen ', 0, 0)",
            {date, at(18, 0)});
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

SamplePatient& patient() {
  static SamplePatient sample;
  return sample;
}

// Runs each text on the bare connection: translated, prepared, every row
// stepped and every column read.
void runBare(sqlite3* db, const std::vector<QByteArray>& texts, benchmark::State& state) {
  for (const QByteArray& text : texts) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
      state.SkipWithError("a query was refused");
      return;
    }
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
      for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_value(stmt, c));
    sqlite3_finalize(stmt);
  }
}

std::vector<QByteArray> translated(const QStringList& jetTexts) {
  std::vector<QByteArray> texts;
  for (const QString& text : jetTexts) texts.push_back(jet::translateJetSql(text).sql.toUtf8());
  return texts;
}

// The queries db_GetStats runs for a period, in its order.
QStringList statisticsQueries(OleDate from, OleDate until) {
  using namespace database;
  const OleDate t0 = at(0, 0), t1 = at(23, 59, 59);
  QStringList q;
  q << SQL_DaysWithGlucose(0, from, until, t0, t1, "", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, "", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, " BETWEEN 70 AND 140", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, " <50", "", "")
    << SQL_GlucoseStats(0, from, until, t0, t1, " >160", "", "")
    << SQL_Glucose_SpeedQRY(0, from, until, t0, t1, "", "", "");
  for (qint16 mode = 1; mode <= 3; ++mode)
    q << SQL_DaysWithInsulin(0, mode, from, until, t0, t1, "", "")
      << SQL_InsulinStats(0, mode, from, until, t0, t1, "", "");
  q << SQL_DaysWithIntakes(0, from, until, t0, t1, "", "")
    << SQL_IntakesStats(0, from, until, t0, t1, "", "");
  q << SQL_DaysWithPressure(0, from, until, t0, t1, "", "")
    << SQL_PressureStats(0, from, until, t0, t1, "", "");
  const QString period = SQL_DateTimeCriteria(from, until, t0, t1, "vdate", "vtime", "");
  q << "SELECT count(vdate) as iCNT from pressure where (bpsys between 105 AND 140) AND (bpdia between 70 "
       "AND 95) AND " +
           period
    << "SELECT count(vdate) as iCNT from pressure where (bpsys between 105 AND 140) AND" + period
    << "SELECT count(vdate) as iCNT from pressure where (bpdia between 70 AND 95) AND" + period;
  q << SQL_DaysWithActivities(0, from, until, t0, t1, "", "")
    << SQL_ActivityStats(0, from, until, t0, t1, "", "");
  return q;
}

void BM_db_GetStats_Year(benchmark::State& state) {
  const QString path = patient().path;
  database::PeriodStats stats;
  for (auto _ : state) {
    database::db_GetStats(path, 0, day(2024, 1, 1), day(2024, 12, 31), at(0, 0), at(23, 59, 59), "", "",
                          stats, "");
    benchmark::DoNotOptimize(stats);
  }
  if (stats.nBG != 3660) state.SkipWithError("unexpected reading count");
}
BENCHMARK(BM_db_GetStats_Year)->Unit(benchmark::kMillisecond);

void BM_GetStats_BareQueries_Year(benchmark::State& state) {
  const auto texts = translated(statisticsQueries(day(2024, 1, 1), day(2024, 12, 31)));
  sqlite3* db = openBare(patient().path);
  for (auto _ : state) runBare(db, texts, state);
  sqlite3_close(db);
}
BENCHMARK(BM_GetStats_BareQueries_Year)->Unit(benchmark::kMillisecond);

constexpr int32_t kAllKinds = 1 | 2 | 16 | 32 | 64 | 128 | 256;

void BM_db_GetProtocol_Month(benchmark::State& state) {
  const QString path = patient().path;
  std::vector<database::ProtocolRow> rows;
  for (auto _ : state) {
    const int32_t count = database::db_GetProtocol(path, 0, day(2024, 3, 1), day(2024, 3, 31), at(0, 0),
                                                   at(23, 59), rows, "", kAllKinds, 511);
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rows.size()));
}
BENCHMARK(BM_db_GetProtocol_Month)->Unit(benchmark::kMillisecond);

void BM_GetProtocol_BareQuery_Month(benchmark::State& state) {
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
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
