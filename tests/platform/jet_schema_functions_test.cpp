// The functions a file's own schema may call are those a query text may:
// every function the database library this program runs with has (found by
// trying each name its file holds) is one of the dialect's, or fails as an
// unknown function wherever the schema names it (a column's DEFAULT, with any
// number of arguments), and the row is not stored.
#include <dlfcn.h>
#include <gtest/gtest.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "platform/jet/jet_functions.h"

using namespace zevaro;

namespace {

// The database library's file, as this program loaded it.
QString libraryFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&sqlite3_libversion), &info) == 0 || !info.dli_fname) return {};
  return QFile::decodeName(info.dli_fname);
}

// Every name of a function the library knows: each word its file holds (and
// each end of one, as the compiler keeps a name that ends another only once)
// that a bare connection does not answer as unknown. The functions of the
// date keywords are named by those keywords only.
QStringList libraryFunctions(const QString& file, sqlite3* bare) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = in.readAll();
  QSet<QString> names = {QStringLiteral("current_date"), QStringLiteral("current_time"),
                         QStringLiteral("current_timestamp")};
  static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]{1,40}"));
  QString printable;
  for (const char c : bytes) printable += c >= 0x20 && c < 0x7f ? QChar(c) : QChar(u' ');
  for (auto match = word.globalMatch(printable); match.hasNext();) {
    const QString found = match.next().captured(0).toLower();
    for (qsizetype from = 0; from + 1 < found.size(); ++from)
      if (!found[from].isDigit()) names.insert(found.mid(from));
  }
  QStringList functions;
  for (const QString& name : std::as_const(names)) {
    const QByteArray sql = "SELECT " + name.toUtf8() + "()";
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(bare, sql.constData(), -1, &statement, nullptr);
    const QString message = QString::fromUtf8(sqlite3_errmsg(bare));
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK || message.startsWith(QLatin1String("wrong number of arguments"))) functions << name;
  }
  functions.sort();
  return functions;
}

TEST(JetSchemaFunctions, EveryFunctionOfTheLibraryIsTheDialectsOrFailsInASchema) {
  const QString file = libraryFile();
  if (file.isEmpty()) GTEST_SKIP() << "the database library's file is not known";
  QTemporaryDir folder;
  const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("schema.db")));
  sqlite3* bare = nullptr;
  ASSERT_EQ(sqlite3_open(path.constData(), &bare), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(bare, "pw", 2), SQLITE_OK);  // the key extension's functions come with a key
  const QStringList functions = libraryFunctions(file, bare);
  ASSERT_GT(functions.size(), 40) << functions.join(u' ').toStdString();

  // The schema of a hostile file, made past the library: a column whose
  // DEFAULT calls the function, with none to three arguments.
  QStringList refused;
  for (const QString& name : functions) {
    if (jet::isDialectFunction(name.toUtf8().constData())) continue;
    refused << name;
    for (int arguments = 0; arguments <= 3; ++arguments) {
      // A date keyword calls its function without arguments.
      if (name.startsWith(QLatin1String("current_")) && arguments > 0) continue;
      QStringList values;
      for (int a = 0; a < arguments; ++a) values << QStringLiteral("'simple'");
      const QString call = name.startsWith(QLatin1String("current_"))
                               ? name
                               : QStringLiteral("%1(%2)").arg(name, values.join(u','));
      const QByteArray table = QStringLiteral("CREATE TABLE \"t_%1_%2\" (a, b DEFAULT (%3))")
                                   .arg(name)
                                   .arg(arguments)
                                   .arg(call)
                                   .toUtf8();
      char* error = nullptr;
      EXPECT_EQ(sqlite3_exec(bare, table.constData(), nullptr, nullptr, &error), SQLITE_OK)
          << table.constData() << ": " << (error ? error : "");
      sqlite3_free(error);
    }
  }
  sqlite3_close(bare);
  for (const char* name : jet::refusedLibraryFunctions()) EXPECT_FALSE(jet::isDialectFunction(name)) << name;

  // A connection of the engine: every one of those DEFAULTs fails as the
  // function were unknown, and nothing is stored.
  sqlite3* engine = nullptr;
  ASSERT_EQ(sqlite3_open(path.constData(), &engine), SQLITE_OK);
  ASSERT_EQ(sqlite3_key(engine, "pw", 2), SQLITE_OK);
  ASSERT_TRUE(jet::registerJetFunctions(engine));
  const auto arities = [](const QString& name) { return name.startsWith(QLatin1String("current_")) ? 0 : 3; };
  for (const QString& name : refused) {
    for (int arguments = 0; arguments <= arities(name); ++arguments) {
      const QByteArray insert =
          QStringLiteral("INSERT INTO \"t_%1_%2\" (a) VALUES (1)").arg(name).arg(arguments).toUtf8();
      char* error = nullptr;
      EXPECT_NE(sqlite3_exec(engine, insert.constData(), nullptr, nullptr, &error), SQLITE_OK)
          << insert.constData();
      const QString message = QString::fromUtf8(error ? error : "");
      sqlite3_free(error);
      EXPECT_EQ(message, QStringLiteral("#3085#no such function: %1").arg(name)) << insert.constData();
    }
  }
  for (const QString& name : refused) {
    for (int arguments = 0; arguments <= arities(name); ++arguments) {
      const QByteArray count =
          QStringLiteral("SELECT count(*) FROM \"t_%1_%2\"").arg(name).arg(arguments).toUtf8();
      sqlite3_stmt* rows = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(engine, count.constData(), -1, &rows, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
      EXPECT_EQ(sqlite3_column_int(rows, 0), 0) << count.constData();
      sqlite3_finalize(rows);
    }
  }
  sqlite3_close(engine);
}

}  // namespace
