#pragma once

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <optional>

#include "common/event_codes.h"
#include "database/event_names.h"
#include "grids/measurement_grid_support.h"
#include "grids/therapy_edits.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

// What the therapy grids' rows show and take alike: column 0 the day, column
// 1 the time, and the description, event and comment at the kind's columns.
namespace zevaro::grids {

// The kind's columns of the description, the event and the comment.
struct TherapyColumns {
  int desc;
  int event;
  int comment;
};

// The text of a shared cell of a row; nothing for another column.
template <typename Row>
std::optional<QVariant> sharedCellText(const Row& row, int column, const TherapyColumns& at,
                                       const QString& rowsFile) {
  if (column == 0) return automation::oleFormat(row.vdate, QStringLiteral("Short Date"));
  if (column == 1) return automation::oleFormat(row.vtime, QStringLiteral("Short Time"));
  if (column == at.desc) return row.desc;
  if (column == at.event) return common::eventText(row.event, rowsFile);
  if (column == at.comment) return row.comment;
  return std::nullopt;
}

// Stores a value typed into a shared cell (the event: the code of the event
// list's entry named in the cell); false for another column. Throws an AutomationError when the
// value does not convert.
template <typename Row>
bool storeSharedCell(Row& row, int column, const QVariant& value, const QComboBox* events,
                     const TherapyColumns& at, const QString& rowsFile) {
  if (column == 0) {
    row.vdate = automation::cDate(value).orThrow();
  } else if (column == 1) {
    row.vtime = automation::cDate(value).orThrow();
  } else if (column == at.desc) {
    row.desc = automation::cStr(value).orThrow();
  } else if (column == at.event) {
    row.event = eventCodeOfText(events, value, row.event, rowsFile);
  } else if (column == at.comment) {
    row.comment = automation::cStr(value).orThrow();
  } else {
    return false;
  }
  return true;
}

}  // namespace zevaro::grids
