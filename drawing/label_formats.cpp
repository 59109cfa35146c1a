/*
 * Turns numbers, hours and dates into axis label texts by handing an OLE-style value and a mask to
 * oleFormat, with mmol left to the common units. Dates go through toOleDate first, and hours and
 * weekdays are passed as plain numbers on that same scale.
 */
#include "drawing/label_formats.h"

#include "common/units.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"

namespace zevaro::drawing::labels {

using automation::oleFormat;

QString mmol(double mgdl) {
  return common::mmol(mgdl);
}

double number(const QString& text) {
  return automation::cDbl(text).valueOr(0.0);
}

QString format00(double value) {
  return oleFormat(value, QStringLiteral("00"));
}

QString format0_0(double value) {
  return oleFormat(value, QStringLiteral("0.0"));
}

QString formatHour(int hour) {
  // The double remainder wraps hours on both sides, so 25 gives 1 and -1 gives 23. The result is
  // passed as a fraction of a day: 18 becomes 0.75.
  return oleFormat(double(((hour % 24) + 24) % 24) / 24.0, QStringLiteral("hh"));
}

QString formatDayMonth(const QDate& date) {
  return oleFormat(automation::toOleDate(date), QStringLiteral("dd/mm"));
}

QString formatMonthYear(const QDate& date) {
  return oleFormat(automation::toOleDate(date), QStringLiteral("mmm yy"));
}

QString formatWeekday(int dayOfWeekSunday1) {
  // Day 1 of the date scale, 31 December 1899, is a Sunday.
  return oleFormat(double(dayOfWeekSunday1), QStringLiteral("ddd"));
}

QString formatShortDate(const QDate& date) {
  return oleFormat(automation::toOleDate(date), QStringLiteral("Short Date"));
}

QString shortDateWidthSample() {
  return formatShortDate(QDate(2000, 12, 20));
}

}  // namespace zevaro::drawing::labels
