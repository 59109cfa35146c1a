// Every function the query dialect runs, in a read and in an action: the
// engine's own (weekday, cint, iif, ...) and the database library's that a
// text of the dialect names (the aggregates, Trim, Replace, InStr, ...), each
// with the answer it has always given.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

QString shown(const QVariant& v) {
  if (!v.isValid()) return QStringLiteral("<invalid>");
  if (v.isNull()) return QStringLiteral("Null");
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
  return v.toString();
}

struct FunctionCase {
  const char* name;
  const char* expression;        // of the row whose value is 120
  const char* read;              // its value as a read gives it, or a pattern /.../
  const char* stored = nullptr;  // as an UPDATE stores it in a text column, when not `read`
};

bool matches(const QString& value, const char* expected) {
  const QString wanted = QString::fromUtf8(expected);
  if (wanted.startsWith(u'/') && wanted.endsWith(u'/'))
    return QRegularExpression(QStringLiteral("^") + wanted.mid(1, wanted.size() - 2) + QStringLiteral("$"))
        .match(value)
        .hasMatch();
  return value == wanted;
}

class JetFunctionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.glucose("3/7/2004", "07:30", 120, 0, 0, "  Abc, abc  ")
        .glucose("3/7/2004", "12:00", 250)
        .glucose("3/8/2004", "07:30", 80);
    db = jet::DBEngine::create("DAO.DBEngine.36")
             ->OpenDatabase(fixture.path(), false, false,
                            QStringLiteral("MS Access;pwd=") + fixture.password());
    ASSERT_TRUE(db);
  }

  PatientDb fixture;
  std::shared_ptr<jet::Database> db;
};

// Each name in a query's select list and in the SET of an UPDATE through
// Execute, where the stored text is read back past the library.
TEST_F(JetFunctionTable, EveryFunctionOfTheDialectRunsInAReadAndInAnAction) {
  const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
  const FunctionCase cases[] = {
      // The engine's functions.
      {"Weekday", "Weekday(vdate)", "1"},
      {"Weekday", "Weekday(vdate, 2)", "7"},
      {"Hour", "Hour(vtime)", "7"},
      {"CDate", "CDate(vdate)", "38053", "38053.0"},
      {"DateSerial", "DateSerial(2004, 3, 7)", "38053", "38053.0"},
      {"Int", "Int(value / 7)", "17"},
      {"CInt", "CInt(2.5) + CInt(3.5)", "6"},
      {"CSng", "CSng(0.1)", "0.10000000149011612", "0.100000001490116"},
      {"CDbl", "CDbl('1.5')", "1.5"},
      {"CStr", "CStr(value) & '|'", "120|"},
      {"Choose", "Choose(2, 'a', 'b', 'c')", "b"},
      {"IIf", "IIf(value - 120, 'a', 'b')", "b"},
      {"IIf", "IIf(value > 100, 'high', 'low')", "high"},
      {"Left", "Left(comment, 5)", "  Abc"},
      {"Left$", "Left$(comment, 3)", "  A"},
      {"Right", "Right(comment, 3)", "c  "},
      {"StDev", "(SELECT StDev(value) FROM glucose)", "88.881944173155887", "88.8819441731559"},
      // The database library's functions a text names.
      {"Count", "(SELECT Count(*) FROM glucose)", "3"},
      {"Sum", "(SELECT Sum(value) FROM glucose)", "450"},
      {"Avg", "(SELECT Avg(value) FROM glucose)", "150", "150.0"},
      {"Min", "(SELECT Min(value) FROM glucose)", "80"},
      {"Max", "(SELECT Max(value) FROM glucose)", "250"},
      {"Min", "Min(3, value)", "3"},
      {"Max", "Max(3, value)", "120"},
      {"Abs", "Abs(-2)", "2"},
      {"Round", "Round(2.567, 2)", "2.5699999999999998", "2.57"},
      {"Lower", "Lower('AB')", "ab"},
      {"Upper", "Upper('cd')", "CD"},
      {"Length", "Length(comment)", "12"},
      {"IfNull", "IfNull(Null, 4)", "4"},
      {"Coalesce", "Coalesce(Null, 3)", "3"},
      {"Like", "IIf(comment LIKE '%abc%', 'yes', 'no')", "yes"},
      {"Glob", "IIf(comment GLOB '*abc*', 'yes', 'no')", "yes"},
      {"Trim", "Trim(comment)", "Abc, abc"},
      {"Trim$", "Trim$(comment) & '|'", "Abc, abc|"},
      {"LTrim", "LTrim(comment)", "Abc, abc  "},
      {"RTrim", "RTrim(comment)", "  Abc, abc"},
      {"Replace", "Replace(comment, 'abc', 'x')", "  Abc, x  "},
      {"InStr", "InStr(comment, 'abc')", "8"},
      {"Hex", "Hex('ab')", "6162"},
      {"Date", "Date()", "/\\d{4}-\\d\\d-\\d\\d/"},
      {"Date", "Date('2004-03-07')", "2004-03-07"},
      {"Time", "Time()", "/\\d\\d:\\d\\d:\\d\\d/"},
      {"Substr", "Substr('abcdef', 2, 3)", "bcd"},
  };
  // What each UPDATE stored is kept aside in the file, and read past the
  // library at the end.
  ASSERT_TRUE(db->Execute("CREATE TABLE answers (n INTEGER, answer LONGTEXT)"));
  int n = 0;
  for (const FunctionCase& c : cases) {
    SCOPED_TRACE(c.expression);
    automation::errorState().clear();
    auto rs = db->OpenRecordset(
        QStringLiteral("SELECT %1 AS x FROM glucose WHERE value = 120").arg(QLatin1String(c.expression)),
        jet::dbOpenSnapshot);
    ASSERT_TRUE(rs) << c.name << ": " << automation::errorState().description().toStdString();
    ASSERT_FALSE(rs->isEOF());
    const QString read = shown(rs->Fields("x"));
    EXPECT_TRUE(matches(read, c.read)) << c.name << " read " << read.toStdString();
    if (QByteArray(c.name) == "Date" && QByteArray(c.expression) == "Date()") {
      // The library's day, in UTC.
      EXPECT_EQ(read, today);
    }
    rs->Close();

    ASSERT_TRUE(db->Execute(QStringLiteral("UPDATE glucose SET mark = 1, comment = %1 WHERE value = 120")
                                .arg(QLatin1String(c.expression))))
        << c.name << ": " << automation::errorState().description().toStdString();
    EXPECT_EQ(db->RecordsAffected(), 1);
    ASSERT_TRUE(db->Execute(
        QStringLiteral("INSERT INTO answers (n, answer) SELECT %1, comment FROM glucose WHERE mark = 1")
            .arg(n++)));
    // The row as it was, for the next name.
    ASSERT_TRUE(db->Execute("UPDATE glucose SET mark = 0, comment = '  Abc, abc  ' WHERE mark = 1"));
  }
  const QList<QStringList> stored =
      fixture.plainRows(QStringLiteral("SELECT answer FROM answers ORDER BY n"));
  ASSERT_EQ(stored.size(), qsizetype(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const FunctionCase& c = cases[i];
    EXPECT_TRUE(matches(stored[qsizetype(i)][0], c.stored ? c.stored : c.read))
        << c.expression << " stored " << stored[qsizetype(i)][0].toStdString();
  }
}

}  // namespace
