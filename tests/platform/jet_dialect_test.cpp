// Every construct of the query dialect, run as a text on a small patient
// database: the rows a query returns, or what an action statement changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <cfloat>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/jet_sql.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/jet/sqlite_statement.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

// The text of a value as the tests compare it.
QString show(const QVariant& v) {
  // An invalid variant also answers true to isNull, so this test has to come first. It keeps a
  // field that was not found apart from a field that holds Null.
  if (!v.isValid()) return QStringLiteral("<invalid>");
  if (v.isNull()) return QStringLiteral("Null");
  // Seventeen significant digits are enough to tell any two doubles apart, so a comparison of the
  // texts is as strict as one of the values. A time that is off by the last bit shows up as a
  // different text.
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 17);
  // QVariant would write a boolean as "true" or "false"; the expected texts use the capitalised
  // forms.
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  return v.toString();
}

// The same text as a std::string, which GoogleTest prints readably when an expectation fails.
std::string showStd(const QVariant& v) {
  return show(v).toStdString();
}

// Runs queries against one patient database that is built once for the whole suite, while each
// test opens its own Database on it. The tests must leave the rows as they are, since the expected
// texts of the other tests count on them. New queries here go through OpenRecordset; a statement
// that changes data belongs in JetActions.
class JetDialect : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // GoogleTest calls this once before the first test of the suite, so the object has to be
    // static and is freed in TearDownTestSuite.
    fixture = new PatientDb();
    // The order of these calls matters: tests address the first reading (120) as ID=1 and the
    // second (95, without a comment) as ID=2. The number after a glucose value is its bloodtype.
    // The values 1, 3 and 255 are there for the Choose test, where 255 lies beyond the list of
    // choices.
    fixture->glucose("3/7/2004", "07:30", 120, 0, 0, "vor dem Fr\u00fchst\u00fcck")
        .glucose("3/7/2004", "12:00", 95, 1)
        .glucose("3/7/2004", "23:59:30", 210, 255)
        .glucose("3/8/2004", "00:00", 60, 3)
        .glucose("3/9/2004", "07:30", 140)
        .pressure("3/7/2004", "07:30", 120, 80, 0)
        .pressure("3/8/2004", "08:00", 135, 85, 72)
        .insulin("3/7/2004", "07:30", 6, 0, true, "Rapid")
        .insulin("3/7/2004", "22:00", 0, 12.5, false, "Basal", 0, "abends")
        .meal("3/7/2004", "07:30", 4.5, "Fr\u00fchst\u00fcck")
        .mealItem("Br\u00f6tchen", 2.5, 30, 150)
        .sport("3/8/2004", "17:00", 45, "Laufen")
        .doctor("3/9/2004", "10:00", 2, true, "Kontrolle o.B.");
  }
  static void TearDownTestSuite() {
    delete fixture;
    fixture = nullptr;
  }

  void SetUp() override {
    auto engine = jet::DBEngine::create("DAO.DBEngine.36");
    // The third argument is the one that opens for reading, so this database may also write. The
    // password travels in the connect string after "pwd=".
    db = engine->OpenDatabase(fixture->path(), false, false,
                              QStringLiteral("MS Access;pwd=") + fixture->password());
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a null
    // db.
    ASSERT_TRUE(db) << automation::errorState().description().toStdString();
    // The error state is shared by the whole process; clearing it keeps a leftover number from
    // being taken for an error of the test.
    automation::errorState().clear();
  }

  // The first column of every row, or the error number as "#n".
  QStringList rows(const QString& sql, int column = 0) {
    // Cleared first, so that the number reported below comes from this query.
    automation::errorState().clear();
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    // An error becomes a single row such as "#3075", which lets one table of cases hold results
    // and errors alike.
    if (!rs) return {QStringLiteral("#%1").arg(automation::errorState().number())};
    QStringList values;
    // A query without rows gives an empty list. Joined, that is "", the same text as one row
    // holding an empty string, so an expected "" does not tell the two apart.
    while (!rs->isEOF()) {
      values << show(rs->Value(column));
      rs->MoveNext();
    }
    return values;
  }

  // Like rows, but finds the column by its name and so checks the naming as well. A name that the
  // recordset does not know gives "<invalid>" for the row instead of a value.
  QStringList rowsOf(const QString& sql, const QString& field) {
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    if (!rs) return {QStringLiteral("#%1").arg(automation::errorState().number())};
    QStringList values;
    for (; !rs->isEOF(); rs->MoveNext()) values << show(rs->Fields(field));
    return values;
  }

  // Owned by the suite: set in SetUpTestSuite and null outside its lifetime. The shared_ptr below
  // it is replaced for every test.
  static PatientDb* fixture;
  std::shared_ptr<jet::Database> db;
};

PatientDb* JetDialect::fixture = nullptr;

// One query and the text its result must have. An error is written as "#" and its number, Null as
// "Null" and a boolean as "True" or "False", following show.
struct QueryCase {
  const char* sql;
  const char* expected;  // first column of the rows, joined by "|"
};

// Uses EXPECT, so a failing case does not hide the ones after it, and the query itself is printed
// as the message. Column 0 is passed explicitly because a default argument does not apply to a
// call through a member pointer.
void runCases(JetDialect& test, const std::vector<QueryCase>& cases,
              QStringList (JetDialect::*rows)(const QString&, int)) {
  for (const auto& c : cases) {
    EXPECT_EQ((test.*rows)(QString::fromUtf8(c.sql), 0).join('|').toStdString(), c.expected) << c.sql;
  }
}

// A date literal is month first and stands for a count of days from 12/30/1899, so #3/7/2004# is
// 38053. A time is a fraction of a day, so #12:00# is 0.5. Since BETWEEN compares these numbers,
// 23:59:30 (86370/86400) is larger than #23:59# (86340/86400) and drops out of the window.
TEST_F(JetDialect, DateAndTimeLiteralsMatchTheStoredValues) {
  const std::vector<QueryCase> cases = {
      {"SELECT value FROM glucose WHERE vdate=#3/7/2004# ORDER BY vtime", "120|95|210"},
      {"SELECT value FROM glucose WHERE vdate=#2004/3/8#", "60"},
      {"SELECT value FROM glucose WHERE vtime=#07:30# ORDER BY vdate", "120|140"},
      {"SELECT value FROM glucose WHERE vtime=#23:59:30#", "210"},
      // A reading at 23:59:30 lies outside a window that ends at #23:59#.
      {"SELECT value FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime BETWEEN #00:00# "
       "AND #23:59#) ORDER BY vdate, vtime",
       "120|95|60|140"},
      {"SELECT value FROM glucose WHERE ( (vtime BETWEEN #22:00# AND #23:59#) OR (vtime BETWEEN #00:00# AND "
       "#06:00#) ) ORDER BY vdate",
       "60"},
      // Glued to a keyword, and a date with a time.
      {"SELECT#3/7/2004#", "38053"},
      {"SELECT #3/7/2004 12:00#", "38053.5"},
      {"SELECT #12:00#", "0.5"},
      {"SELECT#12/30/1899#", "0"},
  };
  runCases(*this, cases, &JetDialect::rows);
  // Bit-identical to what the writers store.
  EXPECT_EQ(rows("SELECT #07:30:15#").join(""), show(automation::toOleTime(QTime(7, 30, 15))));
  // Before day zero the time still counts away from zero: 12/29/1899 is -1, and 06:00 adds a
  // quarter to its size, giving -1.25 and not -0.75.
  EXPECT_EQ(rows("SELECT #12/29/1899 06:00#").join(""), "-1.25");
  // A literal in the right form that names no real day is a syntax error, and is not rolled over
  // to 1 March. The hour 24 below is treated the same way.
  EXPECT_EQ(rows("SELECT #2/30/2004#").join(""), "#3075");
  EXPECT_EQ(rows("SELECT #24:00#").join(""), "#3075");
}

// The word desc is both a column and the sort direction here, and the translation has to tell them
// apart by position. Text comparison ignores case for ASCII letters alone: "VOR DEM" matches "vor
// dem", but a capital Ü does not match ü, so that query finds no row. One trailing semicolon is
// accepted, while a second statement after it is an error.
TEST_F(JetDialect, TextsNamesAndKeywords) {
  const std::vector<QueryCase> cases = {
      {"SELECT \"a\"\"b\" AS t", "a\"b"},
      {"SELECT 'it''s'", "it's"},
      {"SELECT \"\" as  sDesc", ""},
      {"SELECT [value] AS [Values] FROM [glucose] WHERE [ID]=1", "120"},
      {"SELECT desc FROM insulin WHERE rapid=true", "Rapid"},
      {"SELECT desc FROM insulin WHERE rapid=false", "Basal"},
      {"SELECT count(*) FROM insulin WHERE rapid=TRUE OR rapid=False", "2"},
      {"SELECT value,desc,event FROM intakes", "4.5"},
      {"SELECT desc FROM insulin ORDER BY vtime DESC", "Basal|Rapid"},
      {"SELECT desc FROM insulin ORDER BY desc", "Basal|Rapid"},
      {"SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From glucose WHERE(vdate BETWEEN "
       "#3/1/2004# "
       "AND #3/31/2004#) GROUP BY glucose.vDate",
       "38053|38054|38055"},
      {"SELECT value FROM glucose WHERE ID=1;", "120"},
      {"SELECT value FROM glucose WHERE comment='VOR DEM FR\u00dcHST\u00dcCK'", ""},
      {"SELECT value FROM glucose WHERE comment='VOR DEM Fr\u00fchst\u00fcck'", "120"},
      {"SELECT Max([value]) as [lmax] FROM glucose WHERE (vdate BETWEEN #3/7/2004# AND #3/7/2004#)", "210"},
      {"SELECT COUNT(vdate) as ino, max(vdate) as vmax, min(vdate) as vmin FROM glucose WHERE "
       "vdate<>cdate(0)",
       "5"},
      {"SELECT value FROM glucose WHERE ID=1; SELECT 1", "#3142"},
      {"", "#3129"},
  };
  runCases(*this, cases, &JetDialect::rows);
}

// The Choose case shows how Null travels. The reading 95 has bloodtype 1, so Choose(2, ...) gives
// "P+" and the row reads "P+95". The reading 210 has 255, so Choose(256, ...) is Null and + makes
// the whole text Null. A text that reads as a number is added to a number ("1" + 2 is 3), and one
// that does not is error 3464.
TEST_F(JetDialect, ConcatenationAndAdditionFollowTheTextRules) {
  const std::vector<QueryCase> cases = {
      // & treats Null as "" and numbers as their text.
      {"SELECT comment & \"x\" FROM glucose WHERE ID=2", "x"},
      {"SELECT 1 & 2", "12"},
      {"SELECT Null & Null", "Null"},
      {"SELECT (insulin.basalie+insulin.bolusie) &\" IE -\"& insulin.comment &\"%\" as comment FROM insulin "
       "ORDER BY vtime",
       "6 IE -%|12,5 IE -abends%"},
      // & binds weaker than +: 1 + 2 & 3 is "33".
      {"SELECT 1 + 2 & 3", "33"},
      {"SELECT 2 * 3 + 1", "7"},
      {"SELECT 1 - 2 + 3", "2"},
      {"SELECT -1 + -2", "-3"},
      // + concatenates two texts and gives Null with a Null.
      {"SELECT \"a\" + \"b\"", "ab"},
      {"SELECT \"a\" + comment FROM glucose WHERE ID=2", "Null"},
      {"SELECT \"1\" + 2", "3"},
      {"SELECT \"x\" + 2", "#3464"},
      {"SELECT cstr(BPSYS)+ \"/\"+ cstr( BPDIA ) +\"  P:\"+cstr(BPPulse)  as [ivalue] FROM pressure ORDER BY "
       "vdate",
       "120/80  P:0|135/85  P:72"},
      {"SELECT cstr(Choose([bloodtype]+1,\"\", \"P+\", \"K+\", \"F+\")+cstr(value)) as [ivalue] FROM glucose "
       "ORDER BY vdate, vtime",
       "120|P+95|Null|F+60|140"},
      {"SELECT left$(mMemo&\"\",255) as comment FROM patdat_doctor", "Kontrolle o.B."},
      {"SELECT 7 / 2", "3.5"},
  };
  runCases(*this, cases, &JetDialect::rows);
}

// The roundings differ: int goes down (-2.5 to -3), while cint takes a half to the even neighbour
// (2.5 to 2, 3.5 to 4) and overflows at 40000, beyond 16 bits. dateserial carries parts that are
// too large: month 14 of 2004 is February 2005, and day 35 of its 28 days is 7 March. StDev
// divides by one less than the count, so 120 and 135 give the root of 112.5, and a single value
// gives Null.
TEST_F(JetDialect, FunctionsGiveTheEnginesResults) {
  // The expected texts are German: 2.5 is written "2,5", and "07.03.2004" is read with the day
  // first as 7 March, day 38053.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::vector<QueryCase> cases = {
      {"SELECT weekday(#3/7/2004#)", "1"},  // a Sunday
      {"SELECT weekday(#3/13/2004#)", "7"},
      {"SELECT weekday(vdate) FROM glucose WHERE weekday(vdate) IN (1,7) ORDER BY vtime", "1|1|1"},
      {"SELECT hour(vtime) AS iHour FROM glucose ORDER BY vdate, vtime", "7|12|23|0|7"},
      {"SELECT hour(0.33333333)", "8"},  // 7:59:59.9997 rounds to 8:00:00
      {"SELECT hour(Null)", "Null"},
      {"SELECT cdate(0)", "0"},
      {"SELECT cdate(\"07.03.2004\")", "38053"},
      // The short date with a two-digit year: 1930 to 2029.
      {"SELECT cdate(\"01.03.24\")", "45352"},
      {"SELECT cdate(\"31.12.29\")", "47483"},
      {"SELECT cdate(\"01.01.30\")", "10959"},
      {"SELECT cdate(\"29.02.00\")", "36585"},
      {"SELECT cdate(\"01.03.24 12:00\")", "45352.5"},
      {"SELECT cdate(\"31.02.24\")", "#13"},
      {"SELECT dateserial(2004, 3, 7)", "38053"},
      {"SELECT dateserial(2004, 14, 35)", "38418"},  // 2005-03-07
      {"SELECT dateserial(2004, 1, 0)", "37986"},    // 2003-12-31
      {"SELECT int(2.7)", "2"},
      {"SELECT int(-2.5)", "-3"},
      {"SELECT int(AVG(value)) FROM glucose", "125"},
      {"SELECT cint(2.5)", "2"},
      {"SELECT cint(3.5)", "4"},
      {"SELECT cint(-2.5)", "-2"},
      {"SELECT cint(\"0\")", "0"},
      {"SELECT cint(\"10\") as iType", "10"},
      {"SELECT cint(40000)", "#6"},
      {"SELECT csng(1.5)", "1.5"},
      {"SELECT cdbl(Null)", "Null"},
      {"SELECT cdbl(bolusie+basalie) FROM insulin ORDER BY vtime", "6|12.5"},
      {"SELECT cstr(2.5)", "2,5"},
      {"SELECT cstr(120)", "120"},
      {"SELECT Choose(2, \"a\", \"b\")", "b"},
      {"SELECT Choose(3, \"a\", \"b\")", "Null"},
      {"SELECT Choose(0, \"a\", \"b\")", "Null"},
      {"SELECT IIf(1 > 2, \"y\", \"n\")", "n"},
      {"SELECT IIf(Null, \"y\", \"n\")", "n"},
      {"SELECT left$(\"abcdef\", 3)", "abc"},
      {"SELECT left(\"abcdef\", 10)", "abcdef"},
      {"SELECT left(Null, 2)", "Null"},
      {"SELECT StDev(value) FROM glucose WHERE value IN (2, 4, 4, 4, 5, 5, 7, 9)", "Null"},
      {"SELECT StDev(value) FROM glucose WHERE vdate=#3/8/2004#", "Null"},  // one value
      {"SELECT StDev(BPSys) FROM pressure", "10.606601717798213"},
      {"SELECT nosuchfunction(1)", "#3085"},
  };
  runCases(*this, cases, &JetDialect::rows);
  // csng rounds to single precision and the result is held as a double again, so the value is that
  // of 1.1f and not of 1.1.
  EXPECT_EQ(rows("SELECT csng(1.1)").join(""), show(static_cast<double>(1.1f)));
}

// IIf over a comparison is run as the engine's own conditional: each query
// gives what the same IIf gives when evaluated as a function (its condition
// made an arithmetic expression, `+ 0`), rows with Null columns included, and
// an IIf whose text names its column keeps the name.
TEST_F(JetDialect, ConditionalsOverComparisonsGiveWhatTheFunctionGives) {
  // The same query twice: with the comparison as it stands, and with "+ 0" behind it, which hides
  // the comparison so that IIf stays a function call.
  struct Pair {
    const char* rewritten;
    const char* asFunction;
  };
  const Pair pairs[] = {
      {"SELECT IIf(value > 100, value, 0) AS v FROM glucose ORDER BY id",
       "SELECT IIf((value > 100) + 0, value, 0) AS v FROM glucose ORDER BY id"},
      {"SELECT Sum(IIf(basalie > 0, basalie, 0)) AS v FROM insulin",
       "SELECT Sum(IIf((basalie > 0) + 0, basalie, 0)) AS v FROM insulin"},
      {"SELECT IIf(comment IS NULL, \"none\", comment) AS v FROM insulin ORDER BY id",
       "SELECT IIf((comment IS NULL) + 0, \"none\", comment) AS v FROM insulin ORDER BY id"},
      // Null compared: neither branch's condition holds.
      {"SELECT IIf(Null > 1, 1, 2) AS v", "SELECT IIf((Null > 1) + 0, 1, 2) AS v"},
      {"SELECT count(*) AS v FROM glucose WHERE IIf(bloodtype <> 0, 0, IIf(value > 100 AND value < 200, "
       "value, 0)) "
       "> 0",
       "SELECT count(*) AS v FROM glucose WHERE IIf((bloodtype <> 0) + 0, 0, IIf((value > 100 AND value < "
       "200) + 0, "
       "value, 0)) > 0"},
      {"SELECT Max(IIf(rapid <> 0, IIf(bolusie > 0, bolusie, 0), 0) + basalie) AS v FROM insulin",
       "SELECT Max(IIf((rapid <> 0) + 0, IIf((bolusie > 0) + 0, bolusie, 0), 0) + basalie) AS v FROM "
       "insulin"},
      // A branch that fails fails the query as before: such an IIf stays a call.
      {"SELECT IIf(1 < 2, 1, cint(40000)) AS v", "SELECT IIf((1 < 2) + 0, 1, cint(40000)) AS v"},
      // A condition that is no comparison is read as IIf reads it.
      {"SELECT IIf(\"a\", 1, 2) AS v", "SELECT IIf(\"a\" & \"\", 1, 2) AS v"},
  };
  for (const Pair& pair : pairs) {
    // The function form is the reference here, so no expected values are written down. It may also
    // be an error: with cint(40000) in the branch not taken, both forms must still fail with the
    // same number.
    const QStringList expected = rows(QString::fromUtf8(pair.asFunction));
    EXPECT_EQ(rows(QString::fromUtf8(pair.rewritten)), expected) << pair.rewritten;
    // Without this check, two queries that both find no row would count as agreeing.
    EXPECT_FALSE(expected.isEmpty()) << pair.asFunction;
  }
  // The readings above 100 are 120, 210 and 140.
  EXPECT_EQ(rows("SELECT count(*) FROM glucose WHERE IIf(value > 100, 1, 0) = 1").join('|'), "3");
  // Equal results alone would also pass if nothing were rewritten, so the translated text itself
  // is checked for the engine's conditional.
  EXPECT_TRUE(jet::translateJetSql("SELECT id FROM glucose WHERE IIf(value > 100, 1, 0) = 1")
                  .sql.contains("CASE WHEN"));
  // Without an alias the column is named by the text of the IIf as it was written, even though a
  // different expression runs underneath.
  EXPECT_EQ(
      rowsOf("SELECT IIf(value > 100, 1, 0) FROM glucose WHERE id = 1", "IIf(value > 100, 1, 0)").join('|'),
      "1");
}

// Where IIf stands beside an unaliased IIf of the select list, or is read
// through a text or a column name, the rows are those of the function.
TEST_F(JetDialect, ConditionalsBesideTheirUnaliasedColumnGiveWhatTheFunctionGives) {
  // The pairs put an IIf where SQL also matches expressions by their text or column name: in ORDER
  // BY of a union, GROUP BY, HAVING, a derived table and a subquery. Rewriting one occurrence but
  // not its counterpart could break such a match.
  struct Pair {
    const char* rewritten;
    const char* asFunction;
  };
  const Pair pairs[] = {
      {"SELECT IIf(value > 100, 1, 0) FROM glucose UNION SELECT IIf(value > 200, 1, 0) FROM glucose "
       "ORDER BY IIf(value > 100, 1, 0)",
       "SELECT IIf((value > 100) + 0, 1, 0) FROM glucose UNION SELECT IIf((value > 200) + 0, 1, 0) FROM "
       "glucose ORDER BY IIf((value > 100) + 0, 1, 0)"},
      {"SELECT IIf(value > 100, 1, 0), count(*) AS n FROM glucose GROUP BY IIf(value > 100, 1, 0) "
       "ORDER BY IIf(value > 100, 1, 0)",
       "SELECT IIf((value > 100) + 0, 1, 0), count(*) AS n FROM glucose GROUP BY IIf((value > 100) + 0, 1, "
       "0) "
       "ORDER BY IIf((value > 100) + 0, 1, 0)"},
      {"SELECT bloodtype FROM glucose GROUP BY bloodtype HAVING IIf(count(*) > 1, 1, 0) = 0 ORDER BY "
       "bloodtype",
       "SELECT bloodtype FROM glucose GROUP BY bloodtype HAVING IIf((count(*) > 1) + 0, 1, 0) = 0 ORDER BY "
       "bloodtype"},
      {"SELECT count(*) AS v FROM glucose WHERE IIf(value > 100, value, 0) = \"120\"",
       "SELECT count(*) AS v FROM glucose WHERE IIf((value > 100) + 0, value, 0) = \"120\""},
      {"SELECT IIf(value > 100, \"high\", Null) AS v FROM glucose ORDER BY id",
       "SELECT IIf((value > 100) + 0, \"high\", Null) AS v FROM glucose ORDER BY id"},
      {"SELECT v FROM (SELECT IIf(value > 100, 1, 0) AS v FROM glucose) ORDER BY v",
       "SELECT v FROM (SELECT IIf((value > 100) + 0, 1, 0) AS v FROM glucose) ORDER BY v"},
      {"SELECT id FROM glucose WHERE id IN (SELECT id FROM glucose WHERE IIf(value > 100, 1, 0) = 1) "
       "ORDER BY id",
       "SELECT id FROM glucose WHERE id IN (SELECT id FROM glucose WHERE IIf((value > 100) + 0, 1, 0) = 1) "
       "ORDER BY id"},
  };
  for (const Pair& pair : pairs) {
    const QStringList expected = rows(QString::fromUtf8(pair.asFunction));
    EXPECT_EQ(rows(QString::fromUtf8(pair.rewritten)), expected) << pair.rewritten;
    EXPECT_FALSE(expected.isEmpty()) << pair.asFunction;
    // Unlike the pairs of the previous test, none of these may fail. Otherwise two equal error
    // numbers would pass as agreement.
    EXPECT_FALSE(expected.value(0).startsWith('#')) << pair.asFunction;
  }
  // The column of a derived table named by its IIf's text.
  EXPECT_EQ(rowsOf("SELECT * FROM (SELECT IIf(value > 100, 1, 0) FROM glucose WHERE value = 120)",
                   "IIf(value > 100, 1, 0)")
                .join('|'),
            "1");
}

// Plain SQLite refuses an ORDER BY in front of UNION, so the translation has to take it out of
// every member but the last, whose ordering then applies to the combined rows.
TEST_F(JetDialect, UnionMembersMayCarryTheirOwnOrdering) {
  // The protocol query: every member ends in ORDER by vdate, vtime.
  const QString sql =
      "SELECT id, vdate, vtime, event, cstr(bolusie+basalie) as [ivalue], desc as sDesc, cint(\"2\") as "
      "iType, "
      "comment, method from insulin WHERE (vdate BETWEEN #3/7/2004# AND #3/8/2004#) AND(vtime BETWEEN "
      "#00:00# AND "
      "#23:59#)  ORDER by vdate, vtime UNION SELECT id, vdate, vtime, event, value as [ivalue], desc as "
      "sDesc, "
      "cint(\"4\") as iType, comment, method from activities WHERE (vdate BETWEEN #3/7/2004# AND #3/8/2004#) "
      "AND(vtime BETWEEN #00:00# AND #23:59#)  ORDER by vdate, vtime";
  // Column 6 is iType, which tells the source table: 2 for insulin and 4 for activities. The order
  // 7 March 07:30, 7 March 22:00, 8 March 17:00 shows that the ordering spans both members.
  EXPECT_EQ(rows(sql, 6).join('|'), "2|2|4");
  EXPECT_EQ(rowsOf(sql, "ivalue").join('|'), "6|12,5|45");
  // A middle member's ordering is dropped, the last one orders all.
  EXPECT_EQ(rows("SELECT value FROM glucose WHERE ID=2 order by vdate UNION SELECT value FROM glucose WHERE "
                 "ID=1 UNION SELECT BPSys FROM pressure ORDER BY glucose.value")
                .join('|'),
            "95|120|135");
}

// A column gets its table's name in front when the select list holds that name from more than one
// table. Value is selected twice and becomes "glucose.Value" and "intakes.Value"; vdate exists in
// all three tables but is selected once, so it stays bare.
TEST_F(JetDialect, JoinedColumnsAreNamedAsTheEngineNamesThem) {
  const QString sql =
      "SELECT glucose.vdate, glucose.Value, intakes.Value, glucose.Comment, intakes.desc, insulin.BolusIE "
      "FROM "
      "((glucose LEFT JOIN intakes ON (glucose.vDate = intakes.vDate) AND (glucose.vTime = intakes.vTime)) "
      "LEFT "
      "JOIN insulin ON (glucose.vDate = insulin.vDate) AND (glucose.vTime = insulin.vTime)) WHERE "
      "glucose.ID=1";
  auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
  ASSERT_TRUE(rs) << automation::errorState().description().toStdString();
  EXPECT_EQ(rs->FieldName(1).toStdString(), "glucose.Value");
  EXPECT_EQ(rs->FieldName(2).toStdString(), "intakes.Value");
  EXPECT_EQ(rs->FieldName(0).toStdString(), "vdate");
  EXPECT_EQ(rs->FieldName(5).toStdString(), "BolusIE");
  // Lookup ignores case, and a qualified name also finds a column whose own field name is bare, as
  // insulin.BolusIE does below.
  EXPECT_EQ(showStd(rs->Fields("GLUCOSE.value")), "120");
  EXPECT_EQ(showStd(rs->Fields("intakes.Value")), "4.5");
  EXPECT_EQ(showStd(rs->Fields("bolusie")), "6");
  EXPECT_EQ(showStd(rs->Fields("insulin.BolusIE")), "6");
  EXPECT_EQ(showStd(rs->Fields("desc")), "Fr\u00fchst\u00fcck");
  // The bare name of a column two tables share is no field.
  EXPECT_FALSE(rs->Fields("Value").isValid());
  EXPECT_EQ(automation::errorState().number(), 3265);

  // An alias wins over a table column of the same name; the same column
  // twice is found by its bare name.
  rs = db->OpenRecordset("SELECT *, cdbl(value * 2) as [value] FROM glucose WHERE ID=1", jet::dbOpenSnapshot);
  // Both columns are called value here: the table's holds 120, the alias 240. The alias has to
  // win, since callers ask for the computed column by that name.
  ASSERT_TRUE(rs);
  EXPECT_EQ(showStd(rs->Fields("value")), "240");
  rs = db->OpenRecordset("SELECT *, value FROM glucose WHERE ID=1", jet::dbOpenSnapshot);
  ASSERT_TRUE(rs);
  EXPECT_EQ(showStd(rs->Fields("value")), "120");
  // Null for an empty column, yes/no columns as booleans, dates as OLE dates.
  rs = db->OpenRecordset("SELECT * FROM insulin WHERE rapid=true", jet::dbOpenSnapshot);
  ASSERT_TRUE(rs);
  // Null is a valid variant without a value. Both checks are needed, because a field that does not
  // exist gives an invalid variant, which is null as well.
  EXPECT_TRUE(rs->Fields("comment").isNull());
  EXPECT_TRUE(rs->Fields("comment").isValid());
  EXPECT_EQ(showStd(rs->Fields("rapid")), "True");
  EXPECT_EQ(showStd(rs->Fields("vdate")), "38053");
}

// The numbers separate an unknown table (3078), an unknown column (3061) and a malformed text
// (3075). The last case matters for the suite too: a DELETE given to OpenRecordset must be refused
// before it runs, or the shared readings would be gone.
TEST_F(JetDialect, ErrorsOfRefusedTexts) {
  const std::vector<QueryCase> cases = {
      {"SELECT * FROM nosuchtable", "#3078"},
      {"SELECT nosuchcolumn FROM glucose", "#3061"},
      {"SELECT count(insulin.value) FROM insulin", "#3061"},
      {"SELECT * FROM glucose WHERE", "#3075"},
      {"SELECT \"open", "#3075"},
      {"DELETE * FROM glucose", "#3219"},
  };
  runCases(*this, cases, &JetDialect::rows);
}

// The number tells what was wrong with the argument. 1e300 is a finite double that is merely too
// large for a date or an integer, so it overflows (6). 1e999 does not fit a double and counts as
// no number (13), like 'nan'. The parts of dateserial(32767, 32767, 32767) each fit 16 bits, but
// the resulting date lies out of range, which is error 5. Choose, left$ and right accept huge
// finite positions: Null for the first, the whole text for the others.
TEST_F(JetDialect, HostileArgumentsAreErrorsNotCrashes) {
  // Texts such as 'nan' and 'inf' are no numbers; values beyond the engine's
  // dates and 16-bit parts overflow; nothing is cast out of its range.
  const std::vector<QueryCase> cases = {
      {"SELECT Choose('nan', \"a\", \"b\")", "#13"},
      {"SELECT Choose('inf', \"a\")", "#13"},
      {"SELECT Choose(1e300, \"a\")", "Null"},
      {"SELECT Choose(-1e300, \"a\")", "Null"},
      {"SELECT weekday('nan')", "#13"},
      {"SELECT weekday('-inf')", "#13"},
      {"SELECT weekday(1e300)", "#6"},
      {"SELECT weekday(1e999)", "#13"},
      {"SELECT weekday(2958466)", "#6"},
      {"SELECT weekday(2958465)", "6"},  // 31 December 9999, a Friday
      {"SELECT hour('nan')", "#13"},
      {"SELECT hour(-1e300)", "#6"},
      {"SELECT cdate('infinity')", "#13"},
      {"SELECT cdate(1e10)", "#6"},
      {"SELECT cint('nan')", "#13"},
      {"SELECT cint('inf')", "#13"},
      {"SELECT cint(1e300)", "#6"},
      {"SELECT csng('nan')", "#13"},
      {"SELECT csng(1e300)", "#6"},
      {"SELECT cdbl('inf')", "#13"},
      {"SELECT int('nan')", "#13"},
      {"SELECT int(1e300)", "1.0000000000000001e+300"},
      {"SELECT left$('abc', 'nan')", "#5"},
      {"SELECT left$('abc', 1e300)", "abc"},
      {"SELECT right('abc', 9223372036854775807)", "abc"},
      {"SELECT 'nan' + 1", "#3464"},
      {"SELECT 1 + 'inf'", "#3464"},
      {"SELECT 1e308 + 1e308", "#6"},
      {"SELECT 9223372036854775807 + 1", "9.2233720368547758e+18"},
      {"SELECT dateserial(1e300, 1, 1)", "#6"},
      {"SELECT dateserial(2004, -1e300, 1)", "#6"},
      {"SELECT dateserial(2004, 1, 'nan')", "#13"},
      {"SELECT dateserial(2004, 1, 1e999)", "#13"},
      {"SELECT dateserial(32767, 32767, 32767)", "#5"},
      {"SELECT dateserial(-32768, 1, 1)", "#5"},
      {"SELECT cstr(1e300)", "1E+300"},
  };
  runCases(*this, cases, &JetDialect::rows);
}

TEST_F(JetDialect, LongStatementsAreTranslatedOnceAndRefusedBeyondTheLimits) {
  // A long chain of & is rewritten in one pass; its value is every term.
  QString chain = QStringLiteral("SELECT 1");
  // Built beside the chain: a 1 followed by four hundred 2s. A lost, doubled or reordered term
  // would change the text.
  QString expected = QStringLiteral("1");
  QString sum400 = QStringLiteral("SELECT 1");
  for (int i = 0; i < 400; ++i) {
    chain += QStringLiteral(" & 2");
    expected += QLatin1Char('2');
    sum400 += QStringLiteral(" + 2");
  }
  EXPECT_EQ(rows(chain).join('|'), expected);
  // 1 plus four hundred times 2.
  EXPECT_EQ(rows(sum400).join('|'), "801");
  // Since + and - bind tighter than &, the third operand is 4 - 1 + "a", which adds a text that is
  // no number, and the whole query fails.
  EXPECT_EQ(rows("SELECT 1 & 2 + 3 & 4 - 1 + \"a\" & Null & (5 + 6) + 1").join('|'), "#3464");
  // The operands of & are 1, 2 + 3, 4 - 1 + 2, Null and 5 + 6 + 1. Their texts "1", "5", "5", ""
  // and "12" join to "15512".
  EXPECT_EQ(rows("SELECT 1 & 2 + 3 & 4 - 1 + 2 & Null & (5 + 6) + 1").join('|'), "15512");

  // 16,000 terms: refused by the engine as too complex, without minutes of work.
  QString terms = QStringLiteral("SELECT value FROM glucose WHERE ID=1");
  QString sum = QStringLiteral("SELECT 1");
  for (int i = 0; i < 16000; ++i) {
    terms += QStringLiteral("&1");
    sum += QStringLiteral("+1");
  }
  EXPECT_EQ(rows(terms).join('|'), "#3360");
  EXPECT_EQ(rows(sum).join('|'), "#3360");
  // A text beyond the length the engine takes, and parentheses nested too deep.
  EXPECT_EQ(rows(QStringLiteral("SELECT ") + QString(70000, QLatin1Char('1'))).join('|'), "#3360");
  // Three hundred levels are refused and the forty below are accepted, so the limit on nesting has
  // to stay between the two.
  EXPECT_EQ(rows(QStringLiteral("SELECT ") + QString(300, QLatin1Char('(')) + QStringLiteral("1") +
                 QString(300, QLatin1Char(')')))
                .join('|'),
            "#3360");
  EXPECT_EQ(rows(QStringLiteral("SELECT ") + QString(40, QLatin1Char('(')) + QStringLiteral("1") +
                 QString(40, QLatin1Char(')')))
                .join('|'),
            "1");
  // Unbalanced parentheses are a syntax error.
  EXPECT_EQ(rows("SELECT (1 & 2").join('|'), "#3075");
  EXPECT_EQ(rows("SELECT 1 & 2)").join('|'), "#3075");
}

// The whole file as it is on disk, used to show that a refused statement left no trace in it. A
// file that cannot be opened gives an empty array.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Action statements change a copy of their own, so the shared fixture stays.
class JetActions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counts in the tests below start from these three readings: 120 and 250 on 7 March, 80 on
    // 8 March.
    fixture.glucose("3/7/2004", "07:30", 120)
        .glucose("3/7/2004", "12:00", 250)
        .glucose("3/8/2004", "07:30", 80);
    // The source row of the INSERT ... SELECT test, which finds it by template_id 5. Its event of
    // 0 is what makes the computed profile there -113.
    fixture.row("template_insulin", {{"template_id", 5},
                                     {"vtime", PatientDb::time("07:00")},
                                     {"bolusie", 4},
                                     {"basalie", 0},
                                     {"desc", "Rapid"},
                                     {"event", 0},
                                     {"method", 0},
                                     {"comment", "tmpl"},
                                     {"rapid", true}});
    fixture.row("template_detailed_intakes", {{"lID", 9}, {"desc", "Apfel"}, {"be", 1}, {"kcal", 52}});
    auto engine = jet::DBEngine::create("DAO.DBEngine.36");
    db = engine->OpenDatabase(fixture.path(), false, false,
                              QStringLiteral("MS Access;pwd=") + fixture.password());
    ASSERT_TRUE(db);
  }

  QString one(const QString& sql) {
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    if (!rs) return QStringLiteral("#%1").arg(automation::errorState().number());
    return rs->isEOF() ? QStringLiteral("<none>") : show(rs->Value(0));
  }

  // Members are destroyed in reverse order, so db lets go of its database before the fixture it
  // was opened on is destroyed. Keep db declared after fixture.
  PatientDb fixture;
  std::shared_ptr<jet::Database> db;
};

TEST_F(JetActions, DeleteStarFrom) {
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE (value > 200)"));
  // The 250 is the one reading above 200. The second DELETE, in the standard form without the
  // star, then takes the 80 of 8 March and leaves the 120.
  EXPECT_EQ(db->RecordsAffected(), 1);
  EXPECT_EQ(one("SELECT count(*) FROM glucose"), "2");
  ASSERT_TRUE(db->Execute("DELETE FROM glucose WHERE vdate=#3/8/2004#"));
  EXPECT_EQ(one("SELECT count(*) FROM glucose"), "1");
}

// Values must go to the column that bears their name or alias, not to the column at the same
// position. The checks therefore filter on several columns at once: if two were swapped, the row
// would not be found.
TEST_F(JetActions, InsertFromSelectMapsColumnsByName) {
  // The template copy: columns named in another order than the table's.
  ASSERT_TRUE(
      db->Execute("INSERT INTO insulin SELECT#3/9/2004# as vdate, vtime, bolusie, basalie, "
                  "desc,event,method,comment,rapid  FROM template_insulin WHERE  template_ID=5"))
      << automation::errorState().description().toStdString();
  EXPECT_EQ(one("SELECT comment FROM insulin WHERE vdate=#3/9/2004# AND vtime=#07:00# AND rapid=true"),
            "tmpl");
  ASSERT_TRUE(
      db->Execute("INSERT INTO insulinpump SELECT #3/9/2004# as vdate, vtime, bolusie as amount, 1 as "
                  "type, cint(event-113) as profile, event, desc, comment  FROM template_insulin WHERE  "
                  "template_ID=5"));
  // The profile is cint(event-113) with event 0, and amount is the template's bolusie of 4 under
  // another name.
  EXPECT_EQ(one("SELECT amount FROM insulinpump WHERE type=1 AND profile=-113"), "4");
  ASSERT_TRUE(
      db->Execute("INSERT INTO detailed_intakes SELECT 77 AS lid, desc, be,ballast,chol, fett, kcal,kh,"
                  "protein,wasser FROM template_detailed_intakes WHERE  lID=9"));
  EXPECT_EQ(one("SELECT desc FROM detailed_intakes WHERE lID=77"), "Apfel");
  // A column the table lacks is refused.
  EXPECT_FALSE(db->Execute("INSERT INTO insulin SELECT vtime AS nosuch FROM template_insulin"));
  // The alias nosuch matches no column of insulin. The statement has to fail here, not drop the
  // value without notice.
  EXPECT_EQ(automation::errorState().number(), 3127);
}

TEST_F(JetActions, StoredQueriesAreViews) {
  const QString d = "#3/7/2004#";
  ASSERT_TRUE(db->CreateQueryDef("union_vDate_vTime",
                                 "select vDate,vTime from activities WHERE vdate=" + d +
                                     " UNION select vDate, vTime from glucose WHERE vdate=" + d + " ;"));
  // No activity was entered for 7 March, so both rows come from glucose.
  EXPECT_EQ(one("SELECT count(*) FROM union_vDate_vTime"), "2");
  // A name already in use is refused; the stored query is not replaced. To change one, delete it
  // first.
  EXPECT_FALSE(db->CreateQueryDef("union_vDate_vTime", "SELECT 1"));
  EXPECT_EQ(automation::errorState().number(), 3012);
  // Stored names are found regardless of case, as table and column names are.
  EXPECT_TRUE(db->QueryDefs().contains("UNION_VDATE_VTIME"));
  ASSERT_TRUE(db->QueryDefs().Delete("union_vDate_vTime"));
  EXPECT_FALSE(db->QueryDefs().Delete("union_vDate_vTime"));
  EXPECT_EQ(automation::errorState().number(), 3265);
  // Once deleted, the name is answered like that of a table that does not exist.
  EXPECT_EQ(one("SELECT count(*) FROM union_vDate_vTime"), "#3078");
}

TEST_F(JetActions, UpdateStatementAndTrueLiteral) {
  ASSERT_TRUE(db->Execute("UPDATE template_insulin SET rapid=false WHERE template_id=5"));
  EXPECT_EQ(one("SELECT count(*) FROM template_insulin WHERE rapid=false"), "1");
  // The counterpart of a DELETE given to OpenRecordset: Execute takes statements that change
  // something and refuses one that returns rows.
  EXPECT_FALSE(db->Execute("SELECT * FROM glucose"));
  EXPECT_EQ(automation::errorState().number(), 3065);
}

// The time stays a division in the translated text, so the engine computes the same double as the
// code that stored the value, and an equality such as vtime=#07:30# can hold. 07:30 is 7 * 3600 +
// 30 * 60 = 27000 seconds. An empty result means the text is no literal: month 13, a two-digit
// year or a plain word.
TEST(JetSqlTranslation, DateLiteralIsTheWritersDivision) {
  EXPECT_EQ(jet::jetDateLiteral("3/7/2004"), "38053");
  EXPECT_EQ(jet::jetDateLiteral("07:30"), "(27000/86400.0)");
  EXPECT_EQ(jet::jetDateLiteral("3/7/2004 07:30:15"), "(38053+27015/86400.0)");
  EXPECT_EQ(jet::jetDateLiteral("7:30 PM"), "(70200/86400.0)");
  EXPECT_EQ(jet::jetDateLiteral("13/1/2004"), "");
  EXPECT_EQ(jet::jetDateLiteral("3/7/04"), "");
  EXPECT_EQ(jet::jetDateLiteral("x"), "");
}

}  // namespace

// A text calls the dialect's functions and the database library's plain
// ones; every other function of the library (one that hands out an address,
// exports the file, loads code or reads files) is refused as a function that
// does not exist is, wherever the text names it, and runs nothing.
TEST_F(JetActions, FunctionsOutsideTheDialectAreUndefined) {
  // Counted before anything runs and compared at the end, leaving out the two views the test
  // itself creates, so a table or view made by a refused call would be noticed.
  const QString schema = one("SELECT count(*) FROM sqlite_master");
  // The first six cases show what must keep working, the rest what must be refused. The refused
  // names appear in the select list, in WHERE, in ORDER BY and in a subquery, and once in mixed
  // case, since the check must not depend on place or spelling.
  const std::vector<QueryCase> called = {
      {"SELECT abs(-2)", "2"},
      {"SELECT round(2.5) + round(7.25, 0)", "10"},
      {"SELECT lower('AB') & upper('cd') & length('xyz')", "abCD3"},
      {"SELECT coalesce(Null, 3) + ifnull(Null, 4)", "7"},
      {"SELECT count(*) FROM glucose WHERE comment LIKE 'x%' OR comment IS NULL", "3"},
      {"SELECT Max(value) - Min(value) + Sum(0) FROM glucose", "170"},
      {"SELECT nosuchfunction(1)", "#3085"},
      {"SELECT fts3_tokenizer('simple')", "#3085"},
      {"SELECT FTS3_Tokenizer('simple', cstr(0))", "#3085"},
      {"SELECT sqlcipher_export('main')", "#3085"},
      {"SELECT load_extension('libm.so.6', 'cos')", "#3085"},
      {"SELECT readfile('/etc/passwd')", "#3085"},
      {"SELECT writefile('/tmp/zevaro-written', 'x')", "#3085"},
      {"SELECT sqlite_compileoption_get(0)", "#3085"},
      {"SELECT value FROM glucose WHERE zeroblob(2000000000) IS NOT NULL", "#3085"},
      {"SELECT (SELECT randomblob(8)) AS r", "#3085"},
      {"SELECT value FROM glucose ORDER BY printf('%s', value)", "#3085"},
  };
  for (const QueryCase& c : called) {
    automation::errorState().clear();
    EXPECT_EQ(one(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
    // The description has to read the same for a function that exists in the library as for one
    // that does not, so the answer does not reveal which it was.
    if (std::string(c.expected) == "#3085") {
      EXPECT_TRUE(automation::errorState().description().startsWith("no such function: ")) << c.sql;
    }
  }
  // An action or a stored query that names one is refused the same way, and
  // so is a view put into the file past the library.
  EXPECT_FALSE(db->Execute("UPDATE glucose SET comment = cstr(fts3_tokenizer('simple'))"));
  EXPECT_EQ(automation::errorState().number(), 3085);
  // A stored query is stored as a text (one naming an undefined function too).
  ASSERT_TRUE(db->CreateQueryDef("exported", "SELECT sqlcipher_export('main') AS x"));
  EXPECT_EQ(one("SELECT x FROM exported"), "#3085");
  // Put in through the fixture, past CreateQueryDef, to show that the check applies when a view is
  // used and not just when it is made.
  fixture.execute("CREATE VIEW planted AS SELECT fts3_tokenizer('simple') AS x");
  EXPECT_EQ(one("SELECT x FROM planted"), "#3085");
  // All three readings still have no comment, so the refused UPDATE changed none of them.
  EXPECT_EQ(one("SELECT count(*) FROM glucose WHERE comment IS NULL"), "3");
  EXPECT_EQ(one("SELECT count(*) FROM sqlite_master WHERE name NOT IN ('planted', 'exported')"), schema);
}

// A database opened for reading shares the connection of its file with one
// opened for writing; what it prepares reads and never writes, whatever the
// text, while the writing database goes on writing. The library's own
// statements on the writing database (prepared past the engine's texts) are
// held to the statements of the engine too: no pragma that sets, no file
// attached, no trigger or temporary object, no statistics.
TEST_F(JetActions, DatabaseOpenedForReadingRunsNoStatementThatWrites) {
  auto reader =
      jet::DBEngine::create("DAO.DBEngine.36")
          ->OpenDatabase(fixture.path(), false, true, QStringLiteral("MS Access;pwd=") + fixture.password());
  ASSERT_TRUE(reader);
  // Both databases use the same connection object. Reading only can therefore not come from how
  // the file was opened; it has to be switched on around what the reader prepares and runs.
  ASSERT_EQ(&reader->connection(), &db->connection());
  // The number of schema entries and the length of the longest definition, compared again after
  // all the texts have been tried.
  const QString schema = one("SELECT count(*) || ',' || max(length(sql)) FROM sqlite_master");
  struct Text {
    const char* sql;
    bool reads;
    bool writingPrepares;  // prepared on the writing database
  };
  const Text texts[] = {
      {"SELECT count(*) FROM glucose", true, true},
      {"PRAGMA table_info(glucose)", true, true},
      {"PRAGMA schema_version", true, true},
      {"PRAGMA data_version", true, true},
      {"INSERT INTO glucose (vdate, value) VALUES (1, 2)", false, true},
      {"UPDATE glucose SET value = 1", false, true},
      {"DELETE FROM glucose", false, true},
      {"CREATE TABLE planted (a)", false, true},
      {"CREATE TEMP TABLE planted (a)", false, false},
      {"CREATE VIEW planted AS SELECT 1", false, true},
      {"CREATE INDEX planted ON glucose (value)", false, true},
      {"CREATE TRIGGER planted AFTER INSERT ON glucose BEGIN DELETE FROM glucose; END", false, false},
      {"DROP TABLE glucose", false, true},
      {"ALTER TABLE glucose ADD COLUMN planted", false, true},
      {"ATTACH '/tmp/zevaro-attached.db' AS other", false, false},
      {"PRAGMA user_version = 7", false, false},
      {"PRAGMA journal_mode = DELETE", false, false},
      {"PRAGMA writable_schema = 1", false, false},
      {"PRAGMA incremental_vacuum", false, false},
      {"REINDEX glucose", false, true},
      {"ANALYZE", false, false},
      {"VACUUM", false, true},
  };
  const QByteArray before = fileBytes(fixture.path());
  for (const Text& text : texts) {
    {
      // Refused as it is prepared, or (a VACUUM) as it runs.
      const jet::SqliteConnection::ReadingOnly reading(reader->connection(), true);
      automation::errorState().clear();
      jet::Statement statement(reader->connection().handle(), QString::fromUtf8(text.sql));
      // A statement that was not prepared must not be stepped, so it counts as a plain error.
      // VACUUM can be prepared even while reading and is stopped by the step itself.
      const int rc = statement.ok() ? statement.step() : SQLITE_ERROR;
      // A row and a normal end both count as success, as a reading statement may give either.
      EXPECT_EQ(rc == SQLITE_ROW || rc == SQLITE_DONE, text.reads) << text.sql;
      if (!text.reads) {
        // Turns the result code into the error state the callers see, where every refused write
        // has the same number, 3027.
        statement.fail(rc);
        EXPECT_EQ(automation::errorState().number(), 3027) << text.sql;
      }
    }
    // Compared after each text, so a change to the file is reported with the statement that caused
    // it.
    EXPECT_EQ(fileBytes(fixture.path()), before) << text.sql;
    // The reading scope has ended, so this shows what the writing database accepts. The statement
    // is prepared but never stepped, which is why DROP TABLE and DELETE can stand in the list
    // without touching the rows.
    jet::Statement written(db->connection().handle(), QString::fromUtf8(text.sql));
    EXPECT_EQ(written.ok(), text.writingPrepares) << text.sql;
  }
  // The readers' own calls.
  automation::errorState().clear();
  // The limit on functions holds for the reader too and keeps its own number, 3085, apart from the
  // 3027 of a refused write.
  EXPECT_FALSE(reader->OpenRecordset("SELECT sqlcipher_export('main')", jet::dbOpenSnapshot));
  EXPECT_EQ(automation::errorState().number(), 3085);
  EXPECT_FALSE(reader->Execute("DELETE * FROM glucose"));
  EXPECT_EQ(automation::errorState().number(), 3027);
  auto rs = reader->OpenRecordset("SELECT value FROM glucose ORDER BY value", jet::dbOpenDynaset);
  ASSERT_TRUE(rs);
  // The smallest reading of the fixture; the UPDATE, DELETE and DROP TABLE texts above left it in
  // place.
  EXPECT_EQ(show(rs->Value(0)), "80");
  EXPECT_EQ(one("SELECT count(*) || ',' || max(length(sql)) FROM sqlite_master"), schema);
  // The reader and its recordset are still open at this point. Restrictions made for the reader
  // must not stay on the shared connection, so the delete goes through and removes the 250.
  ASSERT_TRUE(db->Execute("DELETE * FROM glucose WHERE value > 200"));
  EXPECT_EQ(one("SELECT count(*) FROM glucose"), "2");
}
