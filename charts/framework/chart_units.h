#pragma once

#include <QVariant>
#include <QtGlobal>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// Chart x of a moment: whole minutes from `from` to the day `day` joined with
// the hours and minutes of `timeOfDay` (seconds dropped), 1440 a day.
qint32 chartMinutes(automation::OleDate from, automation::OleDate day, automation::OleDate timeOfDay);

// Calendar days from the day of `from` to the day of `until` (0 for the same
// day; the two ends are not both counted).
qint16 calendarDays(automation::OleDate from, automation::OleDate until);

// The top of an automatic value scale: the highest value plus 10, at least
// `floor`, rounded up to a multiple of 10. Without a highest value (no reading,
// or the query failed) the previous top is floored and rounded instead.
qint32 autoScaleTop(std::optional<double> highest, qint32 previous, qint32 floor);

// A patient number for a query: a whole number, or none when the value does
// not convert (the query must then match no rows).
std::optional<qint32> patientNumber(const QVariant& value);

}  // namespace zevaro::charts
