/*
 * Converts between text and the values a database column holds: numbers, OLE dates, UTF-8 text and
 * quoted identifiers. The functions are independent and keep no state of their own, but the number
 * and date conversions build a default QLocale on each call, so the same text can give another
 * result once that default changes. Parsing tries the locale's own form first and fixed forms
 * after it, and answers with an empty optional when nothing matches.
 */
#include "platform/jet/jet_values.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_date.h"

namespace zevaro::jet {

std::optional<double> textToNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  // Texts such as "nan" and "inf" are no numbers to the engine.
  double value = locale.toDouble(trimmed, &ok);
  // A text the locale reads as infinite or not a number ends here, without a second try in the C
  // locale.
  if (ok) return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
  // With a decimal comma in the locale, "1.5" fails above and is read here as 1.5. Because both
  // passes reject group separators, "1,234" is no number under an English locale.
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  value = c.toDouble(trimmed, &ok);
  if (ok && std::isfinite(value)) return value;
  return std::nullopt;
}

QString storedText(const char* utf8, qsizetype size) {
  // fromUtf8 drops a leading byte order mark, so it is put back by hand; the recursion keeps
  // further ones too.
  if (size >= 3 && utf8[0] == '\xef' && utf8[1] == '\xbb' && utf8[2] == '\xbf')
    return QChar(0xFEFF) + storedText(utf8 + 3, size - 3);
  return QString::fromUtf8(utf8, size);
}

QString numberToText(double value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  // The bound is tested before the cast, which keeps the value within qint64; NaN fails it as
  // well.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    return locale.toString(static_cast<qint64>(value));
  }
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives 0.3, not 0.30000000000000004.
  return locale.toString(value, 'g', 15);
}

std::optional<double> textToOleDate(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QLocale locale;
  // The locale's short date in numbers, alone or before a time: a year of two
  // digits counts from 1930 to 2029, as every date the library reads.
  const automation::LocaleConventions& conventions = automation::LocaleConventions::current();
  if (const auto date = conventions.readShortDate(trimmed)) return automation::toOleDate(*date);
  // If either half fails to parse, the text goes on to the formats below.
  if (const qsizetype blank = trimmed.indexOf(QLatin1Char(' ')); blank > 0) {
    const auto date = conventions.readShortDate(trimmed.left(blank));
    const QString clock = trimmed.mid(blank + 1).trimmed();
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
      const QTime time = QTime::fromString(clock, format);
      if (date && time.isValid()) return automation::toOleDateTime(*date, time);
    }
  }
  const QStringList dateTimeFormats = {locale.dateTimeFormat(QLocale::ShortFormat),
                                       QStringLiteral("d.M.yyyy H:mm:ss"),
                                       QStringLiteral("d.M.yyyy H:mm"),
                                       QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"),
                                       QStringLiteral("M/d/yyyy H:mm:ss"),
                                       QStringLiteral("M/d/yyyy H:mm")};
  for (const QString& format : dateTimeFormats) {
    const QDateTime dt = QDateTime::fromString(trimmed, format);
    if (dt.isValid()) return automation::toOleDateTime(dt.date(), dt.time());
  }
  const QStringList dateFormats = {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("d.M.yyyy"),
                                   QStringLiteral("yyyy-MM-dd"), QStringLiteral("M/d/yyyy")};
  // The first match wins, so M/d/yyyy decides only when the locale's reading has failed.
  for (const QString& format : dateFormats) {
    const QDate date = QDate::fromString(trimmed, format);
    if (date.isValid()) return automation::toOleDate(date);
  }
  const QStringList timeFormats = {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
  for (const QString& format : timeFormats) {
    const QTime time = QTime::fromString(trimmed, format);
    if (time.isValid()) return automation::toOleTime(time);
  }
  return std::nullopt;
}

// Expects a bare name, since an already quoted one would be quoted again: a"b becomes "a""b".
QString quoteIdentifier(const QString& name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

}  // namespace zevaro::jet
