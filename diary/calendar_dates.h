#pragma once

#include <QDate>
#include <optional>

namespace zevaro::diary {

// The calendar arithmetic of the month sheet. Weekdays are numbered 1 Sunday
// to 7 Saturday; a weekday position counts from the first day of the week.

// Days of a month by the stored year number: 30 for April, June, September
// and November; 29 or 28 for February by the Gregorian leap rule; 31 else.
int DaysInMonth(int month, int year);

// The date formed from numbers as the automation platform forms it: a month
// or day beyond its range carries into the next year or month (31 February is
// 3 March in a common year; day 0 is the month's last day before), and a year
// from 0 to 99 is read through the two-digit-year window (0..29 -> 2000..2029,
// 30..99 -> 1930..1999). Nothing when the result lies outside the years 100
// to 9999.
std::optional<QDate> dateFromNumbers(int year, int month, int day);

// The first day of the week (1 Sunday .. 7 Saturday) for a StartOfWeek value:
// 1..7 as they stand, 0 (and any other value) from the user's locale.
int firstDayOfWeek(int startOfWeek);

// Position 1..7 of the date's weekday in a week that begins on `firstDay`.
int weekdayPosition(const QDate& date, int firstDay);

// The weekday number 1 Sunday .. 7 Saturday of a date.
int sundayBasedWeekday(const QDate& date);

}  // namespace zevaro::diary
