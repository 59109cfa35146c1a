#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::report {

using automation::OleDate;

// Cuts the text before the first delimiter off `text` and returns it; the
// delimiter is dropped. Without a delimiter the result is empty and the text
// stays whole.
QString next_token(QString& text, const QString& delimiter, int compare = 0);

// The elements of a text: the first token (empty when the text holds no
// delimiter or begins with one), the further non-empty tokens up to `limit`
// elements (-1 no limit), and what is left as the last element. An empty
// token between two delimiters ends the splitting. Always two elements or more.
QStringList split_text(const QString& text, const QString& delimiter, qint32 limit = -1, int compare = 0);

// One entry of a report definition, read by character position:
// type (1-3), first day ddmmyyyy (4-11), last day (12-19), time from hhmm
// (20-23), time until (24-27), weekday digits (28-34).
struct ReportEntry {
  std::optional<qint16> type;  // none when the field does not read
  OleDate firstDay = 0;        // 0 when the day does not read
  OleDate lastDay = 0;
  OleDate timeFrom = 0;
  OleDate timeUntil = 0;
  QString days;  // "2, 3, 4, 5, 6"; empty for every day
  // A day whose fields read as numbers but name no day of the calendar (a
  // month outside 1 to 12, a day beyond its month's end, as when a field
  // written one digit short moves every later one): such an entry gives no
  // period, and the report run refuses it.
  bool dayNotOfCalendar = false;
  bool hasPeriod() const { return firstDay != 0 && lastDay != 0; }
};

ReportEntry parseReportEntry(const QString& entry);

// A field read as a 16-bit whole number: blanks and a sign allowed, a fraction
// rounded half to even; none for an empty field or one that is not a number.
std::optional<qint16> readWholeNumber(const QString& field);

// The day of an entry's year, month and day fields: years 0 to 29 are 2000
// to 2029, 30 to 99 are 1930 to 1999. Nothing when they name no day of the
// calendar (month 13, 31 February, day 0); 0 for a day outside the years 100
// to 9999.
std::optional<OleDate> entryDay(int year, int month, int day);

// The weekday numbers a selection holds (each digit 1 to 7 once, ascending,
// joined by ", "); empty when it holds all seven or none.
QString weekdayList(const QString& selection);

}  // namespace zevaro::report
