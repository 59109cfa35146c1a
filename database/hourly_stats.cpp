#include "database/hourly_stats.h"

#include "database/stat_figures.h"

namespace zevaro::database::hourly_stats {

HourlyStats compute(const std::vector<HourRow>& rows) {
  HourlyStats stats;
  double total = 0;
  for (const HourRow& row : rows)
    if (row.count) total += *row.count;
  storeNearest(stats.nTotal, total);

  for (const HourRow& row : rows) {
    if (!row.hour) continue;
    const double hourValue = nearestEven(*row.hour);
    if (hourValue < 0 || hourValue >= HourlyStats::kSlots) continue;
    const auto h = static_cast<std::size_t>(hourValue);
    if (row.count) storeNearest(stats.nHourCount[h], *row.count);
    // share = 100 / (total / count); an hour without readings or a total of 0 keeps 0.
    if (stats.nTotal != 0 && stats.nHourCount[h] != 0)
      storeNearest(stats.pHourShare[h], 100.0 / (static_cast<double>(stats.nTotal) / stats.nHourCount[h]));
    if (row.average) storeNearest(stats.iHourAvg[h], *row.average);
    if (row.max) storeNearest(stats.lHourMax[h], *row.max);
    if (row.min) storeNearest(stats.lHourMin[h], *row.min);
  }
  return stats;
}

}  // namespace zevaro::database::hourly_stats
