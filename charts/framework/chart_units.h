#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// Chart x of a moment: whole minutes from 00:00 of the day of `from` (the
// line of the first day, whatever time of day `from` carries) to the day
// `day` joined with the hours and minutes of `timeOfDay` (seconds dropped),
// 1440 a day.
qint32 chartMinutes(automation::OleDate from, automation::OleDate day, automation::OleDate timeOfDay);

// 00:00 of the day of `from`: the moment at chart x 0.
automation::OleDate chartOrigin(automation::OleDate from);
// The moment at chart x `minutes` (minutes from 00:00 of the day of `from`).
automation::OleDate chartMoment(automation::OleDate from, double minutes);

// A day in the user's short date form with a four-digit year, as the
// charts' tool tips, zoom label and menu show it (3/7/2004, 07.03.2004).
QString chartDate(automation::OleDate day);

// The colour a target band is drawn in. The new-instance value 0x08000000
// has black in its colour bytes, which would hide every reading in the band:
// it is drawn as a light band; other values draw as they are.
quint32 targetBandColor(quint32 stored);

// Calendar days from the day of `from` to the day of `until` (0 for the same
// day; the two ends are not both counted), held to the 16-bit range: a period
// from day 0 to today does not wrap to a negative count.
qint16 calendarDays(automation::OleDate from, automation::OleDate until);
// The days of the period with both ends counted, held to the 16-bit range.
qint16 periodDayCount(automation::OleDate from, automation::OleDate until);
// The days of the period a weekday list lets through (the list as the
// queries take it: empty or "0" every day, else weekday numbers 1 Sunday to 7
// Saturday); 0 for a list the queries refuse.
qint32 daysOfWeekdays(automation::OleDate from, automation::OleDate until, const QString& days);

// The top of an automatic value scale: the highest value plus 10, at least
// `floor`, rounded up to a multiple of 10. Without a highest value (no reading,
// or the query failed) the previous top is floored and rounded instead.
qint32 autoScaleTop(std::optional<double> highest, qint32 previous, qint32 floor);

// The patient number a query filters by: 0 (every entry of the file) for a
// whole number, none when the value does not convert (the query must then
// match no rows).
std::optional<qint32> patientNumber(const QVariant& value);

}  // namespace zevaro::charts
