#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// A named window of the day. Only the time of day of From and Until counts;
// Until is inclusive, and a window whose Until lies before its From runs over
// midnight.
struct TimeSlot {
  OleDate From = 0;
  OleDate Until = 0;
  QString Desc;

  bool operator==(const TimeSlot&) const = default;
};

// Fills the thirteen windows: 0..8 the fixed windows (from the registry when
// fixedFromRegistry is true, else from the patient settings of the database),
// 9..12 the user windows from the registry, whose times are written back.
// Windows beyond the end of the array are skipped.
void GetTimeZones(const QString& DatabaseName, std::vector<TimeSlot>& windows, bool fixedFromRegistry,
                  qint32 PatientID = 0);

namespace time_slots {

// A registry time text "hhmm" as a time of day: the hour from the first two
// characters, the minute from the last two, with the given seconds. Nothing
// when either is not a number or out of range.
std::optional<OleDate> parseTimeText(const QString& text, int seconds);

// The display name of fixed window 0..8 in the current language.
QString fixedWindowName(int index);

}  // namespace time_slots

}  // namespace zevaro::database
