/*
 * Turns QVariant values into booleans, numbers, text, dates and colours, and reports input that
 * does not fit as a failed Conversion carrying an AutomationError. On the general path classify
 * sorts a value into a Scalar, numberOf draws a double from it, and the public functions then
 * round, check the range and narrow. Text is read by the conventions of the current locale at the
 * time of the call. Some functions read common stored types directly as a shortcut, which must
 * keep giving the same result as the general path.
 */
#include "platform/automation/ole_conversions.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/automation/locale_conventions.h"

namespace zevaro::automation {
namespace {

// An automation value sorted by what the conversions care about.
struct Scalar {
  // Single stays apart from Double because cStr prints fewer digits for it. Integer stays apart
  // because a double holds whole numbers exactly only up to 2^53.
  enum class Kind { Empty, Null, Boolean, Integer, Single, Double, Text, Date, Other };
  Kind kind = Kind::Empty;
  double number = 0;   // Boolean (-1/0), Integer, Single, Double, Date
  qint64 integer = 0;  // Integer
  QString text;        // Text
};

// Sorts by the stored type and parses no text: a QString "12" stays Text until numberOf or the
// date parser reads it. An invalid QVariant leaves as the default Scalar, Empty, while a stored
// nullptr becomes Null. Keep the two apart, since Empty converts to 0 and Null fails.
Scalar classify(const QVariant& value) {
  Scalar s;
  if (!value.isValid()) return s;
  switch (value.metaType().id()) {
    case QMetaType::Nullptr:
      s.kind = Scalar::Kind::Null;
      return s;
    case QMetaType::Bool:
      s.kind = Scalar::Kind::Boolean;
      s.number = value.toBool() ? -1 : 0;
      return s;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
      s.kind = Scalar::Kind::Integer;
      s.integer = value.toLongLong();
      s.number = static_cast<double>(s.integer);
      return s;
    // The upper half of the unsigned range does not fit qint64, so these values travel as Double
    // and may be rounded above 2^53.
    case QMetaType::ULongLong:
      s.kind = Scalar::Kind::Double;
      s.number = static_cast<double>(value.toULongLong());
      return s;
    case QMetaType::Float:
      s.kind = Scalar::Kind::Single;
      s.number = value.toFloat();
      return s;
    case QMetaType::Double:
      s.kind = Scalar::Kind::Double;
      s.number = value.toDouble();
      return s;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      s.kind = Scalar::Kind::Text;
      s.text = value.toString();
      return s;
    // Invalid dates and times come back from the toOle functions as 0, so they count as day 0 or
    // midnight and not as a failure.
    case QMetaType::QDate:
      s.kind = Scalar::Kind::Date;
      s.number = toOleDate(value.toDate());
      return s;
    case QMetaType::QTime:
      s.kind = Scalar::Kind::Date;
      s.number = toOleTime(value.toTime());
      return s;
    case QMetaType::QDateTime:
      s.kind = Scalar::Kind::Date;
      s.number = toOleDateTime(value.toDateTime());
      return s;
    default:
      break;
  }
  // Enumerations and other types that know their number.
  bool ok = false;
  // A type that QVariant cannot turn into a whole number ends as Other, which numberOf and cStr
  // answer with a type mismatch.
  const qint64 integer = value.toLongLong(&ok);
  if (ok) {
    s.kind = Scalar::Kind::Integer;
    s.integer = integer;
    s.number = static_cast<double>(integer);
  } else {
    s.kind = Scalar::Kind::Other;
  }
  return s;
}

// A number written in the user's locale, blanks around it allowed.
std::optional<double> parseNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  bool ok = false;
  const double number = QLocale().toDouble(trimmed, &ok);
  // Infinity and NaN are refused here, so the callers get only finite numbers from text.
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return number;
}

// The number a value stands for; Conversion failure for texts that do not read.
Conversion<double> numberOf(const Scalar& s) {
  // Boolean, Integer, Single, Double and Date leave through the default case with the number
  // classify stored. Empty is 0, yet a text of blanks alone is a type mismatch.
  switch (s.kind) {
    case Scalar::Kind::Empty:
      return 0.0;
    case Scalar::Kind::Null:
      return Conversion<double>::failure(AutomationError::kInvalidUseOfNull);
    case Scalar::Kind::Text: {
      const auto parsed = parseNumber(s.text);
      if (!parsed) return Conversion<double>::failure(AutomationError::kTypeMismatch);
      return *parsed;
    }
    case Scalar::Kind::Other:
      return Conversion<double>::failure(AutomationError::kTypeMismatch);
    default:
      return s.number;
  }
}

// Compares before narrowing, because the cast alone would drop the high bits: 300 as an 8-bit
// value would become 44. The limits of T must fit in qint64.
template <typename T>
Conversion<T> wholeInRange(qint64 integer) {
  if (integer < std::numeric_limits<T>::min() || integer > std::numeric_limits<T>::max()) {
    return Conversion<T>::failure(AutomationError::kOverflow);
  }
  return static_cast<T>(integer);
}

// Rounds first and checks afterwards, so the limit applies to the rounded value. For 16 bits,
// 32767.4 becomes 32767 and fits, while 32767.5 goes to the even 32768 and overflows. The limits
// of T must be exact as doubles, which holds for types of up to 32 bits.
template <typename T>
Conversion<T> roundedInRange(double number) {
  const double rounded = roundHalfEven(number);
  // The negated form also catches NaN, for which both comparisons are false. Without it NaN would
  // reach the cast below, which is undefined for it.
  if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<T>::max()))) {
    return Conversion<T>::failure(AutomationError::kOverflow);
  }
  return static_cast<T>(rounded);
}

// Three common types are read straight from the QVariant's storage without building a Scalar.
// constData gives an untyped pointer, so each cast must match the type id of its case exactly.
template <typename T>
Conversion<T> wholeNumber(const QVariant& value) {
  // The stored numbers of a query, read for every row a chart draws.
  switch (value.metaType().id()) {
    case QMetaType::Int:
      return wholeInRange<T>(*static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
      return wholeInRange<T>(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Double:
      return roundedInRange<T>(*static_cast<const double*>(value.constData()));
    default:
      break;
  }
  const Scalar s = classify(value);
  if (s.kind == Scalar::Kind::Integer) return wholeInRange<T>(s.integer);
  const Conversion<double> number = numberOf(s);
  if (!number) return Conversion<T>::failure(number.error());
  return roundedInRange<T>(number.value());
}

// A number as text with at most the given significant digits, the locale's
// decimal separator, and an exponent only for very large or small values.
QString numberText(double number, int significantDigits) {
  // Negative zero compares equal to 0 and so gives a plain "0" as well.
  if (number == 0) return QStringLiteral("0");
  // The 'g' form switches to an exponent below 1e-4 or when the digits run out: with 15 digits,
  // 1e15 comes out as "1e+15" and ends as "1E+15".
  QString text = QString::number(number, 'g', significantDigits);
  text.replace(u'e', u'E');
  text.replace(u'.', QLocale().decimalPoint());
  return text;
}

// Day 0 stands for "no date" when there is a time: 0.3125 gives only 07:30:00 in the locale's
// form, while 38053.3125 gives 7 March 2004 followed by that time. A value at midnight gives only
// its date, even for day 0.
QString dateText(OleDate date) {
  const LocaleConventions& locale = LocaleConventions::current();
  const QDate day = oleToDate(date);
  const QTime time = oleToTime(date);
  const bool hasDay = day != QDate(1899, 12, 30);
  const bool hasTime = time != QTime(0, 0);
  if (!hasDay && hasTime) return locale.longTime(time);
  if (!hasTime) return locale.shortDate(day);
  return locale.shortDate(day) + u' ' + locale.longTime(time);
}

// Years of one or two digits: 0 to 29 belong to 2000, 30 to 99 to 1900.
int fullYear(int year, qsizetype digits) {
  // The number of digits decides, not the value: "04" becomes 2004, whereas "0004" stays 4 and is
  // then refused by parseDatePart as a year before 100.
  return digits > 2 ? year : windowedYear(year);
}

// Splits the text and assigns the parts to day, month and year by their count, their length and
// the locale's order. Month names are not read, since each part must be a number of at most four
// characters.
std::optional<QDate> parseDatePart(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[\\s/.,-]+"));
  QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  const QString localeSeparator = LocaleConventions::current().dateSeparator();
  // Serves locales whose date separator is not in the pattern above; without this second split
  // their dates would stay one part and be refused.
  if (parts.size() == 1 && text.contains(localeSeparator))
    parts = text.split(localeSeparator, Qt::SkipEmptyParts);
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  QList<int> numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const int number = part.toInt(&ok);
    if (!ok || number < 0 || part.size() > 4) return std::nullopt;
    numbers.append(number);
  }
  int day = 0, month = 0, year = 0;
  const auto order = LocaleConventions::current().dateOrder();
  if (numbers.size() == 3) {
    // A first part longer than two characters is taken as a year whatever the locale's order, so
    // ISO-like dates read everywhere.
    if (parts[0].size() > 2 || order == LocaleConventions::DateOrder::YearMonthDay) {
      year = fullYear(numbers[0], parts[0].size());
      month = numbers[1];
      day = numbers[2];
    } else if (order == LocaleConventions::DateOrder::MonthDayYear) {
      month = numbers[0];
      day = numbers[1];
      year = fullYear(numbers[2], parts[2].size());
    } else {
      day = numbers[0];
      month = numbers[1];
      year = fullYear(numbers[2], parts[2].size());
    }
  } else if (parts[1].size() > 2) {
    // Month and year: the first of that month.
    month = numbers[0];
    day = 1;
    year = numbers[1];
  } else {
    // The missing year comes from the system clock, so the same text gives another date next year,
    // and 29 February reads only in a leap year.
    year = QDate::currentDate().year();
    if (order == LocaleConventions::DateOrder::MonthDayYear) {
      month = numbers[0];
      day = numbers[1];
    } else {
      day = numbers[0];
      month = numbers[1];
    }
  }
  const auto date = calendarDay(year, month, day);
  // The year limits match the range of OLE dates, so a date accepted here also has a valid day
  // number.
  if (!date || year < 100 || year > 9999) return std::nullopt;
  return date;
}

std::optional<QTime> parseTimePart(const QString& text) {
  static const QRegularExpression pattern(
      QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
  const auto match = pattern.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  int hour = match.captured(1).toInt();
  const int minute = match.captured(2).toInt();
  const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
  const QString meridiem = match.captured(4).toLower();
  if (!meridiem.isEmpty()) {
    // With am or pm the hour must be 1 to 12. 12 am becomes 0, 12 pm stays 12 and 7 pm becomes 19.
    if (hour < 1 || hour > 12) return std::nullopt;
    if (meridiem.startsWith(u'p') && hour < 12) hour += 12;
    if (meridiem.startsWith(u'a') && hour == 12) hour = 0;
  }
  const QTime time(hour, minute, second);
  // The pattern admits any one or two digits, so 24:00 or 07:75 is caught only here.
  if (!time.isValid()) return std::nullopt;
  return time;
}

// A date, a time or both, written in the user's locale.
std::optional<OleDate> parseDateText(const QString& text) {
  static const QRegularExpression timeAtEnd(
      QStringLiteral("(\\d{1,2}:\\d{1,2}(?::\\d{1,2})?(?:\\s*[AaPp][Mm]?)?)\\s*$"));
  QString rest = text.trimmed();
  if (rest.isEmpty()) return std::nullopt;
  const QString timeSeparator = LocaleConventions::current().timeSeparator();
  if (timeSeparator != QStringLiteral(":")) rest.replace(timeSeparator, QStringLiteral(":"));
  std::optional<QTime> time;
  const auto match = timeAtEnd.match(rest);
  if (match.hasMatch()) {
    time = parseTimePart(match.captured(1));
    // A tail that looks like a time but is none, such as 25:00, fails the whole text instead of
    // being dropped.
    if (!time) return std::nullopt;
    rest = rest.left(match.capturedStart(1)).trimmed();
  }
  std::optional<QDate> date;
  if (!rest.isEmpty()) {
    date = parseDatePart(rest);
    if (!date) return std::nullopt;
  }
  if (!time && !date) return std::nullopt;
  // 30 December 1899 is day 0, so a time alone adds no days: "07:30" is 27000 / 86400 = 0.3125. A
  // date alone gets midnight and stays a whole number.
  return toOleDateTime(date.value_or(QDate(1899, 12, 30)), time.value_or(QTime(0, 0)));
}

// A number as a date: overflow outside the range of dates.
Conversion<OleDate> dateInRange(double number) {
  if (!isOleDateInRange(number)) return Conversion<OleDate>::failure(AutomationError::kOverflow);
  return number;
}

}  // namespace

// Works from the floor, so negative halves come out right too: -2.5 has floor -3, which is odd,
// and gives -2.
double roundHalfEven(double value) {
  const double floor = std::floor(value);
  const double difference = value - floor;
  if (difference < 0.5) return floor;
  if (difference > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// The words for True and False in the user's language, which the text to
// Boolean conversion takes besides the English ones.
std::optional<std::pair<QString, QString>> localBooleanWords() {
  switch (QLocale().language()) {
    case QLocale::German:
      return std::pair{QStringLiteral("Wahr"), QStringLiteral("Falsch")};
    case QLocale::French:
      return std::pair{QStringLiteral("Vrai"), QStringLiteral("Faux")};
    case QLocale::Italian:
      return std::pair{QStringLiteral("Vero"), QStringLiteral("Falso")};
    case QLocale::Spanish:
      return std::pair{QStringLiteral("Verdadero"), QStringLiteral("Falso")};
    default:
      return std::nullopt;
  }
}

Conversion<bool> cBool(const QVariant& value) {
  const Scalar s = classify(value);
  // Words are compared before numberOf, which would refuse them as a type mismatch. The English
  // ones are taken in every locale because cStr writes them in every locale.
  if (s.kind == Scalar::Kind::Text) {
    const QString text = s.text.trimmed();
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
    if (const auto words = localBooleanWords()) {
      if (text.compare(words->first, Qt::CaseInsensitive) == 0) return true;
      if (text.compare(words->second, Qt::CaseInsensitive) == 0) return false;
    }
  }
  const Conversion<double> number = numberOf(s);
  if (!number) return Conversion<bool>::failure(number.error());
  return number.value() != 0;
}

Conversion<std::uint8_t> cByte(const QVariant& value) {
  return wholeNumber<std::uint8_t>(value);
}

Conversion<std::int16_t> cInt(const QVariant& value) {
  return wholeNumber<std::int16_t>(value);
}

Conversion<std::int32_t> cLng(const QVariant& value) {
  return wholeNumber<std::int32_t>(value);
}

Conversion<float> cSng(const QVariant& value) {
  const Conversion<double> number = numberOf(classify(value));
  if (!number) return Conversion<float>::failure(number.error());
  // Checked before narrowing, because casting a double beyond the range of float is undefined.
  if (std::fabs(number.value()) > FLT_MAX) return Conversion<float>::failure(AutomationError::kOverflow);
  return static_cast<float>(number.value());
}

Conversion<double> cDbl(const QVariant& value) {
  // The stored numbers of a query, read for every row a chart draws.
  switch (value.metaType().id()) {
    case QMetaType::Double:
      return *static_cast<const double*>(value.constData());
    case QMetaType::LongLong:
      return static_cast<double>(*static_cast<const qlonglong*>(value.constData()));
    case QMetaType::Int:
      return static_cast<double>(*static_cast<const int*>(value.constData()));
    default:
      return numberOf(classify(value));
  }
}

Conversion<QString> cStr(const QVariant& value) {
  const Scalar s = classify(value);
  switch (s.kind) {
    case Scalar::Kind::Empty:
      return QString();
    case Scalar::Kind::Null:
      return Conversion<QString>::failure(AutomationError::kInvalidUseOfNull);
    case Scalar::Kind::Boolean:
      return s.number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Scalar::Kind::Integer:
      // Uses the 64-bit value and not its double copy, so large numbers keep all their digits.
      return QString::number(s.integer);
    case Scalar::Kind::Single:
      // A float widened to double shows its binary tail at 15 digits, 0.1 as 0.100000001490116;
      // seven digits bring back 0.1.
      return numberText(s.number, 7);
    case Scalar::Kind::Double:
      return numberText(s.number, 15);
    case Scalar::Kind::Text:
      return s.text;
    case Scalar::Kind::Date:
      return dateText(s.number);
    case Scalar::Kind::Other:
      break;
  }
  return Conversion<QString>::failure(AutomationError::kTypeMismatch);
}

Conversion<std::uint32_t> cOleColor(const QVariant& value) {
  if (value.metaType().id() == QMetaType::QColor) {
    const QColor color = value.value<QColor>();
    if (!color.isValid()) return Conversion<std::uint32_t>::failure(AutomationError::kInvalidPropertyValue);
    // Red goes into the lowest byte: red 255, green 128 and blue 0 give 0x000080FF. Alpha is left
    // out.
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
  }
  const Scalar s = classify(value);
  double number = s.number;
  if (s.kind != Scalar::Kind::Integer) {
    const Conversion<double> converted = numberOf(s);
    if (!converted) return Conversion<std::uint32_t>::failure(converted.error());
    number = roundHalfEven(converted.value());
  }
  // The bounds join the signed and unsigned 32-bit ranges, since both forms are accepted; NaN
  // fails the test too.
  if (!(number >= -2147483648.0 && number <= 4294967295.0)) {
    return Conversion<std::uint32_t>::failure(AutomationError::kOverflow);
  }
  // The step through qint64 is needed because casting a negative double straight to an unsigned
  // type is undefined. The mask then adds 2^32 to negatives: -1 becomes 0xFFFFFFFF.
  return static_cast<std::uint32_t>(static_cast<qint64>(number) & 0xffffffffLL);
}

Conversion<OleDate> cDate(const QVariant& value) {
  // The stored dates of a query, checked for every row a chart draws.
  switch (value.metaType().id()) {
    case QMetaType::Double:
      return dateInRange(*static_cast<const double*>(value.constData()));
    case QMetaType::Int:
      return dateInRange(*static_cast<const int*>(value.constData()));
    default:
      break;
  }
  const Scalar s = classify(value);
  if (s.kind == Scalar::Kind::Text) {
    // The date reading must come first: "7.3" may also read as a number, but here it becomes a day
    // and month of the current year. "38000" has a single part, fails as a date and goes on as a
    // day number, 14 January 2004.
    if (const auto date = parseDateText(s.text)) return *date;
    // A text holding a number is a day number.
    const auto number = parseNumber(s.text);
    if (!number) return Conversion<OleDate>::failure(AutomationError::kTypeMismatch);
    return dateInRange(*number);
  }
  const Conversion<double> number = numberOf(s);
  if (!number) return Conversion<OleDate>::failure(number.error());
  return dateInRange(number.value());
}

}  // namespace zevaro::automation
