#pragma once

#include <QComboBox>
#include <QObject>
#include <QString>
#include <QVariant>
#include <cstring>
#include <optional>
#include <span>

#include "common/event_codes.h"
#include "grids/measurement_grid_support.h"
#include "grids/therapy_edits.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

// What the therapy grids' rows show and take alike: column 0 the day, column
// 1 the time, and the description, event and comment at the kind's columns;
// and the display switches that show or hide the columns.
namespace zevaro::grids {

// The kind's columns of the description, the event and the comment.
struct TherapyColumns {
  int desc;
  int event;
  int comment;
};

// The text of a shared cell of a row; nothing for another column.
template <typename Row>
std::optional<QVariant> sharedCellText(const Row& row, int column, const TherapyColumns& at) {
  if (column == 0) return automation::oleFormat(row.vdate, QStringLiteral("Short Date"));
  if (column == 1) return automation::oleFormat(row.vtime, QStringLiteral("Short Time"));
  if (column == at.desc) return row.desc;
  if (column == at.event) return common::GetEvent(row.event);
  if (column == at.comment) return row.comment;
  return std::nullopt;
}

// Stores a value typed into a shared cell (the event: the code of the event
// list's entry named in the cell); false for another column. Throws an AutomationError when the
// value does not convert.
template <typename Row>
bool storeSharedCell(Row& row, int column, const QVariant& value, const QComboBox* events,
                     const TherapyColumns& at) {
  if (column == 0) {
    row.vdate = automation::cDate(value).orThrow();
  } else if (column == 1) {
    row.vtime = automation::cDate(value).orThrow();
  } else if (column == at.desc) {
    row.desc = automation::cStr(value).orThrow();
  } else if (column == at.event) {
    row.event = eventCodeOfText(events, value, row.event);
  } else if (column == at.comment) {
    row.comment = automation::cStr(value).orThrow();
  } else {
    return false;
  }
  return true;
}

// A display switch: the published Boolean property that shows a column.
struct ColumnSwitch {
  const char* property;
  int column;
};

// The column of a switch; -1 for a name that is none.
inline int columnOfSwitch(std::span<const ColumnSwitch> switches, const char* name) {
  for (const ColumnSwitch& entry : switches)
    if (std::strcmp(entry.property, name) == 0) return entry.column;
  return -1;
}

// Whether the switch of a column shows it; false for a column without one.
inline bool columnSwitchedOn(const QObject& control, std::span<const ColumnSwitch> switches, int column) {
  for (const ColumnSwitch& entry : switches)
    if (entry.column == column) return control.property(entry.property).toBool();
  return false;
}

}  // namespace zevaro::grids
