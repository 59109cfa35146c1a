#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/automation/ole_date.h"

class QComboBox;

namespace zevaro::grid {
class UnboundGrid;
}

// Steps the glucose and blood-pressure grids share.
namespace zevaro::grids {

using automation::OleDate;

// Whether a display-unit value reads as 0 (mg/dl): 0, Empty, the text "0",
// and a text that is no number; Null and every other value read as mmol/l.
bool unitReadsAsZero(const QVariant& unit);

// The event code of the entry chosen in an event list; throws the automation
// error of an invalid index when no entry is chosen.
std::int16_t selectedEventCode(const QComboBox* list);

// Whether a typed text is a date within the period (both days included).
bool dateInRange(const QString& typed, OleDate from, OleDate until);

// 10 December 2000 in the short date format: the example of a date's form.
QString exampleDate();

// Before a row is stored: an empty date cell becomes the last day of the
// period, an empty time cell the present time of day.
void completeDateAndTime(grid::UnboundGrid* grid, int dateColumn, int timeColumn, OleDate dateUntil);

// A stored comment without the blanks the writers put after it.
QString withoutTrailingBlanks(const QString& text);

}  // namespace zevaro::grids
