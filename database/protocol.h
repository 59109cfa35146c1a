#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// One line of the chronological protocol. iKind is the entry kind (0 glucose,
// 1 blood pressure, 2 insulin, 3 meal, 4 sport, 5 medication, 10 doctor
// visit), -1 for a day separator line, whose sEntry holds the day heading.
struct ProtocolRow {
  int32_t id = 0;
  QString sDate;
  QString sTime;
  float value = 0;
  int16_t iKind = 0;
  QString sEntry;
  common::EventCode event = 0;  // none for an entry stored without one
  bool bManual = false;         // typed by hand (method 0); imported entries are false
  QString comment;

  bool operator==(const ProtocolRow&) const = default;
};

// Reads every entry of the period whose kind the mask selects (bit 0 glucose,
// 1 insulin, 4 meals, 5 sport, 6 doctor visits, 7 blood pressure, 8
// medication) in date and time order, with a separator line before each day
// when the period spans several days and two closing lines. Returns the number
// of lines written; when nothing is read, rows is left as it was. A file that
// could not be read (it does not open, the query is refused, a damaged page)
// gives -1, so that no caller shows it as a period without entries.
int32_t db_GetProtocol(const QString& DatabaseName, int16_t unit, OleDate DateFrom, OleDate DateUntil,
                       OleDate TimeFrom, OleDate TimeUntil, std::vector<ProtocolRow>& rows,
                       const QString& Days, int32_t kindMask, int32_t secondMask);

}  // namespace zevaro::database
