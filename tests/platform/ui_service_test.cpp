/*
 * Checks the service that the free functions ui() and messageBox() go through. Constructing a
 * ScriptedUiService makes it the current service and its end brings back the one before, so such
 * objects must be nested by scope. BusyPointer follows the same pattern: it marks the application
 * or one widget as busy until it is released or its scope ends. The desktop service is tested
 * directly and through BusyPointer.
 */
#include "platform/ui/ui_service.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/busy_pointer.h"
#include "platform/ui/desktop_ui_service.h"
#include "platform/ui/scripted_ui_service.h"

using namespace zevaro::ui;

TEST(UiService, ScriptedAnswersAndRecordedQuestions) {
  ScriptedUiService user;
  EXPECT_EQ(&ui(), &user);
  user.answer(MessageAnswer::No);
  EXPECT_EQ(messageBox(QStringLiteral("Delete?"), MessageButtons::YesNo, MessageIcon::Question),
            MessageAnswer::No);
  // Without a scripted answer the first button is chosen.
  EXPECT_EQ(messageBox(QStringLiteral("Again?"), MessageButtons::YesNo), MessageAnswer::Yes);
  EXPECT_EQ(messageBox(QStringLiteral("Done")), MessageAnswer::Ok);
  ASSERT_EQ(user.messages().size(), 3);
  EXPECT_EQ(user.messages()[0], (MessageBox{QStringLiteral("Delete?"), MessageButtons::YesNo,
                                            MessageIcon::Question, QString(), 0}));
  // The one scripted answer was used up by the first question; the others fell back to the first
  // button.
  EXPECT_EQ(user.pendingAnswers(), 0);

  ui().beep();
  ui().processPendingEvents();
  EXPECT_EQ(user.beeps(), 1);
  EXPECT_EQ(user.pendingEventRuns(), 1);
}

TEST(UiService, InstallingNestsAndRestores) {
  UiService* desktop = &ui();
  {
    ScriptedUiService outer;
    {
      ScriptedUiService inner;
      EXPECT_EQ(&ui(), &inner);
    }
    EXPECT_EQ(&ui(), &outer);
  }
  EXPECT_EQ(&ui(), desktop);
}

TEST(UiService, BusyPointerIsRestoredWhenTheScopeEnds) {
  ScriptedUiService user;
  QWidget chart;
  {
    BusyPointer application;
    EXPECT_TRUE(user.busy());
    {
      BusyPointer nested;
      BusyPointer overChart(&chart);
      EXPECT_TRUE(user.busy(&chart));
    }
    EXPECT_TRUE(user.busy());
    EXPECT_FALSE(user.busy(&chart));
  }
  EXPECT_FALSE(user.busy());
  // Counts each pointer that was started, not those still active: application, nested and
  // overChart.
  EXPECT_EQ(user.busyCount(), 3);

  BusyPointer released;
  // Releasing early ends the busy state before the scope does.
  released.release();
  EXPECT_FALSE(user.busy());
}

TEST(UiService, DesktopMessageBoxWithoutAScreenTakesTheDefaultButton) {
  DesktopUiService desktop;
  // The last field is the index of the default button: 1 of Yes and No gives No.
  EXPECT_EQ(
      desktop.showMessage({QStringLiteral("Delete?"), MessageButtons::YesNo, MessageIcon::Question, {}, 1}),
      MessageAnswer::No);
  EXPECT_EQ(desktop.showMessage({QStringLiteral("Done"), MessageButtons::Ok, MessageIcon::None, {}, 0}),
            MessageAnswer::Ok);
}

TEST(UiService, DesktopPointerOverAWidget) {
  // The real service: the wait cursor over the widget, then back.
  QWidget chart;
  {
    BusyPointer busy(&chart);
    EXPECT_EQ(chart.cursor().shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
}
