/*
 * Checks which days, times and amounts may be stored, rounds amounts, and decides where rows go
 * and which templates apply. Both roundToTenth overloads go through roundNumberToTenth, which
 * prints the shortest digits and hands them to roundDecimalTextToTenth, so the decimal digits and
 * not the binary error settle a half. The functions keep no state and can be called in any order.
 */
#include "database/writer_rules.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

namespace {

// Rounds the decimal text of a number (its shortest form that reads back as
// the same number) to one decimal, halves away from zero.
double roundDecimalTextToTenth(const char* first, const char* last) {
  // For "-9.96" the sign is set aside, tenths becomes 9 * 10 + 9 + 1 = 100 and the result is
  // -10.0; the carry needs no step of its own. Digits after the hundredth cannot change the
  // outcome.
  bool negative = first != last && *first == '-';
  if (negative) ++first;
  std::int64_t tenths = 0;
  const char* p = first;
  for (; p != last && *p != '.'; ++p) tenths = tenths * 10 + (*p - '0');
  int tenthDigit = 0;
  int hundredthDigit = 0;
  if (p != last) {
    ++p;
    if (p != last) tenthDigit = *p++ - '0';
    if (p != last) hundredthDigit = *p - '0';
  }
  tenths = tenths * 10 + tenthDigit + (hundredthDigit >= 5 ? 1 : 0);
  double result = static_cast<double>(tenths) / 10.0;
  return negative ? -result : result;
}

// A float must reach to_chars as a float: 0.35f prints "0.35" and gives 0.4, but widened first it
// would print 0.3499999940395355 and give 0.3.
template <typename Number>
double roundNumberToTenth(Number value) {
  // Below 1e15 the count of tenths fits 64 bits; larger values, infinities and NaN are returned
  // unrounded.
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return static_cast<double>(value);
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // Fixed notation of a tiny value such as 1e-100 overflows the buffer; it is rounded in binary
  // instead, here to 0.
  if (error != std::errc()) return std::round(static_cast<double>(value) * 10.0) / 10.0;
  return roundDecimalTextToTenth(buffer, end);
}

}  // namespace

bool isStorableDay(double value) {
  if (value == 0) return true;
  // A value such as 0.5 has day part 0 and is refused; only an exact 0 means no date.
  return automation::isOleDateInRange(value) && automation::toOleDate(automation::oleToDate(value)) != 0;
}

bool isStorableTime(double value) {
  return automation::isOleDateInRange(value);
}

bool isStorableAmount(double value) {
  constexpr double kLargestAmount = 1e9;
  return std::isfinite(value) && std::fabs(value) <= kLargestAmount;
}

QString storedText(const QString& text) {
  if (text.endsWith(QLatin1Char(' '))) return text;
  return text + QLatin1Char(' ');
}

QString comparedText(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  return text.left(end);
}

double roundToTenth(double value) {
  return roundNumberToTenth(value);
}

double roundToTenth(float value) {
  return roundNumberToTenth(value);
}

double decimalValue(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) return static_cast<double>(value);
  double result = static_cast<double>(value);
  // If parsing failed, result would keep the plain widened value.
  std::from_chars(buffer, end, result);
  return result;
}

QString textLiteral(const QString& text) {
  QString doubled = text;
  doubled.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

InsulinRoute routeInsulinRow(double bolusie, double basalie, const QString& comment,
                             const common::EventCode& event) {
  bool hasDose = bolusie + basalie != 0.0;
  if (hasDose) return InsulinRoute::Insulin;
  // A missing event code counts as 0, and a comment of blanks alone counts as empty.
  if (comparedText(comment).isEmpty() && event.value_or(0) <= 0) return InsulinRoute::Insulin;
  return InsulinRoute::EventProtocol;
}

int jetWeekday(const QDate& day) {
  // Qt counts Monday 1 to Sunday 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
  return day.dayOfWeek() % 7 + 1;
}

bool templateAppliesOn(const QString& applyon, const QDate& day) {
  if (applyon.isEmpty() || applyon == QLatin1String("0")) return true;
  return applyon.contains(QChar(u'0' + jetWeekday(day)));
}

QString templateMenuCaption(const QString& desc, int kind, int type) {
  QString caption = desc.size() >= 26 ? desc.left(25) + QLatin1String("...") : desc;
  // '@' is the character before 'A', so type 1 gives 'A'. The suffix is added after the cut and is
  // not shortened.
  if (kind >= 100) caption += QLatin1String(" (") + QChar(u'@' + type) + QLatin1Char(')');
  return caption;
}

}  // namespace zevaro::database
