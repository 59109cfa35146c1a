/*
 * Pins the exact text of the SQL conditions built from dates, times and filter texts. The literal
 * functions turn OLE dates into #...# literals and combine them into ranges. The normalizers parse
 * a filter text and write it anew in one fixed form, and the clause functions wrap that form in "
 * AND (...)". Three results have to stay apart: an empty string means no condition, a text is a
 * condition, and nullopt is a refused input. The clauses turn a refused input into a condition
 * that matches no row, because dropping it would widen the selection.
 */
#include "database/sql_criteria.h"

#include <gtest/gtest.h>

#include "database/sql_literals.h"
#include "platform/jet/jet_sql.h"
#include "sql_test_support.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;

TEST(SqlLiterals, DateAndTimeLiterals) {
  // An OLE date keeps the day in its whole part and the time in its fraction. Both functions get
  // the same sum and must each take their own part; rounding the last second up would move the
  // date to January 1, 2005.
  const double lastSecondOf2004 = day(2004, 12, 31) + at(23, 59, 59);
  EXPECT_EQ(SQL_FormatDate(lastSecondOf2004), u"#12/31/2004#");
  EXPECT_EQ(SQL_FormatTime(lastSecondOf2004), u"#23:59:59#");  // seconds kept
  EXPECT_EQ(SQL_FormatDate(day(2004, 3, 7)), u"#3/7/2004#");
  EXPECT_EQ(SQL_FormatTime(at(7, 5, 59)), u"#07:05:59#");
  EXPECT_EQ(SQL_FormatTime(at(7, 5, 0)), u"#07:05#");  // no seconds: none written
  EXPECT_EQ(SQL_FormatTime(0.0), u"#00:00#");
  EXPECT_EQ(SQL_FormatDate(0.0), u"#12/30/1899#");
  // Values that are no date, or lie far beyond the year 9999, give an empty string instead of a
  // literal. Zero is not among them: it is December 30, 1899.
  EXPECT_EQ(SQL_FormatDate(std::numeric_limits<double>::quiet_NaN()), QString());
  EXPECT_EQ(SQL_FormatTime(1e12), QString());
}

// Every day a date can hold is written as a literal the engine reads back as
// that day: the year always in four digits.
TEST(SqlLiterals, EveryDateLiteralIsReadBackAsItsDay) {
  struct Case {
    QDate date;
    const char* literal;
  };
  const Case cases[] = {
      {QDate(100, 1, 1), "#1/1/0100#"},      {QDate(900, 1, 5), "#1/5/0900#"},
      {QDate(999, 12, 31), "#12/31/0999#"},  {QDate(1000, 1, 1), "#1/1/1000#"},
      {QDate(1899, 12, 30), "#12/30/1899#"}, {QDate(9999, 12, 31), "#12/31/9999#"},
  };
  for (const Case& c : cases) {
    const double ole = automation::toOleDate(c.date);
    const QString literal = SQL_FormatDate(ole);
    EXPECT_EQ(literal, QLatin1String(c.literal));
    // The # signs are cut off before the engine's function reads the literal. It answers with the
    // day number as text, so 12/30/1899 gives "0" and 1/1/0100 gives "-657434".
    EXPECT_EQ(jet::jetDateLiteral(literal.mid(1, literal.size() - 2)), QString::number(qint64(ole)))
        << c.literal;
  }
}

TEST(SqlLiterals, DateTimeCriteria) {
  const double from = day(2004, 3, 1), until = day(2004, 3, 31);
  EXPECT_EQ(
      SQL_DateTimeCriteria(from, until, at(8, 0), at(20, 0), u"intakes.vdate"_qs, u"intakes.vtime"_qs, {}),
      u"(intakes.vdate BETWEEN #3/1/2004# AND #3/31/2004#)  AND (intakes.vtime BETWEEN #08:00# AND "
      u"#20:00:59#) ");
  // A from time later than the until time means a window over midnight, which one BETWEEN cannot
  // express, so it is split at 23:59:59 and 00:00. The until time 06:00 takes in its whole minute
  // and becomes 06:00:59. The weekday text "0" adds nothing.
  EXPECT_EQ(
      SQL_DateTimeCriteria(from, until, at(22, 0), at(6, 0), u"vdate"_qs, u"vtime"_qs, u"0"_qs),
      u"(vdate BETWEEN #3/1/2004# AND #3/31/2004#)  AND ( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime "
      "BETWEEN #00:00# AND #06:00:59#) ) ");
  // An until time of 00:00 adds no time condition, whatever the from time.
  EXPECT_EQ(SQL_DateTimeCriteria(from, until, at(9, 0), 0.0, u"vdate"_qs, u"vtime"_qs, {}),
            u"(vdate BETWEEN #3/1/2004# AND #3/31/2004#) ");
  EXPECT_EQ(SQL_DateTimeCriteria(from, until, 0.0, 0.0, u"intakes.vdate"_qs, u"x"_qs, u"1, 7"_qs),
            u"(intakes.vdate BETWEEN #3/1/2004# AND #3/31/2004#)  AND (weekday(vdate) IN (1,7)) ");
  // weekday() returns 1 to 7, so IN (0) matches no row.
  EXPECT_EQ(SQL_DateTimeCriteria(from, until, 0.0, 0.0, u"vdate"_qs, u"vtime"_qs, u"8"_qs),
            u"(vdate BETWEEN #3/1/2004# AND #3/31/2004#)  AND (weekday(vdate) IN (0)) ");
}

// Validity means a value other than zero. Date zero itself and the text "00:00" both come to 0 and
// are refused, while "07:30" is a fraction of a day and passes.
TEST(SqlLiterals, IsValidDate) {
  EXPECT_FALSE(IsValidDate(QVariant()));
  EXPECT_FALSE(IsValidDate(QVariant(0.0)));
  EXPECT_FALSE(IsValidDate(QVariant(QString())));
  EXPECT_FALSE(IsValidDate(QVariant(u"no date"_qs)));
  EXPECT_FALSE(IsValidDate(QVariant(QDate(1899, 12, 30))));
  EXPECT_TRUE(IsValidDate(QVariant(0.5)));  // 12:00 on date zero
  EXPECT_TRUE(IsValidDate(QVariant(day(2004, 3, 7))));
  EXPECT_TRUE(IsValidDate(QVariant(QDate(2004, 3, 7))));
  EXPECT_TRUE(IsValidDate(QVariant(u"07.03.2004"_qs)));  // the tests run in de_DE
  EXPECT_TRUE(IsValidDate(QVariant(u"7.3.2004 12:30"_qs)));
  EXPECT_FALSE(IsValidDate(QVariant(u"00:00"_qs)));
  EXPECT_TRUE(IsValidDate(QVariant(u"07:30"_qs)));
}

TEST(SqlLiterals, FormatDecWritesAPoint) {
  EXPECT_EQ(FormatDec(1.5, u"0.0"_qs), u"1.5"_qs);  // the tests run in de_DE, whose separator is a comma
  // 2.25 is exact in binary, so this is a true half, and it is rounded away from zero; rounding to
  // even would give 2.2.
  EXPECT_EQ(FormatDec(2.25, u"0.0"_qs), u"2.3"_qs);
  EXPECT_EQ(FormatDec(12, u"0"_qs), u"12"_qs);
}

struct NormalCase {
  const char* input;
  std::optional<QString> expected;
};

TEST(SqlCriteria, WeekdayLists) {
  // A lone 0 stands for no restriction, but 0 inside a list is refused like any other number
  // outside 1 to 7.
  const NormalCase cases[] = {
      {"", QString()},           {"0", QString()},
      {" 0 ", QString()},        {"1,7", u"1,7"_qs},
      {" 2, 3 ,4", u"2,3,4"_qs}, {"1;7", std::nullopt},
      {"8", std::nullopt},       {"0,1", std::nullopt},
      {"1,", std::nullopt},      {"1) OR (1=1", std::nullopt},
      {"1 7", std::nullopt},     {"-1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeWeekdays(QString::fromUtf8(c.input)), c.expected) << c.input;
}

TEST(SqlCriteria, ValueConditions) {
  // Accepted is one comparison, BETWEEN or IN, with plain numbers. The numbers are written anew,
  // so "+.5" becomes 0.5 and "180." becomes 180. Anything left over after the condition refuses
  // the whole text, which is why "> 180 OR 1=1" does not pass as "> 180".
  const NormalCase cases[] = {
      {"", QString()},
      {">180", u"> 180"_qs},
      {" <50", u"< 50"_qs},
      {"<= 12.5", u"<= 12.5"_qs},
      {"<>0", u"<> 0"_qs},
      {"= -3", u"= -3"_qs},
      {">=+.5", u">= 0.5"_qs},
      {" BETWEEN 70 AND 180", u"BETWEEN 70 AND 180"_qs},
      {"between 70 and 180.", u"BETWEEN 70 AND 180"_qs},
      {"in (1, 2,3)", u"IN (1,2,3)"_qs},
      {"value > 180", std::nullopt},  // names the column itself
      {"> 180 OR 1=1", std::nullopt},
      {"> '1'", std::nullopt},
      {"> \"1\"", std::nullopt},
      {"=> 5", std::nullopt},
      {"> 1,5", std::nullopt},
      {"BETWEEN 1 AND", std::nullopt},
      {"IN ()", std::nullopt},
      {"IN (1,2", std::nullopt},
      {"LIKE 5", std::nullopt},
      {"> 5; DELETE * FROM glucose", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalizeValueCondition(QString::fromUtf8(c.input)), c.expected) << c.input;
}

TEST(SqlCriteria, BloodTypeAndTypeLists) {
  EXPECT_EQ(normalizeBloodTypes(u""_qs), QString());
  EXPECT_EQ(normalizeBloodTypes(u"0, 255"_qs), u"0,255"_qs);
  EXPECT_EQ(normalizeBloodTypes(u"256"_qs), std::nullopt);
  EXPECT_EQ(normalizeBloodTypes(u"0)"_qs), std::nullopt);
  // In a type list 0 alone means no restriction, whereas in the blood types above 0 is a value of
  // its own.
  EXPECT_EQ(normalizeTypeList(u"0"_qs), QString());
  EXPECT_EQ(normalizeTypeList(u"1,2, 7"_qs), u"1,2,7"_qs);
  EXPECT_EQ(normalizeTypeList(u"1 or 1=1"_qs), std::nullopt);
}

TEST(SqlCriteria, OrderTexts) {
  EXPECT_EQ(normalizeOrderText(u""_qs), QString());
  EXPECT_EQ(normalizeOrderText(u"vtime"_qs), u"vtime"_qs);
  EXPECT_EQ(normalizeOrderText(u" vdate desc,insulin.vtime "_qs), u"vdate DESC, insulin.vtime"_qs);
  EXPECT_EQ(normalizeOrderText(u"vdate; DELETE * FROM insulin"_qs), std::nullopt);
  EXPECT_EQ(normalizeOrderText(u"(SELECT 1)"_qs), std::nullopt);
}

TEST(SqlCriteria, EventFilters) {
  // A filter is either a range or a number. The range text is rebuilt with a leading blank and a
  // small "and", whatever the input's case, as the BETWEEN 70 AND 72 case shows.
  const auto range = normalizeEventFilter(QVariant(u" BETWEEN 73 and 74"_qs));
  ASSERT_TRUE(range);
  EXPECT_TRUE(range->isRange);
  EXPECT_EQ(range->rangeText, u" BETWEEN 73 and 74"_qs);
  EXPECT_EQ(normalizeEventFilter(QVariant(u"BETWEEN 70 AND 72"_qs))->rangeText, u" BETWEEN 70 and 72"_qs);
  EXPECT_FALSE(normalizeEventFilter(QVariant(u" BETWEEN 1 and 2) OR (1=1"_qs)));
  EXPECT_EQ(normalizeEventFilter(QVariant(2))->number, 2);
  EXPECT_EQ(normalizeEventFilter(QVariant(u"9"_qs))->number, 9);
  EXPECT_EQ(normalizeEventFilter(QVariant())->number, 0);
  EXPECT_FALSE(normalizeEventFilter(QVariant(1.5)));
  EXPECT_FALSE(normalizeEventFilter(QVariant(40000)));
  EXPECT_FALSE(normalizeEventFilter(QVariant(u"9 OR 1=1"_qs)));
}

TEST(SqlCriteria, ClausesOfInvalidConditionsMatchNoRow) {
  EXPECT_EQ(weekdayClause(u"0"_qs), QString());
  EXPECT_EQ(weekdayClause(u"2,3"_qs), u" AND (weekday(vdate) IN (2,3) )"_qs);
  EXPECT_EQ(weekdayClause(u"1;7"_qs), u" AND (weekday(vdate) IN (0) )"_qs);
  EXPECT_EQ(valueClause(u" >180"_qs), u" AND (value > 180) "_qs);
  // BETWEEN 1 AND 0 asks for a value of at least 1 and at most 0, which none can be. The blood
  // type clause reads NULL as 0 and then asks for -1, outside the accepted 0 to 255. Without a
  // value column a valid condition is left out, but a refused one still blocks all rows with 1=0.
  EXPECT_EQ(valueClause(u"> 1 OR 1=1"_qs), u" AND (value BETWEEN 1 AND 0) "_qs);
  EXPECT_EQ(bloodTypeClause(u"1,x"_qs), u" AND (IIf(bloodtype IS NULL, 0, bloodtype) IN (-1) ) "_qs);
  EXPECT_EQ(valueClauseWithoutValueColumn(u">1"_qs), QString());
  EXPECT_EQ(valueClauseWithoutValueColumn(u"x"_qs), u" AND (1=0) "_qs);
}

}  // namespace
}  // namespace zevaro::database
