// A patient file that opens but whose glucose table cannot be read: damaged in
// the middle (a few pages overwritten) or missing. Every read of the table
// fails as a whole and says so; none hands on the rows before the damage as
// the table's rows, a count of them as its count, or figures made of them.
#include "fixtures/damaged_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>

#include "common/library_state.h"
#include "database/connection.h"
#include "database/hourly_stats.h"
#include "database/period_stats.h"
#include "database/protocol.h"
#include "database/write_session.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

using namespace zevaro;
using namespace zevaro::database;
using zevaro::testing::PatientDb;

namespace {

constexpr int kReadings = 600;
const QString kSelectAll = QStringLiteral("SELECT * FROM glucose ORDER BY vdate, vtime");

class DamagedTable : public ::testing::Test {
 protected:
  void SetUp() override {
    common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);
    const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(whole, kReadings, "3/1/2024", 7);
    damaged = whole.folder() + "/damaged.pxd";
    zevaro::testing::writeDamagedCopy(whole.path(), pages, damaged);
    missing.execute("DROP TABLE glucose");
    automation::errorState().clear();
  }
  void TearDown() override {
    common::library().sDBPassword.clear();
    jet::dropUnusedConnections();
  }

  struct Case {
    const char* what;
    QString path;
    long error;  // 0: the whole table is read
  };
  std::vector<Case> cases() const {
    return {{"whole", whole.path(), 0}, {"damaged", damaged, 3343}, {"missing", missing.path(), 3078}};
  }

  PatientDb whole;
  PatientDb missing;
  QString damaged;
};

TEST_F(DamagedTable, SessionQueriesGiveAllRowsOrFailWithTheError) {
  for (const Case& c : cases()) {
    automation::errorState().clear();
    const quint64 failuresBefore = jet::readFailuresOf(c.path).count;
    {
      DatabaseSession session(c.path, DatabaseSession::Mode::Read);
      ASSERT_TRUE(session.isOpen()) << c.what;
      std::vector<QueryRow> rows;
      const bool read = session.query(kSelectAll, rows);
      EXPECT_EQ(read, c.error == 0) << c.what;
      EXPECT_EQ(rows.size(), c.error == 0 ? size_t(kReadings) : 0u) << c.what << ": no rows of a part";
      EXPECT_EQ(automation::errorState().number(), c.error) << c.what;
    }
    // The engine's record of failed reads of the file, which survives the
    // error state's clearing.
    EXPECT_EQ(jet::readFailuresOf(c.path).count != failuresBefore, c.error != 0) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(jet::readFailuresOf(c.path).number, c.error) << c.what;
    }
  }
}

TEST_F(DamagedTable, WriteSessionThatReadsADamagedPageKeepsNoWrite) {
  // A writer's check that meets the damage fails the writes of the session.
  DatabaseSession session(damaged, DatabaseSession::Mode::Write);
  ASSERT_TRUE(session.isOpen());
  ASSERT_TRUE(
      session.execute("INSERT INTO pressure (vdate, vtime, BPSys, BPDia) VALUES (45352, 0.5, 120, 80)"));
  EXPECT_EQ(session.countRows("SELECT vdate FROM glucose WHERE value > ?", {QVariant(0)}), -1);
  EXPECT_EQ(automation::errorState().number(), 3343);
  EXPECT_TRUE(session.failed());
  EXPECT_FALSE(session.finish());
  std::vector<QueryRow> rows;
  DatabaseSession check(damaged, DatabaseSession::Mode::Read);
  ASSERT_TRUE(check.query("SELECT * FROM pressure", rows));
  EXPECT_TRUE(rows.empty()) << "the pressure row was rolled back";
}

TEST_F(DamagedTable, EngineReadsFailWithoutAPartialResult) {
  for (const Case& c : cases()) {
    automation::errorState().clear();
    auto db =
        jet::DBEngine::create("DAO.DBEngine.36")
            ->OpenDatabase(c.path, false, false, QStringLiteral("MS Access;pwd=") + PatientDb::kPassword);
    ASSERT_TRUE(db) << c.what;
    // Rows that can be written are read at once: all of them or no recordset.
    const auto dynaset = db->OpenRecordset(kSelectAll, jet::dbOpenDynaset);
    EXPECT_EQ(dynaset != nullptr, c.error == 0) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(automation::errorState().number(), c.error) << c.what;
    }
    automation::errorState().clear();
    const qint64 counted = db->CountRows("SELECT value FROM glucose WHERE value > 0");
    EXPECT_EQ(counted, c.error == 0 ? kReadings : -1) << c.what;
    EXPECT_EQ(automation::errorState().number(), c.error) << c.what;
    db->Close();
  }
}

TEST_F(DamagedTable, ReadersGiveNoFiguresOfAPart) {
  const double march1 = PatientDb::date("3/1/2024");
  for (const Case& c : cases()) {
    automation::errorState().clear();
    PeriodStats stats;
    const int16_t result =
        db_GetStats(c.path, 0, march1, march1 + 6, 0, 0.99999, "", "", stats, "", udtPatientSettings());
    EXPECT_EQ(result, c.error) << c.what;
    EXPECT_EQ(stats.nBG, c.error == 0 ? kReadings : 0) << c.what;
    EXPECT_EQ(stats.nDays, 7) << c.what;
    if (c.error != 0) {
      EXPECT_EQ(automation::errorState().number(), c.error) << c.what << ": the error stays said";
    }

    automation::errorState().clear();
    std::vector<ProtocolRow> lines;
    const int32_t count = db_GetProtocol(c.path, 0, march1, march1 + 6, 0, 0.99999, lines, "", 1, 511);
    // -1: the read failed; a read that worked lists the readings.
    EXPECT_EQ(count < 0, c.error != 0) << c.what;
    if (c.error == 0) {
      EXPECT_GT(count, 0) << c.what;
    }
    EXPECT_EQ(automation::errorState().number() != 0, c.error != 0) << c.what;

    automation::errorState().clear();
    HourlyStats hours;
    db_GetBGStats(c.path, 0, march1, march1 + 6, 0, 0.99999, "", "", hours, "");
    EXPECT_EQ(hours.nTotal, c.error == 0 ? kReadings : 0) << c.what;
    EXPECT_EQ(automation::errorState().number() != 0, c.error != 0) << c.what;
    jet::dropUnusedConnections();
  }
}

}  // namespace

namespace {

// The statistics read their figures in one read transaction of the file's
// shared connection. Whether the read worked or failed, the call leaves no
// transaction open on it (a later save would go into it and be lost with it)
// and no lock on the file (another program's save right after is not kept
// waiting).
TEST_F(DamagedTable, StatisticsLeaveNoTransactionNorLockOnTheFile) {
  const double march1 = PatientDb::date("3/1/2024");
  for (const Case& c : cases()) {
    PeriodStats stats;
    db_GetStats(c.path, 0, march1, march1 + 6, 0, 0.99999, "", "", stats, "", udtPatientSettings());
    db_GetIGStats(c.path, 0, march1, march1 + 6, 0, 0.99999, "", "", stats);
    auto own =
        jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"))
            ->OpenDatabase(c.path, false, false,
                           QStringLiteral("MS Access;pwd=") + QString::fromLatin1(PatientDb::kPassword));
    ASSERT_TRUE(own) << c.what;
    EXPECT_TRUE(sqlite3_get_autocommit(own->connection().handle())) << c.what;
    own.reset();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(c.path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_key(other, PatientDb::kPassword, int(strlen(PatientDb::kPassword)));
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK)
        << c.what << ": " << sqlite3_errmsg(other);
    sqlite3_close(other);
  }
  jet::dropUnusedConnections();
}

}  // namespace
