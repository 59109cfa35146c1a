/*
 * Converts between Qt dates and times and OLE day numbers, counting from a fixed epoch and working
 * in whole seconds. Going back, oleToDate and oleToTime rest on oleDayNumber and oleSecondsOfDay,
 * which check the range first and share secondsOfDay for the fraction. No state is kept besides
 * constants.
 */
#include "platform/automation/ole_date.h"

#include <cmath>

namespace zevaro::automation {
namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;

// Whole seconds of the time of day carried by an OLE value. OLE keeps the
// fraction positive in meaning even for negative day numbers.
qint64 secondsOfDay(OleDate value) {
  // Truncating toward zero splits -1.25 into day -1 and 0.25, which is 21600 seconds or 06:00.
  // Rounding can yield a full 86400, as for 0.999999, so callers must handle that value.
  const double days = std::trunc(value);
  const double fraction = std::fabs(value - days);
  return std::llround(fraction * kSecondsPerDay);
}

}  // namespace

OleDate toOleDate(const QDate& date) {
  if (!date.isValid()) return 0.0;
  return static_cast<double>(kEpoch.daysTo(date));
}

OleDate toOleTime(const QTime& time) {
  if (!time.isValid()) return 0.0;
  // The integer division drops milliseconds before the fraction is formed.
  return (time.msecsSinceStartOfDay() / 1000) / kSecondsPerDay;
}

OleDate toOleDateTime(const QDate& date, const QTime& time) {
  const double day = toOleDate(date);
  const double fraction = toOleTime(time);
  // Before the epoch the fraction is subtracted to keep it readable as a time: 29 December 1899 at
  // 06:00 is -1.25, not -0.75.
  return day < 0 ? day - fraction : day + fraction;
}

OleDate toOleDateTime(const QDateTime& dateTime) {
  return toOleDateTime(dateTime.date(), dateTime.time());
}

int windowedYear(int year) {
  if (year >= 0 && year <= 29) return year + 2000;
  if (year >= 30 && year <= 99) return year + 1900;
  return year;
}

std::optional<QDate> calendarDay(int year, int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  const QDate date(year, month, day);
  if (!date.isValid()) return std::nullopt;
  return date;
}

bool isOleDateInRange(OleDate value) {
  return std::isfinite(value) && value >= kFirstOleDate && value < kEndOleDate;
}

std::optional<qint64> oleDayNumber(OleDate value) {
  if (!isOleDateInRange(value)) return std::nullopt;
  double days = std::trunc(value);
  // A value that rounds up to midnight of the next day belongs to that day.
  if (secondsOfDay(value) >= static_cast<qint64>(kSecondsPerDay)) days += value < 0 ? -1 : 1;
  return static_cast<qint64>(days);
}

std::optional<int> oleSecondsOfDay(OleDate value) {
  if (!isOleDateInRange(value)) return std::nullopt;
  // The remainder turns a rounded-up 86400 into 0, midnight, keeping the result within 0 to 86399.
  return static_cast<int>(secondsOfDay(value) % static_cast<qint64>(kSecondsPerDay));
}

QDate oleToDate(OleDate value) {
  const std::optional<qint64> days = oleDayNumber(value);
  if (!days) return {};
  return kEpoch.addDays(*days);
}

QTime oleToTime(OleDate value) {
  const std::optional<int> seconds = oleSecondsOfDay(value);
  if (!seconds) return {};
  return QTime(0, 0).addSecs(*seconds);
}

QDateTime oleToDateTime(OleDate value) {
  return QDateTime(oleToDate(value), oleToTime(value));
}

}  // namespace zevaro::automation
