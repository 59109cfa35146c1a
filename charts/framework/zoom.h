#pragma once

#include <QtGlobal>
#include <vector>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// A chart period: first and last day.
struct ChartPeriod {
  automation::OleDate from = 0;
  automation::OleDate until = 0;
  bool operator==(const ChartPeriod&) const = default;
};

// A zoom may start only inside the plot: 0 <= x < xextent (minutes).
bool zoomStartsAt(double x, qint32 xextent);

// The period a zoom rectangle selects: the day of its left edge to the day of
// the release point, both at 00:00, counted from the chart's first day. The
// release point is taken inside the plot, and the first day never lies after
// the last (a drag to the left selects the release day alone).
ChartPeriod zoomedPeriod(automation::OleDate datefrom, double rectangleLeft, double releaseX, qint32 xextent);

// The periods that zooming replaced, newest last.
class ZoomHistory {
 public:
  void push(const ChartPeriod& period) { periods_.push_back(period); }
  // Removes and returns the newest period; false when there is none.
  bool pop(ChartPeriod& period);
  int size() const { return int(periods_.size()); }
  bool empty() const { return periods_.empty(); }
  const ChartPeriod& newest() const { return periods_.back(); }

 private:
  std::vector<ChartPeriod> periods_;
};

}  // namespace zevaro::charts
