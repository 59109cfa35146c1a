// The engine against a bare SQLCipher connection on the same file:
// - one row: db_init + query of one glucose row + db_cleanup, after the first
//   open of the file in the process (goal: under 1 ms);
// - a year: 3,650 glucose readings, the charts' period query, walked to the
//   end reading five fields a row (goal: under 20 ms, at most 1.5 times the
//   bare query).
#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QTime>

#include "common/library_state.h"
#include "database/connection.h"
#include "fixtures/patient_db.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/key_derivation.h"
#include "platform/jet/sqlite_connection.h"

namespace {

using namespace zevaro;

// Both year walks check for 365 * 10 = 3650 rows. The period in the two query texts is written out
// by hand, so a change to the first day or the day count must be made there too.
constexpr int kDays = 365;
constexpr int kReadingsPerDay = 10;
const QDate kFirstDay(2026, 1, 1);

// Jet reads dates between # signs month first, whatever the locale.
const char* const kJetPeriodQuery =
    "SELECT  * FROM glucose WHERE (vdate BETWEEN #1/1/2026# AND #12/31/2026#) AND(vtime BETWEEN #00:00# AND "
    "#23:59#) ORDER BY vdate, vtime";
// The same period as day numbers: 46023 is 1 January 2026 and 46023 + 364 = 46387 is 31 December.
// 23:59 is 86340 of the day's 86400 seconds; the .0 forces a real division, as an integer one
// would give 0 and keep only readings at midnight.
const char* const kBarePeriodQuery =
    "SELECT * FROM glucose WHERE (vdate BETWEEN 46023 AND 46387) AND (vtime BETWEEN 0 AND 86340/86400.0) "
    "ORDER BY vdate, vtime";

// One patient file with a year of readings, made once for all benchmarks.
struct YearOfGlucose {
  YearOfGlucose() {
    common::library().sDBPassword = QString::fromLatin1(testing::PatientDb::kPassword);
    auto engine = jet::DBEngine::create("DAO.DBEngine.36");
    auto db =
        engine->OpenDatabase(file.path(), false, false, QStringLiteral("MS Access;pwd=") + file.password());
    // One transaction around all 3650 inserts spares a commit for each row.
    db->BeginTrans();
    auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
    for (int day = 0; day < kDays; ++day) {
      for (int i = 0; i < kReadingsPerDay; ++i) {
        rs->AddNew();
        rs->SetField("vdate", kFirstDay.addDays(day));
        // Integer arithmetic spreads the readings from 6:00 (i = 0) over 7:17 (i = 1) to 19:33 (i
        // = 9). The hours rise with i, so no two readings of a day share a time and all fall
        // inside the queried range.
        rs->SetField("vtime", QTime(6 + i * 3 / 2, (i * 17) % 60));
        // Values vary but repeat on every run, within 80 to 239: day 1, i = 2 gives 80 + (7 + 26)
        // % 160 = 113.
        rs->SetField("value", 80 + (day * 7 + i * 13) % 160);
        rs->SetField("event", i == 0 ? 1 : 0);
        rs->SetField("bloodtype", i % 3 == 0 ? 255 : 0);
        rs->SetField("method", 0);
        rs->Update();
      }
    }
    db->CommitTrans();
    db->Close();

    // Opened only after the engine has committed and closed, and read-only, so the bare side
    // cannot alter the shared data.
    sqlite3_open_v2(QFile::encodeName(file.path()).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key(testing::PatientDb::kPassword);
    // The key has to be set before the first read of the encrypted file.
    sqlite3_key(bare, key.constData(), static_cast<int>(key.size()));
    // SQLCipher derives its key when it first touches a page. Reading the schema here forces that
    // now, keeping it out of the timed bare queries.
    sqlite3_exec(bare, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  // The destructor body runs before the members are destroyed, so the connection is closed before
  // the patient file object goes.
  ~YearOfGlucose() { sqlite3_close(bare); }

  testing::PatientDb file;
  sqlite3* bare = nullptr;
};

// Built on the first call and shared afterwards. The benchmarks call it ahead of their loops, so
// filling the file is not timed.
YearOfGlucose& year() {
  static YearOfGlucose data;
  return data;
}

void BM_Engine_OneRow(benchmark::State& state) {
  const QString path = year().file.path();
  database::EngineSlot engine;
  database::DatabaseSlot db;
  database::RecordsetSlot rs;
  int id = 1;
  for (auto _ : state) {
    database::db_init(engine, db, path, true);
    database::db_OpenRecordset(db, rs, QStringLiteral("SELECT  * FROM glucose WHERE ID=%1").arg(id), 2);
    benchmark::DoNotOptimize(rs->Fields("value").toInt());
    database::db_cleanup(engine, db, rs);
    // Steps through IDs 1 to 3650 and wraps: 3650 % 3650 + 1 = 1.
    id = id % (kDays * kReadingsPerDay) + 1;
  }
}
BENCHMARK(BM_Engine_OneRow)->Unit(benchmark::kMicrosecond);

// The connection stays open throughout, so a pass covers building the text, prepare, one step and
// finalize, whereas the engine's pass also includes db_init and db_cleanup.
void BM_Bare_OneRow(benchmark::State& state) {
  sqlite3* db = year().bare;
  int id = 1;
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = QStringLiteral("SELECT * FROM glucose WHERE ID=%1").arg(id).toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int(stmt, 4));
    sqlite3_finalize(stmt);
    id = id % (kDays * kReadingsPerDay) + 1;
  }
}
BENCHMARK(BM_Bare_OneRow)->Unit(benchmark::kMicrosecond);

void BM_Engine_YearWalk(benchmark::State& state) {
  const QString path = year().file.path();
  database::EngineSlot engine;
  database::DatabaseSlot db;
  database::RecordsetSlot rs;
  for (auto _ : state) {
    database::db_init(engine, db, path, true);
    database::db_OpenRecordset(db, rs, QString::fromLatin1(kJetPeriodQuery), 2);
    // A DAO recordset may count only the rows reached so far, so it goes to the last row before
    // asking for the count, then back to the first for the walk.
    rs->MoveLast();
    long count = rs->RecordCount();
    rs->MoveFirst();
    double sum = 0;
    for (; !rs->isEOF(); rs->MoveNext()) {
      sum += rs->Fields("vdate").toDouble() + rs->Fields("vtime").toDouble() + rs->Fields("value").toInt() +
             rs->Fields("event").toInt() + rs->Fields("bloodtype").toInt();
    }
    database::db_cleanup(engine, db, rs);
    benchmark::DoNotOptimize(sum);
    if (count != kDays * kReadingsPerDay) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_Engine_YearWalk)->Unit(benchmark::kMillisecond);

void BM_Bare_YearWalk(benchmark::State& state) {
  sqlite3* db = year().bare;
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kBarePeriodQuery, -1, &stmt, nullptr);
    double sum = 0;
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      // Columns are read by position and must match the fields the engine walk reads by name:
      // vdate, vtime, value, event, bloodtype. With SELECT *, a changed column order in the table
      // would shift them without any error.
      sum += sqlite3_column_double(stmt, 2) + sqlite3_column_double(stmt, 3) + sqlite3_column_int(stmt, 4) +
             sqlite3_column_int(stmt, 5) + sqlite3_column_int(stmt, 10);
      ++count;
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(sum);
    if (count != kDays * kReadingsPerDay) state.SkipWithError("wrong row count");
  }
}
BENCHMARK(BM_Bare_YearWalk)->Unit(benchmark::kMillisecond);

// What the first open of a file in a process adds: the key derivation.
void BM_KeyDerivation(benchmark::State& state) {
  // Sixteen bytes, the length of the salt at the head of a SQLCipher file.
  const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  for (auto _ : state) benchmark::DoNotOptimize(jet::deriveSqlCipherKey("a password", salt));
}
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The library's stock main creates no QApplication, so benchmarks added here cannot use widgets.
BENCHMARK_MAIN();
