// Files the engine must not take as they are: a damaged page inside a table
// or an index, a plain file opened with a password, a password with a zero
// character. Every reader either reads the whole result or says that the file
// is damaged; none returns fewer rows as a success.
#include <gtest/gtest.h>

#include <QFile>

#include "common/library_state.h"
#include "database/connection.h"
#include "database/period_stats.h"
#include "database/protocol.h"
#include "database/schema.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

using namespace zevaro;
using namespace zevaro::database;
using zevaro::testing::PatientDb;

namespace {

constexpr int kPageSize = 1024;  // the page size of the encrypted files
constexpr int kReadings = 900;
constexpr double kMarch1 = 38047;  // 1 March 2004

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Runs SQL on the encrypted file directly (many rows at once).
void execKeyed(const QString& path, const QString& password, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  const QByteArray secret = password.toUtf8();
  sqlite3_key(db, secret.constData(), static_cast<int>(secret.size()));
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// kReadings readings in March 2004, written past the library.
void fillReadings(const PatientDb& db) {
  execKeyed(db.path(), db.password(),
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 899) "
            "INSERT INTO glucose (vdate, vtime, value, bloodtype, method, comment) "
            "SELECT 38047 + i % 30, (i % 1440) / 1440.0, 60 + i % 200, 0, 0, 'reading ' || i FROM n");
}

struct Reads {
  int protocolLines = 0;
  long protocolError = 0;
  int32_t readings = 0;  // nBG of the period statistics
  long statsError = 0;
  int walked = 0;  // rows of a recordset walked to its end
  long walkError = 0;
};

Reads readAll(const QString& path) {
  Reads r;
  std::vector<ProtocolRow> rows;
  automation::errorState().clear();
  r.protocolLines = db_GetProtocol(path, 0, kMarch1, kMarch1 + 29, 0, 0.99999, rows, "", 1, 511);
  r.protocolError = automation::errorState().number();

  PeriodStats stats;
  automation::errorState().clear();
  db_GetStats(path, 0, kMarch1, kMarch1 + 29, 0, 0.99999, "", "", stats, "", udtPatientSettings());
  r.readings = stats.nBG;
  r.statsError = automation::errorState().number();

  automation::errorState().clear();
  auto db = jet::DBEngine::create("DAO.DBEngine.36")
                ->OpenDatabase(path, false, true, QStringLiteral("MS Access;pwd=") + PatientDb::kPassword);
  if (!db) {
    r.walkError = automation::errorState().number();
    return r;
  }
  auto rs = db->OpenRecordset("SELECT value FROM glucose ORDER BY vdate, vtime", jet::dbOpenSnapshot);
  if (!rs) {
    r.walkError = automation::errorState().number();
    return r;
  }
  for (; !rs->isEOF(); rs->MoveNext()) ++r.walked;
  r.walkError = rs->failedStep();
  return r;
}

class DamagedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);
    automation::errorState().clear();
  }
  void TearDown() override {
    common::library().sDBPassword.clear();
    jet::dropUnusedConnections();
  }
};

TEST_F(DamagedFile, EveryReaderReportsADamagedPageOrReadsEverything) {
  PatientDb db;
  fillReadings(db);
  const Reads whole = readAll(db.path());
  ASSERT_EQ(whole.readings, kReadings);
  ASSERT_EQ(whole.walked, kReadings);
  ASSERT_EQ(whole.protocolLines, kReadings + 30 + 2);  // a heading per day, the two closing lines
  ASSERT_EQ(whole.protocolError, 0);

  // Every page but the first (which names the tables) is damaged in turn.
  const QByteArray good = bytesOf(db.path());
  ASSERT_EQ(good.size() % kPageSize, 0);
  int damaged = 0;
  int endedInTheMiddle = 0;
  for (int page = 1; page < good.size() / kPageSize; ++page) {
    QByteArray bytes = good;
    for (int i = 0; i < 16; ++i)
      bytes[page * kPageSize + 512 + i] = static_cast<char>(~bytes[page * kPageSize + 512 + i]);
    const QString path = db.folder() + QStringLiteral("/damaged-%1.pxd").arg(page);
    writeFile(path, bytes);
    const Reads r = readAll(path);
    const std::string where = "page " + std::to_string(page);
    // Whole, or a failure that says so (the file's own damage number).
    EXPECT_TRUE(r.protocolError != 0 || r.protocolLines == whole.protocolLines) << where;
    if (r.protocolError != 0) {
      EXPECT_EQ(r.protocolLines, -1) << where;
    }
    EXPECT_TRUE(r.statsError != 0 || r.readings == kReadings) << where;
    EXPECT_TRUE(r.walkError != 0 || r.walked == kReadings) << where;
    if (r.walkError != 0) {
      EXPECT_EQ(r.walkError, 3343) << where;
    }
    if (r.protocolError != 0 || r.statsError != 0 || r.walkError != 0) ++damaged;
    if (r.walkError != 0 && r.walked > 0) ++endedInTheMiddle;
    EXPECT_EQ(bytesOf(path), bytes) << where;  // reading changes nothing
    jet::dropUnusedConnections();
  }
  EXPECT_GT(damaged, 3);
  EXPECT_GT(endedInTheMiddle, 0);  // some walks failed after rows were read
}

// The file damaged in place (same file, same size) after the engine read it:
// what is read then is what a new open of the damaged file reads, not the
// pages the kept connection read before.
TEST_F(DamagedFile, FileDamagedInPlaceAfterAReadIsReadAsItIsNow) {
  PatientDb db;
  fillReadings(db);
  const QByteArray good = bytesOf(db.path());
  const int pages = static_cast<int>(good.size() / kPageSize);
  struct Damage {
    std::string name;
    int page;
    bool zeroed;       // else 16 bytes flipped
    int from = 512;    // where in the page they are flipped
    bool read = true;  // a page every read reads
  };
  std::vector<Damage> damages = {
      {"a page in the middle flipped", pages / 2, false},
      {"a page in the middle zero-filled", pages / 2, true},
      {"the last page zero-filled", pages - 1, true},
      {"the first page flipped", 0, false},
      {"the first page zero-filled", 0, true},
      {"the salt flipped", 0, false, 0},
  };
  // The schema's pages (its tables and the texts that run over onto further
  // pages) come first: each of the first pages wiped in turn. A new open
  // reads the whole schema; a page of a table no read asks reads soundly.
  for (int page = 1; page < std::min(pages, 48); ++page)
    damages.push_back({"page " + std::to_string(page) + " zero-filled", page, true, 512, false});
  for (const Damage& damage : damages) {
    writeFile(db.path(), good);
    jet::dropUnusedConnections();
    const Reads whole = readAll(db.path());
    ASSERT_EQ(whole.walked, kReadings) << damage.name;
    ASSERT_EQ(whole.readings, kReadings) << damage.name;
    {
      QFile file(db.path());
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));  // in place: neither cut nor replaced
      const qint64 at = qint64(damage.page) * kPageSize;
      QByteArray page = good.mid(at, kPageSize);
      if (damage.zeroed) {
        page.fill('\0');
      } else {
        for (int i = damage.from; i < damage.from + 16; ++i) page[i] = static_cast<char>(~page[i]);
      }
      file.seek(at);
      ASSERT_EQ(file.write(page), kPageSize);
    }
    ASSERT_EQ(bytesOf(db.path()).size(), good.size());
    const Reads kept = readAll(db.path());
    // A new open of the same bytes: a file of its own (the library may hold
    // the connection to the first one).
    const QString copy = db.folder() + QStringLiteral("/copy-%1.pxd").arg(&damage - damages.data());
    writeFile(copy, bytesOf(db.path()));
    const Reads fresh = readAll(copy);
    EXPECT_EQ(kept.walked, fresh.walked) << damage.name;
    EXPECT_EQ(kept.walkError, fresh.walkError) << damage.name;
    EXPECT_EQ(kept.readings, fresh.readings) << damage.name;
    EXPECT_EQ(kept.statsError, fresh.statsError) << damage.name;
    EXPECT_EQ(kept.protocolLines, fresh.protocolLines) << damage.name;
    EXPECT_EQ(kept.protocolError, fresh.protocolError) << damage.name;
    // Not read as the whole file it was.
    if (damage.read) {
      EXPECT_TRUE(kept.walkError != 0 || kept.statsError != 0 || kept.protocolError != 0) << damage.name;
    }
  }
  // Put right again, the file reads whole through the kept connection.
  writeFile(db.path(), good);
  EXPECT_EQ(readAll(db.path()).walked, kReadings);
}

TEST_F(DamagedFile, PlainFileIsAPatientDatabaseOnlyWithoutPassword) {
  PatientDb db;
  const QString plain = db.folder() + "/plain.pxd";
  ASSERT_TRUE(createPatientDatabase(plain, QString()));
  const QByteArray before = bytesOf(plain);
  EngineSlot engine;
  DatabaseSlot database;
  RecordsetSlot recordset;
  // The library always opens with a password: a plain file is refused, unwritten.
  EXPECT_EQ(db_init(engine, database, plain, false), 3343);
  EXPECT_FALSE(database);
  EXPECT_EQ(bytesOf(plain), before);
  auto withPassword = jet::DBEngine::create("DAO.DBEngine.36")
                          ->OpenDatabase(plain, false, false, QStringLiteral("MS Access;pwd=geheim"));
  EXPECT_FALSE(withPassword);
  EXPECT_EQ(automation::errorState().number(), 3343);
  // Without a password (as the patient index is opened) it is a database.
  auto without = jet::DBEngine::create("DAO.DBEngine.36")->OpenDatabase(plain, false, true, "MS Access;");
  EXPECT_TRUE(without);
}

TEST_F(DamagedFile, PasswordIsTakenWhole) {
  const QString password = QString::fromUtf8("pw\0x", 4);
  PatientDb db(password);
  db.glucose("3/7/2004", "07:30", 120);
  EngineSlot engine;
  DatabaseSlot database;
  RecordsetSlot recordset;
  const struct {
    QString password;
    int result;
  } cases[] = {
      {password, 0},
      {QStringLiteral("pw"), 3031},
      {QString::fromUtf8("pw\0", 3), 3031},
      {QString::fromUtf8("pw\0y", 4), 3031},
  };
  for (const auto& c : cases) {
    common::library().sDBPassword = c.password;
    EXPECT_EQ(db_init(engine, database, db.path(), true), c.result) << c.password.size();
    db_cleanup(engine, database, recordset);
  }
}

}  // namespace
