// Writing 1,000 glucose rows through the batch writer (duplicate check per
// row, one transaction) beside the same inserts in a bare transaction: once
// through the engine's recordset (what the writer's inserts alone cost) and
// once as prepared statements on the SQLCipher connection, in the same run.
#define SQLITE_HAS_CODEC 1
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "common/library_state.h"
#include "common/row_records.h"
#include "database/record_writers.h"
#include "database/schema.h"
#include "database/write_session.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

namespace {

using namespace zevaro;

constexpr int kRows = 1000;

std::vector<common::GlucoseRow> sampleRows() {
  std::vector<common::GlucoseRow> rows;
  const automation::OleDate first = automation::toOleDate(QDate(2004, 1, 1));
  for (int i = 0; i < kRows; ++i) {
    common::GlucoseRow row;
    row.vdate = first + i / 8;
    row.vtime = automation::toOleTime(QTime(6 + (i % 8) * 2, (i * 7) % 60));
    row.value = static_cast<std::int16_t>(80 + (i * 37) % 200);
    row.event = static_cast<std::int16_t>(i % 5);
    row.comment = QStringLiteral("Messung %1").arg(i);
    rows.push_back(row);
  }
  rows.push_back({});  // the blank row a grid appends
  return rows;
}

struct PatientFile {
  QTemporaryDir dir;
  QString path;
  PatientFile() {
    path = dir.filePath(QStringLiteral("bench.mdb"));
    common::library().sDBPassword = QStringLiteral("benchpw");
    database::createPatientDatabase(path, common::library().sDBPassword);
  }
  void clearGlucose() {
    database::DatabaseSession db(path, database::DatabaseSession::Mode::Write);
    db.execute(QStringLiteral("DELETE * FROM glucose"));
    db.finish();
  }
};

void BM_BatchWriterWithDuplicateChecks(benchmark::State& state) {
  PatientFile file;
  const auto rows = sampleRows();
  for (auto _ : state) {
    state.PauseTiming();
    file.clearGlucose();
    auto list = rows;
    state.ResumeTiming();
    auto written = database::db_WriteGlucose(file.path, 0, list, nullptr, nullptr, -1, -1);
    if (written != kRows) state.SkipWithError("not every row was written");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BatchWriterWithDuplicateChecks)->Unit(benchmark::kMillisecond);

void BM_BareEngineTransactionOfTheSameInserts(benchmark::State& state) {
  PatientFile file;
  const auto rows = sampleRows();
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  for (auto _ : state) {
    state.PauseTiming();
    file.clearGlucose();
    state.ResumeTiming();
    auto db = engine->OpenDatabase(file.path, false, false,
                                   QStringLiteral("MS Access;pwd=") + common::library().sDBPassword);
    db->BeginTrans();
    auto table = db->OpenRecordset(QStringLiteral("glucose"), jet::dbOpenTable);
    for (int i = 0; i < kRows; ++i) {
      const auto& row = rows[static_cast<size_t>(i)];
      table->AddNew();
      table->SetField(QStringLiteral("pat_id"), 0);
      table->SetField(QStringLiteral("vdate"), row.vdate);
      table->SetField(QStringLiteral("vtime"), row.vtime);
      table->SetField(QStringLiteral("value"), row.value);
      table->SetField(QStringLiteral("event"), row.event);
      table->SetField(QStringLiteral("method"), row.method);
      table->SetField(QStringLiteral("bloodtype"), row.bloodtype);
      table->SetField(QStringLiteral("comment"), row.comment + QLatin1Char(' '));
      table->SetField(QStringLiteral("extdata"), QString());
      table->SetField(QStringLiteral("mark"), row.mark);
      table->SetField(QStringLiteral("flag"), row.flag);
      table->SetField(QStringLiteral("importid"), row.importid);
      table->Update();
    }
    table->Close();
    db->CommitTrans();
    db->Close();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareEngineTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

void BM_BareTransactionOfTheSameInserts(benchmark::State& state) {
  PatientFile file;
  const auto rows = sampleRows();
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(file.path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const QByteArray key = common::library().sDBPassword.toUtf8();
  sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO glucose (pat_id, vdate, vtime, value, event, method, bloodtype, comment, extdata, "
      "mark, flag, importid) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
      -1, &insert, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, "DELETE FROM glucose", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const auto& row = rows[static_cast<size_t>(i)];
      const QByteArray comment = (row.comment + QLatin1Char(' ')).toUtf8();
      sqlite3_bind_int(insert, 1, 0);
      sqlite3_bind_double(insert, 2, row.vdate);
      sqlite3_bind_double(insert, 3, row.vtime);
      sqlite3_bind_int(insert, 4, row.value);
      sqlite3_bind_int(insert, 5, row.event);
      sqlite3_bind_int(insert, 6, row.method);
      sqlite3_bind_int(insert, 7, row.bloodtype);
      sqlite3_bind_text(insert, 8, comment.constData(), static_cast<int>(comment.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 9, "", 0, SQLITE_STATIC);
      sqlite3_bind_int(insert, 10, row.mark);
      sqlite3_bind_int(insert, 11, row.flag);
      sqlite3_bind_int(insert, 12, row.importid);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
