// Writing 1,000 rows through the batch writers (duplicate check per row, one
// transaction) beside the same inserts in a bare transaction of prepared
// statements on the SQLCipher connection, in the same run: glucose, insulin
// and meals (a meal is its row and its nutrient row). For glucose also the
// same inserts through the engine's recordset (what the writer's inserts
// alone cost).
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

// The row builders, the result check in writeBatch and the items reported all rest on this one
// number, so changing it keeps both sides of a comparison equal.
constexpr int kRows = 1000;

// The open connection and the prepared inserts of a bare transaction.
struct BareFile {
  sqlite3* db = nullptr;
  // A statement's place here is its place in the constructor's list; bindText and step take that
  // place as their first argument. The destructor finalizes them.
  std::vector<sqlite3_stmt*> inserts;
  // The file must already hold its tables, because preparing an insert looks them up; the
  // benchmarks therefore create their PatientFile first. The key is set before the first prepare
  // for the same reason: reading the schema needs the decrypted file.
  explicit BareFile(const QString& path, std::initializer_list<const char*> sql) {
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = common::library().sDBPassword.toUtf8();
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    for (const char* text : sql) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, text, -1, &stmt, nullptr);
      inserts.push_back(stmt);
    }
  }
  // The statements go first: sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  ~BareFile() {
    for (sqlite3_stmt* stmt : inserts) sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  // The statement counts from 0, the parameter index from 1 as in SQLite.
  void bindText(int statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLite has to take its own copy, since utf8 is gone when this method returns and the
    // statement is stepped later.
    sqlite3_bind_text(inserts[statement], index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
  }
  // The outcome is noted before the reset, which makes the statement ready for new values. A reset
  // does not clear the bindings, so a parameter that is not bound again would carry over from the
  // row before.
  bool step(int statement) {
    const bool done = sqlite3_step(inserts[statement]) == SQLITE_DONE;
    sqlite3_reset(inserts[statement]);
    return done;
  }
};

// Eight readings a day, two hours apart from 6 to 20 o'clock, fill 125 days, so no two rows share
// date and time. Row 10 falls on the second day at 10:10 with the value 80 + 370 % 200 = 250 and
// event 0.
std::vector<common::GlucoseRow> sampleRows() {
  std::vector<common::GlucoseRow> rows;
  const automation::OleDate first = automation::toOleDate(QDate(2004, 1, 1));
  for (int i = 0; i < kRows; ++i) {
    common::GlucoseRow row;
    row.vdate = first + i / 8;
    row.vtime = automation::toOleTime(QTime(6 + (i % 8) * 2, (i * 7) % 60));
    // The values run from 80 to 279; as 37 and 200 have no common factor, 200 rows in a row give
    // 200 different values.
    row.value = static_cast<std::int16_t>(80 + (i * 37) % 200);
    row.event = static_cast<std::int16_t>(i % 5);
    row.comment = QStringLiteral("Messung %1").arg(i);
    rows.push_back(row);
  }
  // The list therefore holds kRows + 1 rows. The loops of the bare benchmarks stop at kRows and
  // leave it out, and the batch writer is expected to report kRows written, not one more.
  rows.push_back({});  // the blank row a grid appends
  return rows;
}

// Each benchmark makes its own file in its own temporary folder, so what one leaves in the tables
// cannot slow another.
struct PatientFile {
  QTemporaryDir dir;
  QString path;
  PatientFile() {
    path = dir.filePath(QStringLiteral("bench.mdb"));
    // Set before the file is created, as the same field later supplies the key for the bare
    // connections and the connection string of the engine.
    common::library().sDBPassword = QStringLiteral("benchpw");
    database::createPatientDatabase(path, common::library().sDBPassword);
  }
  // "DELETE * FROM" is the Jet form of the statement; the bare benchmarks, which speak to SQLite
  // directly, write it without the star. The session ends with this method, so it is closed before
  // the timing resumes.
  void clear(const char* table) {
    database::DatabaseSession db(path, database::DatabaseSession::Mode::Write);
    db.execute(QStringLiteral("DELETE * FROM ") + QLatin1String(table));
    db.finish();
  }
  void clearGlucose() { clear("glucose"); }
};

// A batch writer on the rows, the tables emptied before each run.
template <typename Row, typename Write>
void writeBatch(benchmark::State& state, const std::vector<Row>& rows,
                std::initializer_list<const char*> tables, Write write) {
  // The file is created once, outside the loop; the passes share it and empty its tables.
  PatientFile file;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this the rows of the pass before would still be there, and the duplicate check would
    // meet them from the second pass on. The tables are emptied in the order given, so a caller
    // lists dependent tables first.
    for (const char* table : tables) file.clear(table);
    // The writer gets its list by a reference it may write through, so each pass starts from a
    // fresh copy, made off the clock.
    auto list = rows;
    state.ResumeTiming();
    // The returned count is compared with kRows, so a pass that dropped rows as duplicates fails
    // instead of looking fast.
    if (write(file.path, list) != kRows) state.SkipWithError("not every row was written");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_BatchWriterWithDuplicateChecks(benchmark::State& state) {
  writeBatch(state, sampleRows(), {"glucose"},
             [](const QString& path, std::vector<common::GlucoseRow>& list) {
               return database::db_WriteGlucose(path, 0, list, nullptr, nullptr, -1, -1);
             });
}
BENCHMARK(BM_BatchWriterWithDuplicateChecks)->Unit(benchmark::kMillisecond);

// Puts the same rows through the engine's recordset field by field, without the batch writer. The
// difference to BM_BatchWriterWithDuplicateChecks is what the writer adds.
void BM_BareEngineTransactionOfTheSameInserts(benchmark::State& state) {
  PatientFile file;
  const auto rows = sampleRows();
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  for (auto _ : state) {
    state.PauseTiming();
    file.clearGlucose();
    state.ResumeTiming();
    // Opening and closing the database are inside the timed part here, as the batch writer also
    // starts from a path in each pass.
    auto db = engine->OpenDatabase(file.path, false, false,
                                   QStringLiteral("MS Access;pwd=") + common::library().sDBPassword);
    db->BeginTrans();
    auto table = db->OpenRecordset(QStringLiteral("glucose"), jet::dbOpenTable);
    for (int i = 0; i < kRows; ++i) {
      const auto& row = rows[static_cast<size_t>(i)];
      // AddNew starts a new record, SetField fills it and Update stores it; without Update the
      // record would be lost at the next AddNew.
      table->AddNew();
      table->SetField(QStringLiteral("pat_id"), 0);
      table->SetField(QStringLiteral("vdate"), row.vdate);
      table->SetField(QStringLiteral("vtime"), row.vtime);
      table->SetField(QStringLiteral("value"), row.value);
      table->SetField(QStringLiteral("event"), common::eventValue(row.event));
      table->SetField(QStringLiteral("method"), row.method);
      table->SetField(QStringLiteral("bloodtype"), row.bloodtype);
      // The comment is stored with a trailing space, here and in the bare insert below, so both
      // sides write text of the same length.
      table->SetField(QStringLiteral("comment"), row.comment + QLatin1Char(' '));
      table->SetField(QStringLiteral("extdata"), QString());
      table->SetField(QStringLiteral("mark"), row.mark);
      table->SetField(QStringLiteral("flag"), row.flag);
      table->SetField(QStringLiteral("importid"), row.importid);
      table->Update();
    }
    // The recordset is closed before the transaction is committed, and the database after it.
    table->Close();
    db->CommitTrans();
    db->Close();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareEngineTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

// The lower bound for glucose: one connection and one prepared insert live through all passes, and
// the timed part is BEGIN, the inserts and COMMIT.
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
    // Without an explicit transaction SQLite would commit after each insert, and the time would be
    // that of 1,000 commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const auto& row = rows[static_cast<size_t>(i)];
      const QByteArray comment = (row.comment + QLatin1Char(' ')).toUtf8();
      sqlite3_bind_int(insert, 1, 0);
      sqlite3_bind_double(insert, 2, row.vdate);
      sqlite3_bind_double(insert, 3, row.vtime);
      sqlite3_bind_int(insert, 4, row.value);
      // A row without an event is stored with 0.
      sqlite3_bind_int(insert, 5, row.event.value_or(0));
      sqlite3_bind_int(insert, 6, row.method);
      sqlite3_bind_int(insert, 7, row.bloodtype);
      sqlite3_bind_text(insert, 8, comment.constData(), static_cast<int>(comment.size()), SQLITE_TRANSIENT);
      // The literal outlives the statement, so no copy is needed, unlike the comment above it,
      // whose buffer ends with this turn of the loop.
      sqlite3_bind_text(insert, 9, "", 0, SQLITE_STATIC);
      sqlite3_bind_int(insert, 10, row.mark);
      sqlite3_bind_int(insert, 11, row.flag);
      sqlite3_bind_int(insert, 12, row.importid);
      sqlite3_step(insert);
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
      // has to come before the next row.
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Finalized before the close, which would otherwise be refused.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

// Four doses a day at 7, 11, 15 and 19 o'clock over 250 days; the fourth is basal, the other three
// are bolus. Row 5 is on the second day at 11:35 with a bolus of 3.5, row 3 on the first at 19:21
// with a basal dose of 11.
std::vector<common::InsulinRow> insulinRows() {
  std::vector<common::InsulinRow> rows;
  const automation::OleDate first = automation::toOleDate(QDate(2004, 1, 1));
  for (int i = 0; i < kRows; ++i) {
    common::InsulinRow row;
    row.vdate = first + i / 4;
    row.vtime = automation::toOleTime(QTime(7 + (i % 4) * 4, (i * 7) % 60));
    // For the three bolus rows of a day (i * 3) % 12 is 0, 3 and 6, which gives doses of 2, 3.5
    // and 5. The basal doses run from 8 to 12.
    row.bolusie = (i % 4 == 3) ? 0 : 2 + (i * 3) % 12 * 0.5;
    row.basalie = (i % 4 == 3) ? 8 + i % 5 : 0;
    row.desc = (i % 4 == 3) ? QStringLiteral("Lantus") : QStringLiteral("Actrapid");
    row.event = static_cast<std::int16_t>(i % 3);
    row.comment = QStringLiteral("Dosis %1").arg(i);
    rows.push_back(row);
  }
  // The blank last row, as in sampleRows: the bare loop stops before it.
  rows.push_back({});
  return rows;
}

void BM_InsulinBatchWriterWithDuplicateChecks(benchmark::State& state) {
  writeBatch(state, insulinRows(), {"insulin"},
             [](const QString& path, std::vector<common::InsulinRow>& list) {
               return database::db_WriteInsulin(path, 0, list, nullptr, nullptr, -1, -1);
             });
}
BENCHMARK(BM_InsulinBatchWriterWithDuplicateChecks)->Unit(benchmark::kMillisecond);

void BM_InsulinBareTransactionOfTheSameInserts(benchmark::State& state) {
  PatientFile file;
  const auto rows = insulinRows();
  // The column name desc is quoted because DESC is a keyword in SQL.
  BareFile bare(file.path, {"INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, \"desc\", event, "
                            "comment, extdata, method, rapid, flag, importid) VALUES "
                            "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"});
  // The same statement that bindText(0, ...) and step(0) address; the numbers are bound directly,
  // the texts through the helper.
  sqlite3_stmt* insert = bare.inserts[0];
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(bare.db, "DELETE FROM insulin", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(bare.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kRows; ++i) {
      const auto& row = rows[static_cast<size_t>(i)];
      sqlite3_bind_int(insert, 1, 0);
      sqlite3_bind_double(insert, 2, row.vdate);
      sqlite3_bind_double(insert, 3, row.vtime);
      sqlite3_bind_double(insert, 4, row.bolusie);
      sqlite3_bind_double(insert, 5, row.basalie);
      bare.bindText(0, 6, row.desc + QLatin1Char(' '));
      sqlite3_bind_int(insert, 7, row.event.value_or(0));
      bare.bindText(0, 8, row.comment + QLatin1Char(' '));
      sqlite3_bind_text(insert, 9, "", 0, SQLITE_STATIC);
      sqlite3_bind_int(insert, 10, row.method);
      // True is stored as -1, the value of a true Boolean in Jet and Automation.
      sqlite3_bind_int(insert, 11, row.rapid ? -1 : 0);
      sqlite3_bind_int(insert, 12, row.flag);
      sqlite3_bind_int(insert, 13, row.importid);
      // SkipWithError marks the benchmark as failed but does not leave this loop; the remaining
      // rows and the COMMIT still run.
      if (!bare.step(0)) state.SkipWithError("an insert failed");
    }
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsulinBareTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

// Three meals a day at 7, 12 and 17 o'clock, so the last row falls on day 334. Row 4 is the second
// day's meal at 12:44 with the value 2 + 28 * 0.25 = 9, hence kh 108, and kcal 304. No blank row
// is appended, so the list has exactly kRows entries.
std::vector<common::IntakeRow> mealRows() {
  std::vector<common::IntakeRow> rows;
  const automation::OleDate first = automation::toOleDate(QDate(2004, 1, 1));
  const QString names[] = {QStringLiteral("Frühstück"), QStringLiteral("Mittag"),
                           QStringLiteral("Abendbrot")};
  for (int i = 0; i < kRows; ++i) {
    common::IntakeRow row;
    row.vdate = first + i / 3;
    row.vtime = automation::toOleTime(QTime(7 + (i % 3) * 5, (i * 11) % 60));
    row.value = 2 + (i * 7) % 40 * 0.25;
    row.desc = names[i % 3];
    row.comment = QStringLiteral("Mahlzeit %1").arg(i);
    row.kh = static_cast<float>(row.value * 12);
    row.kcal = 300 + i % 400;
    row.fett = 10 + i % 20;
    row.protein = 15 + i % 10;
    rows.push_back(row);
  }
  return rows;
}

void BM_MealBatchWriterWithDuplicateChecks(benchmark::State& state) {
  // The nutrient rows are emptied before the meals they point to.
  writeBatch(state, mealRows(), {"detailed_intakes", "intakes"},
             [](const QString& path, std::vector<common::IntakeRow>& list) {
               return database::db_WriteIntakes(path, 0, list, nullptr, nullptr, -1, -1);
             });
}
BENCHMARK(BM_MealBatchWriterWithDuplicateChecks)->Unit(benchmark::kMillisecond);

void BM_MealBareTransactionOfTheSameInserts(benchmark::State& state) {
  PatientFile file;
  const auto rows = mealRows();
  BareFile bare(file.path,
                {"INSERT INTO intakes (pat_id, vtime, value, \"desc\", event, comment, extdata, "
                 "flags, importid, vdate, method) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                 "INSERT INTO detailed_intakes (be, ballast, fett, kcal, kh, protein, chol, wasser, "
                 "\"desc\", lID) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"});
  sqlite3_stmt* meal = bare.inserts[0];
  sqlite3_stmt* items = bare.inserts[1];
  for (auto _ : state) {
    state.PauseTiming();
    // sqlite3_exec runs both statements of the text in turn, the nutrient rows first.
    sqlite3_exec(bare.db, "DELETE FROM detailed_intakes; DELETE FROM intakes", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(bare.db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& row : rows) {
      sqlite3_bind_int(meal, 1, 0);
      sqlite3_bind_double(meal, 2, row.vtime);
      sqlite3_bind_double(meal, 3, row.value);
      bare.bindText(0, 4, row.desc + QLatin1Char(' '));
      sqlite3_bind_int(meal, 5, row.event.value_or(0));
      bare.bindText(0, 6, row.comment + QLatin1Char(' '));
      sqlite3_bind_text(meal, 7, "", 0, SQLITE_STATIC);
      sqlite3_bind_int(meal, 8, row.flags);
      sqlite3_bind_int(meal, 9, row.importid);
      sqlite3_bind_double(meal, 10, row.vdate);
      sqlite3_bind_int(meal, 11, row.method);
      if (!bare.step(0)) state.SkipWithError("an insert failed");
      // The order has to match the first eight columns of the second insert, be to wasser; the
      // meal's own value goes into be.
      const float amounts[] = {static_cast<float>(row.value),
                               row.ballast,
                               row.fett,
                               row.kcal,
                               row.kh,
                               row.protein,
                               row.chol,
                               row.wasser};
      for (int a = 0; a < 8; ++a) sqlite3_bind_double(items, a + 1, amounts[a]);
      // The nutrient row gets the description as it is, without the trailing space of the meal
      // row.
      bare.bindText(1, 9, row.desc);
      // Ties the nutrient row to its meal. The id has to be read after the meal's step and before
      // step(1), because that insert replaces the last row id with its own.
      sqlite3_bind_int64(items, 10, sqlite3_last_insert_rowid(bare.db));
      if (!bare.step(1)) state.SkipWithError("an insert failed");
    }
    sqlite3_exec(bare.db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // Counts meals, not inserts: a pass writes 2,000 rows but reports 1,000 items.
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MealBareTransactionOfTheSameInserts)->Unit(benchmark::kMillisecond);

}  // namespace

// The writers need no widgets, so the core application object is enough here.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
