#pragma once

#include <QString>
#include <QVariant>

// Writing a value with a format mask, as the original automation platform's
// Format function does, in the user's locale (QLocale()).
//
// Number masks (holding "0" or "#"): "0", "00", "000", "0.0", "00.0", "##0",
// "##0.0", "#,##0": "0" a digit always shown, "#" a digit shown when there is
// one, "." the locale's decimal separator, "," between digits the locale's
// group separator, "%" the value times 100 followed by "%". Rounding is to
// the nearest shown digit with halves away from zero, taken on the decimal
// value of 15 significant digits (16.65 gives "16.7"), of 7 for a value held
// as a single (a float 4.95 gives "5.0").
//
// Date masks: d, dd (day), ddd, dddd (weekday name, abbreviated or full),
// ddddd (short date), m, mm (month), mmm, mmmm (month name), yy, yyyy, y (day
// of the year), q (quarter), w (weekday number, 1 Sunday), h, hh (24-hour
// hour), n, nn (minute; m and mm right after an hour also mean minutes),
// s, ss. "/" is the locale's date separator and ":" its time separator, as
// the original platform writes them; a backslash takes the next character
// literally and text in double quotes stays as it is. Named formats (any
// letter case): "Short Date", "Long Date", "Short Time" (24-hour hh:mm),
// "Long Time", "General Date".
//
// Numbers are taken as OLE dates by date masks and dates as their day number
// by number masks; a text is read as a number or date in the locale first and
// comes back unchanged when it does not read. Null gives the empty text; an
// empty mask gives the value as cStr writes it.
namespace zevaro::automation {

QString oleFormat(const QVariant& value, const QString& mask);

}  // namespace zevaro::automation
