/*
 * Places rectangles, labels and icons as child widgets over a picture, so that showing, moving or
 * hiding them needs no redrawing of the picture. Each remembers its position in chart units and
 * converts it to pixels through the view at the moment it is placed, so after a change of scale it
 * has to be placed again. Shapes let the mouse through to what lies beneath, while labels and
 * icons take it and report it to the host as signals.
 */
#include "charts/framework/chart_overlays.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "charts/framework/picture_view.h"
#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

namespace {

QPoint pixelCorner(const PictureView* view, double left, double top) {
  const QPointF corner = view->toPixel(left, top);
  return {canvas::toPixel(corner.x()), canvas::toPixel(corner.y())};
}

// Pixels of a chart length along x and along y (sizes, without sign).
double pixelsX(const PictureView* view, double length) {
  // Subtracting the pixel of 0 removes the scale's origin, so only the length counts; the absolute
  // value covers an axis that runs backwards.
  return std::fabs(view->toPixel(length, 0).x() - view->toPixel(0, 0).x());
}
double pixelsY(const PictureView* view, double length) {
  return std::fabs(view->toPixel(0, length).y() - view->toPixel(0, 0).y());
}

}  // namespace

// ---- ChartShape ---------------------------------------------------------------

ChartShape::ChartShape(PictureView* view, const Style& style)
    : GuardedEvents(view), view_(view), style_(style) {
  // Clicks and moves pass to the widget beneath, and without a system background the picture shows
  // through wherever nothing is painted.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void ChartShape::place(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  const QPoint corner = pixelCorner(view_, left, top);
  // A width or height that comes to less than one pixel still gets one, so a very narrow shape
  // does not vanish.
  setGeometry(corner.x(), corner.y(), std::max(1, canvas::toPixel(pixelsX(view_, width))),
              std::max(1, canvas::toPixel(pixelsY(view_, height))));
  update();
}

void ChartShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (style_.hatched) {
    painter.fillRect(rect(),
                     QBrush(canvas::toQColor(canvas::translateColor(style_.fillColor)), Qt::BDiagPattern));
  }
  if (style_.outline) {
    painter.setPen(canvas::toQColor(canvas::translateColor(style_.borderColor)));
    // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
    // height, so without the adjustment its right and bottom edges would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

// ---- ChartLabel ---------------------------------------------------------------

ChartLabel::ChartLabel(PictureView* view) : GuardedEvents(view), view_(view) {
  setTextFormat(Qt::PlainText);
  // Moves over the label stay with it, so that the pointer can reach it
  // without the picture beneath taking the move.
  setMouseTracking(true);
  hide();
}

void ChartLabel::setText(const QString& text) {
  QLabel::setText(text);
  // Resizing at once lets chartWidth, chartHeight and keepInsideVertically work with the new
  // text's size.
  adjustSize();
}

// Hides QLabel's own move, which is not virtual: a call through a QWidget or QLabel pointer would
// take pixels and leave left_ and top_ stale.
void ChartLabel::move(double left, double top) {
  left_ = left;
  top_ = top;
  QLabel::move(pixelCorner(view_, left, top));
}

void ChartLabel::setBoxStyle(canvas::OleColor back, canvas::OleColor text) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, canvas::toQColor(canvas::translateColor(back)));
  colours.setColor(QPalette::WindowText, canvas::toQColor(canvas::translateColor(text)));
  setPalette(colours);
}

double ChartLabel::chartWidth() const {
  const double perUnit = pixelsX(view_, 1.0);
  // Follows the current scale: a label 60 pixels wide at 0.5 pixels per unit is 120 units wide. A
  // scale that gives no pixels per unit yields 0 instead of a division by zero.
  return perUnit == 0 ? 0 : width() / perUnit;
}

double ChartLabel::chartHeight() const {
  const double perUnit = pixelsY(view_, 1.0);
  return perUnit == 0 ? 0 : height() / perUnit;
}

void ChartLabel::keepInsideVertically() {
  const double height = chartHeight();
  const canvas::Canvas& pic = view_->picture();
  const double upper = pic.ScaleTop();
  const double lower = pic.ScaleTop() + pic.ScaleHeight();
  double top = top_;
  // With y growing upwards the lower edge has the smaller value.
  if (lower < upper) {
    // With the upper edge at 400, the lower at -20 and a label 30 high, a top of 0 is raised to
    // 10, so that the label ends at -20. Limiting to the upper edge comes last and therefore wins.
    top = std::min(std::max(top, lower + height), upper);
  } else {
    top = std::max(std::min(top, lower - height), upper);
  }
  move(left_, top);
}

void ChartLabel::mouseMoveEvent(QMouseEvent* event) {
  // Accepting the event keeps Qt from passing it on to the parent widget.
  event->accept();
}

void ChartLabel::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // The press position is relative to the label, so the label's own pixel position is added before
  // converting to chart units.
  automation::emitToHost(this, &ChartLabel::mouseDown, buttonNumber(event->button()),
                         shiftNumber(event->modifiers()), view_->picture().chartX(x() + p.x()),
                         view_->picture().chartY(y() + p.y()));
}

// ---- ChartIcon ----------------------------------------------------------------

ChartIcon::ChartIcon(PictureView* view, int index, const QImage& picture, QSize sizePixels)
    : GuardedEvents(view), view_(view), index_(index) {
  // The pixmap is stretched to the widget, whose size is fixed in pixels here and is not changed
  // by move.
  setScaledContents(true);
  setPixmap(QPixmap::fromImage(picture));
  resize(sizePixels);
  setMouseTracking(true);
  hide();
}

void ChartIcon::move(double left, double top) {
  left_ = left;
  top_ = top;
  QLabel::move(pixelCorner(view_, left, top));
}

void ChartIcon::mousePressEvent(QMouseEvent* event) {
  automation::emitToHost(this, &ChartIcon::mouseDown, index_, buttonNumber(event->button()),
                         shiftNumber(event->modifiers()));
}

void ChartIcon::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no single causing button, so the buttons held down are reported, unlike
  // in mousePressEvent.
  automation::emitToHost(this, &ChartIcon::mouseMove, index_, buttonNumber(event->buttons()),
                         shiftNumber(event->modifiers()));
}

}  // namespace zevaro::charts
