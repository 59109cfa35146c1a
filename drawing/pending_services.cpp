/*
 * Builds label texts and reads numbers back with the default QLocale. The "00" and "0.0" masks
 * round halves away from zero, and mmol rounds to hundredths before its text passes through the
 * one-decimal mask.
 */
#include "drawing/pending_services.h"

#include <QLocale>
#include <cmath>

namespace zevaro::drawing::services {

namespace {

// Rounds halves away from zero, as the number masks do.
double roundHalfAway(double value) {
  // Works on the magnitude, so 2.5 gives 3 and -2.5 gives -3.
  return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5);
}

QChar dateSeparator() {
  // Takes the first character of the short date pattern that is not a letter, such as the point in
  // dd.MM.yyyy.
  const QString pattern = QLocale().dateFormat(QLocale::ShortFormat);
  for (const QChar c : pattern)
    if (!c.isLetter()) return c;
  return QLatin1Char('/');
}

}  // namespace

QString mmol(double mgdl) {
  if (!std::isfinite(mgdl)) return format0_0(0);
  // Kept to two decimals with halves to even, without the narrow integer step
  // that would overflow for large values.
  const double hundredths = std::nearbyint(mgdl * 0.0555 * 100.0 + 0.5);
  // For 90 mg/dl, 499.5 + 0.5 gives 500 hundredths, shown as 5.0 with the locale's separator.
  return format0_0(hundredths / 100.0);
}

double numberFromText(const QString& text) {
  bool ok = false;
  double value = QLocale().toDouble(text, &ok);
  // The locale's reading comes first because the labels carry its decimal separator; plain point
  // notation is the fallback.
  if (!ok) value = text.toDouble(&ok);
  return ok ? value : 0.0;
}

QString format00(double value) {
  const double rounded = roundHalfAway(value);
  const long long whole = static_cast<long long>(rounded);
  // The sign is added after padding, so -5 becomes -05.
  const QString digits = QString::number(std::llabs(whole)).rightJustified(2, QLatin1Char('0'));
  return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString format0_0(double value) {
  const double tenths = roundHalfAway(value * 10.0);
  QString text = QLocale().toString(std::abs(tenths) / 10.0, 'f', 1);
  text.remove(QLocale().groupSeparator());
  // The sign is taken from the rounded tenths, so -0.04 shows as 0.0 without a minus.
  return tenths < 0 ? QLatin1Char('-') + text : text;
}

QString formatHour(int hour) {
  return QString::number(((hour % 24) + 24) % 24).rightJustified(2, QLatin1Char('0'));
}

QString formatDayMonth(const QDate& date) {
  const QChar separator = dateSeparator();
  return QStringLiteral("%1%2%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(separator)
      .arg(date.month(), 2, 10, QLatin1Char('0'));
}

QString formatMonthYear(const QDate& date) {
  QString month = QLocale().standaloneMonthName(date.month(), QLocale::ShortFormat);
  if (month.endsWith(QLatin1Char('.'))) month.chop(1);
  return QStringLiteral("%1 %2").arg(month).arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString formatWeekday(int dayOfWeekSunday1) {
  // Qt counts Monday 1 to Sunday 7.
  const int qtDay = ((dayOfWeekSunday1 + 5) % 7) + 1;
  // Sunday 1 gives 6 % 7 + 1 = 7, and Monday 2 gives 7 % 7 + 1 = 1.
  QString name = QLocale().standaloneDayName(qtDay, QLocale::ShortFormat);
  if (name.endsWith(QLatin1Char('.'))) name.chop(1);
  return name;
}

QString formatShortDate(const QDate& date) {
  return QLocale().toString(date, QLocale::ShortFormat);
}

}  // namespace zevaro::drawing::services
