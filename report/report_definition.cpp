/*
 * Cuts report definition text at a delimiter and decodes single fixed-width entries into
 * ReportEntry values. parseReportEntry slices an entry by position and hands the pieces to the
 * number, day, time and weekday readers. Two kinds of bad day stay apart on the way: 0 for fields
 * that do not read, no value for fields that name no calendar day. No state is kept between calls.
 */
#include "report/report_definition.h"

#include <QDate>

#include "platform/automation/ole_conversions.h"

namespace zevaro::report {

QString next_token(QString& text, const QString& delimiter, int compare) {
  const qsizetype at = text.indexOf(delimiter, 0, compare == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
  if (at < 0 || delimiter.isEmpty()) return QString();
  const QString token = text.left(at);
  text = text.mid(at + delimiter.size());
  return token;
}

// "a|b" gives "a", then a search without a hit ends the loop and the rest "b" is added; "abc"
// gives an empty element and "abc".
QStringList split_text(const QString& text, const QString& delimiter, qint32 limit, int compare) {
  QString rest = text;
  QStringList elements{next_token(rest, delimiter, compare)};
  // The rest comes on top of the limit: with limit 2 there can be three elements.
  while (limit < 0 || elements.size() < limit) {
    const QString token = next_token(rest, delimiter, 0);
    if (token.isEmpty()) break;
    elements.append(token);
  }
  elements.append(rest);
  return elements;
}

std::optional<qint16> readWholeNumber(const QString& field) {
  const QString trimmed = field.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const auto number = automation::cInt(QVariant(trimmed));
  if (!number) return std::nullopt;
  return number.value();
}

std::optional<OleDate> entryDay(int year, int month, int day) {
  const auto date = automation::calendarDay(automation::windowedYear(year), month, day);
  if (!date) return std::nullopt;
  // 0 instead of nothing: the entry then has no period, but parseReportEntry does not set
  // dayNotOfCalendar.
  if (date->year() < 100 || date->year() > 9999) return 0;
  return automation::toOleDate(*date);
}

QString weekdayList(const QString& selection) {
  QStringList days;
  for (int d = 1; d <= 7; ++d) {
    if (selection.contains(QChar(u'0' + d))) days.append(QString::number(d));
  }
  return days.size() == 7 ? QString() : days.join(QStringLiteral(", "));
}

namespace {

// The day at a position; 0 when a field does not read, nothing when the
// fields name no day.
std::optional<OleDate> readDay(const QString& entry, qsizetype at) {
  // Past the end of a short entry mid() gives empty text, so a cut-off date reads as 0.
  const auto day = readWholeNumber(entry.mid(at, 2));
  const auto month = readWholeNumber(entry.mid(at + 2, 2));
  const auto year = readWholeNumber(entry.mid(at + 4, 4));
  if (!day || !month || !year) return 0;
  return entryDay(*year, *month, *day);
}

OleDate readTime(const QString& entry, qsizetype at) {
  const auto hours = readWholeNumber(entry.mid(at, 2));
  const auto minutes = readWholeNumber(entry.mid(at + 2, 2));
  if (!hours || !minutes) return 0;
  // A fraction of a day: "0830" gives 30600 / 86400, about 0.354.
  return (double(*hours) * 3600 + double(*minutes) * 60) / 86400.0;
}

}  // namespace

ReportEntry parseReportEntry(const QString& entry) {
  ReportEntry result;
  result.type = readWholeNumber(entry.mid(0, 3));
  const auto firstDay = readDay(entry, 3);
  const auto lastDay = readDay(entry, 11);
  result.firstDay = firstDay.value_or(0);
  result.lastDay = lastDay.value_or(0);
  // Asks the optionals, because value_or has already turned both kinds of bad day into 0.
  result.dayNotOfCalendar = !firstDay || !lastDay;
  result.timeFrom = readTime(entry, 19);
  result.timeUntil = readTime(entry, 23);
  result.days = weekdayList(entry.mid(27, 7));
  return result;
}

}  // namespace zevaro::report
