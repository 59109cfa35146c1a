// The widget that shows a picture reports the mouse in chart units.
#include "platform/canvas/canvas_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using zevaro::canvas::Canvas;
using zevaro::canvas::CanvasView;

TEST(CanvasViewTest, MouseEventsArriveInChartUnitsWithButtonAndShiftCodes) {
  Canvas picture(460, 230);
  picture.Scale(-180, 200, 1620, -30);
  CanvasView view(&picture);
  view.resize(460, 230);
  QSignalSpy down(&view, &CanvasView::MouseDown);
  QSignalSpy up(&view, &CanvasView::MouseUp);
  QTest::mousePress(&view, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(230, 200));
  QTest::mouseRelease(&view, Qt::RightButton, Qt::NoModifier, QPoint(230, 200));
  // A missing signal must end the test here, because the checks below index its arguments.
  ASSERT_EQ(down.size(), 1);
  EXPECT_EQ(down[0][0].toInt(), 2);
  // Shift and Control held together arrive as one number.
  EXPECT_EQ(down[0][1].toInt(), 3);
  // Pixel 230 of 460 is half of the 1800 units across: -180 + 900 = 720.
  EXPECT_DOUBLE_EQ(down[0][2].toDouble(), 720);
  // Y falls one unit per pixel from 200 at the top, so pixel 200 gives 0.
  EXPECT_DOUBLE_EQ(down[0][3].toDouble(), 0);
  ASSERT_EQ(up.size(), 1);
  // The release reports its own modifiers, not those of the press.
  EXPECT_EQ(up[0][1].toInt(), 0);
  EXPECT_EQ(view.sizeHint(), QSize(460, 230));
}
