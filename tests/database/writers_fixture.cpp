/*
 * Creates a password-protected patient database for a test and gives the test direct SQL access to
 * it. SetUp puts the password into the shared library state before it creates the file, and
 * refuseInserts later takes it from there. The helpers open their own connection to path_ for each
 * call, so what they return comes from the file and not from a session a writer still holds.
 * refuseInserts talks to SQLite directly, because the trigger it plants is not written in the
 * dialect the sessions take.
 */
#include "writers_fixture.h"

// Has to come before sqlite3.h, which declares sqlite3_key only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>

#include "common/library_state.h"
#include "database/schema.h"

namespace zevaro::database::testing {

void WritersDb::SetUp() {
  // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
  // database.
  ASSERT_TRUE(dir_.isValid());
  path_ = dir_.filePath(QStringLiteral("patient.mdb"));
  common::library().sDBPassword = QStringLiteral("geheim");
  ASSERT_TRUE(createPatientDatabase(path_, common::library().sDBPassword));
}

// Nothing to do here: QTemporaryDir removes the folder when the fixture object is destroyed.
void WritersDb::TearDown() {}

void WritersDb::exec(const QString& sql) {
  DatabaseSession db(path_, DatabaseSession::Mode::Write);
  // ASSERT leaves this helper but not the test that called it. The test is marked as failed and
  // runs on.
  ASSERT_TRUE(db.isOpen());
  ASSERT_TRUE(db.execute(sql)) << sql.toStdString();
  ASSERT_TRUE(db.finish());
}

std::vector<QueryRow> WritersDb::rows(const QString& sql) {
  DatabaseSession db(path_, DatabaseSession::Mode::Read);
  std::vector<QueryRow> result;
  EXPECT_TRUE(db.query(sql, result)) << sql.toStdString();
  return result;
}

void WritersDb::refuseInserts(const char* table, const char* condition) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
  const QByteArray secret = common::library().sDBPassword.toUtf8();
  // The key must be set before the first statement, since SQLite reads the file only then.
  sqlite3_key(db, secret.constData(), static_cast<int>(secret.size()));
  // The trigger is stored in the file, so it also meets inserts from connections opened later.
  // RAISE(ABORT) makes the single INSERT fail, and what becomes of earlier statements is left to
  // the writer's transaction.
  const QByteArray sql = QStringLiteral(
                             "CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN %2 BEGIN "
                             "SELECT RAISE(ABORT, 'refused'); END")
                             .arg(QLatin1String(table), QLatin1String(condition))
                             .toUtf8();
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message), SQLITE_OK)
      << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

long WritersDb::count(const QString& table) {
  auto result = rows(QStringLiteral("SELECT count(*) AS n FROM ") + table);
  // An empty table still gives one row holding 0, so -1 can only mean that the query brought no
  // row.
  return result.empty() ? -1 : result.front().value(QStringLiteral("n")).toLongLong();
}

QString WritersDb::snapshot() {
  static const char* const tables[] = {"glucose",
                                       "pressure",
                                       "insulin",
                                       "EventProt",
                                       "intakes",
                                       "detailed_intakes",
                                       "activities",
                                       "medicaldata",
                                       "template_insulin",
                                       "template_intakes",
                                       "template_detailed_intakes",
                                       "template_activities",
                                       "template_medicaldata",
                                       "insulinpump"};
  QString text;
  DatabaseSession db(path_, DatabaseSession::Mode::Read);
  for (const char* table : tables) {
    std::vector<QueryRow> result;
    db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(table), result);
    text += QLatin1String(table) + QStringLiteral(": ") + QString::number(result.size()) + QLatin1Char('\n');
    for (const QueryRow& row : result) {
      // Just these columns enter the text. A test that depends on another one, such as flags, has
      // to read it itself.
      for (const char* column : {"ID", "lID", "vdate", "vtime", "value", "desc", "comment", "bolusie",
                                 "basalie", "event", "be", "template_id"})
        text += row.value(QLatin1String(column)).toString() + QLatin1Char('|');
      text += QLatin1Char('\n');
    }
  }
  return text;
}

}  // namespace zevaro::database::testing
