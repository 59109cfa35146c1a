#pragma once

#include <QString>
#include <QVariant>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// Date literal of the date part: "#m/d/yyyy#" (7 March 2004 -> "#3/7/2004#",
// 5 January 900 -> "#1/5/0900#"), whatever the machine's date separator.
// Empty when the value is no date.
QString SQL_FormatDate(OleDate date);

// Time literal of the time of day: "#hh:mm#", or "#hh:mm:ss#" when the time
// has seconds (07:05 -> "#07:05#", 23:59:59 -> "#23:59:59#"). Empty when the
// value is no date.
QString SQL_FormatTime(OleDate time);
// The last second of the minute of a time of day, "#hh:mm:59#": the end of a
// time window, so that entries stored within its last minute belong to it.
QString SQL_FormatWindowEnd(OleDate time);

// Period and time condition over the date and time columns the caller names
// (e.g. "intakes.vdate", "intakes.vtime"); an until time of 00:00 adds no time
// condition. The weekday clause always names `vdate`; the list is validated.
QString SQL_DateTimeCriteria(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                             const QString& dateColumn, const QString& timeColumn, const QString& days);

// True when the value converts to a date other than date zero
// (30 December 1899 00:00); false for Null, empty and text that is no date.
bool IsValidDate(const QVariant& value);

// The number written with the format mask in the user's locale, every ","
// then replaced by "." (1.5 with "0.0" gives "1.5" whatever the locale).
QString FormatDec(double number, const QString& format);

}  // namespace zevaro::database
