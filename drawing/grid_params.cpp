/*
 * Maps chart coordinates to whole twips on the page. SetupPrintCoords writes a scale into the box
 * it is given, while tx and tyValue read the shared CurrentGridParams record, so a caller must
 * copy its own record there before mapping.
 */
#include "drawing/grid_params.h"

#include <cmath>
#include <limits>

#include "common/trace_log.h"

namespace zevaro::drawing {

namespace {

// A whole number of twips with halves to the even neighbour; a value that does
// not fit (or is not a number) gives 0.
qint32 toTwips(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);
  // Tested before the cast, because converting a double that qint32 cannot hold is undefined in
  // C++.
  if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) return 0;
  return static_cast<qint32>(rounded);
}

}  // namespace

GridParams& CurrentGridParams() {
  static GridParams current;
  return current;
}

void SetupPrintCoords(PrintBox& box, float x1, float y1, float x2, float y2) {
  common::enterProcedure(QStringLiteral("output!SetupPrintCoords"));
  box.scaleX = box.width / (x2 - x1);
  box.scaleY = box.height / (y1 - y2);
  box.originX = x1;
  box.originY = y2;
}

qint32 tx(double x) {
  common::enterProcedure(QStringLiteral("output!tx"));
  const PrintBox& box = CurrentGridParams().box;
  return toTwips(double(box.left) + double(box.scaleX) * (x - double(box.originX)));
}

qint32 tyValue(double y) {
  common::enterProcedure(QStringLiteral("output!ty"));
  const GridParams& current = CurrentGridParams();
  if (y > current.scalemax) y = current.scalemax;
  const float bottom = current.box.top + current.box.height;
  // With top 1000, height 2000 and scaleY 10, y = 50 gives 3000 - 500 = 2500; y = -5 gives 3050,
  // below the box.
  qint32 result = toTwips(double(bottom) - double(current.box.scaleY) * y);
  if (double(current.box.top) > result) result = toTwips(current.box.top);
  return result;
}

}  // namespace zevaro::drawing
