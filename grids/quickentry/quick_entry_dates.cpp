/*
 * Turns typed text into a whole OLE day: blank or unreadable text gives nothing, and floor drops
 * any time of day.
 */
#include "grids/quickentry/quick_entry_dates.h"

#include <cmath>

#include "platform/automation/ole_conversions.h"

namespace zevaro::grids::quickentry {

std::optional<automation::OleDate> typedDate(const QString& typed) {
  if (typed.trimmed().isEmpty()) return std::nullopt;
  const auto date = automation::cDate(typed);
  if (!date.ok()) return std::nullopt;
  return std::floor(date.value());
}

}  // namespace zevaro::grids::quickentry
