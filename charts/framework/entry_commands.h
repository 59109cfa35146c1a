#pragma once

#include <QString>
#include <QtGlobal>

#include "charts/framework/data_point.h"
#include "database/entry_file.h"
#include "platform/automation/ole_date.h"

class QObject;

namespace zevaro::charts {

// The file the chart's commands on its current entry (record id `currentId`)
// act on: the file the current data point was read from when it is that
// entry, else `drawn`, the file the picture was drawn from.
database::EntryFile currentEntryFile(const DataPoint& point, qint32 currentId,
                                     const database::EntryFile& drawn);

// Opens the edit dialog of one existing diary entry for a chart, through the
// edit dispatcher, on the entry in `file`, and returns its result (true:
// saved). An entry kind below 0 or a record id of 0 names no entry: no dialog
// opens (an empty dialog would store a new entry on day 0) and the result is
// false.
bool editChartEntry(QObject* chart, const database::EntryFile& file, qint16 kind, qint32 id,
                    automation::OleDate dateFrom, automation::OleDate dateUntil, automation::OleDate timeFrom,
                    automation::OleDate timeUntil, bool locked);

// Whether the entry of `kind` (common::EntryKind) with record id `id` is
// still in `file`: false when the file was read and holds no such entry (a
// tip or icon clicked after another control deleted its entry reports and
// edits nothing), or for record id 0. A kind without a table, or a file that
// cannot be read, is left to the command, which says why it fails.
bool entryStillThere(const database::EntryFile& file, qint16 kind, qint32 id);
// Whether the current entry of `chart` (its CurrentID and CurrentDataType)
// is still in `file`. If another control deleted it, `point` and the chart's
// current entry name none (the point keeps its series code), so that nothing
// of it is reported, edited or deleted.
bool currentEntryStillThere(QObject* chart, const database::EntryFile& file, DataPoint& point);

// The entry a tool tip shows, kept by the chart when the tip appears: a click
// on the tip reports and edits this entry, in the file it was read from,
// whatever the host has written into CurrentID and CurrentDataType since.
struct TipEntry {
  qint16 kind = -1;  // common::EntryKind; -1: the tip shows no single entry
  DataPoint point;   // the entry as shown; its file is the file it was read from
};
// The tip entry of `point` of `kind`; a point without a file of its own was
// read from `drawn`.
TipEntry tipEntry(qint16 kind, const DataPoint& point, const database::EntryFile& drawn);
// Whether the tip's entry is still in its file. If another control deleted
// it, the tip and the chart's current entry name none (the point keeps its
// series code), so that nothing of it is reported or edited.
bool tipEntryStillThere(QObject* chart, TipEntry& tip);
// Edits the tip's entry (see editChartEntry); false when it names none.
bool editTipEntry(QObject* chart, const TipEntry& tip);

// A medication's amount as the charts name it: as stored, to the digits a
// single-precision number holds (0,25 as "0,25", 1 as "1").
QString medicationAmount(double value);

// What became of a delete from a chart's context menu.
enum class DeleteOutcome {
  Declined,  // the user said No: nothing was deleted
  Deleted,   // the entry is gone
  Refused,   // nothing was deleted: no entry was named, or the file refused
};

// The value of a chart entry of the given kind (common::EntryKind) as the
// charts show it, with its unit: a glucose reading in the chart's unit
// (`bgUnit` 1 mmol/l, otherwise mg/dl), a pressure in mmHg or, with `pulse`,
// a pulse per minute, insulin and bread units with their tenth, sport as
// hours and minutes, a medication's amount as stored. Empty for a value of 0.
QString shownEntryValue(const DataPoint& point, qint16 kind, qint16 bgUnit, bool pulse = false);

// The question before a delete: `question`, and below it the date, time and
// value (`shownEntryValue`) of the entry when `point` is the entry deleted
// (its record id `id`, its kind `kind`).
QString deleteQuestion(const QString& question, const DataPoint& point, qint32 id, qint16 kind, qint16 bgUnit,
                       bool pulse = false);

// Deletes the one diary entry a chart's context menu names from `file`. With
// `confirm` a beep and the Yes/No `question` come first. A refused delete
// leaves the reason in `failure` (empty when no entry was named). Record id 0
// would stand for every entry of a period and is never deleted.
DeleteOutcome deleteChartEntry(const database::EntryFile& file, qint16 kind, qint32 id, bool confirm,
                               const QString& question, QString& failure);

}  // namespace zevaro::charts
