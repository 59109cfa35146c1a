#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

class QComboBox;

// The checks and conversions of what is typed into the cells of the therapy
// grids: numbers, the sport grid's minutes and end time, and the texts that
// the grids show when they refuse a cell.
namespace zevaro::grids {

using automation::OleDate;

// A number typed into a number cell (units, bread units, amount, minutes): a
// point and a comma both stand for the decimal separator, whatever the
// locale's is; an empty cell is 0. Nothing when the text is no number.
std::optional<double> typedNumber(const QVariant& typed);

// The minutes typed into the sport grid's minutes cell: a whole number
// (halves to the even neighbour), made positive. Nothing when the text is no
// number or lies outside the 16-bit range.
std::optional<std::int16_t> typedMinutes(const QString& typed);

// The time of day `minutes` after `start`; past midnight it is the time of
// the next day.
OleDate timeAfter(OleDate start, int minutes);

// The whole minutes from the start of a sport entry to its end; an end before
// the start lies on the next day (23:30 to 00:30 is 60 minutes).
std::int16_t minutesFromTo(OleDate start, OleDate end);

// A time of day in the short time form.
QString shortTime(OleDate time);

// The event code a written event cell stands for: the item data of the event
// list's entry whose text is the cell's (the entry chosen for the cell, not
// the list's selection of the moment); `current` when the text is the name of
// the current code or of no entry (a row without an event whose cell stays
// empty keeps none).
// `rowsFile` is the file the row was read from, which names its own events.
common::EventCode eventCodeOfText(const QComboBox* events, const QVariant& value,
                                  const common::EventCode& current, const QString& rowsFile);
std::int16_t eventCodeOfText(const QComboBox* events, const QVariant& value, std::int16_t current,
                             const QString& rowsFile);

// The language text of a number with its inserts, or the built-in wording
// (with %1 .. %3 filled in the same way) when there is no language component
// or it has no such text: a question the user must answer is never skipped.
QString textOr(int number, const QString& builtIn, const QStringList& inserts = {});

// The message of a number cell that cannot be read: language text 9611 with
// an example number in the user's notation.
QString numberRefusedText();

}  // namespace zevaro::grids
