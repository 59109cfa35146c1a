/*
 * Shows a canvas in a widget and translates between widget pixels and chart units. Drawing goes to
 * the canvas, whose refreshed signal schedules a repaint that copies its image. A resize gives the
 * canvas the new pixel size before the host is told, and mouse events leave as signals with chart
 * coordinates.
 */
#include "charts/framework/picture_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/automation/operation.h"

namespace zevaro::charts {

PictureView::PictureView(QWidget* parent) : GuardedEvents(parent), picture_(1, 1) {
  // Qt then skips erasing the background before a paint, so paintEvent has to cover the widget
  // with the image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  connect(&picture_, &canvas::Canvas::refreshed, this, qOverload<>(&QWidget::update));
}

QPointF PictureView::toPixel(double x, double y) const {
  const double w = picture_.ScaleWidth();
  const double h = picture_.ScaleHeight();
  // The scale may run downwards: with ScaleTop 300, ScaleHeight -300 and 200 pixels, y 240 gives
  // (240 - 300) * 200 / -300 = 40. A scale of width or height 0 gives 0 instead of a division by
  // zero.
  const double px = w == 0 ? 0 : (x - picture_.ScaleLeft()) * picture_.widthPixels() / w;
  const double py = h == 0 ? 0 : (y - picture_.ScaleTop()) * picture_.heightPixels() / h;
  return {px, py};
}

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_.image());
}

void PictureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // An unchanged pixel size keeps the drawn picture and sends no signal.
  if (picture_.widthPixels() == width() && picture_.heightPixels() == height()) return;
  picture_.resize(width(), height());
  automation::emitToHost(this, &PictureView::resized);
}

int buttonNumber(Qt::MouseButtons buttons) {
  // The values add up as bits: left and right held together give 3.
  int number = 0;
  if (buttons & Qt::LeftButton) number |= 1;
  if (buttons & Qt::RightButton) number |= 2;
  if (buttons & Qt::MiddleButton) number |= 4;
  return number;
}

int shiftNumber(Qt::KeyboardModifiers modifiers) {
  int number = 0;
  if (modifiers & Qt::ShiftModifier) number |= 1;
  if (modifiers & Qt::ControlModifier) number |= 2;
  if (modifiers & Qt::AltModifier) number |= 4;
  return number;
}

void PictureView::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  automation::emitToHost(this, &PictureView::mouseDown, buttonNumber(event->button()),
                         shiftNumber(event->modifiers()), picture_.chartX(p.x()), picture_.chartY(p.y()));
}

void PictureView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // A move reports the buttons held down, since Qt's button() is always NoButton for move events;
  // press and release report the one that changed.
  automation::emitToHost(this, &PictureView::mouseMove, buttonNumber(event->buttons()),
                         shiftNumber(event->modifiers()), picture_.chartX(p.x()), picture_.chartY(p.y()));
}

void PictureView::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  automation::emitToHost(this, &PictureView::mouseUp, buttonNumber(event->button()),
                         shiftNumber(event->modifiers()), picture_.chartX(p.x()), picture_.chartY(p.y()));
}

void PictureView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  automation::emitToHost(this, &PictureView::doubleClicked, buttonNumber(event->button()),
                         shiftNumber(event->modifiers()), picture_.chartX(p.x()), picture_.chartY(p.y()));
}

}  // namespace zevaro::charts
