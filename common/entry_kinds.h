#pragma once

#include <QtGlobal>

namespace zevaro::common {

// The kind of a diary entry, which picks its table and its edit dialog. It is
// also the charts' CurrentDataType and the protocol's kind column.
enum EntryKind : qint16 {
  kEntryNone = -1,
  kEntryGlucose = 0,
  kEntryPressure = 1,
  kEntryInsulin = 2,
  kEntryMeal = 3,
  kEntrySport = 4,
  kEntryMedication = 5,
  kEntryDoctorVisit = 10,
  kEntryGlucoseAlias = 255,  // opens the glucose dialog, with every event code offered
};

}  // namespace zevaro::common
