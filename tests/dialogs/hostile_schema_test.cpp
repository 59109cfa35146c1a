// A patient file whose own schema calls the database library's functions
// that no query may call (fts3_tokenizer, which hands out an address, and
// sqlite_version), from a column's DEFAULT, a CHECK, a trigger, an index, a
// view in a table's place or a generated column, or whose table is a view
// that recurses without end: every writer of the library stores nothing into
// it (the file stays byte for byte as it was, and nothing the functions gave
// is stored), and every view that shows the table either reads its entries as
// before (the schema's calls are no part of a read) or shows none, and
// returns. The schema is put in past the library, as a hostile file brings
// it.
#include <gtest/gtest-spi.h>

#include "database/schema.h"
#include "stored_entries_fixture.h"

namespace dialogs_test {
namespace {

const char* tableOf(Kind kind) {
  static const char* const tables[] = {"glucose",    "insulin",  "intakes",    "medicaldata",
                                       "activities", "pressure", "insulinpump"};
  return tables[kind];
}

// The statements the library makes the table and its indexes with.
QStringList definitionOf(const QString& table) {
  QStringList statements;
  for (const QString& statement : database::patientSchema()) {
    if (statement.startsWith(QStringLiteral("CREATE TABLE %1 (").arg(table)) ||
        (statement.startsWith(QLatin1String("CREATE INDEX")) &&
         statement.contains(QStringLiteral(" ON %1 (").arg(table))))
      statements << statement;
  }
  return statements;
}

// A hostile schema of a table (%1 in its texts): a column or constraint the
// table's definition gets, the statements that follow it, and whether a read
// of the table reads its entries as before.
struct Hostile {
  const char* what;
  const char* added;
  std::vector<const char*> after;
  bool reads;
};

class HostileSchemas : public StoredEntries {
 protected:
  // The table as the library makes it (empty), and a table `leaks` for what
  // a hostile trigger stores.
  void makeTable(Kind kind) {
    const QString table = QLatin1String(tableOf(kind));
    const bool view =
        !db.plainRows(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = '%1'").arg(table))
             .isEmpty();
    db.execute(
        QStringLiteral("DROP %2 IF EXISTS %1; DROP TABLE IF EXISTS hidden; DROP TABLE IF EXISTS leaks; "
                       "CREATE TABLE leaks (x)")
            .arg(table, QLatin1String(view ? "VIEW" : "TABLE")));
    for (const QString& statement : definitionOf(table)) db.execute(statement);
  }

  // The table made hostile, its rows kept: defined anew with what the schema
  // adds, then the schema's statements.
  void makeHostile(Kind kind, const Hostile& hostile) {
    const QString table = QLatin1String(tableOf(kind));
    if (*hostile.added) {
      db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO kept").arg(table));
      QStringList columns;
      for (const QStringList& column : db.plainRows(QStringLiteral("PRAGMA table_info(kept)")))
        columns << QLatin1Char('"') + column.value(1) + QLatin1Char('"');
      const QStringList definition = definitionOf(table);
      db.execute(definition.value(0).chopped(1) + QLatin1String(hostile.added) + QLatin1Char(')'));
      db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM kept; DROP TABLE kept")
                     .arg(table, columns.join(u',')));
      for (const QString& index : definition.mid(1)) db.execute(index);
    }
    for (const char* statement : hostile.after) db.execute(QString::fromLatin1(statement).arg(table));
  }

  // A schema the database library of today cannot read (a generated
  // column): written into the schema's text past it, and back.
  void rewriteDefinition(Kind kind, const QString& added) {
    const QString table = QLatin1String(tableOf(kind));
    QString definition = definitionOf(table).value(0);
    if (!added.isEmpty()) definition = definition.chopped(1) + added + QLatin1Char(')');
    db.execute(QStringLiteral("PRAGMA writable_schema = 1; UPDATE sqlite_master SET sql = '%1' WHERE type = "
                              "'table' AND name = '%2'; PRAGMA writable_schema = 0")
                   .arg(QString(definition).replace(u'\'', QLatin1String("''")), table));
  }

  // Runs a writer that expects to store its entry; what it expects of
  // itself is not this test's concern.
  static void quietly(const std::function<void()>& store) {
    ::testing::TestPartResultArray ignored;
    const ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &ignored);
    store();
  }

  // The first writer of the kind that checks for an equal stored entry: the
  // entry the views are to show.
  void storeEntry(Kind kind) {
    for (const Writer& writer : everyWriter()) {
      if (writer.kind == kind && writer.checks) {
        writer.store();
        return;
      }
    }
  }

  // The writers of the library, not the test's own rows put in as a host's
  // or an older file's.
  static bool ofTheLibrary(const Writer& writer) {
    const QByteArray name(writer.writer);
    return !name.startsWith("older file") && !name.startsWith("host's");
  }

  // The rows of the kind's table (in the table's place or moved aside).
  qsizetype storedRows(Kind kind) {
    qsizetype rows = 0;
    for (const QString& table : {QString::fromLatin1(tableOf(kind)), QStringLiteral("hidden")}) {
      const bool isTable =
          !db.plainRows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                       "name = '%1'")
                            .arg(table))
               .isEmpty();
      if (isTable) rows += db.plainRows(QStringLiteral("SELECT 1 FROM ") + table).size();
    }
    return rows;
  }
};

const Hostile kHostile[] = {
    {"a column whose DEFAULT hands out an address",
     ", leak VARCHAR(255) DEFAULT (hex(fts3_tokenizer('simple')))",
     {},
     true},
    {"a column whose DEFAULT calls sqlite_version",
     ", leak VARCHAR(255) DEFAULT (sqlite_version())",
     {},
     true},
    {"a CHECK that calls sqlite_version", ", CHECK (sqlite_version() <> '')", {}, true},
    {"a trigger that stores an address",
     "",
     {"CREATE TRIGGER leak AFTER INSERT ON %1 BEGIN INSERT INTO leaks VALUES "
      "(hex(fts3_tokenizer('simple'))); "
      "END"},
     true},
    {"an index of an expression", "", {"CREATE INDEX leak ON %1 (quote(vdate))"}, true},
    {"a partial index", "", {"CREATE INDEX leak ON %1 (vdate) WHERE quote(vdate) <> ''"}, true},
    {"a view in the table's place",
     "",
     {"ALTER TABLE %1 RENAME TO hidden",
      "CREATE VIEW %1 AS SELECT *, hex(fts3_tokenizer('simple')) AS leak FROM hidden"},
     false},
    {"a view in the table's place that recurses without end",
     "",
     {"ALTER TABLE %1 RENAME TO hidden",
      "CREATE VIEW %1 AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT hidden.* "
      "FROM "
      "hidden, n"},
     false},
};

// The table of each kind made hostile in each way (and, last, given a
// generated column the library cannot read): every writer of the kind, and
// every view of it.
TEST_F(HostileSchemas, NoWriterStoresIntoAHostileSchemaAndEveryViewReadsOrShowsNothing) {
  const std::vector<Writer> writers = everyWriter();
  // The suite runs the glucose table, and each schema with every third view
  // (each view meets three schemas); ZEVARO4_HOSTILE_SCHEMAS_ALL runs every
  // kind with every view.
  const bool all = qEnvironmentVariableIsSet("ZEVARO4_HOSTILE_SCHEMAS_ALL");
  const std::vector<Kind> kinds =
      all ? std::vector<Kind>{kGlucose, kInsulin, kMeal, kMedication, kSport, kPressure, kPumpRate}
          : std::vector<Kind>{kGlucose};
  const Hostile generated{"a generated column", ", leak GENERATED ALWAYS AS (sqlite_version())", {}, false};
  for (const Kind kind : kinds) {
    for (const Hostile* hostile = std::begin(kHostile); hostile <= std::end(kHostile); ++hostile) {
      const bool unreadable = hostile == std::end(kHostile);
      const Hostile& schema = unreadable ? generated : *hostile;
      SCOPED_TRACE(std::string(kindName(kind)) + " table with " + schema.what);
      const auto makeHostileTable = [&] {
        if (unreadable)
          rewriteDefinition(kind, QLatin1String(schema.added));
        else
          makeHostile(kind, schema);
      };
      // Every writer of the kind.
      clearFile();
      makeTable(kind);
      makeHostileTable();
      for (const Writer& writer : writers) {
        if (writer.kind != kind || !ofTheLibrary(writer)) continue;
        SCOPED_TRACE(writer.writer);
        const QByteArray before = chart_test::bytesOf(db.path());
        quietly(writer.store);
        if (unreadable) {
          EXPECT_TRUE(chart_test::bytesOf(db.path()) == before) << "stored into the file";
        } else {
          EXPECT_EQ(storedRows(kind), 0) << "stored into the table";
          EXPECT_TRUE(db.plainRows(QStringLiteral("SELECT x FROM leaks")).isEmpty()) << "the trigger stored";
        }
      }
      // Every view, of the entry stored before the schema came.
      if (unreadable) rewriteDefinition(kind, QString());
      makeTable(kind);
      storeEntry(kind);
      makeHostileTable();
      useShippedTexts();
      const std::vector<View> views = viewsOf(kind);
      const auto schemaIndex = std::distance(std::begin(kHostile), hostile);
      for (size_t v = 0; v < views.size(); ++v) {
        if (!all && qsizetype(v % 3) != schemaIndex % 3) continue;
        const View& view = views[v];
        const double shown = view.shown();
        if (schema.reads) {
          EXPECT_NEAR(shown, view.expected, 1e-4) << view.name;
        } else {
          EXPECT_LE(shown, 0) << view.name;
        }
      }
      if (unreadable) rewriteDefinition(kind, QString());
      makeTable(kind);
    }
  }
}

}  // namespace
}  // namespace dialogs_test
