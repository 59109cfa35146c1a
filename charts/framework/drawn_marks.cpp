#include "charts/framework/drawn_marks.h"

#include <cmath>

#include "platform/canvas/canvas.h"

namespace zevaro::charts {

namespace {

// A mark counts one pixel wider on every side than its geometry: pens of two
// pixels and the rounding of the raster paint that far.
constexpr double kSlackPixels = 1;

}  // namespace

QPointF DrawnMarks::toPixels(double x, double y) const {
  const double width = picture_.ScaleWidth();
  const double height = picture_.ScaleHeight();
  const double px = width == 0 ? 0 : (x - picture_.ScaleLeft()) * picture_.widthPixels() / width;
  const double py = height == 0 ? 0 : (y - picture_.ScaleTop()) * picture_.heightPixels() / height;
  return {px, py};
}

void DrawnMarks::addBox(const canvas::Canvas& target, double x1, double y1, double x2, double y2,
                        DrawnMark mark) {
  if (&target != &picture_) return;
  const QPointF a = toPixels(x1, y1);
  const QPointF b = toPixels(x2, y2);
  if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
    return;
  mark.area = QRectF(a, b).normalized();
  marks_.push_back(mark);
}

void DrawnMarks::addDot(const canvas::Canvas& target, double x, double y, double radius, DrawnMark mark) {
  if (&target != &picture_) return;
  const QPointF centre = toPixels(x, y);
  const double r = std::fabs(picture_.ScaleX(radius, canvas::kUser, canvas::kPixels));
  if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()) || !std::isfinite(r)) return;
  mark.area = QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
  marks_.push_back(mark);
}

const DrawnMark* DrawnMarks::at(double x, double y, qint64 pixelColor) const {
  const QPointF p = toPixels(x, y);
  // The pixel the pointer stands on, as the picture's own colour reads it.
  const double column = std::floor(p.x() + 0.5);
  const double row = std::floor(p.y() + 0.5);
  const auto covers = [&](const DrawnMark& mark) {
    const QRectF& a = mark.area;
    return column >= std::floor(a.left()) - kSlackPixels &&
           column <= std::ceil(a.right()) - 1 + kSlackPixels && row >= std::floor(a.top()) - kSlackPixels &&
           row <= std::ceil(a.bottom()) - 1 + kSlackPixels;
  };
  const auto distance = [&](const DrawnMark& mark) {
    const QPointF d = mark.area.center() - p;
    return d.x() * d.x() + d.y() * d.y();
  };
  // The nearest of the covering marks, and the nearest of those in the colour.
  const DrawnMark* nearest = nullptr;
  const DrawnMark* nearestInColor = nullptr;
  for (const DrawnMark& mark : marks_) {
    if (!covers(mark)) continue;
    if (nearest == nullptr || distance(mark) < distance(*nearest)) nearest = &mark;
    if (qint64(canvas::translateColor(mark.color)) != pixelColor) continue;
    if (nearestInColor == nullptr || distance(mark) < distance(*nearestInColor)) nearestInColor = &mark;
  }
  return nearestInColor != nullptr ? nearestInColor : nearest;
}

}  // namespace zevaro::charts
