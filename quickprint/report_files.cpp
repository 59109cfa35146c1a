// Report definition files: descriptions, entries and print settings.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "platform/automation/ole_conversions.h"
#include "platform/files/regular_file.h"
#include "quickprint/quick_print.h"

namespace zevaro::quickprint {

namespace {

// A value read as a whole number; nothing when it is not one.
std::optional<int> wholeNumber(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  const auto number = automation::cLng(QVariant(text.trimmed()));
  if (!number) return std::nullopt;
  return int(number.value());
}

// "0600" or "06:00": hours in the first two characters, minutes in the last two.
std::optional<QTime> readTime(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() < 3) return std::nullopt;
  const auto hours = wholeNumber(trimmed.left(2));
  const auto minutes = wholeNumber(trimmed.right(2));
  if (!hours || !minutes || *hours < 0 || *hours > 23 || *minutes < 0 || *minutes > 59) return std::nullopt;
  return QTime(*hours, *minutes);
}

QString ddmmyyyy(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("30121899");
}

}  // namespace

QString reportFileNotReadText(const QString& file) {
  return QStringLiteral("Berichtsdatei kann nicht gelesen werden: ") + file;
}

QString entryNotReadText(const QString& file, const QString& section) {
  return QStringLiteral("Zeitraum von ") + section +
         QStringLiteral(" der Berichtsdatei kann nicht gelesen werden: ") + file;
}

QString entryOutOfRangeText(const QString& file, const QString& section) {
  return QStringLiteral("Zeitraum von ") + section +
         QStringLiteral(" der Berichtsdatei liegt nicht in den Jahren 100 bis 9999: ") + file;
}

QString readTextFile(const QString& path, bool* ok) {
  if (ok) *ok = false;
  const auto read = files::readRegularFile(path);
  if (!read) return {};
  const QByteArray& bytes = *read;
  if (ok) *ok = true;
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  QStringDecoder windows("windows-1252");
  if (windows.isValid()) return windows.decode(bytes);
  return QString::fromLatin1(bytes);
}

namespace {

// The value of a key in the first section of the name; nothing when the
// section or the key is missing.
std::optional<QString> iniValue(const QString& text, const QString& section, const QString& key,
                                bool* sectionFound = nullptr) {
  bool inSection = false, sectionSeen = false;
  if (sectionFound) *sectionFound = false;
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // The first section of the name counts.
      if (inSection) break;
      inSection =
          !sectionSeen && line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
      sectionSeen = sectionSeen || inSection;
      if (sectionFound) *sectionFound = sectionSeen;
      continue;
    }
    if (!inSection) continue;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
    QString value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
      value = value.mid(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

}  // namespace

QString GetIni(const QString& section, const QString& key, const QString& defaultValue, const QString& file) {
  bool ok = false;
  const QString text = readTextFile(file, &ok);
  if (!ok) return defaultValue;
  return iniValue(text, section, key).value_or(defaultValue);
}

QList<ReportFileEntry> ListReportFiles(const QString& folder) {
  QList<ReportFileEntry> entries;
  QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (!name.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive)) continue;
    const QString path = dir.filePath(name);
    entries.append(
        {path, GetIni(QStringLiteral("REPORT INFO"), QStringLiteral("Description"), QString(), path)
                   .trimmed()
                   .left(254)});
  }
  return entries;
}

QString FindReportFile(const QString& folder, const QString& description) {
  QString found;
  for (const ReportFileEntry& entry : ListReportFiles(folder))
    if (entry.description.compare(description.trimmed(), Qt::CaseInsensitive) == 0) found = entry.path;
  return found;
}

QString GetReportDef(const QString& file, const QString& startDate, OleDate fromDate, OleDate untilDate,
                     const QDate& today, QString* failure) {
  if (failure) failure->clear();
  // The file is read once: every value of the text comes from the same content.
  bool readable = false;
  const QString content = readTextFile(file, &readable);
  if (!readable && QFileInfo::exists(file)) {
    if (failure) *failure = reportFileNotReadText(file);
    return {};
  }
  const int entries = std::clamp(
      wholeNumber(iniValue(content, QStringLiteral("REPORT INFO"), QStringLiteral("Entries")).value_or("0"))
          .value_or(0),
      0, 10000);
  const QDate start = readDdmmyyyy(startDate).value_or(today);
  int type = 0;
  std::optional<int> rule;  // none before an entry gives one
  QTime from(0, 0), until(0, 0);
  QDate first, last;  // invalid: no date
  QString text;
  for (int i = 1; i <= entries; ++i) {
    const QString section = QStringLiteral("Report%1").arg(i);
    bool present = false;
    iniValue(content, section, QString(), &present);
    const auto read = [&](const char* key) {
      return iniValue(content, section, QString::fromLatin1(key)).value_or(QString()).trimmed().left(254);
    };
    type = wholeNumber(read("Type")).value_or(type);
    // A rule not given (missing or empty) is the one before it, rule 0 (the
    // start date alone) before the first entry.
    const QString range = read("DateRange");
    if (const auto given = wholeNumber(range))
      rule = given;
    else if (range.isEmpty() && !rule)
      rule = 0;
    // An entry the file lacks (a file cut short), or one whose period neither
    // it nor an entry before it gives (a rule that is no number, or one
    // outside 0 to 8), has no period: taken as today, or as no date at all
    // (which the report reads as every day of the patient's data), it would
    // print another report than the one stored.
    const bool noPeriod = !rule || ((*rule < 0 || *rule > 8) && !first.isValid());
    if (!present || noPeriod) {
      if (failure) *failure = entryNotReadText(file, section);
      return {};
    }
    from = readTime(read("TimeFrom")).value_or(from);
    until = readTime(read("TimeUntil")).value_or(until);
    const QString weekdays = read("Weekdays");
    switch (*rule) {
      case 0:
        first = last = start;
        break;
      case 1:
        first = start.addDays(-2), last = start;
        break;
      case 2:
        first = start.addDays(-1), last = start;
        break;
      case 3:
        first = start.addDays(-2), last = start;
        break;
      case 4:
        first = start.addDays(-3), last = start;
        break;
      case 5:
        first = start, last = start.addMonths(1).addDays(-1);
        break;
      case 6:
        first = start.addDays(-90), last = start;
        break;
      case 7:
        first = start.addDays(-180), last = start;
        break;
      case 8:
        first = QDate(today.year(), 1, 1), last = start;
        break;
      default:
        break;  // as the previous entry
    }
    QDate entryFirst = first, entryLast = last;
    if (fromDate != 0) entryFirst = automation::oleToDate(fromDate);
    if (untilDate != 0) entryLast = automation::oleToDate(untilDate);
    // The text holds four digits of a year, and the report reads a year below
    // 100 as one of 1930 to 2029: a day outside the years 100 to 9999 (a start
    // date near either end, stepped past it, or a from or until date that
    // gives no day, written as no date at all) would print another period.
    const auto written = [](const QDate& day, bool given) {
      return day.isValid() ? day.year() >= 100 && day.year() <= 9999 : !given;
    };
    if (!written(entryFirst, fromDate != 0) || !written(entryLast, untilDate != 0)) {
      if (failure) *failure = entryOutOfRangeText(file, section);
      return {};
    }
    // A window never wraps past midnight.
    const QString untilText = (until == QTime(0, 0) || until < from) ? QStringLiteral("2359")
                                                                     : until.toString(QStringLiteral("HHmm"));
    QString days;
    for (int d = 1; d <= 7; ++d) {
      const QChar digit(u'0' + d);
      days += (weekdays.isEmpty() || weekdays.contains(digit)) ? digit : QLatin1Char('0');
    }
    text += QStringLiteral("%1").arg(std::clamp(type, 0, 999), 3, 10, QLatin1Char('0')) +
            ddmmyyyy(entryFirst) + ddmmyyyy(entryLast) + from.toString(QStringLiteral("HHmm")) + untilText +
            days + QLatin1Char('|');
  }
  return text;
}

}  // namespace zevaro::quickprint
