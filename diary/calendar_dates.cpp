/*
 * Works out month lengths, dates from loose numbers and weekday positions, with no state of its
 * own; callers number weekdays from Sunday as 1, and Qt's Monday-based numbers are turned into
 * that form here.
 */
#include "diary/calendar_dates.h"

#include <QLocale>

#include "platform/automation/ole_date.h"

namespace zevaro::diary {

int DaysInMonth(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 29 : 28;
    default:
      return 31;
  }
}

std::optional<QDate> dateFromNumbers(int year, int month, int day) {
  year = automation::windowedYear(year);
  // Months carry into years first, then days are counted from the first.
  const long long monthIndex = static_cast<long long>(year) * 12 + (static_cast<long long>(month) - 1);
  // C++ division rounds towards zero, so negative indexes are shifted to round down: index -1
  // gives year -1 and month 12.
  const long long carriedYear = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
  const int carriedMonth = static_cast<int>(monthIndex - carriedYear * 12) + 1;
  if (carriedYear < 100 || carriedYear > 9999) return std::nullopt;
  const QDate first(static_cast<int>(carriedYear), carriedMonth, 1);
  const QDate result = first.addDays(static_cast<qint64>(day) - 1);
  if (!result.isValid() || result.year() < 100 || result.year() > 9999) return std::nullopt;
  return result;
}

int firstDayOfWeek(int startOfWeek) {
  if (startOfWeek >= 1 && startOfWeek <= 7) return startOfWeek;
  // Qt numbers Monday 1 .. Sunday 7.
  return static_cast<int>(QLocale().firstDayOfWeek()) % 7 + 1;
}

int sundayBasedWeekday(const QDate& date) {
  return date.dayOfWeek() % 7 + 1;
}

int weekdayPosition(const QDate& date, int firstDay) {
  // Adding 7 keeps the remainder from going negative: Sunday, 1, in a week from Monday, 2, gives 6
  // % 7 + 1 = 7.
  return (sundayBasedWeekday(date) - firstDay + 7) % 7 + 1;
}

}  // namespace zevaro::diary
