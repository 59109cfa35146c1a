/*
 * Draws a straight line as a transparent widget above a picture: placing it turns its chart-unit
 * ends into pixels, fits the widget around them and stores them relative to its corner, and
 * painting joins the stored points. When the picture's scale changes, the line must be placed
 * again to follow it.
 */
#include "charts/framework/chart_line.h"

#include <QPainter>
#include <algorithm>

#include "charts/framework/picture_view.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

ChartLine::ChartLine(PictureView* view, canvas::OleColor color, int widthPixels)
    : GuardedEvents(view), view_(view), color_(color), width_(widthPixels) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void ChartLine::place(double x1, double y1, double x2, double y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  const QPointF a = view_->toPixel(x1, y1);
  const QPointF b = view_->toPixel(x2, y2);
  const int half = width_;
  const auto pixel = [](double v) { return canvas::toPixel(std::trunc(v)); };
  // The margin on each side keeps the pen's thickness from being clipped: at width 1, ends at x
  // 10.7 and 50.2 give a box from 9 to 51.
  const QRect box = QRect(QPoint(pixel(std::min(a.x(), b.x())) - half, pixel(std::min(a.y(), b.y())) - half),
                          QPoint(pixel(std::max(a.x(), b.x())) + half, pixel(std::max(a.y(), b.y())) + half));
  setGeometry(box);
  from_ = a - box.topLeft();
  to_ = b - box.topLeft();
  update();
}

void ChartLine::setColor(canvas::OleColor color) {
  color_ = color;
  update();
}

void ChartLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(canvas::toQColor(canvas::translateColor(color_)));
  pen.setWidth(width_);
  painter.setPen(pen);
  painter.drawLine(from_, to_);
}

}  // namespace zevaro::charts
