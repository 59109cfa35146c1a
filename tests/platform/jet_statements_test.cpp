// What a text of the engine runs through Execute and OpenRecordset: the
// queries, the three actions and the definitions of tables, indexes and
// stored queries, on a file opened for writing; none of the database
// library's other statements (its settings, the key of the file, attached
// files, VACUUM, transactions, triggers, temporary and virtual tables,
// recursive queries), which are refused with the file left byte for byte as
// it was, and nothing but queries on a file opened for reading.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text and what it does on a writing database: runs (with the plain query
// that then answers `after`), or is refused with an error number.
struct StatementCase {
  std::string sql;
  long refusedWith;        // 0: runs
  const char* check = "";  // a plain query that shows what it did
  const char* after = "";  // that query's first column, rows joined by "|"
};

class JetStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.glucose("3/7/2004", "07:30", 120).glucose("3/7/2004", "12:00", 250);
    writing = open(false);
    reading = open(true);
    ASSERT_TRUE(writing && reading);
  }

  std::shared_ptr<jet::Database> open(bool readOnly) {
    return jet::DBEngine::create("DAO.DBEngine.36")
        ->OpenDatabase(fixture.path(), false, readOnly,
                       QStringLiteral("MS Access;pwd=") + fixture.password());
  }

  QString plain(const char* sql) {
    QStringList values;
    for (const QStringList& row : fixture.plainRows(QString::fromUtf8(sql))) values << row.value(0);
    return values.join(u'|');
  }

  // Runs a text as Execute does, or as OpenRecordset does for a query.
  static bool run(jet::Database& db, const QString& sql) {
    if (sql.startsWith(QLatin1String("SELECT"))) return db.OpenRecordset(sql, jet::dbOpenSnapshot) != nullptr;
    return db.Execute(sql);
  }

  PatientDb fixture;
  QTemporaryDir elsewhere;
  std::shared_ptr<jet::Database> writing;
  std::shared_ptr<jet::Database> reading;
};

TEST_F(JetStatements, EveryStatementKindRunsOrIsRefusedOnAReadingAndAWritingDatabase) {
  const QByteArray attached = QFile::encodeName(elsewhere.filePath(QStringLiteral("attached.db")));
  const QString attach = QStringLiteral("ATTACH '%1' AS other").arg(QString::fromUtf8(attached));
  const QString vacuumInto = QStringLiteral("VACUUM INTO '%1'").arg(QString::fromUtf8(attached));
  // In order: each runs on the file as the ones before left it.
  const std::vector<StatementCase> statements = {
      // The engine's statements.
      {"SELECT count(*) FROM glucose", 0},
      {"INSERT INTO glucose (vdate, vtime, value) VALUES (#3/8/2004#, #08:00#, 90)", 0,
       "SELECT value FROM glucose ORDER BY value", "90|120|250"},
      {"UPDATE glucose SET value = 95 WHERE value = 90", 0, "SELECT value FROM glucose ORDER BY value",
       "95|120|250"},
      {"DELETE * FROM glucose WHERE value = 95", 0, "SELECT count(*) FROM glucose", "2"},
      {"CREATE TABLE notes (ID INTEGER PRIMARY KEY, note VARCHAR(50))", 0,
       "SELECT count(*) FROM sqlite_master WHERE name = 'notes'", "1"},
      {"CREATE INDEX notes_note ON notes (note)", 0,
       "SELECT count(*) FROM sqlite_master WHERE name = 'notes_note'", "1"},
      {"CREATE UNIQUE INDEX notes_unique ON notes (note, ID)", 0,
       "SELECT count(*) FROM sqlite_master WHERE name = 'notes_unique'", "1"},
      {"ALTER TABLE notes ADD COLUMN extra VARCHAR(10)", 0,
       "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%extra%'", "1"},
      {"CREATE VIEW highs AS SELECT value FROM glucose WHERE value > 200", 0, "SELECT value FROM highs",
       "250"},
      {"DROP VIEW highs", 0, "SELECT count(*) FROM sqlite_master WHERE name = 'highs'", "0"},
      {"DROP INDEX notes_note", 0, "SELECT count(*) FROM sqlite_master WHERE name = 'notes_note'", "0"},
      {"DROP TABLE notes", 0, "SELECT count(*) FROM sqlite_master WHERE name LIKE 'notes%'", "0"},
      // The key of the file, and the library's other settings.
      {"PRAGMA rekey = 'other'", 3129},
      {"PRAGMA key = 'other'", 3129},
      {"PRAGMA writable_schema = 1", 3129},
      {"PRAGMA user_version = 7", 3129},
      {"PRAGMA journal_mode = WAL", 3129},
      {"PRAGMA schema_version", 3129},
      // Other files, and the whole file written anew.
      {attach.toStdString(), 3129},
      {"DETACH other", 3129},
      // A single word is the name of a table or stored query, and a query is
      // not executed.
      {"VACUUM", 3065},
      {vacuumInto.toStdString(), 3129},
      {"SELECT load_extension('libm.so.6', 'cos')", 3085},
      // Transactions of the library, besides the engine's own.
      {"BEGIN", 3065},
      {"BEGIN IMMEDIATE TRANSACTION", 3129},
      {"COMMIT", 3065},
      {"END", 3065},
      {"ROLLBACK", 3065},
      {"SAVEPOINT planted", 3129},
      {"RELEASE planted", 3129},
      // Statements and objects the engine does not have.
      {"EXPLAIN DELETE FROM glucose", 3129},
      {"WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n", 3129},
      {"SELECT (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT count(*) FROM n)",
       3129},
      {"INSERT INTO glucose (value) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x "
       "FROM n",
       3129},
      {"REPLACE INTO glucose (ID, value) VALUES (1, 1)", 3129},
      {"CREATE TRIGGER planted AFTER INSERT ON glucose BEGIN DELETE FROM glucose; END", 3142},
      {"CREATE TRIGGER planted AFTER INSERT ON glucose BEGIN SELECT 1 END", 3129},
      {"DROP TRIGGER planted", 3129},
      {"CREATE TEMP TABLE planted (a)", 3129},
      {"CREATE TEMPORARY VIEW planted AS SELECT 1", 3129},
      {"CREATE VIRTUAL TABLE planted USING fts3(a)", 3129},
      {"REINDEX glucose", 3129},
      {"ANALYZE", 3065},
      {"ANALYZE glucose", 3129},
  };
  for (const StatementCase& statement : statements) {
    const QString sql = QString::fromStdString(statement.sql);
    SCOPED_TRACE(statement.sql);
    const bool query = sql.startsWith(QLatin1String("SELECT"));
    // Opened for reading: a query runs, nothing else.
    QByteArray before = bytesOf(fixture.path());
    automation::errorState().clear();
    const bool readRuns = run(*reading, sql);
    EXPECT_EQ(readRuns, query && statement.refusedWith == 0);
    if (!readRuns && !query) {
      EXPECT_EQ(automation::errorState().number(), 3027);
    }
    EXPECT_TRUE(bytesOf(fixture.path()) == before) << "written by the reading database";

    // Opened for writing.
    automation::errorState().clear();
    const bool runs = run(*writing, sql);
    EXPECT_EQ(runs, statement.refusedWith == 0) << automation::errorState().description().toStdString();
    if (statement.refusedWith != 0) {
      EXPECT_EQ(automation::errorState().number(), statement.refusedWith)
          << automation::errorState().description().toStdString();
      EXPECT_TRUE(bytesOf(fixture.path()) == before) << "written by a refused statement";
    } else if (*statement.check) {
      EXPECT_EQ(plain(statement.check).toStdString(), statement.after);
    }
  }
  // The file opens with its password as before, holds its rows, and no other
  // file was made.
  EXPECT_EQ(plain("SELECT value FROM glucose ORDER BY value").toStdString(), "120|250");
  EXPECT_FALSE(QFile::exists(QString::fromUtf8(attached)));
  EXPECT_TRUE(writing->Execute("UPDATE glucose SET value = 121 WHERE value = 120"));
  EXPECT_EQ(plain("SELECT value FROM glucose ORDER BY value").toStdString(), "121|250");
}

}  // namespace
