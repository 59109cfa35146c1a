/*
 * Drives the calendar control through the ways a host or user reaches it (properties by name,
 * keys, mouse, saved forms) and compares the selected date, the events logged, the paint and query
 * counters and the pixels of a grabbed picture. Most tests share one fixture, which sets 15 March
 * 2004 before it attaches the event log, so each test begins with an empty log. The log and the
 * activity counters only grow, so a test clears the lists or compares with numbers taken just
 * before the step it checks. The marker tests fill a patient database first and name it to the
 * calendar last. The wheel test and the loading checks make calendars of their own, since they
 * need control over the calendar's lifetime or its first events.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QWheelEvent>
#include <limits>

#include "calendar_fixture.h"
#include "diary/calendar_dates.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/ui/scripted_ui_service.h"

namespace calendar_test {
namespace {

using zevaro::automation::AutomationError;
using zevaro::automation::getByName;
using zevaro::automation::setByName;
using namespace zevaro::diary;

// DaysInMonth takes the month first, while dateFromNumbers takes the year first; swapping them
// still compiles. 1900 is divisible by 100 but not by 400, so its February has 28 days, while 2000
// has 29.
TEST(CalendarDates, MonthLengthsAndDatesFromNumbers) {
  EXPECT_EQ(DaysInMonth(2, 2004), 29);
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(4, 2004), 30);
  EXPECT_EQ(DaysInMonth(12, 2004), 31);
  EXPECT_EQ(DaysInMonth(2, 12), 29);  // the stored year number, as it stands

  // Numbers outside the month carry over instead of failing: 31 February 2003 is 3 days past the
  // 28th and becomes 3 March, but 2 March in 2004 with its 29 days. Month 13 is January of the
  // next year, month 0 December of the year before, and day 0 the last day of the month before.
  // Two-digit years turn between 29 and 30: 29 gives 2029, 30 gives 1930.
  struct Case {
    int year, month, day;
    QDate expected;
  } cases[] = {
      {2003, 2, 31, QDate(2003, 3, 3)}, {2004, 2, 31, QDate(2004, 3, 2)},   {12, 5, 1, QDate(2012, 5, 1)},
      {29, 1, 1, QDate(2029, 1, 1)},    {30, 1, 1, QDate(1930, 1, 1)},      {2004, 13, 1, QDate(2005, 1, 1)},
      {2004, 3, 0, QDate(2004, 2, 29)}, {2004, 0, 15, QDate(2003, 12, 15)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dateFromNumbers(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month;
  // Carrying over would lead to 1 January 10000, past the last year allowed, so the result holds
  // no date.
  EXPECT_FALSE(dateFromNumbers(9999, 12, 32));
  // The second argument is the first day of the week, 1 for Sunday and 2 for Monday, and positions
  // run from 1 to 7. The same Monday is therefore 1 in a Monday week and 2 in a Sunday week.
  EXPECT_EQ(weekdayPosition(QDate(2004, 3, 1), 2), 1);  // a Monday in a Monday week
  EXPECT_EQ(weekdayPosition(QDate(2004, 3, 1), 1), 2);
  EXPECT_EQ(weekdayPosition(QDate(2004, 2, 1), 2), 7);  // a Sunday
}

// Writes go through setByName, which hands the raised error back as a result whose number and text
// can be compared. The text is part of what is checked: it names the property and its allowed
// range.
TEST_F(CalendarTest, InvalidValuesRaiseTheRangeErrorAndChangeNothing) {
  struct Case {
    const char* property;
    int value;
    QString text;
  } cases[] = {
      {"Month", 13, "Invalid Property Value.  The value for the Month property must be between 1 and 12."},
      {"Month", 0, "Invalid Property Value.  The value for the Month property must be between 1 and 12."},
      {"Year", 99, "Invalid Property Value.  The value for the Year property must be between 100 and 9999."},
      {"StartOfWeek", 8,
       "Invalid Property Value.  The value for the StartOfWeek property must be between 0 and 7."},
      {"DayNameFormat", 3,
       "Invalid Property Value.  The value for the DayNameFormat property must be between 0 and 2."},
  };
  for (const Case& c : cases) {
    const auto result = setByName(calendar.get(), QLatin1String(c.property), c.value);
    ASSERT_FALSE(result.ok()) << c.property;
    EXPECT_EQ(result.errorNumber(), AutomationError::kObjectErrorBase + 2) << c.property;
    EXPECT_EQ(result.errorText(), c.text);
  }
  // The upper limit for Day follows the month shown: April has 30 days, so 31 is refused here
  // though it would pass in March. Moving to April logs a change of its own, which is why the list
  // is cleared before the refused write.
  calendar->setValue(ole(2004, 4, 10));
  log.changes.clear();
  const auto day31 = setByName(calendar.get(), QStringLiteral("Day"), 31);
  EXPECT_EQ(
      day31.errorText(),
      QStringLiteral("Invalid Property Value.  The value for the Day property must be between 1 and 30."));
  EXPECT_EQ(selected(), QDate(2004, 4, 10));
  EXPECT_EQ(calendar->StartOfWeek(), Calendar::calMonday);
  EXPECT_TRUE(log.changes.isEmpty());
}

// Follows one date change through its stages. WillChangeDate gets the date as the bare numbers
// give it, then the day is limited to the length of the month, and DateChange reports the old date
// and the limited one. From 31 March, month 2 is asked for as 2 March but ends on 29 February.
TEST_F(CalendarTest, SetDateAsksFirstLimitsTheDayAndReports) {
  calendar->setValue(ole(2004, 3, 31));
  log.willChange.clear();
  log.changes.clear();
  calendar->setMonth(2);
  ASSERT_EQ(log.willChange.size(), 1);
  EXPECT_EQ(log.willChange[0], ole(2004, 3, 2));  // 31 February of a leap year, as requested
  ASSERT_EQ(log.changes.size(), 1);
  EXPECT_EQ(log.changes[0], std::make_pair(ole(2004, 3, 31), ole(2004, 2, 29)));
  EXPECT_EQ(calendar->Day(), 29);
  EXPECT_EQ(calendar->monthBox()->currentIndex(), 1);

  // A host that cancels: nothing changes, nothing is drawn or queried.
  const Calendar::Activity before = calendar->activity();
  // The flag stays set until it is put back, so it cancels each change asked for from here on. The
  // equal counters below show that the cancel takes effect before the marks are read or the sheet
  // is painted.
  log.cancelNext = true;
  calendar->setMonth(5);
  EXPECT_EQ(calendar->Month(), 2);
  EXPECT_EQ(log.changes.size(), 1);
  EXPECT_EQ(calendar->activity().markerQueries, before.markerQueries);
  EXPECT_EQ(calendar->activity().fullPaints, before.fullPaints);

  // A binding that refuses the change: error 3 with "Value".
  log.cancelNext = false;
  // The request is made for the property Value even when the host writes Year, because year, month
  // and day are parts of the one date. That is why the error text names Value. The cancel flag is
  // put back first, so the refusal can come from this callback alone.
  calendar->setChangeRequest([](const QString& name) { return name != QStringLiteral("Value"); });
  const auto refused = setByName(calendar.get(), QStringLiteral("Year"), 2005);
  EXPECT_EQ(refused.errorNumber(), AutomationError::kObjectErrorBase + 3);
  EXPECT_EQ(refused.errorText(), QStringLiteral("The Value property cannot be changed at this time."));
  EXPECT_EQ(calendar->Year(), 2004);
}

// Left and Right move by a day, with Shift by a month and with Control by a year; with both held,
// Shift decides. Up and Down move by a week, with or without Shift. Home and End go to the ends of
// the month, with Control to the ends of the year.
TEST_F(CalendarTest, KeysMoveTheDate) {
  // A step by month keeps the day where it can and otherwise takes the last day: 31 March goes to
  // 29 February in 2004 and to 28 February in 2003. Steps by day or week run over the end of the
  // month: 29 March plus 7 days is 5 April.
  struct Case {
    QDate from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QDate to;
  } cases[] = {
      {QDate(2004, 3, 31), Qt::Key_Left, Qt::ShiftModifier, QDate(2004, 2, 29)},
      {QDate(2003, 3, 31), Qt::Key_Left, Qt::ShiftModifier, QDate(2003, 2, 28)},
      {QDate(2004, 3, 15), Qt::Key_Left, Qt::NoModifier, QDate(2004, 3, 14)},
      {QDate(2004, 3, 1), Qt::Key_Left, Qt::NoModifier, QDate(2004, 2, 29)},
      {QDate(2004, 3, 15), Qt::Key_Right, Qt::ControlModifier, QDate(2005, 3, 15)},
      {QDate(2004, 3, 15), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, QDate(2004, 4, 15)},
      {QDate(2004, 3, 15), Qt::Key_Up, Qt::ShiftModifier, QDate(2004, 3, 8)},
      {QDate(2004, 3, 29), Qt::Key_Down, Qt::NoModifier, QDate(2004, 4, 5)},
      {QDate(2004, 6, 15), Qt::Key_Home, Qt::ControlModifier, QDate(2004, 1, 1)},
      {QDate(2004, 6, 15), Qt::Key_Home, Qt::NoModifier, QDate(2004, 6, 1)},
      {QDate(2004, 6, 15), Qt::Key_End, Qt::NoModifier, QDate(2004, 6, 30)},
      {QDate(2004, 6, 15), Qt::Key_End, Qt::ControlModifier, QDate(2004, 12, 31)},
  };
  // Each row sets its own start date, so no row depends on where the one before it ended.
  for (const Case& c : cases) {
    calendar->setValue(zevaro::automation::toOleDate(c.from));
    key(c.key, c.modifiers);
    EXPECT_EQ(selected(), c.to) << c.from.toString(Qt::ISODate).toStdString() << " key " << c.key;
  }
  // The published KeyDown does the same; other keys do nothing.
  calendar->setValue(ole(2004, 6, 15));
  // Key number 40 moves a week ahead as the Down key does, from 15 to 22 June; 65 leaves the date
  // alone.
  calendar->KeyDown(40, 0);
  EXPECT_EQ(selected(), QDate(2004, 6, 22));
  calendar->KeyDown(65, 0);
  EXPECT_EQ(selected(), QDate(2004, 6, 22));
}

// Clicks are placed by the calendar's own geometry, so the test holds for other cell sizes. With 1
// March in the first cell, the cell at row r and column c shows the date r * 7 + c days after 1
// March.
TEST_F(CalendarTest, ClicksOnTheSheet) {
  // Monday weeks: March 2004 begins in row 0, column 0.
  click(cellCentre(17));
  EXPECT_EQ(selected(), QDate(2004, 3, 17));
  ASSERT_EQ(log.changes.size(), 1);
  EXPECT_EQ(log.changes[0], std::make_pair(ole(2004, 3, 15), ole(2004, 3, 17)));
  EXPECT_EQ(log.clicks, 1);

  // Row 5 holds days of April; a click there shows April.
  const Calendar::Area& grid = calendar->dateArea();
  // Row 5, column 3 is 5 * 7 + 3 = 38 days after 1 March, which is 8 April. The added 5 pixels
  // keep the point clear of the edge lines, which count for the neighbouring cell.
  click(QPoint(grid.left + 3 * calendar->cellWidth() + 5, grid.top + 5 * calendar->cellHeight() + 5));
  EXPECT_EQ(selected(), QDate(2004, 4, 8));
  EXPECT_EQ(calendar->monthBox()->currentIndex(), 3);

  // The top edge line of a cell of row 1 belongs to row 0.
  calendar->setValue(ole(2004, 3, 15));
  // The point lies in column 1, exactly on the line between rows 0 and 1. Counted for row 0 it is
  // 2 March; row 1 would give 9 March.
  click(QPoint(grid.left + calendar->cellWidth() + 5, grid.top + calendar->cellHeight()));
  EXPECT_EQ(selected(), QDate(2004, 3, 2));
  // The grid's left edge: the day before the row's first cell.
  click(QPoint(grid.left, grid.top + calendar->cellHeight() + 5));
  // Row 1 begins with 8 March. An x equal to the grid's left edge falls one column before it,
  // which gives 7 March.
  EXPECT_EQ(selected(), QDate(2004, 3, 7));

  // Right of the navigation area: unknown area, no change.
  int area = -1;
  // HitTest returns its findings through these two arguments, the area and the date hit.
  double hit = 0;
  calendar->HitTest(grid.right + 1, grid.top + 5, area, hit);
  EXPECT_EQ(area, Calendar::calUnknownArea);
  click(QPoint(grid.right + 1, grid.top + 5));
  EXPECT_EQ(selected(), QDate(2004, 3, 7));

  // Locked: clicks on cells change nothing, keys still do.
  calendar->setLocked(true);
  // Locked stops the mouse on the sheet and disables the header's button, but the arrow key below
  // still moves the date from 7 to 8 March.
  click(cellCentre(20));
  EXPECT_EQ(selected(), QDate(2004, 3, 7));
  key(Qt::Key_Right);
  EXPECT_EQ(selected(), QDate(2004, 3, 8));
  EXPECT_FALSE(calendar->nextButton()->isEnabled());

  // The footer goes to today.
  calendar->setLocked(false);
  click(QPoint(calendar->width() / 2, calendar->height() - 4));
  EXPECT_EQ(selected(), QDate::currentDate());
}

// The header's buttons and month list move the date by the same rules as the rest of the control,
// and each use also raises Click. After a button is pressed the focus goes back to the focus box,
// so that the keys keep working on the sheet.
TEST_F(CalendarTest, HeaderControlsAndButtons) {
  QTest::mouseClick(calendar->nextButton(), Qt::LeftButton);
  EXPECT_EQ(selected(), QDate(2004, 4, 15));
  EXPECT_EQ(log.clicks, 1);
  EXPECT_TRUE(calendar->focusBox()->hasFocus());
  QTest::mouseClick(calendar->previousButton(), Qt::LeftButton);
  QTest::mouseClick(calendar->previousButton(), Qt::LeftButton);
  EXPECT_EQ(selected(), QDate(2004, 2, 15));

  // The list counts months from 0, so index 10 is November. A change of index made by code is
  // handled like a user's choice. It brings Click to 4: one press of next, two of previous and
  // this one.
  calendar->monthBox()->setCurrentIndex(10);
  EXPECT_EQ(selected(), QDate(2004, 11, 15));
  EXPECT_EQ(log.clicks, 4);

  // Two digits typed into the year box: the window's year is shown, Year keeps 12.
  QLineEdit* year = calendar->yearBox();
  year->setFocus();
  year->selectAll();
  QTest::keyClicks(year, QStringLiteral("12"));
  QTest::keyClick(year, Qt::Key_Return);
  // Year gives back the number as typed, while the date behind it uses the two-digit rule and lies
  // in 2012. Code that needs the real year must take it from the value.
  EXPECT_EQ(calendar->Year(), 12);
  EXPECT_EQ(selected(), QDate(2012, 11, 15));

  // Locked: the drop-down puts the current month back.
  calendar->setLocked(true);
  // The list has already switched to March when the calendar hears of it, so the calendar must set
  // it back to index 10; otherwise header and date would disagree.
  calendar->monthBox()->setCurrentIndex(2);
  EXPECT_EQ(calendar->monthBox()->currentIndex(), 10);
  EXPECT_EQ(calendar->Month(), 11);
}

// The host destroys the calendar (or closes its window) in its answer to a
// month turned by the wheel and lets events run there, which carries out
// what was deferred: the drop-down, whose handling of the wheel goes on
// after the answer, goes once that has returned.
TEST(CalendarGone, InTheAnswerToAMonthTurnedByTheWheelWithEventsRunThere) {
  zevaro::ui::ScriptedUiService ui;
  // The calendar dies in two ways: deleted on the spot, or closed, where the attribute set below
  // turns the close into a deferred deletion. Both must leave the drop-down alive until its wheel
  // handling has returned.
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "its window closed" : "deleted");
    Calendar* calendar = newCalendar().release();
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->show();
    // June lies in the middle of the list, so a wheel step has a month to turn to; at an end of
    // the list there might be no change and no Click.
    ASSERT_TRUE(setByName(calendar, QStringLiteral("Month"), 6).ok());
    // Guarded pointers, taken while the calendar lives, turn null when their objects are
    // destroyed. After the answer has run they are the only way to ask whether either still
    // exists.
    const QPointer<QComboBox> month(calendar->monthBox());
    const QPointer<Calendar> alive(calendar);
    bool answered = false;
    QObject::connect(calendar, &Calendar::Click, [&, close = close] {
      answered = true;
      if (close)
        calendar->close();
      else
        delete calendar;
      // Asks for deferred deletions by their event type, so that they are carried out here, while
      // the drop-down's wheel handling is still on the call stack.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    });
    QWheelEvent wheel(QPointF(4, 4), month->mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(month, &wheel);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(alive);
    // The wheel handling has now returned, so a deletion of the drop-down put off until then can
    // be carried out, and the pointer must be null after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(month);
    // Does nothing when the calendar is gone, as deleting null is harmless; it frees the calendar
    // if the expectation above failed.
    delete alive.data();
  }
}

// With the buttons hidden and month and year read-only, the header holds plain text instead of
// widgets, so a click there reaches the calendar. It raises MonthNameClick and opens an input box
// that proposes the date shown; the scripted service supplies the answer queued by type().
TEST_F(CalendarTest, GoToDateFromTheHeader) {
  zevaro::ui::ScriptedUiService user;
  calendar->setShowIterrationButtons(false);
  calendar->setMonthReadOnly(true);
  calendar->setYearReadOnly(true);
  user.type(QStringLiteral("24.12.2004"));
  click(QPoint(calendar->width() / 2, calendar->navigationArea().top + 3));
  ASSERT_EQ(user.inputRequests().size(), 1);
  EXPECT_EQ(user.inputRequests()[0].defaultAnswer,
            zevaro::automation::LocaleConventions::current().shortDate(QDate(2004, 3, 15)));
  EXPECT_EQ(selected(), QDate(2004, 12, 24));
  EXPECT_EQ(log.monthNameClicks, 1);

  // A cancelled box and a text that is no date change nothing.
  user.type(QStringLiteral("kein Datum"));
  // Only one answer is queued for these two clicks: the first box gets the text, the second finds
  // none and counts as cancelled. MonthNameClick comes each time, whatever the box returns, so the
  // count goes from 1 to 3.
  click(QPoint(calendar->width() / 2, calendar->navigationArea().top + 3));
  click(QPoint(calendar->width() / 2, calendar->navigationArea().top + 3));
  EXPECT_EQ(selected(), QDate(2004, 12, 24));
  EXPECT_EQ(log.monthNameClicks, 3);
}

TEST_F(CalendarTest, DayChangeWithinTheMonthRepaintsTwoCells) {
  // Paints what is still outstanding first, so that the counters taken next do not mix the
  // window's first paints with those of the click.
  calendar->repaint();
  const Calendar::Activity start = calendar->activity();
  click(cellCentre(20));
  EXPECT_EQ(calendar->activity().twoCellPaints, start.twoCellPaints + 1);
  EXPECT_EQ(calendar->activity().fullPaints, start.fullPaints);
  EXPECT_EQ(calendar->activity().markerQueries, start.markerQueries);

  // Another month: the marks are read in SetDate and again in each full paint.
  QCoreApplication::processEvents();
  const Calendar::Activity beforeMonth = calendar->activity();
  // Moves from 20 March to 20 April, which needs a whole new sheet. How many full paints follow is
  // left open, so the query count is tied to it: with two paints, for example, there are 1 + 2 = 3
  // queries.
  key(Qt::Key_Right, Qt::ShiftModifier);
  const int fullPaints = calendar->activity().fullPaints - beforeMonth.fullPaints;
  EXPECT_GE(fullPaints, 1);
  EXPECT_EQ(calendar->activity().markerQueries, beforeMonth.markerQueries + 1 + fullPaints);

  // The selected day's cell is orange, the old one plain.
  const QImage sheet = picture();
  // Colours are held with red in the lowest byte, so 0x0000BEFF is full red, some green and no
  // blue. The sheet now shows April, with the 20th selected.
  EXPECT_EQ(dayFill(sheet, 20), 0x0000BEFFu);
  EXPECT_EQ(dayFill(sheet, 19), calendar->backgroundColor());
}

// A calendar over a database with one entry each for glucose, medication, doctor and sport on
// different days of March, so that a marked day tells which kind was counted. Entries just outside
// March test the limits of the month.
class CalendarMarkerTest : public CalendarTest {
 protected:
  // The entries are written before the calendar exists, and the database is named only after the
  // base SetUp has set the password and made the control. Dates are given as month/day/year. With
  // Sunday weeks, 29 February takes the first cell and 1 March the second.
  void SetUp() override {
    db.glucose("3/5/2004", "07:30", 120)
        .medication("3/9/2004", "08:00", 1.0)
        .doctor("3/31/2004", "23:59", 1)
        .sport("3/12/2004", "18:00", 30)
        .glucose("2/29/2004", "07:30", 110)
        .glucose("4/1/2004", "07:30", 110);
    CalendarTest::SetUp();
    calendar->setStartOfWeek(Calendar::calSunday);  // one day of February in row 0
    calendar->setDatabaseName(db.path());
  }
};

TEST_F(CalendarMarkerTest, MarksFollowTheKind) {
  // New instance: light grey under markall; medication does not count there.
  QImage sheet = picture();
  const quint32 grey = 0xE4E4E4;
  EXPECT_EQ(dayFill(sheet, 5), grey);
  EXPECT_EQ(dayFill(sheet, 12), grey);
  EXPECT_EQ(dayFill(sheet, 31), grey);  // 23:59 on the last day counts
  EXPECT_EQ(dayFill(sheet, 9), calendar->backgroundColor());
  EXPECT_EQ(dayFill(sheet, 6), calendar->backgroundColor());
  // 29 February (row 0, column 0) and 1 April hold data but are not marked.
  EXPECT_EQ(fillAt(sheet, *calendar, 0, 0), calendar->backgroundColor());
  EXPECT_EQ(fillAt(sheet, *calendar, 5, 4), calendar->backgroundColor());

  // Each kind has its own colour and picks its own days. Both markotherdata and markall leave out
  // day 9, whose only entry is medication; that day shows under markmedicaldata alone.
  struct Case {
    int kind;
    quint32 colour;
    QList<int> marked;
  } cases[] = {
      {Calendar::markmedicaldata, 0xFF00FF, {9}},       {Calendar::markglucose, 0x00FFFF, {5}},
      {Calendar::markdoctor, 0xC0C0C0, {31}},           {Calendar::markActivities, 0xFFFF00, {12}},
      {Calendar::markotherdata, 0xFFFFFF, {5, 12, 31}}, {Calendar::markall, 0xFF0000, {5, 12, 31}},
  };
  for (const Case& c : cases) {
    // Writing the kind also sets its colour: the new instance drew its marks in 0xE4E4E4, but once
    // markall is written they are 0xFF0000.
    calendar->setMarkDays(c.kind);
    sheet = picture();
    for (int day = 1; day <= 31; ++day) {
      const bool marked = c.marked.contains(day);
      // The selected day, 15 March, has no entry and is drawn in the selection colour, so it is
      // left out of the comparison.
      if (day == calendar->Day() && !marked) continue;
      const quint32 expected = day == calendar->Day() ? 0x0000BEFFu
                               : marked               ? c.colour
                                                      : calendar->backgroundColor();
      EXPECT_EQ(dayFill(sheet, day), expected) << "kind " << c.kind << " day " << day;
    }
  }
  EXPECT_EQ(calendar->colorMarkEntries(), 0xFF0000u);

  // marknone: no query, no mark.
  const int queries = calendar->activity().markerQueries;
  // The picture below paints the sheet in full, yet the query count stays as it was: the kind is
  // looked at before the database is.
  calendar->setMarkDays(Calendar::marknone);
  sheet = picture();
  EXPECT_EQ(dayFill(sheet, 5), calendar->backgroundColor());
  EXPECT_EQ(calendar->activity().markerQueries, queries);

  // No database: nothing marked, no error.
  calendar->setMarkDays(Calendar::markall);
  calendar->setDatabaseName(QString());
  EXPECT_EQ(dayFill(picture(), 5), calendar->backgroundColor());
}

// PreviousMonthDays returns the first and last day shown of the month before. The pair 0 and -1 is
// an empty range, so a loop from first to last runs no times. For February 2004 a Monday week has
// six cells before Sunday the 1st, which hold 31 - 6 + 1 = 26 to 31 January.
TEST_F(CalendarTest, SheetLayout) {
  // Monday weeks: March 2004 starts at row 0, column 0 with no February day.
  EXPECT_EQ(calendar->PreviousMonthDays(3, 2004), std::make_pair(0, -1));
  EXPECT_EQ(calendar->CellDate(0, 0), QDate(2004, 3, 1));
  EXPECT_EQ(calendar->CellDate(5, 6), QDate(2004, 4, 11));
  EXPECT_EQ(calendar->dayNames().size(), 7);
  // February 2004 starts on a Sunday: six January days before it.
  EXPECT_EQ(calendar->PreviousMonthDays(2, 2004), std::make_pair(26, 31));

  // The grid is a whole number of cells wide.
  const int W = calendar->width();
  // Whole-number division drops the rest: at a width of 282, (282 - 4) / 7 gives cells of 39
  // pixels, so the grid ends at 2 + 273 = 275 and the navigation area at 274.
  EXPECT_EQ(calendar->cellWidth(), (W - 4) / 7);
  EXPECT_EQ(calendar->dateArea().right, 2 + 7 * calendar->cellWidth());
  EXPECT_EQ(calendar->navigationArea().right, 1 + 7 * calendar->cellWidth());

  calendar->setDayNameFormat(Calendar::calShortName);
  for (const QString& name : calendar->dayNames()) EXPECT_EQ(name.size(), 1) << name.toStdString();
  calendar->setDayNameFormat(Calendar::calLongName);
  // The list of names begins with Sunday although this calendar's weeks start on Monday, so an
  // index into it is not a column of the sheet.
  EXPECT_EQ(calendar->dayNames().at(0), QStringLiteral("Sonntag"));
}

// Setting the day font passes its bold flag on to the days, after which a single day can be
// changed by itself. By name, the day goes in braces as an index, and 32 is refused.
TEST_F(CalendarTest, DayFlagsAndSimpleProperties) {
  QFont bold = calendar->DayFont();
  bold.setBold(true);
  calendar->setDayFont(bold);
  EXPECT_TRUE(calendar->DayBold(5));
  calendar->setDayBold(5, false);
  EXPECT_FALSE(calendar->DayBold(5));
  EXPECT_FALSE(getByName(calendar.get(), QStringLiteral("DayBold"), {32}).ok());
  EXPECT_TRUE(setByName(calendar.get(), QStringLiteral("DayItalic"), true, {3}).ok());
  EXPECT_TRUE(calendar->DayItalic(3));

  calendar->setDayNameColor(0x123456);
  EXPECT_EQ(calendar->DayNameColor(), 0x123456u);
  EXPECT_EQ(getByName(calendar.get(), QStringLiteral("Version")).value().toString(), QStringLiteral("4.0.0"));
  // The tooltips stay empty until LanguageDLL is written, even though the fixture has already
  // created the German language component.
  EXPECT_EQ(calendar->nextButton()->toolTip(), QString());
  calendar->setLanguageDLL(QStringLiteral("de"));
  EXPECT_EQ(calendar->nextButton()->toolTip(), QStringLiteral("Nächster Monat"));
}

TEST_F(CalendarTest, SavedFormComesBack) {
  zevaro::automation::MemoryPropertyBag bag;
  calendar->setcolorMarkDoctor(0x112233);
  calendar->setValue(ole(2004, 7, 4));
  calendar->writeProperties(bag);
  EXPECT_FALSE(bag.contains(QStringLiteral("BackColor")));  // the default is not stored
  EXPECT_FALSE(bag.contains(QStringLiteral("DBPW")));

  // Made without initProperties, since a saved form is loaded through readProperties in its place.
  auto loaded = std::unique_ptr<Calendar>(qobject_cast<Calendar*>(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.Calendar"))));
  EventLog loading;
  // Attached before loading in order to catch its events. Day, month and year are stored as
  // separate entries but must arrive as one date, with one question and one change; setting them
  // one by one would report dates in between.
  loading.attach(loaded.get());
  loaded->readProperties(bag);
  EXPECT_EQ(loading.willChange.size(), 1);
  EXPECT_EQ(loading.changes.size(), 1);
  EXPECT_EQ(dateOf(loaded->value()), QDate(2004, 7, 4));
  // This colour was left out of the bag as a default, so reading has to supply the same default
  // again. If the two sides disagreed, saved forms would change colour.
  EXPECT_EQ(loaded->BackColor(), 0x8000000Fu);
  EXPECT_EQ(loaded->colorMarkDoctor(), 0x112233u);
  EXPECT_EQ(loaded->StartOfWeek(), Calendar::calMonday);

  // Saved numbers outside a date's range are bad values: each is skipped.
  const struct {
    // The fields run day, month, year. A bad number is replaced by that part of today's date while
    // the good ones are kept: with the lowest int as month, day 4 and year 2004 stay and the month
    // is the current one. In the last row all three are bad, which leaves today.
    int day, month, year;
    QDate expected;
  } saved[] = {
      {4, std::numeric_limits<int>::min(), 2004, QDate(2004, QDate::currentDate().month(), 4)},
      {std::numeric_limits<int>::max(), 7, 2004, QDate(2004, 7, QDate::currentDate().day())},
      {4, 7, std::numeric_limits<int>::min(), QDate(QDate::currentDate().year(), 7, 4)},
      {-1, 13, 10000, QDate::currentDate()},
  };
  for (const auto& form : saved) {
    zevaro::automation::MemoryPropertyBag hostile;
    hostile.write(QStringLiteral("Day"), form.day);
    hostile.write(QStringLiteral("Month"), form.month);
    hostile.write(QStringLiteral("Year"), form.year);
    auto other = std::unique_ptr<Calendar>(qobject_cast<Calendar*>(
        zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.Calendar"))));
    other->readProperties(hostile);
    // (On a day that the saved month lacks the day is limited; such a date is not compared.)
    if (form.expected.isValid()) {
      EXPECT_EQ(dateOf(other->value()), form.expected) << form.day << " " << form.month << " " << form.year;
    }
  }

  // With nothing saved, each property read must fall back to its default; the doctor colour is the
  // same 0xC0C0C0 that the marker test finds on the sheet.
  zevaro::automation::MemoryPropertyBag empty;
  auto fresh = std::unique_ptr<Calendar>(qobject_cast<Calendar*>(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.Calendar"))));
  fresh->readProperties(empty);
  EXPECT_EQ(fresh->colorMarkDoctor(), 0xC0C0C0u);
  EXPECT_EQ(fresh->BackColor(), 0x8000000Fu);
}

}  // namespace
}  // namespace calendar_test

namespace calendar_test {
namespace {

// Takes the proposed text back as the answer, which must lead to the same date. A proposal with a
// two-digit year would fail: 30 is read as 1930, so 7 March 2030 would come back a century early.
// Hence the check for four digits, as in 07.03.2030.
TEST_F(CalendarTest, GoToDateProposalKeepsTheCenturyOfLaterYears) {
  for (const QDate day : {QDate(2030, 3, 7), QDate(2099, 12, 31)}) {
    calendar->setValue(QVariant(day));
    ASSERT_EQ(selected(), day);
    // The user accepts what the box proposes: the proposal goes back in.
    zevaro::ui::ScriptedUiService user;
    // The service is new in each pass, so its list of requests starts empty and holds just the one
    // box opened by the click below.
    const QString proposal = zevaro::automation::LocaleConventions::current().shortDate(day);
    EXPECT_EQ(proposal, day.toString("dd.MM.yyyy"));
    user.type(proposal);
    calendar->setShowIterrationButtons(false);
    calendar->setMonthReadOnly(true);
    calendar->setYearReadOnly(true);
    click(QPoint(calendar->width() / 2, calendar->navigationArea().top + 3));
    ASSERT_EQ(user.inputRequests().size(), 1);
    EXPECT_EQ(user.inputRequests()[0].defaultAnswer, proposal);
    EXPECT_EQ(selected(), day);
  }
}

}  // namespace
}  // namespace calendar_test
