#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/automation/event_guard.h"
#include "platform/canvas/canvas.h"

namespace zevaro::canvas {

// Shows a picture in a widget and reports the mouse in the picture's chart units,
// with the picture box's button (1 left, 2 right, 4 middle) and shift (1 Shift,
// 2 Ctrl, 4 Alt) codes. The picture keeps its own size: the owning control
// resizes and redraws it when the widget's size changes.
class CanvasView : public automation::GuardedEvents<QWidget> {
  Q_OBJECT

 public:
  explicit CanvasView(Canvas* picture, QWidget* parent = nullptr);
  Canvas* picture() const { return picture_; }
  QSize sizeHint() const override;

 signals:
  void MouseDown(int Button, int Shift, double X, double Y);
  void MouseMove(int Button, int Shift, double X, double Y);
  void MouseUp(int Button, int Shift, double X, double Y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPointer<Canvas> picture_;
};

}  // namespace zevaro::canvas
