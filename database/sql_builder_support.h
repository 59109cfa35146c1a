#pragma once

// Building blocks shared by the SQL text builders of the patient database: the period,
// the time-of-day window and the location step every builder starts with.

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database::fragments {

// Records the builder's location ("sql!" + name) and writes the trace line.
void enter(const char* name);

// "(vdate BETWEEN #from# AND #until#)"
QString period(OleDate dateFrom, OleDate dateUntil);

// The time window: "(vtime BETWEEN #from# AND #until#) " when the until time
// is not earlier than the from time, otherwise the two-interval form over
// midnight "( (vtime BETWEEN #from# AND #23:59:59#) OR (vtime BETWEEN #00:00#
// AND #until#) ) ".
QString timeWindow(OleDate timeFrom, OleDate timeUntil);

// A record id, patient number or type code as SQL: digits only.
inline QString number(long long value) {
  return QString::number(value);
}

}  // namespace zevaro::database::fragments
