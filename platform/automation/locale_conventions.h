#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

namespace zevaro::automation {

// What the user's locale (QLocale()) says about writing dates, times and
// numbers, in the terms the automation conversions and format masks use.
class LocaleConventions {
 public:
  enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

  explicit LocaleConventions(const QLocale& locale = QLocale());

  // The conventions of the current default locale, worked out once per
  // locale (the formatters call this for every value).
  static const LocaleConventions& current();

  const QLocale& locale() const { return locale_; }
  QString dateSeparator() const { return dateSeparator_; }
  QString timeSeparator() const { return timeSeparator_; }
  QString decimalPoint() const { return locale_.decimalPoint(); }
  QString groupSeparator() const { return locale_.groupSeparator(); }
  DateOrder dateOrder() const { return dateOrder_; }

  // The named formats "Short Date" (always with a four-digit year, as the
  // desktop's date setting writes it), "Long Date", "Short Time" (24-hour
  // hours and minutes, two digits each) and "Long Time".
  QString shortDate(const QDate& date) const;
  QString longDate(const QDate& date) const;
  QString shortTime(const QTime& time) const;
  QString longTime(const QTime& time) const;

  // A day written in the locale's short date form, in numbers: day, month and
  // year in the locale's order, separated by its date separator. A year of
  // one or two digits is one of 1930 to 2029 (windowedYear). Nothing for any
  // other text, for fields that name no day, and where the short form writes
  // its month as a name.
  std::optional<QDate> readShortDate(const QString& text) const;

  // Abbreviated and full month (1..12) and weekday (1 Monday..7 Sunday) names.
  QString monthName(int month, bool abbreviated) const;
  QString dayName(int dayOfWeek, bool abbreviated) const;

 private:
  QLocale locale_;
  QString dateSeparator_;
  QString timeSeparator_;
  QString longTimeFormat_;
  QString shortDateFormat_;
  bool numericShortDate_ = true;
  DateOrder dateOrder_ = DateOrder::DayMonthYear;
};

}  // namespace zevaro::automation
