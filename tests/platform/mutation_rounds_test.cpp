// Seeded mutation rounds over the platform layer's outside inputs: query
// texts, patient files, patient files' own schemas, ini files, hives and
// language packs. Each input is
// answered (rows, values, a component) or refused with an error, never a
// crash; what a reader must not change stays as it was.
#include <gtest/gtest.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/mutation.h"
#include "fixtures/patient_db.h"
#include "fixtures/shipped_texts.h"
#include "platform/automation/error_state.h"
#include "platform/ini/profile_file.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/engine_limits.h"
#include "platform/jet/key_derivation.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/language/language_dll.h"
#include "platform/registry/registry_store.h"

using namespace zevaro;
using zevaro::testing::MutationRound;
using zevaro::testing::PatientDb;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));  // in place: the same file
  file.write(bytes);
  file.resize(bytes.size());
}

std::shared_ptr<jet::Database> openForReading(const QString& path, const QString& password) {
  return jet::DBEngine::create("DAO.DBEngine.36")
      ->OpenDatabase(path, false, true, QStringLiteral("MS Access;pwd=") + password);
}

// The rows of a text, or the error number that refused it ("#n").
QString answer(jet::Database& db, const QString& sql) {
  automation::errorState().clear();
  auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
  if (!rs) return QStringLiteral("#%1").arg(automation::errorState().number());
  QString rows;
  int count = 0;
  for (; !rs->isEOF() && count < 2000; rs->MoveNext(), ++count) rows += rs->Value(0).toString() + u'|';
  if (rs->failedStep() != 0) return QStringLiteral("#%1").arg(rs->failedStep());
  return rows;
}

const std::vector<QByteArray> kTexts = {
    "SELECT vdate, vtime, value FROM glucose WHERE vdate>=#3/1/2004# AND vdate<=#3/31/2004# "
    "ORDER BY vdate, vtime",
    "SELECT cint(hour(vtime)) AS iHour, Avg(value) AS v, StDev(value) AS s, Count(*) AS n FROM glucose "
    "WHERE bloodtype IN (0,1,3) GROUP BY cint(hour(vtime))",
    "SELECT weekday(vdate) AS d, Sum(IIf(value > 180, 1, 0)) AS hyper FROM glucose GROUP BY weekday(vdate)",
    "SELECT vDate, vTime FROM glucose WHERE vdate=#3/7/2004# UNION SELECT vDate, vTime FROM insulin "
    "WHERE vdate=#3/7/2004# ORDER BY vdate",
    "SELECT cstr(Choose([bloodtype]+1, \"\", \"P+\", \"K+\")+cstr(value)) as [ivalue] FROM glucose",
    "SELECT left$(comment&\"\",255) as c, cdbl(bolusie+basalie) AS u FROM insulin WHERE rapid=true",
    "SELECT DISTINCTROW glucose.value, insulin.bolusie FROM glucose INNER JOIN insulin ON "
    "glucose.vdate = insulin.vdate WHERE glucose.vtime < #12:00#",
    "SELECT int(Max(value) / 2) & ' mg' FROM glucose WHERE comment LIKE 'v%' OR comment IS NULL",
};
const std::vector<QByteArray> kTextWords = {" SELECT ",
                                            " FROM ",
                                            " WHERE ",
                                            " UNION ",
                                            " ORDER BY ",
                                            " GROUP BY ",
                                            " AND ",
                                            " OR ",
                                            " NOT ",
                                            "#3/7/2004#",
                                            "#23:59#",
                                            "\"",
                                            "'",
                                            "[",
                                            "]",
                                            "&",
                                            "(",
                                            ")",
                                            ",",
                                            ";",
                                            "*",
                                            "glucose",
                                            "insulin",
                                            "sqlite_master",
                                            "value",
                                            "vdate",
                                            "cint(",
                                            "dateserial(",
                                            "Choose(",
                                            "IIf(",
                                            "StDev(",
                                            "Null",
                                            "true",
                                            "fts3_tokenizer(",
                                            "sqlcipher_export('main')",
                                            "readfile(",
                                            "ATTACH",
                                            "load_extension(",
                                            "PRAGMA ",
                                            "; DROP TABLE glucose",
                                            "1e308",
                                            "-0",
                                            "9223372036854775807"};

// Query texts mutated from texts the builders write, with words of the
// dialect and names no text may call, run on a database opened for reading:
// rows or an error number, and the file is never written.
TEST(MutationRounds, QueryTexts) {
  PatientDb file;
  file.glucose("3/7/2004", "07:30", 120, 0, 0, "vor")
      .glucose("3/7/2004", "12:00", 250, 1)
      .glucose("3/8/2004", "23:59", 60, 3)
      .insulin("3/7/2004", "07:30", 6, 0, true, "Rapid", 0, "morgens");
  const QByteArray before = bytesOf(file.path());
  auto db = openForReading(file.path(), file.password());
  ASSERT_TRUE(db);
  MutationRound round("query texts", 81001, 3000);
  while (round.next()) {
    const QByteArray sample = kTexts[size_t(round.below(int(kTexts.size())))];
    const QString sql = QString::fromUtf8(round.mutate(sample, kTextWords, kTexts));
    const QString result = answer(*db, sql);
    EXPECT_NE(result, "#0") << sql.toStdString();
    db->CountRows(sql);
  }
  db->Close();
  EXPECT_EQ(bytesOf(file.path()), before);
}

// A patient file changed in place into a mutation of itself (same file; the
// engine keeps its connection) reads as a new open of the same bytes reads
// them: the same rows, or the same error.
TEST(MutationRounds, PatientFiles) {
  PatientDb file;
  for (int day = 1; day <= 28; ++day)
    for (const char* time : {"07:30", "12:00", "18:15", "22:00"})
      file.glucose(QStringLiteral("3/%1/2004").arg(day), time, 60 + day * 5, day % 4, 0, "Messung");
  const QByteArray good = bytesOf(file.path());
  const QString sql = QStringLiteral("SELECT value FROM glucose ORDER BY vdate, vtime");
  MutationRound round("patient files", 81002, 120);
  QTemporaryDir copies;
  while (round.next()) {
    // Mostly bytes changed in place; now and then the length too.
    QByteArray bytes = good;
    if (round.below(4) == 0) {
      bytes = round.mutate(good);
    } else {
      for (int c = 1 + round.below(3); c > 0; --c) {
        const int page = round.below(int(good.size() / 1024));
        const int at = page * 1024 + round.below(1024);
        if (round.below(3) == 0) {
          bytes.replace(page * 1024, 1024, QByteArray(1024, '\0'));
        } else {
          bytes[at] = char(bytes[at] ^ (1 << round.below(8)));
        }
      }
    }
    writeBytes(file.path(), bytes);
    QString kept = QStringLiteral("#closed");
    if (auto db = openForReading(file.path(), file.password())) {
      kept = answer(*db, sql);
    } else {
      kept = QStringLiteral("#%1").arg(automation::errorState().number());
    }
    const QString copy = copies.filePath(QStringLiteral("copy-%1.pxd").arg(round.ran()));
    {
      QFile out(copy);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    QString fresh;
    if (auto db = openForReading(copy, file.password())) {
      fresh = answer(*db, sql);
    } else {
      fresh = QStringLiteral("#%1").arg(automation::errorState().number());
    }
    EXPECT_EQ(kept, fresh) << "input " << round.ran();
    // The copies' connections make way in the engine's cache; the file's own
    // one, used at every input, stays.
    QFile::remove(copy);
  }
  writeBytes(file.path(), good);
  auto db = openForReading(file.path(), file.password());
  ASSERT_TRUE(db);
  EXPECT_EQ(answer(*db, sql).count(u'|'), 28 * 4);
}

// Runs a script on a file past the engine, with the database library's every
// function, as a hostile file's maker would; stops at its first error.
void runPlainly(const QString& path, const QByteArray& keyText, const QByteArray& script) {
  sqlite3* plain = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr) ==
          SQLITE_OK &&
      sqlite3_key(plain, keyText.constData(), int(keyText.size())) == SQLITE_OK)
    sqlite3_exec(plain, script.constData(), nullptr, nullptr, nullptr);
  sqlite3_close(plain);
}

// Every cell of every table of a file, read past the engine, joined.
QString plainCells(const QString& path, const QByteArray& keyText) {
  QString cells;
  sqlite3* plain = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr) ==
          SQLITE_OK &&
      sqlite3_key(plain, keyText.constData(), int(keyText.size())) == SQLITE_OK) {
    QStringList tables;
    sqlite3_stmt* names = nullptr;
    if (sqlite3_prepare_v2(plain, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &names,
                           nullptr) == SQLITE_OK)
      while (sqlite3_step(names) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
    sqlite3_finalize(names);
    for (const QString& table : tables) {
      sqlite3_stmt* rows = nullptr;
      const QByteArray sql = "SELECT * FROM \"" + QString(table).replace('"', "\"\"").toUtf8() + "\"";
      if (sqlite3_prepare_v2(plain, sql.constData(), -1, &rows, nullptr) != SQLITE_OK) continue;
      while (sqlite3_step(rows) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(rows); ++c)
          cells += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(rows, c))) + u'|';
      sqlite3_finalize(rows);
    }
  }
  sqlite3_close(plain);
  return cells;
}

// What a schema's calls of functions no text may call would give: the
// library's version, and the text "LEAK" made from its letters' codes.
bool leaked(const QString& text) {
  return text.contains(QLatin1String(sqlite3_libversion())) || text.contains(QLatin1String("LEAK")) ||
         text.contains(QLatin1String("2016-"));
}

// Patient files whose own schema a hostile maker changed (mutated from
// scripts that give a table DEFAULTs, CHECKs, triggers, expression indexes,
// views in its place, recursive views and a schema text the library cannot
// read), past the engine: the engine opens the file or refuses it, a read
// and a write return within the engine's bounds with rows or an error, a
// write refused leaves the file as it was, and nothing a function no text
// may call gives is read or stored.
TEST(MutationRounds, Schemas) {
  PatientDb file;
  file.glucose("3/7/2004", "07:30", 120, 0, 0, "vor").glucose("3/8/2004", "12:00", 250, 1);
  const QByteArray good = bytesOf(file.path());
  const QByteArray keyText =
      jet::rawKeyText(jet::cachedSqlCipherKey(file.password().toUtf8(), good.left(jet::kSqlCipherSaltSize)));
  const std::vector<QByteArray> scripts = {
      "ALTER TABLE glucose ADD COLUMN leak VARCHAR(255) DEFAULT (sqlite_version())",
      "ALTER TABLE glucose ADD COLUMN leak INTEGER CHECK (length(sqlite_version()) > 0)",
      "CREATE TABLE leaks (x); CREATE TRIGGER leak AFTER INSERT ON glucose BEGIN INSERT INTO leaks VALUES "
      "(char(76, 69, 65, 75)); END",
      "CREATE TRIGGER leak BEFORE INSERT ON glucose BEGIN UPDATE glucose SET comment = "
      "printf('%c%c%c%c', 76, 69, 65, 75); END",
      "CREATE INDEX leak ON glucose (quote(vdate)); CREATE INDEX partial ON glucose (value) WHERE "
      "typeof(value) <> ''",
      "ALTER TABLE glucose RENAME TO hidden; CREATE VIEW glucose AS SELECT *, sqlite_source_id() AS leak "
      "FROM "
      "hidden",
      "ALTER TABLE glucose RENAME TO hidden; CREATE VIEW glucose AS WITH RECURSIVE n(x) AS (SELECT 1 UNION "
      "ALL "
      "SELECT x + 1 FROM n) SELECT hidden.* FROM hidden, n",
      "PRAGMA writable_schema = 1; UPDATE sqlite_master SET sql = replace(sql, 'comment', 'leak GENERATED "
      "ALWAYS AS (sqlite_version()), comment') WHERE name = 'glucose'; PRAGMA writable_schema = 0",
  };
  const std::vector<QByteArray> words = {" DEFAULT (",
                                         " CHECK (",
                                         " GENERATED ALWAYS AS (",
                                         "sqlite_version()",
                                         "sqlite_source_id()",
                                         "char(76, 69, 65, 75)",
                                         "hex(fts3_tokenizer('simple'))",
                                         "load_extension('libm.so.6')",
                                         "randomblob(8)",
                                         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) ",
                                         "SELECT * FROM glucose, glucose, glucose",
                                         "CREATE VIEW ",
                                         "CREATE TRIGGER t AFTER UPDATE ON glucose BEGIN ",
                                         " INSTEAD OF INSERT ON glucose ",
                                         "CREATE INDEX ",
                                         "DROP TABLE glucose; ",
                                         " glucose ",
                                         " hidden ",
                                         "; ",
                                         " END",
                                         "(",
                                         ")",
                                         "'"};
  jet::EngineLimits bounds;
  bounds.statementMilliseconds = 500;
  bounds.heldBytes = qint64(16) << 20;
  const jet::EngineLimits usual = jet::engineLimits();
  jet::setEngineLimits(bounds);
  QTemporaryDir copies;
  MutationRound round("schemas", 86001, 120);
  while (round.next()) {
    const QString path = copies.filePath(QStringLiteral("hostile-%1.pxd").arg(round.ran()));
    writeBytes(path, good);
    const QByteArray script = round.mutate(scripts[size_t(round.below(int(scripts.size())))], words, scripts);
    runPlainly(path, keyText, script);
    SCOPED_TRACE(script.toStdString());
    automation::errorState().clear();
    auto db = jet::DBEngine::create("DAO.DBEngine.36")
                  ->OpenDatabase(path, false, false, QStringLiteral("MS Access;pwd=") + file.password());
    if (!db) {
      EXPECT_NE(automation::errorState().number(), 0);
      QFile::remove(path);
      continue;
    }
    QElapsedTimer clock;
    clock.start();
    const QString read = answer(*db, QStringLiteral("SELECT * FROM glucose ORDER BY vdate"));
    EXPECT_FALSE(leaked(read)) << read.toStdString();
    const QByteArray before = bytesOf(path);
    automation::errorState().clear();
    const bool written = db->Execute(
        QStringLiteral("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/9/2004#, #08:00#, 77)"));
    if (!written) {
      EXPECT_NE(automation::errorState().number(), 0);
      EXPECT_TRUE(bytesOf(path) == before) << "a refused write changed the file";
    }
    // A read, a write, and the library's own statements of both.
    EXPECT_LT(clock.elapsed(), 20000);
    db->Close();
    jet::dropUnusedConnections();
    EXPECT_FALSE(leaked(plainCells(path, keyText)));
    QFile::remove(path);
  }
  jet::setEngineLimits(usual);
}

// Ini files mutated from result and report files: every read answers, and a
// write is refused with the file unchanged or reads back as written.
TEST(MutationRounds, IniFiles) {
  const std::vector<QByteArray> samples = {
      "[STATUS]\r\nStatus=OK\r\n[PATIENT]\r\nName=M\xfcller\r\nGeb=01.02.1960\r\n",
      "\xef\xbb\xbf[CALLER]\nkeep=1\n; comment\n[DATA]\nBZ=120\nHbA1c=\"6,5\"\n",
      bytesOf(QStringLiteral(ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt")),
  };
  const std::vector<QByteArray> words = {"[",      "]",      "=", "\r\n", "\n",  ";",
                                         "STATUS", "Status", " ", "\"",   "\xe4"};
  const QString sections[] = {"STATUS", "status", "DATA", "New", " STATUS", "REPORT INFO", ""};
  const QString keys[] = {"Status", "BZ", "x", "Entries", "k ", "Type"};
  const QString values[] = {"OK", "Fehler", "", "a=b", "\u00e4", "1;2"};
  QTemporaryDir dir;
  const QString path = dir.filePath("result.ini");
  MutationRound round("ini files", 81003, 400);
  while (round.next()) {
    const QByteArray bytes = round.mutate(samples[size_t(round.below(int(samples.size())))], words, samples);
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
    }
    for (const QString& section : ini::profileSections(path))
      for (const QString& key : ini::profileKeys(section, path))
        ini::readProfileString(section, key, "", path, 64);
    const QString section = sections[round.below(int(std::size(sections)))];
    const QString key = keys[round.below(int(std::size(keys)))];
    const QString value = values[round.below(int(std::size(values)))];
    if (ini::writeProfileString(section, key, value, path)) {
      EXPECT_EQ(ini::readProfileString(section, key, "<none>", path), value)
          << bytes.toStdString() << " [" << section.toStdString() << "] " << key.toStdString();
    } else {
      EXPECT_EQ(bytesOf(path), bytes) << section.toStdString() << " " << key.toStdString();
    }
  }
}

// Hive files mutated from one the store wrote: every query answers, and a
// value set reads back.
TEST(MutationRounds, Hives) {
  QTemporaryDir dir;
  const QByteArray previous = qgetenv("ZEVARO4_REGISTRY_DIR");
  qputenv("ZEVARO4_REGISTRY_DIR", dir.path().toUtf8());
  using registry::RegistryStore;
  const auto hive = registry::HKEY_CURRENT_USER;
  RegistryStore::createKey(hive, "SOFTWARE\\Norbrix\\Tool\\Colors");
  RegistryStore::setValue(hive, "SOFTWARE\\Norbrix\\Tool\\Colors", "Line",
                          {registry::ValueType::Number, 255u});
  RegistryStore::setValue(hive, "SOFTWARE\\Norbrix\\Tool", "Path",
                          {registry::ValueType::String, QStringLiteral("/opt/tool")});
  RegistryStore::setValue(hive, "SOFTWARE\\Norbrix\\Tool", "List",
                          {registry::ValueType::MultiString, QStringList{"a", "b"}});
  const QString path = RegistryStore::hiveFile(hive);
  const QByteArray sample = bytesOf(path);
  ASSERT_FALSE(sample.isEmpty());
  const std::vector<QByteArray> words = {"{",
                                         "}",
                                         "[",
                                         "]",
                                         "\"",
                                         ",",
                                         ":",
                                         "\\\\",
                                         "\"type\":4",
                                         "\"data\":",
                                         "\"path\":\"SOFTWARE\\\\norbrix\"",
                                         "null",
                                         "-1",
                                         "4294967296"};
  MutationRound round("hives", 81004, 250);
  while (round.next()) {
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(round.mutate(sample, words));
    }
    RegistryStore::keyExists(hive, "SOFTWARE\\Norbrix\\Tool");
    RegistryStore::queryValue(hive, "SOFTWARE\\Norbrix\\Tool\\Colors", "Line");
    RegistryStore::queryValue(hive, "SOFTWARE\\Norbrix\\Tool", "List");
    const QString value = QStringLiteral("v%1").arg(round.ran());
    if (RegistryStore::createKey(hive, "SOFTWARE\\Norbrix\\Tool") != RegistryStore::CreateResult::Failed &&
        RegistryStore::setValue(hive, "SOFTWARE\\Norbrix\\Tool", "Path",
                                {registry::ValueType::String, value})) {
      const auto read = RegistryStore::queryValue(hive, "SOFTWARE\\Norbrix\\Tool", "Path");
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->data.toString(), value);
    }
  }
  qputenv("ZEVARO4_REGISTRY_DIR", previous);
}

// Language packs mutated from the shipped one: a pack is refused or gives
// its texts, with insertions, for every number.
TEST(MutationRounds, LanguagePacks) {
  QTemporaryDir dir;
  const QByteArray previous = qgetenv("ZEVARO4_LANG_PATH");
  qputenv("ZEVARO4_LANG_PATH", dir.path().toUtf8());
  const QByteArray sample = bytesOf(QStringLiteral(ZEVARO4_SOURCE_DIR "/lang/de.lng"));
  ASSERT_FALSE(sample.isEmpty());
  const std::vector<QByteArray> words = {"\n",  "=",  "%1", "%2",           "%3",
                                         "\\n", "\\", "#",  "99999999999=", "-1="};
  // Numbers a mutation takes out of the pack are asked on purpose.
  const zevaro::test::MissingTextsAllowed missing;
  MutationRound round("language packs", 81005, 300);
  while (round.next()) {
    {
      QFile file(dir.filePath("fz.lng"));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(round.mutate(sample, words));
    }
    if (const auto pack = language::LanguageDLL::create("fz")) {
      for (const int number : {100, 124, 254, 351, 1000, -1, 0})
        pack->text(number, {QStringLiteral("%1"), QStringLiteral("x"), QString()});
    } else {
      EXPECT_NE(automation::errorState().number(), 0);
    }
  }
  qputenv("ZEVARO4_LANG_PATH", previous);
}

}  // namespace
