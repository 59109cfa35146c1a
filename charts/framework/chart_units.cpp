#include "charts/framework/chart_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "database/weekday_days.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::charts {

namespace {

// Whole minutes of an OLE date since day 0: the calendar day and the hours and
// minutes of its time of day (seconds dropped). Counted from the day number and
// the seconds of the day, as the QDate and QTime of the value would give them:
// a day out of range counts as day 0, and a time out of range as the hour and
// minute of an invalid time (-1 each).
qint64 wholeMinutes(automation::OleDate day, automation::OleDate timeOfDay) {
  const qint64 days = automation::oleDayNumber(day).value_or(0);
  const std::optional<int> seconds = automation::oleSecondsOfDay(timeOfDay);
  return days * 1440 + (seconds ? *seconds / 60 : -61);
}

}  // namespace

qint32 chartMinutes(automation::OleDate from, automation::OleDate day, automation::OleDate timeOfDay) {
  // 00:00 of the day of `from`: its time of day does not count.
  const qint64 origin = automation::oleDayNumber(from).value_or(0) * 1440;
  return qint32(wholeMinutes(day, timeOfDay) - origin);
}

automation::OleDate chartOrigin(automation::OleDate from) {
  return automation::toOleDate(automation::oleToDate(from));
}

automation::OleDate chartMoment(automation::OleDate from, double minutes) {
  return chartOrigin(from) + minutes / 1440.0;
}

QString chartDate(automation::OleDate day) {
  const QLocale& locale = automation::LocaleConventions::current().locale();
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // A two-digit year becomes a four-digit one; a four-digit year stays.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return locale.toString(automation::oleToDate(day), format);
}

quint32 targetBandColor(quint32 stored) {
  constexpr quint32 kNewInstanceBand = 0x08000000;
  constexpr quint32 kLightBand = 0x00E8F4E8;  // pale green
  return stored == kNewInstanceBand ? kLightBand : stored;
}

namespace {

qint16 heldDays(qint64 days) {
  return qint16(
      std::clamp<qint64>(days, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

}  // namespace

qint16 calendarDays(automation::OleDate from, automation::OleDate until) {
  return heldDays(automation::oleToDate(from).daysTo(automation::oleToDate(until)));
}

qint16 periodDayCount(automation::OleDate from, automation::OleDate until) {
  return heldDays(automation::oleToDate(from).daysTo(automation::oleToDate(until)) + 1);
}

qint32 daysOfWeekdays(automation::OleDate from, automation::OleDate until, const QString& days) {
  return database::daysOfWeekdays(from, until, days);
}

qint32 autoScaleTop(std::optional<double> highest, qint32 previous, qint32 floor) {
  qint32 top = previous;
  if (highest && std::isfinite(*highest)) {
    const automation::Conversion<std::int32_t> converted = automation::cLng(*highest + 10);
    if (converted) top = converted.value();
  }
  if (top < floor) top = floor;
  while (top % 10 != 0) ++top;
  return top;
}

std::optional<qint32> patientNumber(const QVariant& value) {
  if (!automation::cLng(value)) return std::nullopt;
  // One file holds one patient: whatever number a writer stored with an
  // entry (none, 0 or the host's), the chart of the file's patient counts
  // every entry of the file.
  return 0;
}

}  // namespace zevaro::charts
