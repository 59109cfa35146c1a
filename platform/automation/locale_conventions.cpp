#include "platform/automation/locale_conventions.h"

#include <optional>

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
  return locale_.toString(date, QLocale::ShortFormat);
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
