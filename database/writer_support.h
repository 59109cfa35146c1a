#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "database/day_info.h"
#include "platform/automation/ole_date.h"

// What the record and template writers share: status texts, the warning that
// data cannot be stored, the stored forms of dates, and the meal writer that
// several of them run on an open session.
namespace zevaro::database {

class DatabaseSession;

// Language text 2007 with the row number inserted, with or without a line
// break (carriage return and line feed) after it.
QString progressText(long number, bool lineBreak);

// Sets `Caption` (and `value` when the object has one and a value is given)
// and calls `Refresh`, each by member name; a null object or a missing member
// leaves that step undone. The display's owner may answer the caption's
// change (a grid's StatusChanged) by destroying it: false when the display is
// gone afterwards, and nothing of it is touched then.
bool showStatus(QObject* display, const QString& caption, const long* value = nullptr);

// A beep and language text 627 in a message box with the exclamation icon.
void warnCannotStore();

// Sets the error state for a row whose day, time or amount cannot be stored
// (isStorableRow): a data conversion error.
void refuseRow();

// The day of a date value and the time of day of a time value, as stored.
automation::OleDate dayPart(automation::OleDate value);
automation::OleDate timePart(automation::OleDate value);

class TableAppender;

// Adds a nutrient row to the opened `detailed_intakes` or
// `template_detailed_intakes`; amounts below 0 keep their column's default.
// Returns the error number, 0 when stored.
long addIntakeInfo(TableAppender& table, const NutrientRow& row);

}  // namespace zevaro::database
