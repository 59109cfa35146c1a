// Recordsets, writes through them, transactions and the open of files made
// by SQLCipher itself.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <optional>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/key_derivation.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

long lastError() {
  return automation::errorState().number();
}

class JetRecordset : public ::testing::Test {
 protected:
  void SetUp() override {
    automation::errorState().clear();
    db = open(fixture);
    ASSERT_TRUE(db);
  }

  static std::shared_ptr<jet::Database> open(const PatientDb& file, bool readOnly = false) {
    return jet::DBEngine::create("DAO.DBEngine.36")
        ->OpenDatabase(file.path(), false, readOnly, QStringLiteral("MS Access;pwd=") + file.password());
  }

  int count(const QString& table) {
    auto rs = db->OpenRecordset("SELECT count(*) AS n FROM " + table, jet::dbOpenSnapshot);
    return rs ? rs->Fields("n").toInt() : -1;
  }

  PatientDb fixture;
  std::shared_ptr<jet::Database> db;
};

TEST_F(JetRecordset, WalkingRowsAndCountingThem) {
  auto rs = db->OpenRecordset("SELECT * FROM glucose", jet::dbOpenDynaset);
  ASSERT_TRUE(rs);
  EXPECT_TRUE(rs->isEOF());
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_FALSE(rs->MoveFirst());
  EXPECT_EQ(lastError(), 3021);
  EXPECT_FALSE(rs->MoveLast());
  EXPECT_EQ(lastError(), 3021);
  EXPECT_FALSE(rs->Fields("value").isValid());
  EXPECT_EQ(lastError(), 3021);

  fixture.glucose("3/7/2004", "07:30", 100)
      .glucose("3/7/2004", "08:30", 110)
      .glucose("3/7/2004", "09:30", 120);
  rs = db->OpenRecordset("SELECT * FROM glucose ORDER BY vtime", jet::dbOpenDynaset);
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 1);  // the rows reached so far
  ASSERT_TRUE(rs->MoveLast());
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Fields("value").toInt(), 120);
  ASSERT_TRUE(rs->MoveFirst());
  int walked = 0;
  for (; !rs->isEOF(); rs->MoveNext()) ++walked;
  EXPECT_EQ(walked, 3);
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_EQ(lastError(), 3021);
  EXPECT_FALSE(rs->Fields("nosuch").isValid());
  // A table opened by name knows its size at once.
  EXPECT_EQ(db->OpenRecordset("glucose", jet::dbOpenTable)->RecordCount(), 3);

  rs->Close();
  EXPECT_TRUE(rs->isEOF());
  EXPECT_FALSE(rs->MoveFirst());
  EXPECT_EQ(lastError(), 3420);
  EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(JetRecordset, TextsKeepALeadingByteOrderMark) {
  const QString texts[] = {QStringLiteral("\ufeffvor dem Essen"), QStringLiteral("\ufeff"),
                           QStringLiteral("\ufeff\ufeffx"), QStringLiteral("a\ufeff")};
  for (const QString& text : texts) {
    auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
    ASSERT_TRUE(rs && rs->AddNew());
    ASSERT_TRUE(rs->SetField("comment", text));
    ASSERT_TRUE(rs->SetField("value", 100));
    ASSERT_TRUE(rs->Update());
    // Read back by a writable recordset (rows read at once) and by a streaming one.
    for (const int type : {jet::dbOpenDynaset, jet::dbOpenSnapshot}) {
      auto back = db->OpenRecordset("SELECT comment, ID FROM glucose ORDER BY ID DESC", type);
      ASSERT_TRUE(back && !back->isEOF());
      EXPECT_EQ(back->Fields("comment").toString(), text) << type;
    }
    // The text functions keep it too.
    auto joined =
        db->OpenRecordset("SELECT comment & '' AS c, left$(comment, 99) AS l FROM glucose ORDER BY ID DESC",
                          jet::dbOpenSnapshot);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->Fields("c").toString(), text);
    EXPECT_EQ(joined->Fields("l").toString(), text);
  }
}

// A read-only recordset reads its rows as it is walked.
TEST_F(JetRecordset, ReadOnlyWalk) {
  fixture.glucose("3/7/2004", "07:30", 100)
      .glucose("3/7/2004", "08:30", 110)
      .glucose("3/7/2004", "09:30", 120);
  auto reader = open(fixture, true);
  auto rs = reader->OpenRecordset("SELECT value, vtime FROM glucose ORDER BY vtime", jet::dbOpenDynaset);
  ASSERT_TRUE(rs);
  EXPECT_FALSE(rs->Updatable());
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(rs->Fields("value").toInt(), 100);
  ASSERT_TRUE(rs->MoveLast());
  EXPECT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(rs->Fields("value").toInt(), 120);
  ASSERT_TRUE(rs->MovePrevious());
  EXPECT_EQ(rs->Fields(QStringLiteral("VALUE")).toInt(), 110);
  ASSERT_TRUE(rs->MoveFirst());
  QStringList seen;
  for (; !rs->isEOF(); rs->MoveNext()) seen << rs->Fields("value").toString();
  EXPECT_EQ(seen.join(','), "100,110,120");
  EXPECT_FALSE(rs->Fields("value").isValid());
  EXPECT_EQ(lastError(), 3021);
  // After the walk the file is free for a writer.
  EXPECT_TRUE(db->Execute("DELETE * FROM glucose WHERE value=100"));
  rs->MoveFirst();
  EXPECT_EQ(rs->Fields("value").toInt(), 110);  // read again from the file
  rs->Close();
  EXPECT_FALSE(rs->Fields("value").isValid());
  EXPECT_EQ(lastError(), 3420);

  // Grouped and distinct rows are counted by walking them; the last row is
  // read, and a walk starts again from the first.
  fixture.glucose("3/8/2004", "07:30", 130)
      .glucose("3/8/2004", "08:30", 140)
      .glucose("3/9/2004", "07:30", 150);
  auto days = reader->OpenRecordset("SELECT vdate, count(*) AS n FROM glucose GROUP BY vdate ORDER BY vdate",
                                    jet::dbOpenSnapshot);
  ASSERT_TRUE(days);
  ASSERT_TRUE(days->MoveLast());
  EXPECT_EQ(days->RecordCount(), 3);
  EXPECT_EQ(days->Fields("n").toInt(), 1);
  ASSERT_TRUE(days->MovePrevious());
  EXPECT_EQ(days->Fields("n").toInt(), 2);
  ASSERT_TRUE(days->MoveFirst());
  QStringList counts;
  for (; !days->isEOF(); days->MoveNext()) counts << days->Fields("n").toString();
  EXPECT_EQ(counts.join(','), "2,2,1");
  auto values =
      reader->OpenRecordset("SELECT DISTINCT value FROM glucose ORDER BY value DESC", jet::dbOpenSnapshot);
  ASSERT_TRUE(values && values->MoveLast());
  EXPECT_EQ(values->RecordCount(), 5);
  EXPECT_EQ(values->Fields("value").toInt(), 110);

  auto empty = reader->OpenRecordset("SELECT * FROM glucose WHERE value > 500", jet::dbOpenSnapshot);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->isEOF());
  EXPECT_TRUE(empty->isBOF());
  EXPECT_FALSE(empty->MoveLast());
  EXPECT_EQ(lastError(), 3021);
  // A row that fails on the way ends the walk with the error.
  auto failing =
      reader->OpenRecordset("SELECT cint(value * 300) FROM glucose ORDER BY vtime", jet::dbOpenSnapshot);
  EXPECT_FALSE(failing);
  EXPECT_EQ(lastError(), 6);
  failing = reader->OpenRecordset("SELECT cint(value * 290) AS v FROM glucose", jet::dbOpenSnapshot);
  ASSERT_TRUE(failing);
  EXPECT_EQ(failing->Fields("v").toInt(), 31900);
  automation::errorState().clear();
  failing->MoveNext();
  EXPECT_TRUE(failing->isEOF());
  EXPECT_EQ(lastError(), 6);
}

// The count of a read-only walk follows every change of the file.
TEST_F(JetRecordset, RowCountFollowsTheFile) {
  fixture.glucose("3/7/2004", "07:30", 100).glucose("3/7/2004", "08:30", 110);
  auto reader = open(fixture, true);
  const QString sql = "SELECT * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) ORDER BY vtime";
  auto countNow = [&] {
    auto rs = reader->OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs && rs->MoveLast() ? rs->RecordCount() : 0L;
  };
  EXPECT_EQ(countNow(), 2);
  fixture.glucose("3/8/2004", "07:30", 120);  // through this process's connection
  EXPECT_EQ(countNow(), 3);
  sqlite3* other = nullptr;  // another program
  ASSERT_EQ(sqlite3_open(QFile::encodeName(fixture.path()).constData(), &other), SQLITE_OK);
  const QByteArray key(PatientDb::kPassword);
  sqlite3_key(other, key.constData(), static_cast<int>(key.size()));
  ASSERT_EQ(sqlite3_exec(other, "DELETE FROM glucose WHERE value=100", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_EQ(countNow(), 2);
}

// A count taken inside a transaction is of rows the transaction may undo:
// after the undo, of the whole or of an inner level, the rows of before are
// counted again.
TEST_F(JetRecordset, RowCountAfterAnUndoneTransaction) {
  fixture.glucose("3/7/2004", "07:30", 100).glucose("3/7/2004", "08:30", 110);
  const QString sql = "SELECT * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) ORDER BY vtime";
  auto countNow = [&] {
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs && rs->MoveLast() ? rs->RecordCount() : 0L;
  };
  for (const int depth : {1, 2}) {
    SCOPED_TRACE(depth);
    for (int level = 0; level < depth; ++level) ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE value=100"));
    EXPECT_EQ(countNow(), 1);
    ASSERT_TRUE(db->Rollback());
    EXPECT_EQ(countNow(), 2);
    for (int level = 1; level < depth; ++level) ASSERT_TRUE(db->Rollback());
    EXPECT_EQ(countNow(), 2);
  }
}

TEST_F(JetRecordset, AddNewKnowsItsIdAndIdsAreNotReused) {
  auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(rs && rs->Updatable());
  ASSERT_TRUE(rs->AddNew());
  const int first = rs->Fields("ID").toInt();
  EXPECT_GT(first, 0);
  ASSERT_TRUE(rs->SetField("vdate", QDate(2004, 3, 7)));
  ASSERT_TRUE(rs->SetField("vtime", (7.5 * 3600 + 0.6) / 86400));  // stored in whole seconds
  ASSERT_TRUE(rs->SetField("Value", "120"));                       // a number as text
  ASSERT_TRUE(rs->SetField("comment", QStringLiteral("n\u00fcchtern")));
  EXPECT_EQ(rs->Fields("value").toInt(), 120);
  ASSERT_TRUE(rs->Update());
  ASSERT_TRUE(rs->AddNew());
  EXPECT_EQ(rs->Fields("ID").toInt(), first + 1);
  ASSERT_TRUE(rs->Update());
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE ID=" + QString::number(first + 1)));
  ASSERT_TRUE(rs->AddNew());
  EXPECT_EQ(rs->Fields("ID").toInt(), first + 2);
  ASSERT_TRUE(rs->CancelUpdate());

  // The table opened by name reads its rows when they are first needed: the
  // one added through it, without the one deleted since.
  EXPECT_EQ(rs->RecordCount(), 1);
  ASSERT_TRUE(rs->MoveLast());
  EXPECT_EQ(rs->Fields("ID").toInt(), first);

  rs = db->OpenRecordset("SELECT * FROM glucose WHERE ID=" + QString::number(first), jet::dbOpenDynaset);
  ASSERT_TRUE(rs && !rs->isEOF());
  EXPECT_EQ(rs->Fields("vdate").toDouble(), 38053.0);
  EXPECT_EQ(rs->Fields("vtime").toDouble(), automation::toOleTime(QTime(7, 30, 1)));
  EXPECT_EQ(rs->Fields("comment").toString(), QStringLiteral("n\u00fcchtern"));
  EXPECT_TRUE(rs->Fields("event").isNull());
}

// Inside a transaction the next ID follows the last one handed out without
// asking the file, but only while nothing else wrote: every other write of
// the table (an action statement, a row with an ID of its own, an edit of an
// ID) is seen; rows of another table in between change nothing.
TEST_F(JetRecordset, IdsInsideATransactionSeeEveryOtherWrite) {
  ASSERT_TRUE(db->BeginTrans());
  auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
  auto items = db->OpenRecordset("detailed_intakes", jet::dbOpenTable);
  ASSERT_TRUE(rs && items);
  auto add = [&](std::optional<int> id = std::nullopt) {
    EXPECT_TRUE(rs->AddNew());
    const int given = rs->Fields("ID").toInt();
    if (id) {
      EXPECT_TRUE(rs->SetField("ID", *id));
    }
    EXPECT_TRUE(rs->SetField("value", 100));
    EXPECT_TRUE(rs->Update());
    return given;
  };
  const int first = add();
  EXPECT_TRUE(items->AddNew());
  EXPECT_TRUE(items->SetField("lID", first));
  EXPECT_TRUE(items->Update());
  EXPECT_EQ(add(), first + 1);
  ASSERT_TRUE(db->Execute("INSERT INTO glucose (ID, value) VALUES (" + QString::number(first + 10) + ", 1)"));
  EXPECT_EQ(add(), first + 11);
  add(first + 20);  // a row with an ID of its own
  EXPECT_EQ(add(), first + 21);
  auto other =
      db->OpenRecordset("SELECT * FROM glucose WHERE ID=" + QString::number(first), jet::dbOpenDynaset);
  ASSERT_TRUE(other && other->Edit());
  ASSERT_TRUE(other->SetField("ID", first + 30));
  ASSERT_TRUE(other->Update());
  EXPECT_EQ(add(), first + 31);
  ASSERT_TRUE(db->CommitTrans());
  EXPECT_EQ(count("glucose"), 7);
}

// A row another program stored between two transactions: the next
// transaction asks the file for its first ID again and stores beside it.
TEST_F(JetRecordset, IdsOfANewTransactionSeeRowsOfOtherPrograms) {
  auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(rs);
  auto add = [&] {
    EXPECT_TRUE(rs->AddNew());
    const int given = rs->Fields("ID").toInt();
    EXPECT_TRUE(rs->SetField("value", 100));
    EXPECT_TRUE(rs->Update());
    return given;
  };
  ASSERT_TRUE(db->BeginTrans());
  const int first = add();
  EXPECT_EQ(add(), first + 1);
  ASSERT_TRUE(db->CommitTrans());
  fixture.execute("INSERT INTO glucose (ID, value) VALUES (" + QString::number(first + 2) + ", 1)");
  ASSERT_TRUE(db->BeginTrans());
  EXPECT_EQ(add(), first + 3);
  ASSERT_TRUE(db->CommitTrans());
  EXPECT_EQ(count("glucose"), 4);
}

TEST_F(JetRecordset, WritesTheColumnCannotHoldAreRefused) {
  auto rs = db->OpenRecordset("SELECT * FROM insulin", jet::dbOpenDynaset);
  ASSERT_TRUE(rs);
  EXPECT_FALSE(rs->SetField("event", 1));
  EXPECT_EQ(lastError(), 3020);  // no AddNew
  EXPECT_FALSE(rs->Update());
  EXPECT_EQ(lastError(), 3020);
  ASSERT_TRUE(rs->AddNew());
  const struct {
    const char* field;
    QVariant value;
    long error;
  } cases[] = {
      {"nosuch", 1, 3265},
      {"event", 32767, 0},
      {"event", 32768, 6},
      {"event", -32769, 6},
      {"event", "abc", 3421},
      {"event", 2.5, 0},  // halves to even
      {"flag", 2147483647LL, 0},
      {"flag", 2147483648LL, 6},
      {"bolusie", "1,5", 0},
      {"bolusie", "x", 3421},
      {"vdate", "kein Datum", 3421},
      {"vdate", "07.03.2004", 0},
      {"rapid", true, 0},
      {"desc", QString(255, 'x'), 0},
      {"desc", QString(256, 'x'), 3163},
      {"comment", QVariant(), 0},
  };
  for (const auto& c : cases) {
    automation::errorState().clear();
    EXPECT_EQ(rs->SetField(c.field, c.value), c.error == 0)
        << c.field << " " << c.value.toString().toStdString();
    EXPECT_EQ(lastError(), c.error) << c.field << " " << c.value.toString().toStdString();
  }
  EXPECT_EQ(rs->Fields("event").toInt(), 2);
  EXPECT_EQ(rs->Fields("bolusie").toDouble(), 1.5);
  EXPECT_EQ(rs->Fields("rapid").toBool(), true);
  ASSERT_TRUE(rs->Update());
  // Yes/no columns hold -1 for True.
  auto raw = db->OpenRecordset("SELECT rapid + 0 AS r, vdate FROM insulin", jet::dbOpenSnapshot);
  EXPECT_EQ(raw->Fields("r").toInt(), -1);
  EXPECT_EQ(raw->Fields("vdate").toDouble(), 38053.0);
}

TEST_F(JetRecordset, EditChangesTheCurrentRow) {
  fixture.glucose("3/7/2004", "07:30", 100).glucose("3/7/2004", "08:30", 110);
  auto rs = db->OpenRecordset("SELECT * FROM glucose ORDER BY vtime", jet::dbOpenDynaset);
  ASSERT_TRUE(rs && rs->Updatable());
  ASSERT_TRUE(rs->MoveNext());
  ASSERT_TRUE(rs->Edit());
  ASSERT_TRUE(rs->SetField("value", 111));
  ASSERT_TRUE(rs->Update());
  EXPECT_EQ(rs->Fields("value").toInt(), 111);
  auto check = db->OpenRecordset("SELECT value FROM glucose ORDER BY vtime", jet::dbOpenSnapshot);
  check->MoveNext();
  EXPECT_EQ(check->Fields("value").toInt(), 111);
  rs->MoveNext();
  EXPECT_FALSE(rs->Edit());
  EXPECT_EQ(lastError(), 3021);

  // Rows of several tables, merged or counted rows and snapshots cannot be written.
  for (const char* sql :
       {"SELECT glucose.value FROM glucose, pressure", "SELECT value FROM glucose UNION SELECT 1",
        "SELECT DISTINCT value FROM glucose", "SELECT vdate, count(*) FROM glucose GROUP BY vdate",
        "SELECT count(*) FROM glucose"}) {
    auto other = db->OpenRecordset(sql, jet::dbOpenDynaset);
    ASSERT_TRUE(other) << sql;
    EXPECT_FALSE(other->Updatable()) << sql;
    EXPECT_FALSE(other->AddNew()) << sql;
    EXPECT_EQ(lastError(), 3027) << sql;
  }
}

// One recordset adding row after row keeps the insert of the last columns
// prepared: each row stores its own values, a Null where the row before had
// a value, and columns set twice or out of the table's order. Names given in
// a buffer that is written anew are the names it holds at the time.
TEST_F(JetRecordset, RowsAddedOneAfterAnotherStoreTheirOwnValues) {
  using Cells = std::vector<std::pair<const char*, QVariant>>;
  const struct {
    Cells set;  // in the order given
    const char* stored;
  } rows[] = {
      {{{"value", 120}, {"comment", "a"}, {"event", 3}}, "120|a|3|"},
      {{{"value", QVariant()}, {"comment", QVariant()}, {"event", QVariant()}}, "NULL|NULL|NULL|"},
      {{{"value", 121}, {"comment", ""}, {"event", 0}}, "121||0|"},
      {{{"value", 122}}, "122|NULL|NULL|"},
      {{{"event", 4}, {"value", 123}, {"comment", QString::fromUtf8("€ Ωμέγα 😀")}}, "123|€ Ωμέγα 😀|4|"},
      {{{"value", 124}, {"comment", "b"}, {"value", QVariant()}, {"event", 5}, {"comment", "c"}},
       "NULL|c|5|"},
      {{{"comment", "it's \"q\" "}}, "NULL|it's \"q\" |NULL|"},
      {{{"value", 125}, {"comment", "d"}, {"event", 6}}, "125|d|6|"},
  };
  auto rs = db->OpenRecordset("glucose", jet::dbOpenTable);
  ASSERT_TRUE(rs);
  std::string expected;
  for (const auto& row : rows) {
    ASSERT_TRUE(rs->AddNew());
    for (const auto& [name, value] : row.set) EXPECT_TRUE(rs->SetField(name, value)) << name;
    ASSERT_TRUE(rs->Update());
    expected += std::string(row.stored) + "\n";
  }
  // A misspelled name, and names written into one buffer in turn.
  char name[16];
  ASSERT_TRUE(rs->AddNew());
  std::strcpy(name, "value");
  EXPECT_TRUE(rs->SetField(name, 126));
  std::strcpy(name, "valeu");
  automation::errorState().clear();
  EXPECT_FALSE(rs->SetField(name, 1));
  EXPECT_EQ(lastError(), 3265);
  EXPECT_EQ(automation::errorState().description(), "Item 'valeu' not found in this collection.");
  std::strcpy(name, "comment");
  EXPECT_TRUE(rs->SetField(name, "e"));
  std::strcpy(name, "value");
  EXPECT_TRUE(rs->SetField(name, 127));
  ASSERT_TRUE(rs->Update());
  expected += "127|e|NULL|\n";

  // Another connection adds a column between two rows of the recordset.
  fixture.execute("ALTER TABLE glucose ADD COLUMN note VARCHAR(10)");
  ASSERT_TRUE(rs->AddNew());
  EXPECT_TRUE(rs->SetField("value", 128));
  EXPECT_TRUE(rs->SetField("note", "n"));
  ASSERT_TRUE(rs->Update());
  expected += "128|NULL|NULL|\n";

  std::string stored;
  auto read =
      db->OpenRecordset("SELECT value, comment, event, note FROM glucose ORDER BY ID", jet::dbOpenSnapshot);
  ASSERT_TRUE(read);
  for (; !read->isEOF(); read->MoveNext()) {
    for (int c = 0; c < 3; ++c) {
      const QVariant v = read->Value(c);
      stored += (v.isNull() ? std::string("NULL") : v.toString().toStdString()) + "|";
    }
    stored += "\n";
  }
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(count("glucose WHERE note = 'n' AND value = 128"), 1);
}

TEST_F(JetRecordset, TransactionsAreAllOrNothing) {
  ASSERT_TRUE(db->BeginTrans());
  fixture.glucose("3/7/2004", "07:30", 100);
  ASSERT_TRUE(db->Execute("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #08:00#, 101)"));
  ASSERT_TRUE(db->Rollback());
  EXPECT_EQ(count("glucose"), 0);

  ASSERT_TRUE(db->BeginTrans());
  ASSERT_TRUE(db->Execute("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #08:00#, 101)"));
  ASSERT_TRUE(db->BeginTrans());
  ASSERT_TRUE(db->Execute("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #09:00#, 102)"));
  ASSERT_TRUE(db->Rollback());
  ASSERT_TRUE(db->CommitTrans());
  EXPECT_EQ(count("glucose"), 1);
  EXPECT_FALSE(db->CommitTrans());
  EXPECT_EQ(lastError(), 3034);

  // Closing rolls back what is not committed.
  ASSERT_TRUE(db->BeginTrans());
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose"));
  db->Close();
  db = open(fixture);
  EXPECT_EQ(count("glucose"), 1);
}

// The table t of one row (42) written through SQLCipher keyed by the password
// itself.
void writeThroughSqlCipher(const QString& path, const QByteArray& password) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(db, password.constData(), static_cast<int>(password.size())), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (a); INSERT INTO t VALUES (42);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST(JetKeys, FilesKeyedBySqlCipherItselfOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("made-by-sqlcipher.db");
  ASSERT_NO_FATAL_FAILURE(writeThroughSqlCipher(path, "geheim"));

  auto database =
      jet::DBEngine::create("DAO.DBEngine.36")->OpenDatabase(path, false, true, "MS Access;pwd=geheim");
  ASSERT_TRUE(database) << automation::errorState().description().toStdString();
  EXPECT_EQ(database->OpenRecordset("t")->Fields("a").toInt(), 42);
}

// The value of t read back through SQLCipher keyed by the password itself (-1
// when the file does not open).
int readThroughSqlCipher(const QString& path, const QByteArray& password) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_key(db, password.constData(), static_cast<int>(password.size())) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT a FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_int(stmt, 0);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// SQLCipher derives the key from a passphrase itself; the engine's key must be
// the same both ways: a file SQLCipher keyed with the password opens through
// the engine, a file the engine made opens in SQLCipher with it. Passwords of
// one byte, of the HMAC block of 64 bytes, one longer in bytes of UTF-8 than
// in characters (it is hashed first), with quotes, the euro sign and an emoji.
TEST(JetKeys, SqlCipherDerivesTheEnginesKeyFromThePassword) {
  const QString passwords[] = {
      QStringLiteral("x"),
      QString(64, QLatin1Char('b')),
      QString(32, QChar(0xe4)) + QLatin1Char('z'),  // 33 characters, 65 bytes
      QString::fromUtf8("Käse-Brötchen € 'it''s' \"😀\""),
  };
  QTemporaryDir dir;
  int n = 0;
  for (const QString& password : passwords) {
    SCOPED_TRACE(password.toStdString());
    const QString byCipher = dir.filePath(QStringLiteral("cipher%1.db").arg(n));
    writeThroughSqlCipher(byCipher, password.toUtf8());
    auto database = jet::DBEngine::create("DAO.DBEngine.36")
                        ->OpenDatabase(byCipher, false, true, QStringLiteral("MS Access;pwd=") + password);
    ASSERT_TRUE(database) << automation::errorState().description().toStdString();
    EXPECT_EQ(database->OpenRecordset("t")->Fields("a").toInt(), 42);
    database->Close();

    const QString byEngine = dir.filePath(QStringLiteral("engine%1.db").arg(n++));
    {
      jet::OpenResult made = jet::createConnection(byEngine, password);
      ASSERT_TRUE(made.connection) << made.errorText.toStdString();
      ASSERT_EQ(sqlite3_exec(made.connection->handle(), "CREATE TABLE t (a); INSERT INTO t VALUES (42);",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
    }
    EXPECT_EQ(readThroughSqlCipher(byEngine, password.toUtf8()), 42);
  }
  jet::dropUnusedConnections();
}

// Known answers of PBKDF2-HMAC-SHA1 (the RFC 6070 vectors, and others
// computed independently): keys of no byte, of a block, longer than a block,
// outside ASCII; an empty salt; outputs cut inside a block and over two blocks.
TEST(JetKeys, Pbkdf2HmacSha1GivesTheStandardsAnswers) {
  struct Case {
    QByteArray password, salt;
    int rounds, size;
    const char* hex;
  };
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
      {"password", "salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
      {"password", "salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
      {"", "salt", 3, 32, "0cebfb1825d38ce91db4a69a0b9e776b2a2323eb4fcbcfdce402926cfc260d48"},
      {QByteArray(64, 'k'), "salt", 3, 32,
       "2423bc5fc81b71e1b30555ff16b12c8cda1a2d72f8ea54bc24e3af596dddc47a"},
      {QByteArray(65, 'k'), "salt", 3, 32,
       "62df75a9bde9b7fc1fbc7f4a453ce8669674edcfa12c3b8e24383284c061604f"},
      {"password", "", 3, 32, "d3a6687c6e28f28f589b073927d1b556f2fb2f7f9007836c43e6c22e87487bf1"},
      {QStringLiteral("Passwört€").toUtf8(), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"), 5, 40,
       "340785d2e8d6cd9b4543e261171c72dd8250ba3d329a4b4bd3deeb523ccf72049abddc7fb502674f"},
      {"password", "salt", 7, 1, "d4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password.toHex().toStdString() + " " + std::to_string(c.rounds) + " " +
                 std::to_string(c.size));
    EXPECT_EQ(jet::pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.size).toHex(), QByteArray(c.hex));
  }
  EXPECT_TRUE(jet::pbkdf2HmacSha1("password", "salt", 0, 20).isEmpty());
  EXPECT_TRUE(jet::pbkdf2HmacSha1("password", "salt", 1, 0).isEmpty());
}

// The derivation takes nothing from the crypto library's providers: where its
// default properties match none of them (a configuration that names one not
// installed), a password longer than a block still derives its own key and
// not that of an empty password.
TEST(JetKeys, LongPasswordsDeriveTheirKeyWhereNoProviderMatches) {
  ASSERT_EQ(EVP_set_default_properties(nullptr, "provider=not-installed"), 1);
  const QByteArray key = jet::pbkdf2HmacSha1(QByteArray(65, 'k'), "salt", 3, 32);
  EVP_set_default_properties(nullptr, "");
  EXPECT_EQ(key.toHex().toStdString(), "62df75a9bde9b7fc1fbc7f4a453ce8669674edcfa12c3b8e24383284c061604f");
}

TEST(JetKeys, DerivationIsPbkdf2HmacSha1) {
  // Computed independently; a password longer than a block is hashed first.
  EXPECT_EQ(
      jet::deriveSqlCipherKey("fixture-pw", QByteArray::fromHex("9c4107e35ad2186bf0338e02c75d91a4")).toHex(),
      "8d65169f25fe725ca372a8261d6ce1c3db514b6b45c797c1886831661674bbef");
  EXPECT_EQ(jet::deriveSqlCipherKey(QByteArray(100, 'a'), "salt").toHex(),
            "09223fa0020c3cd3d1c7ec4de0488a8eb908e4d8b08d4c2787261507f938805d");
}

}  // namespace
