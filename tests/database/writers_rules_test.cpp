// The pure rules of the writers: stored texts, rounding to one decimal,
// insulin routing, template weekdays and menu captions.
#include <gtest/gtest.h>

#include "database/writer_rules.h"

namespace zevaro::database {
namespace {

// Pins the writers' rule functions by calling them directly with literal inputs and comparing the
// exact result, without a database or fixture. The larger tests keep their inputs beside the
// expected value in a table and stream the input into the failure message, so a broken row
// identifies itself. The tests share no state and can run in any order.
TEST(WriterRules, StoredTextGetsOneTrailingBlankOnlyOnce) {
  struct Case {
    QString text, stored, compared;
  };
  const Case cases[] = {
      {"", " ", ""},       {"abc", "abc ", "abc"}, {"abc ", "abc ", "abc"},  // saved twice: unchanged
      {" x", " x ", " x"}, {"a  ", "a  ", "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedText(c.text), c.stored) << c.text.toStdString();
    // Storing a stored text again must change nothing, or repeated saves would lengthen it by a
    // blank every time.
    EXPECT_EQ(storedText(storedText(c.text)), c.stored) << c.text.toStdString();
    EXPECT_EQ(comparedText(c.stored), c.compared) << c.text.toStdString();
  }
}

TEST(WriterRules, RoundsToTenthOnTheDecimalValue) {
  struct Case {
    double value;
    double rounded;
  };
  // Ties go away from zero: 2.75 gives 2.8 and -1.25 gives -1.3. The nearest double to 16.65 lies
  // just below it, so rounding the exact binary value would give 16.6 instead of 16.7.
  const Case cases[] = {
      {1.04, 1.0},   {2.76, 2.8},  {2.75, 2.8},  {16.65, 16.7}, {4.04, 4.0},    {0.0, 0.0},
      {-1.25, -1.3}, {-0.04, 0.0}, {12.0, 12.0}, {0.05, 0.1},   {99.95, 100.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundToTenth(c.value), c.rounded) << c.value;
  }
  // A single-precision amount rounds on its own decimal form: 0.15f is
  // 0.1500000059604645 as a double, 2.25f is exact.
  EXPECT_EQ(roundToTenth(0.15f), 0.2);
  EXPECT_EQ(roundToTenth(2.25f), 2.3);
  EXPECT_EQ(roundToTenth(0.1f), 0.1);
}

TEST(WriterRules, TextLiteralDoublesQuotes) {
  EXPECT_EQ(textLiteral("abc"), "'abc'");
  EXPECT_EQ(textLiteral("O'Brien, 2"), "'O''Brien, 2'");
  // Two quotes double to four, and the enclosing pair makes six.
  EXPECT_EQ(textLiteral("''"), "''''''");
  EXPECT_EQ(textLiteral(""), "''");
}

TEST(WriterRules, DoselessInsulinRowsWithCommentOrEventGoToTheEventProtocol) {
  struct Case {
    double bolus, basal;
    QString comment;
    int event;
    InsulinRoute route;
  };
  // A non-zero sum of bolus and basal goes to Insulin whatever else the row holds, as 0 + 12 with
  // a note and event 5 shows. With a zero sum, a comment that is not blank or a positive event
  // code selects EventProtocol; -3 does not.
  const Case cases[] = {
      {4, 0, "", 0, InsulinRoute::Insulin},
      {0, 12, "note", 5, InsulinRoute::Insulin},
      {0, 0, "", 0, InsulinRoute::Insulin},   // nothing at all: 0 units
      {0, 0, " ", 0, InsulinRoute::Insulin},  // a stored empty comment is empty
      {0, 0, "", -3, InsulinRoute::Insulin},
      {0, 0, "only a comment", 0, InsulinRoute::EventProtocol},
      {0, 0, "", 4, InsulinRoute::EventProtocol},  // codes the bit test of 115 drops
      {0, 0, "", 8, InsulinRoute::EventProtocol},
      {0, 0, "", 114, InsulinRoute::EventProtocol},
      {0, 0, "", 128, InsulinRoute::EventProtocol},
      {0, 0, "", 1, InsulinRoute::EventProtocol},
      {0, 0, "", 101, InsulinRoute::EventProtocol},
      {2, -2, "x", 0, InsulinRoute::EventProtocol},  // the sum decides
  };
  for (const Case& c : cases)
    EXPECT_EQ(routeInsulinRow(c.bolus, c.basal, c.comment, c.event), c.route)
        << c.bolus << "/" << c.basal << " '" << c.comment.toStdString() << "' " << c.event;
}

TEST(WriterRules, TemplateWeekdays) {
  const QDate sunday(2004, 3, 7), monday(2004, 3, 8), saturday(2004, 3, 13), wednesday(2004, 3, 10);
  // The count starts at Sunday = 1, unlike QDate::dayOfWeek(), where Monday is 1.
  EXPECT_EQ(jetWeekday(sunday), 1);
  EXPECT_EQ(jetWeekday(monday), 2);
  EXPECT_EQ(jetWeekday(saturday), 7);
  struct Case {
    QString applyon;
    QDate day;
    bool applies;
  };
  // An empty text or exactly "0" applies on any day. Otherwise the day's digit must occur
  // somewhere in the text, and other characters are ignored: Wednesday is 4, found in "2,4,6".
  // "00" is not "0" and lacks Monday's 2, so it fails.
  const Case cases[] = {
      {"", monday, true},     {"0", saturday, true},   {"17", sunday, true},
      {"17", saturday, true}, {"17", monday, false},   {"2,4,6", wednesday, true},
      {"246", sunday, false}, {"x7y", saturday, true}, {"00", monday, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(templateAppliesOn(c.applyon, c.day), c.applies)
        << c.applyon.toStdString() << " " << c.day.toString().toStdString();
}

TEST(WriterRules, TemplateMenuCaption) {
  const QString twentyFive(25, u'a');
  EXPECT_EQ(templateMenuCaption(twentyFive, 2, 0), twentyFive);
  EXPECT_EQ(templateMenuCaption(twentyFive + "bc", 2, 0), twentyFive + "...");
  // One character over the limit of 25 already triggers the cut, so 26 characters become 28 with
  // the dots.
  EXPECT_EQ(templateMenuCaption(twentyFive + "b", 3, 0), twentyFive + "...");
  EXPECT_EQ(templateMenuCaption("Pumpe", 101, 1), "Pumpe (A)");
  EXPECT_EQ(templateMenuCaption("Pumpe", 100, 2), "Pumpe (B)");
}

}  // namespace
}  // namespace zevaro::database
