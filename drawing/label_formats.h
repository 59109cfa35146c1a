#pragma once

// The label texts of the chart axes, written with the format masks and the
// glucose conversion of the library, in the user's locale.

#include <QDate>
#include <QString>

namespace zevaro::drawing::labels {

QString mmol(double mgdl);                    // mmol/l text of an mg/dl value
double number(const QString& text);           // the number a label text reads as (0 when none)
QString format00(double value);               // "00"
QString format0_0(double value);              // "0.0"
QString formatHour(int hour);                 // "hh" of that hour of the day
QString formatDayMonth(const QDate& date);    // "dd/mm"
QString formatMonthYear(const QDate& date);   // "mmm yy"
QString formatWeekday(int dayOfWeekSunday1);  // "ddd" of weekday 1 (Sunday) to 7 (Saturday)
QString formatShortDate(const QDate& date);   // "Short Date"
// A short date as wide as any: the axes measure it to decide whether every
// day or every other day gets its date.
QString shortDateWidthSample();

}  // namespace zevaro::drawing::labels
