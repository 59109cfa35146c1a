#include "platform/automation/ole_date.h"

#include <cmath>

namespace zevaro::automation {
namespace {

const QDate kEpoch(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;

// Whole seconds of the time of day carried by an OLE value. OLE keeps the
// fraction positive in meaning even for negative day numbers.
qint64 secondsOfDay(OleDate value) {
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
  return (time.msecsSinceStartOfDay() / 1000) / kSecondsPerDay;
}

OleDate toOleDateTime(const QDate& date, const QTime& time) {
  const double day = toOleDate(date);
  const double fraction = toOleTime(time);
  return day < 0 ? day - fraction : day + fraction;
}

OleDate toOleDateTime(const QDateTime& dateTime) {
  return toOleDateTime(dateTime.date(), dateTime.time());
}

bool isOleDateInRange(OleDate value) {
  return std::isfinite(value) && value >= kFirstOleDate && value < kEndOleDate;
}

QDate oleToDate(OleDate value) {
  if (!isOleDateInRange(value)) return {};
  double days = std::trunc(value);
  // A value that rounds up to midnight of the next day belongs to that day.
  if (secondsOfDay(value) >= static_cast<qint64>(kSecondsPerDay)) days += value < 0 ? -1 : 1;
  return kEpoch.addDays(static_cast<qint64>(days));
}

QTime oleToTime(OleDate value) {
  if (!isOleDateInRange(value)) return {};
  const qint64 seconds = secondsOfDay(value) % static_cast<qint64>(kSecondsPerDay);
  return QTime(0, 0).addSecs(static_cast<int>(seconds));
}

QDateTime oleToDateTime(OleDate value) {
  return QDateTime(oleToDate(value), oleToTime(value));
}

}  // namespace zevaro::automation
