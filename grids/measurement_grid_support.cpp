/*
 * Small rules applied to typed or stored cell values: reading the display unit, checking and
 * completing dates and times, and trimming comments. Conversions are tested with ok() where bad
 * text is an ordinary answer, and only the event code, which must exist, throws. The functions
 * keep no state between calls.
 */
#include "grids/measurement_grid_support.h"

#include <QComboBox>
#include <QDate>
#include <QTime>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::grids {

bool unitReadsAsZero(const QVariant& unit) {
  // Must come before the Null test, because an invalid QVariant also answers true to isNull.
  if (!unit.isValid()) return true;  // Empty
  if (unit.isNull()) return false;   // Null compares as not equal
  const auto number = automation::cDbl(unit);
  return !number.ok() || number.value() == 0;
}

std::int16_t selectedEventCode(const QComboBox* list) {
  const int index = list->currentIndex();
  if (index < 0) throw automation::AutomationError(automation::AutomationError::kInvalidProcedureCall);
  return automation::cInt(list->itemData(index)).orThrow();
}

bool dateInRange(const QString& typed, OleDate from, OleDate until) {
  if (typed.trimmed().isEmpty()) return false;
  const auto date = automation::cDate(typed);
  return date.ok() && from <= date.value() && date.value() <= until;
}

QString exampleDate() {
  return automation::oleFormat(automation::toOleDate(QDate(2000, 12, 10)), QStringLiteral("Short Date"));
}

void completeDateAndTime(grid::UnboundGrid* grid, int dateColumn, int timeColumn, OleDate dateUntil) {
  const QString date = grid->cellText(dateColumn);
  // Text that is no date is replaced too, not just an empty cell.
  if (date.trimmed().isEmpty() || !automation::cDate(date).ok()) {
    grid->setCellText(dateColumn, automation::oleFormat(dateUntil, QStringLiteral("Short Date")));
  }
  if (grid->cellText(timeColumn).trimmed().isEmpty()) {
    const QTime now = QTime::currentTime();
    // Rebuilding the time from hour and minute drops the seconds: 14:35:50 is written as 14:35.
    grid->setCellText(timeColumn,
                      automation::oleFormat(automation::toOleTime(QTime(now.hour(), now.minute())),
                                            QStringLiteral("Short Time")));
  }
}

QString withoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
  // Only plain spaces at the end go; a text of nothing but spaces becomes empty.
  return text.left(end);
}

}  // namespace zevaro::grids
