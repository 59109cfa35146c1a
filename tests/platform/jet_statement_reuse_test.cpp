// Queries that differ only in the values of their conditions share one
// translation and one prepared statement: the values are bound as parameters
// and must be exactly the values of the literals, and the kept statements
// must never show a stale schema, another file's rows or rows before a write.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/jet_sql.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/jet/sqlite_statement.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

std::shared_ptr<jet::Database> open(const PatientDb& file) {
  return jet::DBEngine::create("DAO.DBEngine.36")
      ->OpenDatabase(file.path(), false, false, QStringLiteral("MS Access;pwd=") + file.password());
}

std::vector<int> ids(const std::shared_ptr<jet::Database>& db, const QString& sql,
                     const QVariantList& parameters = {}) {
  std::vector<int> found;
  auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot, parameters);
  if (!rs) return {-1};
  for (; !rs->isEOF(); rs->MoveNext()) found.push_back(rs->Value(0).toInt());
  return found;
}

// What SQLite makes of a literal's translation, evaluated as a SELECT.
QVariant sqliteValueOf(const QString& translated) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_stmt* stmt = nullptr;
  const QByteArray sql = ("SELECT " + translated).toUtf8();
  sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
  QVariant value;
  if (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_INTEGER:
        value = QVariant(static_cast<qint64>(sqlite3_column_int64(stmt, 0)));
        break;
      case SQLITE_FLOAT:
        value = QVariant(sqlite3_column_double(stmt, 0));
        break;
      default:
        value = QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

bool sameBits(const QVariant& a, const QVariant& b) {
  if (a.typeId() != b.typeId()) return false;
  if (a.typeId() == QMetaType::Double) {
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  return a == b;
}

TEST(JetParameterizedSelect, BoundValuesAreTheValuesOfTheLiterals) {
  const struct {
    const char* literal;
    const char* sqlite;  // the translation SQLite evaluates
  } cases[] = {
      {"#3/7/2004#", "38053"},
      {"#2004/3/7#", "38053"},
      {"#3/7/2004 07:30#", "(38053+27000/86400.0)"},
      {"#07:30:59#", "(27059/86400.0)"},
      {"#23:59#", "(86340/86400.0)"},
      {"#12:01 AM#", "(60/86400.0)"},
      {"#12/30/1899#", "0"},
      {"#12/29/1899 18:00#", "(-1-64800/86400.0)"},
      {"# 1/1/2026  00:00:01 #", "(46023+1/86400.0)"},
      {"120", "120"},
      {"007", "7"},
      {"'it''s'", "'it''s'"},
      {"\"say \"\"hi\"\"\"", "'say \"hi\"'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    jet::ParameterizedSelect p;
    ASSERT_TRUE(jet::parameterizeJetSelect(
        QStringLiteral("SELECT ID FROM glucose WHERE x = ") + QLatin1String(c.literal), p));
    EXPECT_EQ(p.text, QStringLiteral("SELECT ID FROM glucose WHERE x = ?"));
    ASSERT_EQ(p.values.size(), 1);
    EXPECT_TRUE(sameBits(p.values[0], sqliteValueOf(QLatin1String(c.sqlite))))
        << p.values[0].toString().toStdString();
    // The translation of the literal itself is that expression.
    if (c.literal[0] == '#') {
      const QString inner = QString::fromLatin1(c.literal).mid(1).chopped(1);
      EXPECT_EQ(jet::jetDateLiteral(inner), QLatin1String(c.sqlite));
    }
  }
}

TEST(JetParameterizedSelect, OnlyConditionLiteralsAreTakenOut) {
  const struct {
    const char* jet;
    const char* text;  // "" when nothing is taken out
  } cases[] = {
      // the select list names columns, ORDER BY 1 is a position, GROUP BY and HAVING stay
      {"SELECT 5 AS five, 'a' FROM glucose WHERE value = 5 ORDER BY 1",
       "SELECT 5 AS five, 'a' FROM glucose WHERE value = ? ORDER BY 1"},
      {"SELECT value FROM glucose GROUP BY value HAVING count(*) > 1", ""},
      {"SELECT ID FROM glucose WHERE value IN (SELECT 100 FROM glucose WHERE event = 2 ORDER BY 1)",
       "SELECT ID FROM glucose WHERE value IN (SELECT 100 FROM glucose WHERE event = ? ORDER BY 1)"},
      // decimals, names with digits, bracketed names and bad dates stay as written
      {"SELECT ID FROM glucose WHERE value > 2.5 AND [col 5] = x1 AND vdate = #13/45/2004#", ""},
      {"SELECT ID FROM t WHERE a = left$(b, 2)", "SELECT ID FROM t WHERE a = left$(b, ?)"},
      {"DELETE FROM glucose WHERE value = 5", ""},
      {"UPDATE glucose SET value = 5 WHERE ID = 1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jet);
    jet::ParameterizedSelect p;
    const bool taken = jet::parameterizeJetSelect(QLatin1String(c.jet), p);
    EXPECT_EQ(taken, c.text[0] != '\0');
    if (taken) {
      EXPECT_EQ(p.text, QLatin1String(c.text));
    }
  }
}

class JetStatementReuse : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::errorState().clear();
    fixture.glucose("3/7/2004", "07:30", 100).glucose("3/7/2004", "07:30:40", 100);
    fixture.glucose("3/7/2004", "07:31", 100).glucose("3/8/2004", "07:30", 100);
    fixture.glucose("3/7/2004", "07:30", 101);
    db = open(fixture);
    ASSERT_TRUE(db);
  }

  static QString check(const char* date, const char* minute, int value) {
    return QStringLiteral(
               "SELECT ID FROM glucose WHERE  vdate = #%1# AND (vtime BETWEEN #%2:00# AND #%2:59#) "
               "AND (value = %3)")
        .arg(QLatin1String(date), QLatin1String(minute))
        .arg(value);
  }

  // A connection of its own to the fixture's file, with its password; null
  // when the file does not open.
  sqlite3* otherConnection() {
    sqlite3* other = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(fixture.path()).constData(), &other, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
      sqlite3_close(other);
      return nullptr;
    }
    const QByteArray key = fixture.password().toUtf8();
    sqlite3_key(other, key.constData(), static_cast<int>(key.size()));
    return other;
  }

  PatientDb fixture;
  std::shared_ptr<jet::Database> db;
};

TEST_F(JetStatementReuse, ChecksThatDifferInValuesFindTheirOwnRows) {
  EXPECT_EQ(ids(db, check("3/7/2004", "07:30", 100)), (std::vector<int>{1, 2}));
  EXPECT_EQ(ids(db, check("3/7/2004", "07:31", 100)), (std::vector<int>{3}));
  EXPECT_EQ(ids(db, check("3/8/2004", "07:30", 100)), (std::vector<int>{4}));
  EXPECT_EQ(ids(db, check("3/7/2004", "07:30", 101)), (std::vector<int>{5}));
  EXPECT_EQ(ids(db, check("3/9/2004", "07:30", 100)), (std::vector<int>{}));
  EXPECT_GE(db->connection().keptStatements(), 1);
  // Parameters of the caller keep their places among the values taken out.
  EXPECT_EQ(
      ids(db, "SELECT ID FROM glucose WHERE vdate = #3/7/2004# AND value = ? AND ID > 1 ORDER BY ID", {101}),
      (std::vector<int>{5}));
  EXPECT_EQ(ids(db, "SELECT ID FROM glucose WHERE value = ? AND vdate = #3/8/2004#", {100}),
            (std::vector<int>{4}));
  // A text's quotes are part of its value.
  fixture.glucose("3/7/2004", "09:00", 90);
  ASSERT_TRUE(db->Execute("UPDATE glucose SET comment = 'it''s \"x\"' WHERE ID = 6"));
  EXPECT_EQ(ids(db, "SELECT ID FROM glucose WHERE comment = \"it's \"\"x\"\"\""), (std::vector<int>{6}));
  EXPECT_EQ(ids(db, "SELECT ID FROM glucose WHERE comment = 'it''s \"x\"'"), (std::vector<int>{6}));
}

// A writer's check counts one text row after row: each count takes its own
// values (a mark left without one is Null, not the last count's value), sees
// the rows written since, and a change of the schema is seen as by a count
// of a text never counted before.
TEST_F(JetStatementReuse, CountsOfOneTextTakeTheirOwnValuesAndSeeWritesAndSchemaChanges) {
  const QString sql = "SELECT ID FROM glucose WHERE (value = ? OR ? IS NULL) AND vdate = ?";
  const qlonglong march7 = 38053;
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 3);
  EXPECT_EQ(db->CountRows(sql, {101, 1, march7}), 1);
  EXPECT_EQ(db->CountRows(sql, {101, QVariant(), march7}), 4);
  EXPECT_EQ(db->CountRows(sql, {101, 1}), 0);  // the day Null: no row
  EXPECT_EQ(db->CountRows(sql, {100}), 0);
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 3);
  // Other texts between two counts of it.
  for (int value : {100, 101, 102, 103, 104}) {
    db->CountRows(QStringLiteral("SELECT ID FROM glucose WHERE value = %1").arg(value));
  }
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 3);
  fixture.glucose("3/7/2004", "09:00", 100);
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 4);
  ASSERT_TRUE(db->BeginTrans());
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE value = 100 AND vtime > #08:00#"));
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 3);
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 4);

  ASSERT_TRUE(db->Execute("ALTER TABLE glucose RENAME TO glucose_old"));
  automation::errorState().clear();
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), -1);
  EXPECT_TRUE(automation::errorState().failed());
  ASSERT_TRUE(db->Execute("ALTER TABLE glucose_old RENAME TO glucose"));
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), 4);
  // Another connection's change of the schema.
  {
    sqlite3* other = otherConnection();
    ASSERT_TRUE(other);
    EXPECT_EQ(sqlite3_exec(other, "ALTER TABLE glucose RENAME TO glucose_old", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
  automation::errorState().clear();
  EXPECT_EQ(db->CountRows(sql, {100, 1, march7}), -1);
}

// The kept statements of the counts hold no lock between counts: another
// connection writes the file right after a count, also after a count that
// failed while that connection held the file; the same texts count again
// with the rows it wrote, whichever of them were counted in between.
TEST_F(JetStatementReuse, KeptCountsHoldNoLockAndCountAgainAfterALockedFile) {
  const qlonglong march7 = 38053;
  const std::pair<QString, QVariantList> counts[] = {
      {"SELECT ID FROM glucose WHERE value = ?", {100}},
      {"SELECT ID FROM glucose WHERE value = ? AND vdate = ?", {100, march7}},
      {"SELECT ID FROM glucose WHERE value = ? AND vtime > ?", {100, 0.3}},
      {"SELECT ID FROM glucose WHERE value > ?", {100}},
      {"SELECT ID FROM glucose WHERE value < ?", {100}},
  };
  const auto countAll = [&] {
    std::vector<qint64> found;
    for (const auto& [text, values] : counts) found.push_back(db->CountRows(text, values));
    return found;
  };
  EXPECT_EQ(countAll(), (std::vector<qint64>{4, 3, 4, 1, 0}));

  sqlite3* other = otherConnection();
  ASSERT_TRUE(other);
  sqlite3_busy_timeout(other, 0);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO glucose (value, vdate, vtime) VALUES (100, 38053, 0.5)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(db->connection().handle(), 0);
  automation::errorState().clear();
  EXPECT_EQ(db->CountRows(counts[1].first, counts[1].second), -1);
  EXPECT_EQ(automation::errorState().number(), 3260);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db->connection().handle(), 5000);
  EXPECT_EQ(countAll(), (std::vector<qint64>{5, 4, 5, 1, 0}));
  // Right after the counts the other connection takes the file for itself.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; DELETE FROM glucose WHERE value = 101; COMMIT", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(countAll(), (std::vector<qint64>{5, 4, 5, 0, 0}));
}

TEST_F(JetStatementReuse, RowsCountedByMoveLastWithTheBoundValues) {
  auto rs = db->OpenRecordset(check("3/7/2004", "07:30", 100), jet::dbOpenSnapshot);
  ASSERT_TRUE(rs);
  ASSERT_TRUE(rs->MoveLast());
  EXPECT_EQ(rs->RecordCount(), 2);
}

TEST_F(JetStatementReuse, TwoOpenRecordsetsOfOneTextWalkApart) {
  const QString sql = "SELECT ID FROM glucose WHERE value = 100 ORDER BY ID";
  auto a = db->OpenRecordset(sql, jet::dbOpenSnapshot);
  auto b = db->OpenRecordset(sql, jet::dbOpenSnapshot);
  ASSERT_TRUE(a && b);
  a->MoveNext();
  EXPECT_EQ(a->Fields("ID").toInt(), 2);
  EXPECT_EQ(b->Fields("ID").toInt(), 1);
}

TEST_F(JetStatementReuse, AWriteIsSeenByTheNextQuery) {
  const QString sql = check("3/7/2004", "07:30", 100);
  EXPECT_EQ(ids(db, sql).size(), 2u);
  fixture.glucose("3/7/2004", "07:30:10", 100);
  EXPECT_EQ(ids(db, sql).size(), 3u);
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE value = 100"));
  EXPECT_EQ(ids(db, sql).size(), 0u);
}

TEST_F(JetStatementReuse, ASchemaChangeIsSeenByTheNextQuery) {
  const QString sql = "SELECT * FROM glucose WHERE value = 101";
  auto before = db->OpenRecordset(sql, jet::dbOpenSnapshot);
  ASSERT_TRUE(before);
  const int columns = before->FieldCount();
  before->Close();
  ASSERT_TRUE(db->Execute("ALTER TABLE glucose ADD COLUMN extra_note VARCHAR(20)"));
  ASSERT_TRUE(db->Execute("UPDATE glucose SET extra_note = 'n' WHERE value = 101"));
  auto after = db->OpenRecordset(sql, jet::dbOpenDynaset);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->FieldCount(), columns + 1);
  EXPECT_EQ(after->Fields("extra_note").toString(), "n");
  // Rows added through a recordset see the new column too.
  ASSERT_TRUE(after->AddNew());
  EXPECT_TRUE(after->SetField("extra_note", "m"));
  EXPECT_TRUE(after->SetField("value", 101));
  EXPECT_TRUE(after->Update());
  EXPECT_EQ(ids(db, "SELECT ID FROM glucose WHERE extra_note = 'm'").size(), 1u);
}

// Inside a transaction the schema version is read once (the file stays
// locked); the transaction's own change of the schema, and another
// connection's change between two transactions or before the first read of
// one, are still seen by the next query.
TEST_F(JetStatementReuse, ASchemaChangeInOrBetweenTransactionsIsSeenByTheNextQuery) {
  const QString sql = "SELECT * FROM glucose WHERE value = 100";
  const auto columns = [&] {
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs ? rs->FieldCount() : -1;
  };
  const int before = columns();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(db->BeginTrans());
  EXPECT_EQ(columns(), before);
  ASSERT_TRUE(db->Execute("ALTER TABLE glucose ADD COLUMN first_note VARCHAR(20)"));
  EXPECT_EQ(columns(), before + 1);
  // A row added through a recordset in the same transaction sees the column.
  auto table = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(table && table->AddNew());
  EXPECT_TRUE(table->SetField("first_note", "a"));
  EXPECT_TRUE(table->Update());
  table->Close();
  ASSERT_TRUE(db->CommitTrans());

  fixture.execute("ALTER TABLE glucose ADD COLUMN second_note VARCHAR(20)");  // another connection
  ASSERT_TRUE(db->BeginTrans());
  // The first to ask is a row added: the table's columns are read anew.
  table = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(table && table->AddNew());
  EXPECT_TRUE(table->SetField("second_note", "b"));
  EXPECT_TRUE(table->Update());
  table->Close();
  EXPECT_EQ(columns(), before + 2);
  ASSERT_TRUE(db->CommitTrans());

  // A transaction takes the file for writing as it begins: another
  // connection changes the schema before it or after it, never inside it.
  ASSERT_TRUE(db->BeginTrans());
  EXPECT_NE(fixture.tryExecute("ALTER TABLE glucose ADD COLUMN third_note VARCHAR(20)"), SQLITE_OK);
  EXPECT_EQ(columns(), before + 2);
  EXPECT_EQ(ids(db, "SELECT ID FROM glucose WHERE first_note = 'a'").size(), 1u);
  ASSERT_TRUE(db->Rollback());
  fixture.execute("ALTER TABLE glucose ADD COLUMN third_note VARCHAR(20)");
  ASSERT_TRUE(db->BeginTrans());
  EXPECT_EQ(columns(), before + 3);
  ASSERT_TRUE(db->Rollback());
}

// The engine compiles a statement from the schema it read last. Another
// connection's change is seen by the first query of a connection opened
// before it, and by the first query after a read of the schema that found
// the file locked.
TEST_F(JetStatementReuse, AnotherConnectionsSchemaChangeIsSeenAfterOpeningAndAfterALockedRead) {
  const QString sql = "SELECT * FROM glucose WHERE value = 100";
  const auto columns = [&] {
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs ? rs->FieldCount() : -1;
  };
  sqlite3* other = otherConnection();
  ASSERT_TRUE(other);
  int before = -1;
  {
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT * FROM glucose", -1, &stmt, nullptr), SQLITE_OK);
    before = sqlite3_column_count(stmt);
    sqlite3_finalize(stmt);
  }

  // The connection read the schema when it was opened; nothing was asked since.
  ASSERT_EQ(
      sqlite3_exec(other, "ALTER TABLE glucose ADD COLUMN first_note VARCHAR(20)", nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_EQ(columns(), before + 1);

  // The schema version cannot be read while the other connection changes the schema.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; ALTER TABLE glucose ADD COLUMN second_note VARCHAR(20)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_busy_timeout(db->connection().handle(), 0);
  db->connection().prepare(QStringLiteral("SELECT 1"));
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(db->connection().handle(), 5000);
  EXPECT_EQ(columns(), before + 2);
  auto table = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(table && table->AddNew());
  EXPECT_TRUE(table->SetField("second_note", "b"));
  EXPECT_TRUE(table->Update());
  sqlite3_close(other);
}

TEST_F(JetStatementReuse, AnotherFileAnswersWithItsOwnRows) {
  PatientDb other;
  other.glucose("3/7/2004", "07:30", 100);
  auto otherDb = open(other);
  ASSERT_TRUE(otherDb);
  const QString sql = check("3/7/2004", "07:30", 100);
  EXPECT_EQ(ids(db, sql).size(), 2u);
  EXPECT_EQ(ids(otherDb, sql).size(), 1u);
  EXPECT_EQ(ids(db, sql).size(), 2u);
}

TEST_F(JetStatementReuse, AClosedConnectionLetsGoOfItsStatements) {
  const QString sql = check("3/7/2004", "07:30", 100);
  EXPECT_EQ(ids(db, sql).size(), 2u);
  auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
  ASSERT_TRUE(rs);
  db->Close();
  EXPECT_FALSE(rs->isOpen());
  rs.reset();
  db.reset();
  jet::dropUnusedConnections();
  db = open(fixture);
  ASSERT_TRUE(db);
  EXPECT_EQ(ids(db, sql).size(), 2u);
}

// Texts asked once do not hold the places for good: after a few hundred of
// them, the texts a caller asks again and again are still prepared once.
TEST_F(JetStatementReuse, TextsAskedOnceMakeRoomForTheOnesAskedAgain) {
  jet::SqliteConnection& connection = db->connection();
  const auto ranBefore = [&](const QString& sql) {
    auto statement = connection.prepare(sql);
    EXPECT_TRUE(statement->ok()) << sql.toStdString();
    const int steps = sqlite3_stmt_status(statement->get(), SQLITE_STMTSTATUS_VM_STEP, 0);
    while (statement->step() == SQLITE_ROW) {
    }
    return steps > 0;
  };
  const auto askedOnce = [&](int from, int count) {
    for (int i = from; i < from + count; ++i)
      ranBefore(QStringLiteral("SELECT ID FROM glucose WHERE ID = %1").arg(i));
  };
  askedOnce(0, 100);
  const QString repeated = QStringLiteral("SELECT ID FROM glucose WHERE value = 100");
  EXPECT_FALSE(ranBefore(repeated));
  for (int round = 1; round <= 3; ++round) {
    askedOnce(100 * round, 30);
    EXPECT_TRUE(ranBefore(repeated)) << "round " << round;
    EXPECT_LE(connection.keptStatements(), 64);
  }
}

TEST_F(JetStatementReuse, RefusedTextsReportAsWritten) {
  automation::errorState().clear();
  EXPECT_FALSE(db->OpenRecordset("SELECT ID FROM nosuch WHERE value = 5", jet::dbOpenSnapshot));
  const long number = automation::errorState().number();
  const QString text = automation::errorState().description();
  EXPECT_NE(number, 0);
  EXPECT_TRUE(text.contains("nosuch")) << text.toStdString();
  automation::errorState().clear();
  EXPECT_FALSE(db->OpenRecordset("SELECT ID FROM glucose WHERE nosuchcolumn = 'x'", jet::dbOpenSnapshot));
  EXPECT_TRUE(automation::errorState().description().contains("nosuchcolumn"));
}

}  // namespace
