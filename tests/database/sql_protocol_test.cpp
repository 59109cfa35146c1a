/*
 * Checks the exact SQL text that SQL_ChronoProtocol and SQL_Events build from a date period, a
 * daily time range, a weekday list and a choice of record kinds or event codes. The builder calls
 * stand in the parameter lists, so gtest runs them while it sets up the cases, and a shared test
 * body then compares each result with its expected string. The comparison is purely textual and
 * runs no query, so even one blank more or less fails a case.
 */
#include "database/sql_protocol.h"

#include <gtest/gtest.h>

#include "common/language_text.h"
#include "sql_test_support.h"

namespace zevaro::database {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::at;
using testing::day;
using testing::Golden;

// Month and day are both below 13, so swapping them would still give a valid date. Only the exact
// text #3/1/2004# shows that the month comes first.
const double kMarch1 = day(2004, 3, 1);
const double kMarch3 = day(2004, 3, 3);
// The end of the range keeps its seconds (#23:59:59#), while the start 0 is written as #00:00#.
// Because the start is not later than the end, one BETWEEN is enough and nothing is split at
// midnight.
const double kLastMinute = at(23, 59, 59);

// This has to be a macro, because only adjacent literals are joined at compile time. The sort
// order is included, so each SELECT of the union carries its own ORDER by.
#define PERIOD                                                                                           \
  "WHERE (vdate BETWEEN #3/1/2004# AND #3/3/2004#) AND(vtime BETWEEN #00:00# AND #23:59:59#)  ORDER by " \
  "vdate, "                                                                                              \
  "vtime"
// Choose counts from 1, hence the +1: bloodtype 2 picks the third entry, and a value of 120
// becomes "K+120". A type outside 1 to 3 maps to 0 and gets no prefix.
#define GLUCOSE_SELECT                                                                                     \
  "SELECT id, vdate, vtime, event, cstr(Choose(IIf([bloodtype]>=1 AND "                                    \
  "[bloodtype]<=3,[bloodtype],0)+1,\"\", "                                                                 \
  "\"P+\", \"K+\", \"F+\")+cstr(value)) as [ivalue],\"\" as sDesc, cint(\"0\") as iType, comment, method " \
  "from "                                                                                                  \
  "glucose "

class ProtocolBuilderGolden : public ::testing::TestWithParam<Golden> {};

// A null QString equals an empty one, so the cases that expect "" accept either.
TEST_P(ProtocolBuilderGolden, TextIsExact) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// The last argument is a bit mask. Bit 0 selects glucose and bit 7 (0x80) pressure, while bits 2
// and 3 add nothing, so 0x1FF sets nine bits but yields seven SELECTs. A weekday list of "0" adds
// no filter, just like an empty one. A range from 22:00 to 06:00 is split at midnight, and its
// last minute runs to 06:00:59.
INSTANTIATE_TEST_SUITE_P(
    ChronoProtocol, ProtocolBuilderGolden,
    ::testing::Values(
        Golden{"no_kind", SQL_ChronoProtocol(kMarch1, kMarch3, 0, kLastMinute, {}, 0), ""},
        Golden{"insulin2_and_rapid_select_nothing",
               SQL_ChronoProtocol(kMarch1, kMarch3, 0, kLastMinute, {}, 0b1100), ""},
        Golden{"glucose", SQL_ChronoProtocol(kMarch1, kMarch3, 0, kLastMinute, u"0"_qs, 1),
               GLUCOSE_SELECT PERIOD},
        Golden{"all_kinds", SQL_ChronoProtocol(kMarch1, kMarch3, 0, kLastMinute, {}, 0x1FF),
               GLUCOSE_SELECT PERIOD
               " UNION SELECT id, vdate, vtime, event, cstr(bolusie+basalie) as [ivalue], desc as sDesc, "
               "cint(\"2\") as "
               "iType, comment, method from insulin " PERIOD
               " UNION SELECT id, vdate, vtime, event, value as [ivalue], desc as sDesc, cint(\"3\") as "
               "iType, comment, "
               "method  from intakes " PERIOD " UNION SELECT id, vdate, vtime, event, value as [ivalue], "
               "desc as sDesc, cint(\"4\") as iType, comment, "
               "method from activities " PERIOD " UNION SELECT id, vdate, vtime, cint(\"0\") as event, typ "
               "as [ivalue], \"\" as  sDesc, cint(\"10\") as "
               "iType, left$(mMemo&\"\",255) as comment,method  from patdat_doctor " PERIOD
               " UNION SELECT id, vdate, vtime, event, cstr(BPSYS)+ \"/\"+ cstr( BPDIA ) +\"  "
               "P:\"&cstr(BPPulse)  as "
               "[ivalue], \"\" as sDesc , cint(\"1\") as iType, comment,method  from pressure " PERIOD
               " UNION SELECT id, vdate, vtime, event, value as [ivalue], desc as sDesc, cint(\"5\") as "
               "iType, comment, "
               "method from medicaldata " PERIOD},
        Golden{
            "midnight_and_weekdays",
            SQL_ChronoProtocol(kMarch1, kMarch3, at(22, 0), at(6, 0), u"1,7"_qs, 0x80),
            "SELECT id, vdate, vtime, event, cstr(BPSYS)+ \"/\"+ cstr( BPDIA ) +\"  P:\"&cstr(BPPulse)  as "
            "[ivalue], \"\" as sDesc , cint(\"1\") as iType, comment,method  from pressure WHERE (vdate "
            "BETWEEN "
            "#3/1/2004# AND #3/3/2004#) AND( (vtime BETWEEN #22:00# AND #23:59:59#) OR (vtime BETWEEN "
            "#00:00# "
            "AND "
            "#06:00:59#) )  AND (weekday(vdate) IN (1,7) ) ORDER by vdate, vtime"}),
    testing::goldenName);

// Unlike PERIOD this stops before the sort order, because the event filter has to follow it. The
// u"" in front of each use turns the whole joined literal into UTF-16, as the _s suffix requires.
#define EVENTS_PERIOD \
  "WHERE (vdate BETWEEN #3/1/2004# AND #3/3/2004#) AND  (vtime BETWEEN #00:00# AND #23:59:59#) "

// Repeats the condition in all six SELECTs, so it must bring its own WHERE and ORDER by. The unit
// text goes in unchanged, which means a caller has to pass quotes already doubled. With "IE", a
// dose of 12 and the comment x, the insulin row reads "12 IE -x%".
QString eventsText(const QString& condition, const QString& unitText) {
  return u"SELECT id, vdate, vtime, event,  comment,cint(\"0\") as iType from glucose "_s + condition +
         u" UNION SELECT id, vdate, vtime, event, comment, cint(\"1\") as iType  from pressure "_s +
         condition + u" UNION SELECT id, vdate, vtime, event, (insulin.basalie+insulin.bolusie) &\" "_s +
         unitText + u" -\"& insulin.comment &\"%\" as comment, cint(\"2\") as iType  from insulin "_s +
         condition +
         u" UNION SELECT id, vdate, vtime, event,  comment, cint(\"3\") as iType  from intakes "_s +
         condition +
         u" UNION SELECT id, vdate, vtime, event, comment, cint(\"4\") as iType  from activities "_s +
         condition +
         u" UNION SELECT id, vdate, vtime, event, comment, cint(\"5\") as iType  from EventProt "_s +
         condition;
}

// Selectors 0, 1 and 2 stand for the code ranges 70 to 140, 70 to 85 and 86 to 99; other numbers,
// such as 77 or 5, are compared directly. A plain range text is copied as given, with its leading
// blank, whereas text holding more than a range is replaced by BETWEEN 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Events, ProtocolBuilderGolden,
    ::testing::Values(
        Golden{"selector_0", SQL_Events(kMarch1, kMarch3, 0, kLastMinute, u"0"_qs, QVariant(0), u"IE"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event BETWEEN 70 AND 140)  ORDER by vdate, vtime"_s,
                          u"IE"_qs)},
        Golden{"selector_1", SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(1), u"IE"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event BETWEEN 70 AND 85)  ORDER by vdate, vtime"_s,
                          u"IE"_qs)},
        Golden{"selector_2", SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(2), u"IE"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event BETWEEN 86 AND 99)  ORDER by vdate, vtime"_s,
                          u"IE"_qs)},
        Golden{"code", SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(77), u"IE"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event =77) ORDER by vdate, vtime"_s, u"IE"_qs)},
        Golden{"range_text",
               SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(u" BETWEEN 73 and 74"_qs), u"IE"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event  BETWEEN 73 and 74)  ORDER by vdate, vtime"_s,
                          u"IE"_qs)},
        Golden{
            "unsafe_range_text",
            SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(u" BETWEEN 1 and 2) OR (1=1"_qs),
                       u"IE"_qs),
            eventsText(u"" EVENTS_PERIOD " AND (event BETWEEN 1 and 0)  ORDER by vdate, vtime"_s, u"IE"_qs)},
        Golden{
            "midnight_and_weekdays",
            SQL_Events(kMarch1, kMarch3, at(22, 0), at(6, 0), u"2"_qs, QVariant(5), u"IE"_qs),
            eventsText(
                u"WHERE (vdate BETWEEN #3/1/2004# AND #3/3/2004#) AND ( (vtime BETWEEN #22:00# AND "
                u"#23:59:59#) "
                "OR  (vtime BETWEEN #00:00# AND #06:00:59#) )  AND (weekday(vdate) IN (2) ) AND (event =5) "
                "ORDER by vdate, vtime"_s,
                u"IE"_qs)},
        // A quote in the language text stays inside the text value.
        Golden{"quoted_unit_text",
               SQL_Events(kMarch1, kMarch3, 0, kLastMinute, {}, QVariant(0), u"I\"E\" OR 1=1 --"_qs),
               eventsText(u"" EVENTS_PERIOD " AND (event BETWEEN 70 AND 140)  ORDER by vdate, vtime"_s,
                          u"I\"\"E\"\" OR 1=1 --"_qs)}),
    testing::goldenName);

TEST(SqlEvents, CallerFormsTakeTheUnitTextFromTheLanguageComponent) {
  // If the lookup has no value, the unit text is empty and the forms must still agree.
  const QString unitText = common::loadres(5412).value_or(QString());
  const QString expected = SQL_Events(kMarch1, kMarch3, 0, kLastMinute, u"0"_s, QVariant(1), unitText);
  EXPECT_EQ(SQL_Events(kMarch1, kMarch3, 0, kLastMinute, u"0"_s, QVariant(1)), expected);
  // This form takes two more arguments, a leading 0 and a text before the weekday list, and
  // neither may change the result.
  EXPECT_EQ(SQL_Events(0, kMarch1, kMarch3, 0, kLastMinute, u"ignored"_s, u"0"_s, QVariant(1)), expected);
}

}  // namespace
}  // namespace zevaro::database
