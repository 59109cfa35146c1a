#pragma once

#include <cstdint>

#include "common/row_records.h"

// The duplicate checks the record writers ask before they add a row: the
// number of stored entries of the row's table that equal the row on the day,
// the second and the values of its kind (duplicate_queries.h gives the texts).
// They run on the database the writer has open and change nothing; a query
// the engine refuses counts as no equal entry. A file holds one patient: the
// patient number a writer hands on does not limit the check, and an entry
// stored with none, with 0 or with another number is found alike.
namespace zevaro::database {

class DatabaseSession;
struct EventRow;

std::int16_t db_GlucoseEntryExists(DatabaseSession& db, std::int16_t patid, const common::GlucoseRow& row);
std::int16_t db_PressureEntryExists(DatabaseSession& db, std::int16_t patid, const common::PressureRow& row);
std::int16_t db_InsulinEntryExists(DatabaseSession& db, std::int16_t patid, const common::InsulinRow& row);
std::int16_t db_MedicalEntryExists(DatabaseSession& db, std::int16_t patid, const common::MedicationRow& row);
std::int16_t db_ActivityEntryExists(DatabaseSession& db, std::int16_t patid, const common::ActivityRow& row);
std::int16_t db_IntakeEntryExists(DatabaseSession& db, std::int16_t patid, const common::IntakeRow& row);
std::int16_t db_EventEntryExists(DatabaseSession& db, std::int16_t patid, const EventRow& row);

}  // namespace zevaro::database
