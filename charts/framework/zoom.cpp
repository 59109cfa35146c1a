/*
 * Converts a zoom drag in chart minutes to whole days and keeps replaced periods as a stack.
 */
#include "charts/framework/zoom.h"

#include <algorithm>
#include <cmath>

#include "charts/framework/chart_units.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::charts {

namespace {

automation::OleDate dayAt(automation::OleDate datefrom, double minutes) {
  // Without the small addition, a midnight that rounding error left just below its whole day would
  // floor to the day before.
  return std::floor(chartMoment(datefrom, automation::roundHalfEven(minutes)) + 1e-9);
}

}  // namespace

bool zoomStartsAt(double x, qint32 xextent) {
  return x >= 0 && x < xextent;
}

ChartPeriod zoomedPeriod(automation::OleDate datefrom, double rectangleLeft, double releaseX,
                         qint32 xextent) {
  // With xextent 2880, a release at 3000 becomes 2879, still the second day; the max keeps clamp's
  // bounds ordered when xextent is 0.
  const double lastMinute = std::max(0.0, double(xextent) - 1);
  const double left = std::clamp(rectangleLeft, 0.0, lastMinute);
  const double release = std::clamp(releaseX, 0.0, lastMinute);
  ChartPeriod period{dayAt(datefrom, left), dayAt(datefrom, release)};
  if (period.from > period.until) period.from = period.until;
  return period;
}

bool ZoomHistory::pop(ChartPeriod& period) {
  if (periods_.empty()) return false;
  period = periods_.back();
  periods_.pop_back();
  return true;
}

}  // namespace zevaro::charts
