#pragma once

#include <QWidget>

#include "platform/automation/event_guard.h"
#include "platform/canvas/canvas.h"

namespace zevaro::charts {

// Shows a chart picture in a widget, the picture box a chart draws on: the
// picture keeps what was drawn and repaints itself from it. Mouse events are
// handed on in the picture's chart units, with the button and the shift state
// as numbers (1 left, 2 right, 4 middle; 1 shift, 2 control, 4 alt).
class PictureView : public automation::GuardedEvents<QWidget> {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent = nullptr);

  canvas::Canvas& picture() { return picture_; }
  const canvas::Canvas& picture() const { return picture_; }

  // Pixel position of a chart position in the current scale.
  QPointF toPixel(double x, double y) const;

 signals:
  void mouseDown(int button, int shift, double x, double y);
  void mouseMove(int button, int shift, double x, double y);
  void mouseUp(int button, int shift, double x, double y);
  void doubleClicked(int button, int shift, double x, double y);
  // The widget took a new size; the picture has been cleared to it.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  canvas::Canvas picture_;
};

// Button and shift numbers of a mouse event.
int buttonNumber(Qt::MouseButtons buttons);
int shiftNumber(Qt::KeyboardModifiers modifiers);

}  // namespace zevaro::charts
