#pragma once

#include <QDate>
#include <limits>

#include "platform/automation/ole_date.h"

namespace zevaro::drawing {

// Calendar arithmetic of the time axes: whole days, months and quarters between
// dates, and the first days of months and quarters.
inline QDate dateOf(automation::OleDate value) {
  return automation::oleToDate(value);
}
inline qint64 dayDifference(const QDate& from, const QDate& to) {
  return from.daysTo(to);
}
inline int monthDifference(const QDate& from, const QDate& to) {
  return (to.year() - from.year()) * 12 + (to.month() - from.month());
}
inline int quarterOf(const QDate& date) {
  return (date.month() - 1) / 3;
}
inline int quarterDifference(const QDate& from, const QDate& to) {
  return (to.year() - from.year()) * 4 + (quarterOf(to) - quarterOf(from));
}
inline QDate firstOfMonth(const QDate& date) {
  return QDate(date.year(), date.month(), 1);
}
inline QDate firstOfNextMonth(const QDate& date) {
  return firstOfMonth(date).addMonths(1);
}
inline QDate firstOfQuarter(const QDate& date) {
  return QDate(date.year(), quarterOf(date) * 3 + 1, 1);
}
inline QDate firstOfNextQuarter(const QDate& date) {
  return firstOfQuarter(date).addMonths(3);
}

// The x extent of a period in minutes, 1440 a day, first and last day included.
// A period too long for the extent's 32 bits has none (0).
inline qint32 periodExtent(automation::OleDate from, automation::OleDate until) {
  const qint64 minutes = 1440 * (dayDifference(dateOf(from), dateOf(until)) + 1);
  return minutes > std::numeric_limits<qint32>::max() || minutes < std::numeric_limits<qint32>::min()
             ? 0
             : qint32(minutes);
}

// The layout of a period's time axis by its day difference. A period of exactly
// 270 days takes the quarter layout.
enum class PeriodLayout { Invalid, Hours, Days, EveryOtherDay, Weeks, Months, Quarters };
inline PeriodLayout periodLayout(qint64 span) {
  if (span < 0) return PeriodLayout::Invalid;
  if (span == 0) return PeriodLayout::Hours;
  if (span <= 7) return PeriodLayout::Days;
  if (span <= 14) return PeriodLayout::EveryOtherDay;
  if (span <= 60) return PeriodLayout::Weeks;
  if (span <= 269) return PeriodLayout::Months;
  return PeriodLayout::Quarters;
}

}  // namespace zevaro::drawing
