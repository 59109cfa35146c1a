#pragma once

#include <QString>
#include <QtGlobal>

#include "database/entry_file.h"
#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// The series a chart point belongs to. It picks the table, row filter and value
// expression of the hit test; points of the plot report it as iType of
// MouseMoveDataPoint and ClickDataPoint.
enum SeriesKind : qint16 {
  kSeriesNone = -1,
  kSeriesGlucose = 0,
  kSeriesBolus = 1,
  kSeriesBasal = 2,
  kSeriesRapid = 3,
  kSeriesMeal = 4,
  kSeriesSystolic = 5,
  kSeriesDiastolic = 6,
  kSeriesPulse = 7,
  kSeriesSport = 8,
  kSeriesMedication = 9,
};

// The chart's current data point: the entry under the mouse pointer, filled by
// the hit test and the mouse handlers, read by the tool tip, the events, the
// context menu and the edit dialog opener.
struct DataPoint {
  qint16 series = kSeriesNone;
  qint32 id = 0;
  automation::OleDate date = 0;
  automation::OleDate time = 0;
  double value = 0;
  QString desc;
  QString comment;
  // The entry's event code.
  qint16 event = 0;
  // The entry was imported (its method is not 0).
  bool locked = false;
  // The file the entry was read from; edits and deletes of it go there.
  database::EntryFile file;
};

}  // namespace zevaro::charts
