#pragma once

// The days of a period that a weekday list lets through: the days every
// figure "a day" of a period divides by. A period read for Mondays only holds
// the units of its Mondays, so they are units a Monday, not a day of the week.

#include <QDate>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "database/sql_criteria.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

// The days from `from` to `until` (both counted) on the weekdays of the list
// as the queries take it (empty or "0" every day, else weekday numbers 1
// Sunday to 7 Saturday); 0 for a list the queries refuse and for a period that
// ends before it begins.
inline int32_t daysOfWeekdays(automation::OleDate from, automation::OleDate until, const QString& days) {
  const std::optional<QString> list = normalizeWeekdays(days);
  if (!list) return 0;
  bool counted[8] = {};
  for (const QString& number : list->split(u',', Qt::SkipEmptyParts)) counted[number.toInt()] = true;
  const QDate first = automation::oleToDate(from);
  const int64_t period = std::max<int64_t>(first.daysTo(automation::oleToDate(until)) + 1, 0);
  if (list->isEmpty()) return int32_t(std::min<int64_t>(period, std::numeric_limits<int32_t>::max()));
  // Every whole week holds each weekday once; the days after the last whole
  // week are counted one by one. Weekday 1 is Sunday, as the queries count.
  const int64_t listed = std::count(std::begin(counted), std::end(counted), true);
  int64_t count = period / 7 * listed;
  for (int64_t d = period / 7 * 7; d < period; ++d)
    if (counted[first.addDays(d).dayOfWeek() % 7 + 1]) ++count;
  return int32_t(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

}  // namespace zevaro::database
