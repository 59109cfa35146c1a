/*
 * Checks opening, querying and closing of encrypted patient files through db_init,
 * db_OpenRecordset and db_cleanup. db_init fills the engine and database slots and returns 0 or an
 * error number; db_OpenRecordset fills the recordset slot and reports through
 * automation::errorState(). The password comes from library().sDBPassword, so it has to be set
 * before the open. Connections are kept after db_cleanup, and several tests swap or rewrite the
 * file between two opens to see that the later one goes by the file as it now is.
 */
#include "database/connection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "common/installation_config.h"
#include "common/library_state.h"
#include "database/schema.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/sqlite_connection.h"

using namespace zevaro;
using namespace zevaro::database;
using zevaro::testing::PatientDb;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Rewrites the file in place. The ASSERT macros need a void function and leave just this helper,
// not the calling test, when they fail.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);
    automation::errorState().clear();
  }
  // Closes the slots and resets what outlives a test: the password and the availability of the two
  // engine classes, which is set on the class and not on an object.
  void TearDown() override {
    db_cleanup(engine, database, recordset);
    common::library().sDBPassword.clear();
    jet::DBEngine::setClassAvailable("DAO.DBEngine.36", true);
    jet::DBEngine::setClassAvailable("DAO.DBEngine.35", true);
  }

  // Opens read-only and runs one query. An error of the open comes back first; otherwise it is the
  // number in the error state after the query, so 0 means that both worked.
  long openAndQuery(const QString& path, const QString& sql) {
    if (const int result = db_init(engine, database, path, true); result != 0) return result;
    db_OpenRecordset(database, recordset, sql, jet::dbOpenDynaset);
    return automation::errorState().number();
  }

  EngineSlot engine;
  DatabaseSlot database;
  RecordsetSlot recordset;
};

TEST_F(ConnectionTest, OpensQueriesAndCloses) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120).glucose("3/7/2004", "12:00", 95, 255);
  ASSERT_EQ(db_init(engine, database, db.path(), true), 0);
  ASSERT_TRUE(engine && database);
  // Date literals are month first, so the range covers March 2004 and both readings fall on 7
  // March.
  db_OpenRecordset(
      database, recordset,
      "SELECT  * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN "
      "#00:00# AND #23:59#) ORDER BY vdate, vtime",
      jet::dbOpenDynaset);
  ASSERT_EQ(automation::errorState().number(), 0) << automation::errorState().description().toStdString();
  ASSERT_TRUE(recordset);
  // A DAO dynaset counts the records visited so far, so MoveLast has to come before RecordCount.
  ASSERT_TRUE(recordset->MoveLast());
  EXPECT_EQ(recordset->RecordCount(), 2);
  recordset->MoveFirst();
  EXPECT_EQ(recordset->Fields("value").toInt(), 120);
  EXPECT_EQ(recordset->Fields("VALUE").toInt(), 120);
  // A time is a fraction of the day: 07:30 is 7.5 / 24 = 0.3125.
  EXPECT_DOUBLE_EQ(recordset->Fields("vtime").toDouble(), 7.5 / 24);
  recordset->MoveNext();
  EXPECT_EQ(recordset->Fields("bloodtype").toInt(), 255);
  EXPECT_TRUE(recordset->Fields("comment").isNull());
  recordset->MoveNext();
  EXPECT_TRUE(recordset->isEOF());

  // db_cleanup closes all three and keeps the references; twice is harmless.
  db_cleanup(engine, database, recordset);
  EXPECT_TRUE(engine && database && recordset);
  EXPECT_FALSE(database->isOpen());
  EXPECT_FALSE(recordset->isOpen());
  // The kept references lead to closed objects, whose calls fail and set an error number.
  EXPECT_FALSE(recordset->MoveFirst());
  EXPECT_EQ(automation::errorState().number(), 3420);
  EXPECT_FALSE(database->OpenRecordset("SELECT * FROM glucose"));
  db_cleanup(engine, database, recordset);
  EngineSlot noEngine;
  DatabaseSlot noDatabase;
  RecordsetSlot noRecordset;
  db_cleanup(noEngine, noDatabase, noRecordset);
}

TEST_F(ConnectionTest, ShortPasswordOpensWithTheConfiguredDefaultAndIsNotShown) {
  const QString fallback = common::configuredDefaultPassword();
  ASSERT_GE(fallback.size(), 3) << "the test installation configures a default password";
  PatientDb db(fallback);
  db.glucose("3/7/2004", "07:30", 120);
  // Fewer than three characters do not count as a password, so these open with the default the
  // file was made with.
  for (const char* shortPassword : {"", "0", "ab"}) {
    common::library().sDBPassword = QString::fromLatin1(shortPassword);
    EXPECT_EQ(db_init(engine, database, db.path(), true), 0) << shortPassword;
    // The default is used for the open only: no DBPW read ever shows it.
    EXPECT_EQ(common::library().sDBPassword, QString::fromLatin1(shortPassword));
    db_cleanup(engine, database, recordset);
  }
  // Three characters are a password of their own.
  common::library().sDBPassword = QStringLiteral("abc");
  // Taken as it is, the password does not fit this file, and 3031 shows that there was no second
  // try with the default.
  EXPECT_EQ(db_init(engine, database, db.path(), true), 3031);
}

// In a connect string semicolons part the fields and pwd= names one of them. This password
// contains both, and quotes as well, yet has to reach the file unchanged.
TEST_F(ConnectionTest, PasswordWithQuotesAndSemicolonsIsAValue) {
  const QString password = QStringLiteral("a'b\";c pwd=x");
  PatientDb db(password);
  db.glucose("3/7/2004", "07:30", 120);
  common::library().sDBPassword = password;
  EXPECT_EQ(openAndQuery(db.path(), "SELECT value FROM glucose"), 0);
  EXPECT_EQ(recordset->Fields("value").toInt(), 120);
}

TEST_F(ConnectionTest, FailuresGiveDistinctNumbersAndEmptyTheSlots) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  ASSERT_EQ(db_init(engine, database, db.path(), true), 0);
  // A missing file: 53, and both slots empty although they held an open database.
  EXPECT_EQ(db_init(engine, database, db.folder() + "/missing.pxd", true), 53);
  EXPECT_FALSE(engine);
  EXPECT_FALSE(database);
  // An empty path: 53, nothing touched.
  EXPECT_EQ(db_init(engine, database, QString(), true), 53);
  // A wrong password.
  common::library().sDBPassword = QStringLiteral("wrong password");
  EXPECT_EQ(db_init(engine, database, db.path(), true), 3031);
  EXPECT_FALSE(engine);
  EXPECT_FALSE(database);
  // A folder is no file.
  common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);
  EXPECT_EQ(db_init(engine, database, db.folder(), true), 75);
}

TEST_F(ConnectionTest, FilesThatAreNoPatientDatabaseStayByteForByte) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  const QByteArray good = bytesOf(db.path());
  // The truncated cases are cut from the intact file. The plain database case gives the length 16
  // explicitly, which keeps the zero byte that ends the header of an unencrypted SQLite file.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"text", QByteArray("Name;Vorname\nMeier;Anna\n").repeated(100)},
      {"empty", QByteArray()},
      {"truncated in a page", good.left(good.size() - 100)},
      {"truncated at a page", good.left(2048)},
      {"plain database", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0')},
      {"zeros", QByteArray(4096, '\0')},
  };
  for (const auto& c : cases) {
    const QString path = db.folder() + "/" + c.name + ".pxd";
    writeFile(path, c.bytes);
    // Opened for writing, where a careless open could change the file. 3343 stands for a file that
    // is no database, apart from 3031 for a wrong password.
    const int result = db_init(engine, database, path, false);
    EXPECT_EQ(result, 3343) << c.name;
    EXPECT_EQ(bytesOf(path), c.bytes) << c.name;
    EXPECT_FALSE(database) << c.name;
  }
  // The same bytes written in place over a patient file whose connection is
  // kept: refused alike, and the file stays as they left it.
  for (const auto& c : cases) {
    // Leaves a kept connection to the intact file, which must not hide the new content from the
    // open further down.
    ASSERT_EQ(db_init(engine, database, db.path(), false), 0);
    db_cleanup(engine, database, recordset);
    {
      // The end of the block closes the file, so the bytes are written out before the next open.
      // Resizing instead of removing keeps the inode.
      QFile target(db.path());
      ASSERT_TRUE(target.open(QIODevice::ReadWrite));
      ASSERT_TRUE(target.resize(0));
      ASSERT_EQ(target.write(c.bytes), c.bytes.size());
    }
    EXPECT_EQ(db_init(engine, database, db.path(), false), 3343) << c.name << " in place";
    EXPECT_EQ(bytesOf(db.path()), c.bytes) << c.name << " in place";
    EXPECT_FALSE(database) << c.name << " in place";
    // The next round starts with an open that has to succeed.
    writeFile(db.path(), good);
  }
  // A wrong password leaves the file as it was, too.
  common::library().sDBPassword = QStringLiteral("wrong password");
  EXPECT_EQ(db_init(engine, database, db.path(), false), 3031);
  EXPECT_EQ(bytesOf(db.path()), good);
}

TEST_F(ConnectionTest, RefusedSqlKeepsTheSlotAndTheFile) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  ASSERT_EQ(openAndQuery(db.path(), "SELECT value FROM glucose"), 0);
  // Compared after every refused query to show that the slot still holds the same recordset.
  const RecordsetSlot before = recordset;
  const QByteArray bytes = bytesOf(db.path());
  // An unknown table, an unfinished condition, a statement that is no query, two statements in one
  // text and a date without its year.
  for (const char* sql : {"SELECT * FROM nosuch", "SELECT * FROM glucose WHERE", "DELETE * FROM glucose",
                          "SELECT 1; DELETE FROM glucose", "SELECT * FROM glucose WHERE value > #1/1#"}) {
    db_OpenRecordset(database, recordset, QString::fromLatin1(sql), jet::dbOpenDynaset);
    EXPECT_NE(automation::errorState().number(), 0) << sql;
    EXPECT_EQ(recordset, before) << sql;
  }
  EXPECT_EQ(bytesOf(db.path()), bytes);
  EXPECT_EQ(recordset->Fields("value").toInt(), 120);
}

TEST_F(ConnectionTest, OlderEngineClassIsTheFallback) {
  PatientDb db;
  jet::DBEngine::setClassAvailable("DAO.DBEngine.36", false);
  EXPECT_EQ(db_init(engine, database, db.path(), true), 0);
  // The fifth argument rules out the older class, so the missing newer one fails with 429 and
  // empties the engine slot that the open before had filled.
  EXPECT_EQ(db_init(engine, database, db.path(), true, true), 429);
  EXPECT_FALSE(engine);
  jet::DBEngine::setClassAvailable("DAO.DBEngine.35", false);
  EXPECT_EQ(db_init(engine, database, db.path(), true), 429);
}

// The fourth argument of db_init makes the open read-only, and a dynaset on it is not updatable.
// On a writable open the recordset type decides: a dynaset can be updated, a snapshot cannot.
TEST_F(ConnectionTest, ReadOnlyOpenRefusesWrites) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  ASSERT_EQ(openAndQuery(db.path(), "SELECT * FROM glucose"), 0);
  EXPECT_FALSE(recordset->Updatable());
  EXPECT_FALSE(database->Execute("DELETE * FROM glucose"));
  EXPECT_EQ(automation::errorState().number(), 3027);
  ASSERT_EQ(db_init(engine, database, db.path(), false), 0);
  db_OpenRecordset(database, recordset, "SELECT * FROM glucose", jet::dbOpenDynaset);
  EXPECT_TRUE(recordset->Updatable());
  db_OpenRecordset(database, recordset, "SELECT * FROM glucose", jet::dbOpenSnapshot);
  EXPECT_FALSE(recordset->Updatable());
}

// The open connection is kept per file and password, and nobody can tell.
TEST_F(ConnectionTest, KeptConnectionIsInvisible) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  ASSERT_EQ(openAndQuery(db.path(), "SELECT count(*) AS n FROM glucose"), 0);
  EXPECT_EQ(recordset->Fields("n").toInt(), 1);
  db_cleanup(engine, database, recordset);

  // A write is in the file at once: a second program's connection sees it.
  ASSERT_EQ(db_init(engine, database, db.path(), false), 0);
  ASSERT_TRUE(database->Execute("DELETE * FROM glucose"));
  db_cleanup(engine, database, recordset);
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READONLY, nullptr),
        SQLITE_OK);
    const QByteArray key(PatientDb::kPassword);
    // The key has to be set before the first statement reads the file, or the pages cannot be
    // decrypted.
    sqlite3_key(other, key.constData(), static_cast<int>(key.size()));
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT count(*) FROM glucose", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    // The statement goes first: sqlite3_close refuses while one is open.
    sqlite3_finalize(stmt);
    sqlite3_close(other);
  }

  // A file put in place of the first is read anew.
  PatientDb other;
  other.glucose("3/7/2004", "07:30", 99).glucose("3/7/2004", "08:30", 98);
  // QFile::copy does not overwrite, so the first file has to go before.
  ASSERT_TRUE(QFile::remove(db.path()));
  ASSERT_TRUE(QFile::copy(other.path(), db.path()));
  EXPECT_EQ(openAndQuery(db.path(), "SELECT count(*) AS n FROM glucose"), 0);
  EXPECT_EQ(recordset->Fields("n").toInt(), 2);
  db_cleanup(engine, database, recordset);

  // A file rewritten in place (the same inode), now encrypted with another
  // password, no longer opens with the first one, and opens with its own.
  PatientDb otherPassword(QStringLiteral("another-password"));
  otherPassword.glucose("3/7/2004", "07:30", 97);
  {
    QFile source(otherPassword.path());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile target(db.path());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(target.write(bytes), bytes.size());
  }
  // The kept connection still has the old key, but the content no longer fits it.
  EXPECT_NE(db_init(engine, database, db.path(), true), 0);
  EXPECT_EQ(automation::errorState().number(), 3031);
  db_cleanup(engine, database, recordset);
  common::library().sDBPassword = QStringLiteral("another-password");
  EXPECT_EQ(openAndQuery(db.path(), "SELECT count(*) AS n FROM glucose"), 0);
  EXPECT_EQ(recordset->Fields("n").toInt(), 1);
  db_cleanup(engine, database, recordset);
  common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);

  // Rewritten in place again with the first password's file, the file opens
  // with that password at once, though a connection of the other one is kept.
  {
    const QByteArray bytes = bytesOf(other.path());
    QFile target(db.path());
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(target.write(bytes), bytes.size());
  }
  EXPECT_EQ(openAndQuery(db.path(), "SELECT count(*) AS n FROM glucose"), 0);
  EXPECT_EQ(recordset->Fields("n").toInt(), 2);
  db_cleanup(engine, database, recordset);

  // A removed file is missing, though its connection was kept.
  ASSERT_TRUE(QFile::remove(db.path()));
  EXPECT_EQ(db_init(engine, database, db.path(), true), 53);
  // The engine itself reports a wrong password in the same way: no object, and 3031 in the error
  // state.
  EXPECT_EQ(
      jet::DBEngine::create("DAO.DBEngine.36")->OpenDatabase(other.path(), false, true, "MS Access;pwd=x"),
      nullptr);
  EXPECT_EQ(automation::errorState().number(), 3031);
}

// Patient files of one password each have a salt of their own: a kept
// connection's key fits its file only. A file replaced by another patient's
// file of the same password opens with that password and reads the other
// patient's rows, however it was put there, and again when put back.
TEST_F(ConnectionTest, FileOfTheSamePasswordPutInPlaceOpensAsItIsNow) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120);
  // Another patient, another salt, the same password and the same record ids.
  const QString otherPath = db.folder() + "/other.pxd";
  ASSERT_TRUE(createPatientDatabase(otherPath, QString::fromLatin1(PatientDb::kPassword)));
  ASSERT_EQ(db_init(engine, database, otherPath, false), 0);
  ASSERT_TRUE(database->Execute(
      "INSERT INTO glucose (ID, vdate, vtime, [value]) VALUES (1, #3/7/2004#, #07:30#, 97)"));
  ASSERT_TRUE(database->Execute(
      "INSERT INTO glucose (ID, vdate, vtime, [value]) VALUES (2, #3/7/2004#, #08:30#, 98)"));
  db_cleanup(engine, database, recordset);
  // The salt fills the first 16 bytes of the file. With equal salts the same password would give
  // the same key, and the swaps below would prove nothing.
  ASSERT_NE(bytesOf(otherPath).left(16), bytesOf(db.path()).left(16));
  // Both copies are taken after the cleanup, so the inserted rows are in them.
  const QByteArray first = bytesOf(db.path());
  const QByteArray second = bytesOf(otherPath);

  // Opening without truncation overwrites from the start; the resize then cuts off what is left of
  // a longer file.
  const auto inPlace = [&](const QByteArray& bytes) {
    QFile target(db.path());
    ASSERT_TRUE(target.open(QIODevice::ReadWrite));  // the same inode, as cp does it
    ASSERT_EQ(target.write(bytes), bytes.size());
    ASSERT_TRUE(target.resize(bytes.size()));
  };
  // The C function replaces an existing target in one step and gives the path another inode, while
  // QFile::rename refuses when the target exists.
  const auto renamedOnto = [&](const QByteArray& bytes) {
    writeFile(db.path() + ".new", bytes);
    ASSERT_EQ(
        ::rename(QFile::encodeName(db.path() + ".new").constData(), QFile::encodeName(db.path()).constData()),
        0);
  };
  // The steps build on one another: each swaps the content the step before left for the other
  // patient's, so a stale key or page shows as an error, a wrong count or a wrong value. The
  // second file holds 97 and 98, hence the minimum 97.
  const struct {
    const char* how;
    std::function<void(const QByteArray&)> put;
    const QByteArray* bytes;
    int rows;
    int firstValue;
  } steps[] = {
      {"other file written in place", inPlace, &second, 2, 97},
      {"first file written back in place", inPlace, &first, 1, 120},
      {"other file renamed onto it", renamedOnto, &second, 2, 97},
      {"first file written back in place again", inPlace, &first, 1, 120},
      {"other file written in place again", inPlace, &second, 2, 97},
  };
  // Leaves a kept connection with the first file's key for the first step to meet.
  ASSERT_EQ(openAndQuery(db.path(), "SELECT count(*) AS n FROM glucose"), 0);
  ASSERT_EQ(recordset->Fields("n").toInt(), 1);
  db_cleanup(engine, database, recordset);
  for (const auto& step : steps) {
    step.put(*step.bytes);
    ASSERT_EQ(openAndQuery(db.path(),
                           "SELECT count(*) AS n, min([value]) AS v FROM glucose WHERE ID = 1 OR ID = 2"),
              0)
        << step.how << ": " << automation::errorState().description().toStdString();
    EXPECT_EQ(recordset->Fields("n").toInt(), step.rows) << step.how;
    EXPECT_EQ(recordset->Fields("v").toInt(), step.firstValue) << step.how;
    db_cleanup(engine, database, recordset);
  }
  // A wrong password stays wrong for the file now in place.
  common::library().sDBPassword = QStringLiteral("wrong password");
  EXPECT_EQ(db_init(engine, database, db.path(), true), 3031);
}

TEST_F(ConnectionTest, PatientIndexDatabaseOpensWithoutPassword) {
  QTemporaryDir dir;
  const QString path = dir.filePath("index.mdb");
  ASSERT_TRUE(createPatientIndexDatabase(path));
  // This goes straight to the engine with a connect string that names no password.
  auto engine36 = jet::DBEngine::create("DAO.DBEngine.36");
  auto index = engine36->OpenDatabase(path, false, false, "MS Access;");
  ASSERT_TRUE(index) << automation::errorState().description().toStdString();
  auto rs = index->OpenRecordset("INDEX", jet::dbOpenTable);
  ASSERT_TRUE(rs);
  // AddNew starts a new record and Update is what writes it; a field not set in between stays
  // null, such as dateofbirth.
  ASSERT_TRUE(rs->AddNew());
  rs->SetField("ID", 123);
  rs->SetField("Name", "Meier");
  rs->SetField("FirstName", "Anna");
  ASSERT_TRUE(rs->Update());
  // Values as parameters; names compare without regard to case.
  rs = index->OpenRecordset("SELECT * FROM [INDEX] WHERE Name = ? AND FirstName = ?", jet::dbOpenSnapshot,
                            {"MEIER", "anna"});
  ASSERT_TRUE(rs);
  ASSERT_FALSE(rs->isEOF());
  EXPECT_EQ(rs->Fields("ID").toInt(), 123);
  EXPECT_TRUE(rs->Fields("dateofbirth").isNull());
}

TEST_F(ConnectionTest, CommonDatabaseHoldsTheLaboratoryDefinitions) {
  QTemporaryDir dir;
  const QString path = dir.filePath("common.mdb");
  // Made with the password the fixture put into the library state, since openAndQuery opens with
  // that one.
  ASSERT_TRUE(createCommonDatabase(path, PatientDb::kPassword));
  ASSERT_EQ(openAndQuery(path, "SELECT * FROM LABORDEFINITIONEN WHERE field='dhbac'  AND LaborID=1"), 0);
  // The new table has no matching row, but the recordset still knows its columns, and an index of
  // 0 or more means that the column exists.
  EXPECT_TRUE(recordset->isEOF());
  for (const char* column : {"field", "LongDesc", "BDTKEY", "comments", "unit", "displayunit", "rangefrom",
                             "rangeuntil", "CriticalThreshold", "Display", "type", "LaborID"}) {
    EXPECT_GE(recordset->FieldIndex(column), 0) << column;
  }
}

}  // namespace
