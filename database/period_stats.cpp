#include "database/period_stats.h"

#include <cmath>

#include "database/stat_figures.h"

namespace zevaro::database {

namespace period_stats {

int periodDays(OleDate dateFrom, OleDate dateUntil) {
  return static_cast<int>(std::floor(dateUntil) - std::floor(dateFrom)) + 1;
}

void MValueSums::add(double value) {
  if (value == 1 || value <= 0) return;
  s80 += std::pow(std::fabs(10.0 * std::log10(value / 80.0)), 3);
  s120 += std::pow(std::fabs(10.0 * std::log10(value / 120.0)), 3);
}

std::optional<double> mValue(double sum, double readings, double range) {
  const auto mean = divide(sum, readings);
  if (!mean) return std::nullopt;
  return *mean + range / 20.0;
}

void fillGlucoseShares(PeriodStats& stats) {
  // Each share is count / (total / 100), in this order.
  const auto share = [&](int16_t& field, int32_t count) {
    if (const auto hundredth = divide(stats.nBG, 100.0))
      if (const auto q = divide(count, *hundredth)) storeNearest(field, *q);
  };
  share(stats.pBGHypo, stats.nBGHypo);
  share(stats.pBGHyper, stats.nBGHyper);
  share(stats.pBGTarget, stats.nBGTarget);
  storeNearest(stats.nBGNormal,
               static_cast<double>(stats.nBG) - (static_cast<double>(stats.nBGHyper) + stats.nBGHypo));
  share(stats.pBGNormal, stats.nBGNormal);
}

}  // namespace period_stats

}  // namespace zevaro::database
