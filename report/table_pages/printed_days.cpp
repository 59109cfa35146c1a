/*
 * Parses the weekday list once, on construction, so that each day's test is a mere lookup.
 */
#include "report/table_pages/printed_days.h"

#include <cmath>

#include "database/sql_criteria.h"

namespace zevaro::report {

PrintedDays::PrintedDays(const QString& days) {
  const std::optional<QString> normal = database::normalizeWeekdays(days);
  if (!normal) return;
  everyDay_ = normal->isEmpty();
  for (const QString& number : normal->split(u',', Qt::SkipEmptyParts)) weekdays_.insert(number.toInt());
}

bool PrintedDays::holds(automation::OleDate day) const {
  if (everyDay_) return true;
  // Qt numbers Monday 1 to Sunday 7: Sunday gives 7 % 7 + 1 = 1, Saturday 7.
  const QDate date = automation::oleToDate(std::floor(day));
  // Weekday numbers count from 1 on Sunday.
  return date.isValid() && weekdays_.contains(date.dayOfWeek() % 7 + 1);
}

}  // namespace zevaro::report
