#include "platform/automation/ole_format.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"

namespace zevaro::automation {
namespace {

// One element of a mask: a literal text, or a run of one format letter.
struct MaskToken {
  QChar letter;  // null for a literal
  int count = 0;
  QString literal;
};

// Splits a mask into literals and letter runs. Backslash escapes and quoted
// texts become literals; `letters` are the characters that form runs.
std::vector<MaskToken> tokenize(const QString& mask, const QString& letters) {
  std::vector<MaskToken> tokens;
  auto appendLiteral = [&tokens](const QString& text) {
    if (!tokens.empty() && tokens.back().letter.isNull()) {
      tokens.back().literal += text;
    } else {
      tokens.push_back({QChar(), 0, text});
    }
  };
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    if (c == u'\\') {
      if (i + 1 < mask.size()) appendLiteral(QString(mask[++i]));
    } else if (c == u'"') {
      const qsizetype end = mask.indexOf(u'"', i + 1);
      const qsizetype stop = end < 0 ? mask.size() : end;
      appendLiteral(mask.mid(i + 1, stop - i - 1));
      i = stop;
    } else if (letters.contains(c.toLower())) {
      const QChar letter = c.toLower();
      int count = 1;
      while (i + 1 < mask.size() && mask[i + 1].toLower() == letter) {
        ++count;
        ++i;
      }
      tokens.push_back({letter, count, {}});
    } else {
      appendLiteral(QString(c));
    }
  }
  return tokens;
}

bool isNumberMask(const QString& mask) {
  for (const MaskToken& token : tokenize(mask, QStringLiteral("0#"))) {
    if (!token.letter.isNull()) return true;
  }
  return false;
}

// ---- numbers ----

// The decimal digits of |value| rounded to `decimals` places, halves away
// from zero, worked on the decimal form of `significant` digits (15 for a
// double, 7 for a single).
struct DecimalDigits {
  QString integer;   // without leading zeros, may be empty
  QString fraction;  // exactly `decimals` digits
};

DecimalDigits decimalDigits(double value, int decimals, int extraExponent, int significant) {
  // "d.dddddddddddddde+XX": the significant digits.
  const QString scientific = QString::number(std::fabs(value), 'e', significant - 1);
  const qsizetype e = scientific.indexOf(u'e');
  QString digits = scientific.left(1) + scientific.mid(2, e - 2);
  int pointPosition = scientific.mid(e + 1).toInt() + 1 + extraExponent;
  if (value == 0) {
    digits = QStringLiteral("0");
    pointPosition = 1;
  }
  // Make the digit string reach the rounding position.
  if (pointPosition < 0) {
    digits = QString(-pointPosition, u'0') + digits;
    pointPosition = 0;
  }
  const qsizetype keep = pointPosition + decimals;
  if (digits.size() < keep + 1) digits += QString(keep + 1 - digits.size(), u'0');
  const bool roundUp = digits[keep] >= u'5';
  digits.truncate(keep);
  if (roundUp) {
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
      if (digits[i] == u'9') {
        digits[i] = u'0';
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) {
      digits.prepend(u'1');
      ++pointPosition;
    }
  }
  DecimalDigits result;
  result.integer = digits.left(pointPosition);
  result.fraction = digits.mid(pointPosition);
  while (result.integer.startsWith(u'0')) result.integer.remove(0, 1);
  return result;
}

QString groupDigits(const QString& digits, const QString& separator) {
  QString grouped;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

QString formatNumber(double value, const QString& mask, int significant) {
  const LocaleConventions& locale = LocaleConventions::current();
  const std::vector<MaskToken> tokens = tokenize(mask, QStringLiteral("0#.,%"));
  // Where the placeholders are: integer part before the first ".", fraction after.
  QString integerPlaceholders;
  QString fractionPlaceholders;
  bool afterPoint = false;
  bool grouping = false;
  bool percent = false;
  for (const MaskToken& token : tokens) {
    if (token.letter == u'.') {
      afterPoint = true;
      if (token.count > 1) fractionPlaceholders.clear();
    } else if (token.letter == u'0' || token.letter == u'#') {
      (afterPoint ? fractionPlaceholders : integerPlaceholders) += QString(token.count, token.letter);
    } else if (token.letter == u',') {
      if (!afterPoint && !integerPlaceholders.isEmpty()) grouping = true;
    } else if (token.letter == u'%') {
      percent = true;
    }
  }
  const int decimals = static_cast<int>(fractionPlaceholders.size());
  DecimalDigits digits = decimalDigits(value, decimals, percent ? 2 : 0, significant);

  // At least as many integer digits as there are placeholders from the first "0" on.
  const qsizetype firstZero = integerPlaceholders.indexOf(u'0');
  const qsizetype minimum = firstZero < 0 ? 0 : integerPlaceholders.size() - firstZero;
  QString integer = digits.integer;
  if (integer.size() < minimum) integer.prepend(QString(minimum - integer.size(), u'0'));
  // "#" places at the end of the fraction drop their zeros.
  QString fraction = digits.fraction;
  for (qsizetype i = fraction.size() - 1; i >= 0 && fractionPlaceholders[i] == u'#' && fraction[i] == u'0';
       --i) {
    fraction.chop(1);
  }

  QString result;
  if (value < 0) result += u'-';
  qsizetype integerPlace = 0;  // placeholders of the integer part met so far
  qsizetype fractionPlace = 0;
  afterPoint = false;
  const qsizetype placeholders = integerPlaceholders.size();
  for (const MaskToken& token : tokens) {
    if (token.letter.isNull()) {
      result += token.literal;
    } else if (token.letter == u'%') {
      result += QString(token.count, u'%');
    } else if (token.letter == u',') {
      if (afterPoint) result += QString(token.count, u',');
    } else if (token.letter == u'.') {
      if (!afterPoint) {
        result += locale.decimalPoint();
        afterPoint = true;
        if (token.count > 1) result += QString(token.count - 1, u'.');
      } else {
        result += QString(token.count, u'.');
      }
    } else if (afterPoint) {
      for (int k = 0; k < token.count; ++k, ++fractionPlace) {
        if (fractionPlace < fraction.size()) result += fraction[fractionPlace];
      }
    } else {
      for (int k = 0; k < token.count; ++k, ++integerPlace) {
        if (grouping) {
          if (integerPlace == 0) result += groupDigits(integer, locale.groupSeparator());
          continue;
        }
        // Place p (0-based from the left) shows digit p + size - placeholders;
        // the first place also takes every digit beyond the placeholders.
        const qsizetype digitIndex = integerPlace + integer.size() - placeholders;
        if (integerPlace == 0 && digitIndex > 0) {
          result += integer.left(digitIndex + 1);
        } else if (digitIndex >= 0) {
          result += integer[digitIndex];
        }
      }
    }
  }
  return result;
}

// ---- dates ----

QString twoDigits(int number) {
  // Day, month, hour and the like: two digits written directly.
  if (number >= 0 && number <= 99) {
    const QChar digits[] = {QChar(u'0' + number / 10), QChar(u'0' + number % 10)};
    return QString(digits, 2);
  }
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString formatDate(OleDate value, const QString& mask) {
  const LocaleConventions& locale = LocaleConventions::current();
  const QDate date = oleToDate(value);
  const QTime time = oleToTime(value);
  const std::vector<MaskToken> tokens = tokenize(mask, QStringLiteral("dmyhnsqw/:"));
  QString result;
  QChar previousField;
  for (const MaskToken& token : tokens) {
    const QChar letter = token.letter;
    const int n = token.count;
    if (letter.isNull()) {
      result += token.literal;
      continue;
    }
    if (letter == u'/' || letter == u':') {
      const QString separator = letter == u'/' ? locale.dateSeparator() : locale.timeSeparator();
      for (int k = 0; k < n; ++k) result += separator;
      continue;
    }
    if (letter == u'd') {
      if (n == 1) result += QString::number(date.day());
      if (n == 2) result += twoDigits(date.day());
      if (n == 3 || n == 4) result += locale.dayName(date.dayOfWeek(), n == 3);
      if (n == 5) result += locale.shortDate(date);
      if (n >= 6) result += locale.longDate(date);
    } else if (letter == u'm' && n <= 2 && previousField == u'h') {
      result += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
    } else if (letter == u'm') {
      if (n == 1) result += QString::number(date.month());
      if (n == 2) result += twoDigits(date.month());
      if (n >= 3) result += locale.monthName(date.month(), n == 3);
    } else if (letter == u'y') {
      if (n == 1) result += QString::number(date.dayOfYear());
      if (n == 2 || n == 3) result += twoDigits(date.year() % 100);
      if (n >= 4) result += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    } else if (letter == u'h') {
      result += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
    } else if (letter == u'n') {
      result += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
    } else if (letter == u's') {
      result += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
    } else if (letter == u'q') {
      for (int k = 0; k < n; ++k) result += QString::number((date.month() - 1) / 3 + 1);
    } else if (letter == u'w') {
      // Weekday number with 1 for Sunday.
      for (int k = 0; k < n; ++k) result += QString::number(date.dayOfWeek() % 7 + 1);
    }
    previousField = letter;
  }
  return result;
}

std::optional<QString> namedDateFormat(OleDate value, const QString& mask) {
  const LocaleConventions& locale = LocaleConventions::current();
  const QString name = mask.trimmed().toLower();
  if (name == QStringLiteral("short date")) return locale.shortDate(oleToDate(value));
  if (name == QStringLiteral("long date")) return locale.longDate(oleToDate(value));
  if (name == QStringLiteral("short time")) return locale.shortTime(oleToTime(value));
  if (name == QStringLiteral("long time")) return locale.longTime(oleToTime(value));
  if (name == QStringLiteral("general date")) return cStr(QVariant(oleToDateTime(value))).value();
  return std::nullopt;
}

bool isNamedDateFormat(const QString& mask) {
  static const QStringList names = {QStringLiteral("short date"), QStringLiteral("long date"),
                                    QStringLiteral("short time"), QStringLiteral("long time"),
                                    QStringLiteral("general date")};
  return names.contains(mask.trimmed().toLower());
}

// A whole number in a mask of zeros alone ("00", the labels of chart axes):
// its digits, with zeros in front up to the mask's length and a minus before
// a negative number, as formatNumber writes them. Nothing for other values
// and masks, and for numbers whose digits a single would round.
std::optional<QString> wholeNumberInZeros(double value, const QString& mask) {
  if (mask.isEmpty() || !(std::fabs(value) < 1e6) || value != std::trunc(value)) return std::nullopt;
  for (const QChar c : mask)
    if (c != u'0') return std::nullopt;
  QString digits = QString::number(qint64(std::fabs(value)));
  if (digits.size() < mask.size()) digits.prepend(QString(mask.size() - digits.size(), u'0'));
  if (value < 0) digits.prepend(u'-');
  return digits;
}

}  // namespace

QString oleFormat(const QVariant& value, const QString& mask) {
  if (value.metaType().id() == QMetaType::Double) {
    if (auto whole = wholeNumberInZeros(value.toDouble(), mask)) return *std::move(whole);
  }
  if (value.metaType().id() == QMetaType::Nullptr) return {};
  if (mask.isEmpty()) return cStr(value).valueOr(QString());
  const bool isText = value.metaType().id() == QMetaType::QString;
  if (!isNamedDateFormat(mask) && isNumberMask(mask)) {
    const Conversion<double> number = cDbl(value);
    if (!number) return isText ? value.toString() : QString();
    // A single is written from its own decimal form: 4.95 held as a single
    // is 4.9499998... in binary and shows as 5.0 with one decimal.
    const bool single = value.metaType().id() == QMetaType::Float;
    return formatNumber(number.value(), mask, single ? 7 : 15);
  }
  const Conversion<OleDate> date = cDate(value);
  if (!date) return isText ? value.toString() : QString();
  if (const auto named = namedDateFormat(date.value(), mask)) return *named;
  return formatDate(date.value(), mask);
}

}  // namespace zevaro::automation
