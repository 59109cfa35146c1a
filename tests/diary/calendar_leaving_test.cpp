// A year typed into the calendar's year box counts once, with one DateChange,
// before any of the host's code for whatever leaves the box runs: the host
// reads the typed year in its own answer to the click, key, page change or
// focus change, and finds it so after events ran.
#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "calendar_fixture.h"
#include "fixtures/leaving_host.h"

namespace calendar_test {
namespace {

using zevaro::testing::allWaysOfLeaving;
using zevaro::testing::Leave;
using zevaro::testing::LeavingHost;

// A calendar on 15 June 2005, the first page of a host's window.
struct TypedYear {
  TypedYear() {
    calendar = newCalendar().release();
    calendar->setStartOfWeek(Calendar::calMonday);
    calendar->setValue(ole(2005, 6, 15));
    calendar->setMinimumSize(282, 230);
    host = std::make_unique<LeavingHost>(calendar);
    log.attach(calendar);
  }
  // The user clicks into the year box and types a year over the one shown.
  void type(const QString& year) {
    QTest::mouseClick(calendar->yearBox(), Qt::LeftButton);
    calendar->yearBox()->selectAll();
    QTest::keyClicks(calendar->yearBox(), year);
  }

  Calendar* calendar = nullptr;
  std::unique_ptr<LeavingHost> host;
  EventLog log;
};

TEST(CalendarLeaving, AYearTypedCountsBeforeTheHostsCodeForWhateverLeavesTheBox) {
  for (const auto& [way, name] : allWaysOfLeaving()) {
    SCOPED_TRACE(name);
    TypedYear user;
    user.type(QStringLiteral("2004"));
    EXPECT_TRUE(user.log.changes.isEmpty());
    int yearInTheAnswer = 0;
    qsizetype changesInTheAnswer = -1;
    user.host->answer(way, [&] {
      yearInTheAnswer = user.calendar->Year();
      changesInTheAnswer = user.log.changes.size();
    });
    user.host->leave(way);
    EXPECT_TRUE(user.host->answered());
    EXPECT_EQ(yearInTheAnswer, 2004);
    EXPECT_EQ(changesInTheAnswer, 1);
    // After the events ran: the one change, asked once.
    QCoreApplication::processEvents();
    EXPECT_EQ(user.calendar->Year(), 2004);
    EXPECT_EQ(user.calendar->yearBox()->text(), QStringLiteral("2004"));
    EXPECT_EQ(user.log.changes, (QList<std::pair<double, double>>{{ole(2005, 6, 15), ole(2004, 6, 15)}}));
    EXPECT_EQ(user.log.willChange, QList<double>{ole(2004, 6, 15)});
  }
}

// A year refused by the host (WillChangeDate cancelled) is asked once for
// each time the box is left, and a year that stands counts no more.
TEST(CalendarLeaving, EachLeavingAsksOnceForAYearThatIsNotShown) {
  TypedYear user;
  user.log.cancelNext = true;
  user.type(QStringLiteral("2004"));
  QTest::keyClick(user.calendar->yearBox(), Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(user.log.willChange.size(), 1);
  EXPECT_TRUE(user.log.changes.isEmpty());
  EXPECT_EQ(user.calendar->Year(), 2005);
  // Back in the box and out again with a click elsewhere: asked once more.
  user.log.cancelNext = false;
  QTest::mouseClick(user.calendar->yearBox(), Qt::LeftButton);
  user.host->leave(Leave::ListRowClicked);
  QCoreApplication::processEvents();
  EXPECT_EQ(user.log.willChange.size(), 2);
  EXPECT_EQ(user.log.changes.size(), 1);
  EXPECT_EQ(user.calendar->Year(), 2004);
  // Enter counts at once; the Tab after it asks nothing more.
  user.type(QStringLiteral("2003"));
  QTest::keyClick(user.calendar->yearBox(), Qt::Key_Return);
  QTest::keyClick(user.calendar->yearBox(), Qt::Key_Tab);
  QCoreApplication::processEvents();
  EXPECT_EQ(user.log.willChange.size(), 3);
  EXPECT_EQ(user.calendar->Year(), 2003);
  // Into the box and out again without a change: nothing is asked.
  QTest::mouseClick(user.calendar->yearBox(), Qt::LeftButton);
  user.host->leave(Leave::ButtonClicked);
  QCoreApplication::processEvents();
  EXPECT_EQ(user.log.willChange.size(), 3);
}

// The calendar's own widgets: the typed year counts first, then what the
// user did there acts in the typed year (the day pressed is the cell the
// user saw).
TEST(CalendarLeaving, ACalendarWidgetActsInTheTypedYear) {
  struct Case {
    const char* name;
    std::function<void(Calendar*)> act;
    QDate after;
  };
  const Case cases[] = {
      {"a day of the sheet pressed",
       [](Calendar* c) {
         const QPoint cell(c->DayCellLeft(20) + c->cellWidth() / 2, c->DayCellTop(20) + c->cellHeight() / 2);
         QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, cell);
       },
       QDate(2004, 6, 20)},
      {"a day of the next month pressed",
       [](Calendar* c) {
         // The first cell of the last row shows a day of July.
         const QPoint cell(c->dateArea().left + c->cellWidth() / 2,
                           c->dateArea().top + c->cellHeight() * 5 + 4);
         const QDate shown = c->CellDate(5, 0);
         ASSERT_EQ(shown.month(), 7);
         QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, cell);
       },
       QDate(2004, 7, 4)},
      {"the next month's button", [](Calendar* c) { QTest::mouseClick(c->nextButton(), Qt::LeftButton); },
       QDate(2004, 7, 15)},
      {"the month list's wheel",
       [](Calendar* c) {
         QComboBox* month = c->monthBox();
         QWheelEvent wheel(QPointF(4, 4), month->mapToGlobal(QPointF(4, 4)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(month, &wheel);
       },
       QDate(2004, 7, 15)},
      {"the month list pressed, August chosen",
       [](Calendar* c) {
         QTest::mouseClick(c->monthBox(), Qt::LeftButton);
         c->monthBox()->hidePopup();
         EXPECT_EQ(QApplication::focusWidget(), c->monthBox());
         c->monthBox()->setCurrentIndex(7);
       },
       QDate(2004, 8, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedYear user;
    user.type(QStringLiteral("2004"));
    c.act(user.calendar);
    QCoreApplication::processEvents();
    EXPECT_EQ(dateOf(user.calendar->value()), c.after);
    const QList<std::pair<double, double>> changes{
        {ole(2005, 6, 15), ole(2004, 6, 15)}, {ole(2004, 6, 15), zevaro::automation::toOleDate(c.after)}};
    EXPECT_EQ(user.log.changes, changes);
  }
}

// The box hidden by the host (YearReadOnly, the calendar itself hidden) or by
// the calendar for a header too narrow: the typed year counts once, the host
// reading it after its call, or after events ran for the narrow header.
TEST(CalendarLeaving, TheBoxHiddenCountsTheTypedYear) {
  struct Case {
    const char* name;
    std::function<void(Calendar*)> hide;
    bool atOnce;  // counted before the host's call returns
  };
  const Case cases[] = {{"YearReadOnly written", [](Calendar* c) { c->setYearReadOnly(true); }, true},
                        {"the calendar hidden", [](Calendar* c) { c->hide(); }, true},
                        {"the header too narrow",
                         [](Calendar* c) {
                           c->setMinimumSize(0, 0);
                           c->resize(60, 230);
                         },
                         false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedYear user;
    user.type(QStringLiteral("2004"));
    c.hide(user.calendar);
    EXPECT_FALSE(user.calendar->yearBox()->isVisible());
    if (c.atOnce) {
      EXPECT_EQ(user.calendar->Year(), 2004);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(user.calendar->Year(), 2004);
    EXPECT_EQ(user.log.changes.size(), 1);
    EXPECT_EQ(user.log.willChange.size(), 1);
  }
}

// What is in the box when it is left: a year already counted with Enter, or
// the year shown. Only a year not yet counted is asked for,
// and the host's answer runs and reads the date the calendar shows.
TEST(CalendarLeaving, ABoxLeftWithNothingNewAsksNothing) {
  struct Case {
    const char* name;
    std::function<void(TypedYear&)> type;
    QDate shown;
    qsizetype asked;
  };
  const Case cases[] = {
      {"2004 counted with Enter",
       [](TypedYear& user) {
         user.type(QStringLiteral("2004"));
         QTest::keyClick(user.calendar->yearBox(), Qt::Key_Return);
       },
       QDate(2004, 6, 15), 1},
      {"the year shown typed again", [](TypedYear& user) { user.type(QStringLiteral("2005")); },
       QDate(2005, 6, 15), 0},
  };
  for (const Case& c : cases) {
    for (const auto& [way, name] : allWaysOfLeaving()) {
      SCOPED_TRACE(std::string(c.name) + "; " + name);
      TypedYear user;
      c.type(user);
      QDate inTheAnswer;
      user.host->answer(way, [&] { inTheAnswer = dateOf(user.calendar->value()); });
      user.host->leave(way);
      QCoreApplication::processEvents();
      EXPECT_TRUE(user.host->answered());
      EXPECT_EQ(inTheAnswer, c.shown);
      EXPECT_EQ(dateOf(user.calendar->value()), c.shown);
      EXPECT_EQ(user.log.changes.size(), c.asked);
      EXPECT_EQ(user.log.willChange.size(), c.asked);
    }
  }
}

// The host destroys or hides the calendar in its answer to the change the
// leaving counted: the leaving goes on to the host's own answer, which runs
// once, and the change is not asked again.
TEST(CalendarLeaving, TheCalendarGoneInItsChangeLetsTheHostGoOn) {
  const std::pair<const char*, std::function<void(Calendar*)>> answers[] = {
      {"destroyed", [](Calendar* c) { delete c; }},
      {"hidden", [](Calendar* c) { c->hide(); }},
  };
  for (const auto& [what, gone] : answers) {
    for (const auto& [way, name] : allWaysOfLeaving()) {
      SCOPED_TRACE(std::string(what) + "; " + name);
      TypedYear user;
      user.type(QStringLiteral("2004"));
      QPointer<Calendar> calendar(user.calendar);
      int yearInTheChange = 0;
      int changes = 0;
      QObject::connect(user.calendar, &Calendar::DateChange, user.host->window(), [&] {
        ++changes;
        yearInTheChange = calendar->Year();
        gone(calendar.data());
      });
      int hostAnswers = 0;
      user.host->answer(way, [&] { ++hostAnswers; });
      user.host->leave(way);
      QCoreApplication::processEvents();
      EXPECT_EQ(yearInTheChange, 2004);
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(hostAnswers, 1);
      if (calendar) EXPECT_EQ(calendar->Year(), 2004);
    }
  }
}

}  // namespace
}  // namespace calendar_test
