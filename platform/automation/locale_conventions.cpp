#include "platform/automation/locale_conventions.h"

#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::automation {
namespace {

// The first character of a Qt date or time format that is neither a field
// letter nor a blank: the separator the locale writes between fields.
QString firstSeparator(const QString& format, const QString& fieldLetters, const QString& fallback) {
  for (const QChar c : format) {
    if (!fieldLetters.contains(c) && !c.isSpace() && c != u'\'') return QString(c);
  }
  return fallback;
}

// A date format whose year field has four digits: "yy" becomes "yyyy", a lone
// "y" too; "yyyy" stays.
QString fourDigitYears(const QString& format) {
  QString result;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == u'\'') {
      quoted = !quoted;
      result += c;
      ++i;
      continue;
    }
    if (quoted || c != u'y') {
      result += c;
      ++i;
      continue;
    }
    qsizetype run = 0;
    while (i + run < format.size() && format[i + run] == u'y') ++run;
    result += QStringLiteral("yyyy");
    i += run;
  }
  return result;
}

}  // namespace

LocaleConventions::LocaleConventions(const QLocale& locale) : locale_(locale) {
  const QString shortDateFormat = locale_.dateFormat(QLocale::ShortFormat);
  dateSeparator_ = firstSeparator(shortDateFormat, QStringLiteral("dMy"), QStringLiteral("/"));
  timeSeparator_ = firstSeparator(locale_.timeFormat(QLocale::ShortFormat), QStringLiteral("hHmsaApPt"),
                                  QStringLiteral(":"));
  const qsizetype day = shortDateFormat.indexOf(u'd');
  const qsizetype month = shortDateFormat.indexOf(u'M');
  const qsizetype year = shortDateFormat.indexOf(u'y');
  if (year >= 0 && year < month && year < day) {
    dateOrder_ = DateOrder::YearMonthDay;
  } else if (month >= 0 && month < day) {
    dateOrder_ = DateOrder::MonthDayYear;
  }
  // Qt's short form of many locales has a two-digit year ("dd.MM.yy"); a date
  // written that way reads back a century off from 2030 on, so the short date
  // always carries the whole year.
  shortDateFormat_ = fourDigitYears(shortDateFormat);
  numericShortDate_ = !shortDateFormat.contains(QStringLiteral("MMM"));
  // The long time form without the time zone Qt appends.
  longTimeFormat_ = locale_.timeFormat(QLocale::LongFormat);
  longTimeFormat_.remove(u't');
  longTimeFormat_ = longTimeFormat_.trimmed();
}

const LocaleConventions& LocaleConventions::current() {
  thread_local std::optional<LocaleConventions> cached;
  const QLocale locale;
  if (!cached || cached->locale() != locale) cached.emplace(locale);
  return *cached;
}

QString LocaleConventions::shortDate(const QDate& date) const {
  return locale_.toString(date, shortDateFormat_);
}

std::optional<QDate> LocaleConventions::readShortDate(const QString& text) const {
  if (!numericShortDate_ || dateSeparator_.isEmpty()) return std::nullopt;
  const QStringList fields = text.trimmed().split(dateSeparator_);
  if (fields.size() != 3) return std::nullopt;
  int numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    const QString& field = fields[i];
    if (field.isEmpty() || field.size() > 4) return std::nullopt;
    for (const QChar c : field)
      if (c < u'0' || c > u'9') return std::nullopt;
    numbers[i] = field.toInt();
  }
  int day = numbers[0], month = numbers[1], yearField = 2;
  if (dateOrder_ == DateOrder::MonthDayYear) {
    month = numbers[0];
    day = numbers[1];
  } else if (dateOrder_ == DateOrder::YearMonthDay) {
    yearField = 0;
    month = numbers[1];
    day = numbers[2];
  }
  for (int i = 0; i < 3; ++i)
    if (i != yearField && fields[i].size() > 2) return std::nullopt;
  const int year = fields[yearField].size() <= 2 ? windowedYear(numbers[yearField]) : numbers[yearField];
  return calendarDay(year, month, day);
}

QString LocaleConventions::longDate(const QDate& date) const {
  return locale_.toString(date, QLocale::LongFormat);
}

QString LocaleConventions::shortTime(const QTime& time) const {
  return QStringLiteral("%1%2%3")
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(timeSeparator_)
      .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString LocaleConventions::longTime(const QTime& time) const {
  return locale_.toString(time, longTimeFormat_);
}

QString LocaleConventions::monthName(int month, bool abbreviated) const {
  return abbreviated ? locale_.standaloneMonthName(month, QLocale::ShortFormat)
                     : locale_.monthName(month, QLocale::LongFormat);
}

QString LocaleConventions::dayName(int dayOfWeek, bool abbreviated) const {
  return abbreviated ? locale_.standaloneDayName(dayOfWeek, QLocale::ShortFormat)
                     : locale_.dayName(dayOfWeek, QLocale::LongFormat);
}

}  // namespace zevaro::automation
