#pragma once

#include <QString>
#include <QtGlobal>

#include "charts/bgchart/bg_data_point.h"
#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// The chart settings a lookup reads: the patient database, the time-of-day
// window and the weekday list of the chart.
struct HitTestScope {
  QString databaseName;
  automation::OleDate timeFrom = 0;
  automation::OleDate timeUntil = 0;
  QString days;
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
// (point.id above 0) that entry. On success the record fields and the lock
// flag of `point` are filled and the result is true; otherwise `point` and
// `extras` keep their values. The series code of `point` is the caller's.
bool FindDataPoint(qint16 series, automation::OleDate when, qint32 value, DataPoint& point,
                   const HitTestScope& scope, HitTestExtras* extras = nullptr);

}  // namespace zevaro::charts
