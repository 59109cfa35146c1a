#pragma once

#include <QString>
#include <QtGlobal>

#include "charts/framework/data_point.h"
#include "charts/framework/drawn_marks.h"
#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// How a chart finds the entries of one series: the table with its row filter
// (open for the next condition), the value expression as selected, the same
// without its alias for the value window, and whether the search by position
// keeps to values within 10 of the pointer.
struct SeriesLookup {
  const char* table;
  const char* expression;
  const char* column;
  bool valueWindow;
};

// Ten lookups indexed by SeriesKind: glucose meter readings only, each insulin
// part apart (the rapid outline like the bolus units).
extern const SeriesLookup kPartLookups[10];
// Ten lookups indexed by SeriesKind: every glucose reading, every insulin
// series by the sum of its bolus and basal units.
extern const SeriesLookup kSumLookups[10];

// The chart settings a lookup reads: the patient file (the one the chart's
// picture was drawn from), the time-of-day window and the weekday list of the
// chart, and the chart's lookups.
struct HitTestScope {
  database::EntryFile file;
  automation::OleDate timeFrom = 0;
  automation::OleDate timeUntil = 0;
  QString days;
  const SeriesLookup* lookups = kPartLookups;
};

// The query of a lookup. With id above 0 the one entry with that id (glucose:
// meter readings only); otherwise the entries of the series on the day of
// `when` (no day condition when `when` is 0), inside the time window, the
// weekdays and, for the series with a value window, within 10 of `value`.
// Empty for a series code outside 0 to 9.
QString hitTestSql(qint16 series, automation::OleDate when, qint32 value, qint32 id,
                   const HitTestScope& scope);

// What a lookup reads besides the data point.
struct HitTestExtras {
  qint16 bloodtype = 0;
  qint16 method = 0;
};

// Finds the entry of a series at a chart point, or by record id, and reads it
// into `point`: by position the entry nearest to `when` and `value`, one
// minute weighing as much as one unit of value, the earlier one on a tie; by id
// (point.id above 0) that entry. On success the record fields, the lock flag
// and the file of `point` are filled and the result is true; otherwise the
// result is false and `point` names no entry (record id 0, no file, every
// field empty but its series code), so that nothing is edited or deleted in
// its name; `extras` keep their values. The series code of `point` is the
// caller's.
bool FindDataPoint(qint16 series, automation::OleDate when, qint32 value, DataPoint& point,
                   const HitTestScope& scope, HitTestExtras* extras = nullptr);

// Reads the entry a mark of the last drawing stands for into `point`, looked
// up as `series`: the entry with the mark's record id; for a bar of a day's
// entries the entry of that day nearest to the time of `when` and to `value`
// (as FindDataPoint picks it). False, with `point` naming no entry (as
// FindDataPoint leaves it), when the entry is no longer in the file.
bool FindDrawnEntry(const DrawnMark& mark, qint16 series, automation::OleDate when, qint32 value,
                    DataPoint& point, const HitTestScope& scope, HitTestExtras* extras = nullptr);

// The end of a chart's lookup of the entry at the pointer: one that found
// nothing leaves `chart` no current entry (`CurrentID` 0, `CurrentDataType`
// -1), so that its menu, Edit and Delete act on none, least of all on the
// entry that was current before. Returns `found`.
bool currentUnlessNotFound(QObject* chart, bool found);

}  // namespace zevaro::charts
