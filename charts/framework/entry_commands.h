#pragma once

#include <QString>
#include <QtGlobal>

#include "platform/automation/ole_date.h"

class QObject;

namespace zevaro::charts {

// Opens the edit dialog of one existing diary entry for a chart, through the
// edit dispatcher, and returns its result (true: saved). An entry kind below
// 0 or a record id of 0 names no entry: no dialog opens (an empty dialog would
// store a new entry on day 0) and the result is false.
bool editChartEntry(QObject* chart, qint16 kind, qint32 id, automation::OleDate dateFrom,
                    automation::OleDate dateUntil, automation::OleDate timeFrom,
                    automation::OleDate timeUntil, bool locked);

// What became of a delete from a chart's context menu.
enum class DeleteOutcome {
  Declined,  // the user said No: nothing was deleted
  Deleted,   // the entry is gone
  Refused,   // nothing was deleted: no entry was named, or the file refused
};

// Deletes the one diary entry a chart's context menu names. With `confirm` a
// beep and the Yes/No `question` come first. A refused
// delete leaves the reason in `failure` (empty when no entry was named).
// Record id 0 would stand for every entry of a period and is never deleted.
DeleteOutcome deleteChartEntry(const QString& databaseName, qint16 kind, qint32 id, bool confirm,
                               const QString& question, QString& failure);

}  // namespace zevaro::charts
