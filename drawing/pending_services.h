#pragma once

// Conversions and format masks that the drawing routines take from the common
// services and the automation layer. They are collected here so that the grids
// call them in one way; once those services are on the main line, these
// forward to them.

#include <QDate>
#include <QString>

namespace zevaro::drawing::services {

// A glucose value in mg/dl as mmol/l text: value x 0.0555 kept to two decimals,
// shown with one ("0.0", the locale's decimal separator).
QString mmol(double mgdl);
// The number a text of `mmol` stands for (0 when it reads as none).
double numberFromText(const QString& text);

// Format masks of the charts' labels.
QString format00(double value);               // "00": whole number, at least two digits
QString format0_0(double value);              // "0.0": one decimal
QString formatHour(int hour);                 // "hh"
QString formatDayMonth(const QDate& date);    // "dd/mm" with the locale's date separator
QString formatMonthYear(const QDate& date);   // "mmm yy"
QString formatWeekday(int dayOfWeekSunday1);  // "ddd" of weekday 1 (Sunday) to 7 (Saturday)
QString formatShortDate(const QDate& date);   // the locale's short date

}  // namespace zevaro::drawing::services
