#pragma once

#include <QString>

#include "database/connection.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

// Number of dated entries of a diary table and its first and last date, read
// on the caller's open database through a recordset of its own (the shared
// recordset is not touched; the database stays open). One file holds one
// patient, so the patient number is not used. A date the table does not give
// (no dated entries, a database that is not open) keeps what the caller
// passed, and a zero date becomes today; the count keeps what was passed when
// the query cannot run.
void db_GetPatientDataRange(const DatabaseSlot& database, qint16 patientNumber, const QString& table,
                            qint32& count, automation::OleDate& firstDate, automation::OleDate& lastDate);

}  // namespace zevaro::database
