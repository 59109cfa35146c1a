/*
 * Paints a canvas's image from the widget's top left corner and turns Qt mouse events into signals
 * with chart positions. Painting, sizing and the mouse handlers reach the canvas through one
 * guarded pointer and test it first: with no canvas, the window colour is painted and no mouse
 * signal goes out.
 */
#include "platform/canvas/canvas_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/automation/operation.h"

namespace zevaro::canvas {

namespace {

// The bits add up: left and right held together give 1 | 2 = 3, and a button outside these three
// gives 0.
int buttonCode(Qt::MouseButtons buttons) {
  int code = 0;
  if (buttons & Qt::LeftButton) code |= 1;
  if (buttons & Qt::RightButton) code |= 2;
  if (buttons & Qt::MiddleButton) code |= 4;
  return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers) {
  int code = 0;
  if (modifiers & Qt::ShiftModifier) code |= 1;
  if (modifiers & Qt::ControlModifier) code |= 2;
  if (modifiers & Qt::AltModifier) code |= 4;
  return code;
}

}  // namespace

CanvasView::CanvasView(Canvas* picture, QWidget* parent) : GuardedEvents(parent), picture_(picture) {
  // Without tracking, Qt sends moves only while a button is held, so MouseMove with Button 0 would
  // not come.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (picture_) connect(picture_, &Canvas::refreshed, this, qOverload<>(&QWidget::update));
}

QSize CanvasView::sizeHint() const {
  return picture_ ? picture_->image().size() : QWidget::sizeHint();
}

void CanvasView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), picture_ ? toQColor(picture_->BackColor()) : palette().color(QPalette::Window));
  if (picture_) painter.drawImage(QPoint(0, 0), picture_->image());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  if (!picture_) return;
  const QPointF at = event->position();
  automation::emitToHost(this, &CanvasView::MouseDown, buttonCode(event->button()),
                         shiftCode(event->modifiers()), picture_->chartX(at.x()), picture_->chartY(at.y()));
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  if (!picture_) return;
  const QPointF at = event->position();
  // A move has no button of its own, so this passes all those held.
  automation::emitToHost(this, &CanvasView::MouseMove, buttonCode(event->buttons()),
                         shiftCode(event->modifiers()), picture_->chartX(at.x()), picture_->chartY(at.y()));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  if (!picture_) return;
  const QPointF at = event->position();
  automation::emitToHost(this, &CanvasView::MouseUp, buttonCode(event->button()),
                         shiftCode(event->modifiers()), picture_->chartX(at.x()), picture_->chartY(at.y()));
}

}  // namespace zevaro::canvas
