#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

namespace zevaro::automation {

// An OLE date: days since 30 December 1899 as a double, the time of day as the
// fraction. It is the one date representation across the library and the form
// dates and times are stored in the patient database.
using OleDate = double;

// The range of an OLE date: 1 January 100 (inclusive) to 1 January 10000
// (exclusive).
constexpr OleDate kFirstOleDate = -657434.0;
constexpr OleDate kEndOleDate = 2958466.0;

// True for a finite value within that range; the conversions below give an
// invalid date or time for any other value.
bool isOleDateInRange(OleDate value);

// Day number of a calendar date (a whole number).
OleDate toOleDate(const QDate& date);
// Fraction of a day for a time of day, rounded to whole seconds.
OleDate toOleTime(const QTime& time);
OleDate toOleDateTime(const QDateTime& dateTime);
OleDate toOleDateTime(const QDate& date, const QTime& time);

// The calendar date of an OLE date; negative values count backwards from
// 30 December 1899 with the fraction still meaning the time of day, as OLE does.
QDate oleToDate(OleDate value);
// The time of day of an OLE date, rounded to whole seconds.
QTime oleToTime(OleDate value);
// The day number of the date oleToDate gives (a time that rounds up to
// midnight belongs to the next day) and the seconds since midnight of the
// time oleToTime gives, without making the QDate or QTime: for code that
// counts in days and minutes for thousands of stored values. Nullopt for a
// value out of range.
std::optional<qint64> oleDayNumber(OleDate value);
std::optional<int> oleSecondsOfDay(OleDate value);
QDateTime oleToDateTime(OleDate value);

// The year a year number stands for: one of 0 to 29 is 2000 to 2029, one of
// 30 to 99 is 1930 to 1999 (a year written with two digits); any other as
// it is.
int windowedYear(int year);

// The day of a year, a month and a day number when they name one: a month of
// 1 to 12 and a day of that month (31 February or month 13 name none). The
// year is taken as it is; nothing for year 0.
std::optional<QDate> calendarDay(int year, int month, int day);

}  // namespace zevaro::automation
