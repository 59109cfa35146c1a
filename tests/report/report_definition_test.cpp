// Report definition texts: splitting into elements and reading one entry.
#include "report/report_definition.h"

#include <gtest/gtest.h>

#include "platform/automation/ole_date.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::toOleDate;
using zevaro::report::next_token;
using zevaro::report::split_text;

TEST(SplitTextTest, ElementsOfDefinitionTexts) {
  struct Case {
    QString text;
    QStringList elements;
  };
  const Case cases[] = {
      {"A|B|", {"A", "B", ""}}, {"A|B", {"A", "B"}}, {"A", {"", "A"}},
      {"", {"", ""}},           {"|A", {"", "A"}},   {"A||B|C", {"A", "B|C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_text(c.text, "|"), c.elements) << c.text.toStdString();
  QString whole = "ohne";
  EXPECT_EQ(next_token(whole, "|"), "");
  EXPECT_EQ(whole, "ohne");
}

// A day of an entry names a day of the calendar, or none: a month or a day
// out of its range is no day (it is not carried into the next month or
// year); years of two digits count from 1930 to 2029.
TEST(EntryDayTest, DaysOfTheCalendarAndShortYears) {
  using zevaro::report::entryDay;
  struct Case {
    int year, month, day;
    std::optional<QDate> date;  // nothing: no day; invalid QDate: the date value 0
  };
  const Case cases[] = {
      {2024, 2, 29, QDate(2024, 2, 29)}, {24, 3, 1, QDate(2024, 3, 1)}, {29, 12, 31, QDate(2029, 12, 31)},
      {30, 1, 1, QDate(1930, 1, 1)},     {75, 3, 1, QDate(1975, 3, 1)}, {0, 1, 1, QDate(2000, 1, 1)},
      {1899, 12, 30, QDate()},           {10000, 1, 1, QDate()},        {50, 1, 1, QDate(1950, 1, 1)},
      {2024, 13, 1, std::nullopt},       {2024, 0, 1, std::nullopt},    {2024, 3, 0, std::nullopt},
      {2023, 2, 29, std::nullopt},       {2024, 4, 31, std::nullopt},   {2024, 3, 32, std::nullopt},
      {3202, 43, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::to_string(c.day) + "." + std::to_string(c.month) + "." + std::to_string(c.year);
    const std::optional<zevaro::automation::OleDate> day = entryDay(c.year, c.month, c.day);
    ASSERT_EQ(day.has_value(), c.date.has_value()) << what;
    if (day) {
      EXPECT_EQ(*day, c.date->isValid() ? toOleDate(*c.date) : 0.0) << what;
    }
  }
}

using ProcessReportTest = ReportTest;

TEST_F(ProcessReportTest, EntriesSetTypePeriodTimesAndWeekdays) {
  struct Case {
    const char* entry;
    int type;
    QDate from;  // invalid: the period stays
    QDate until;
    QTime timeFrom;
    QTime timeUntil;
    const char* days;
  };
  const Case cases[] = {
      {"0160103202431032024000023591234567", 16, {2024, 3, 1}, {2024, 3, 31}, {0, 0}, {23, 59}, ""},
      {"040010320243103202407002000023456",
       40,
       {2024, 3, 1},
       {2024, 3, 31},
       {7, 0},
       {20, 0},
       "2, 3, 4, 5, 6"},
      {"0400103202431032024", 40, {2024, 3, 1}, {2024, 3, 31}, {0, 0}, {0, 0}, ""},
      {"0420103202431032024000023593313000", 42, {2024, 3, 1}, {2024, 3, 31}, {0, 0}, {23, 59}, "1, 3"},
      // Month 13 and day 0 name no day: the entry gives no period.
      {"0420113202400032024", 42, {}, {}, {0, 0}, {0, 0}, "7"},
      {" 5 0103002431032024", 5, {2024, 3, 1}, {2024, 3, 31}, {0, 0}, {0, 0}, ""},
  };
  for (const Case& c : cases) {
    report->setdatefrom(0);
    report->setDateUntil(0);
    report->setTimeFrom(0);
    report->setTimeUntil(0);
    report->setDays("7");
    report->ProcessReport(c.entry);
    EXPECT_EQ(report->ReportType(), c.type) << c.entry;
    EXPECT_EQ(report->datefrom(), toOleDate(c.from)) << c.entry;
    EXPECT_EQ(report->DateUntil(), toOleDate(c.until)) << c.entry;
    EXPECT_EQ(zevaro::automation::oleToTime(report->TimeFrom()), c.timeFrom) << c.entry;
    EXPECT_EQ(zevaro::automation::oleToTime(report->TimeUntil()), c.timeUntil) << c.entry;
    EXPECT_EQ(report->Days(), c.days) << c.entry;
  }
}

TEST_F(ProcessReportTest, EntriesWithoutBothDaysKeepThePeriod) {
  report->setdatefrom(45000);
  report->setDateUntil(45010);
  report->setDays("2");
  report->ProcessReport("012");
  EXPECT_EQ(report->ReportType(), 12);
  report->ProcessReport("0163012189931032024");
  EXPECT_EQ(report->ReportType(), 16);
  report->ProcessReport("abc0103202431032024");  // the type does not read: kept
  EXPECT_EQ(report->ReportType(), 16);
  EXPECT_EQ(report->datefrom(), toOleDate(QDate(2024, 3, 1))) << "its days still apply";
  report->ProcessReport("0150103202431");
  EXPECT_EQ(report->ReportType(), 15);
  EXPECT_EQ(report->DateUntil(), toOleDate(QDate(2024, 3, 31)));
}

}  // namespace
}  // namespace report_test
