/*
 * Turns a row about to be stored into a query with ? marks plus a list of its values, then counts
 * the rows that query finds on the caller's open session. Every check goes through countEqual.
 * They share the session's checkTexts(), so rows whose conditions have the same shape reuse one
 * statement text and differ only in values.
 */
#include "database/duplicate_checks.h"

#include <algorithm>

#include "common/trace_log.h"
#include "database/duplicate_queries.h"
#include "database/record_writers.h"
#include "database/write_session.h"

namespace zevaro::database {

namespace {

// Runs a check in its bound form: every row of a batch runs one prepared
// statement with its own values.
std::int16_t countEqual(DatabaseSession& db, const EntryQuery& check) {
  common::traceCurrentLocation();
  long found = db.countRows(check.text, check.values);
  // Clamped before narrowing: a count of 40000 would otherwise turn into -25536, not 32767.
  return static_cast<std::int16_t>(std::clamp<long>(found, 0, INT16_MAX));
}

}  // namespace

std::int16_t db_GlucoseEntryExists(DatabaseSession& db, std::int16_t /*patid*/,
                                   const common::GlucoseRow& row) {
  return countEqual(db, glucoseEntryQuery(row.vdate, row.vtime, row.value, Form::Bound, &db.checkTexts()));
}

std::int16_t db_PressureEntryExists(DatabaseSession& db, std::int16_t /*patid*/,
                                    const common::PressureRow& row) {
  // Diastolic goes before systolic; both are plain int parameters, so a swap would compile
  // unnoticed.
  return countEqual(db, pressureEntryQuery(row.vdate, row.vtime, row.BPdia, row.BPsys, row.event, row.comment,
                                           Form::Bound, &db.checkTexts()));
}

std::int16_t db_InsulinEntryExists(DatabaseSession& db, std::int16_t /*patid*/,
                                   const common::InsulinRow& row) {
  // Amounts match at one decimal: 2.2 finds stored values from 2.15 up to, but not including,
  // 2.25. An empty desc adds no condition.
  return countEqual(db, insulinEntryQuery(row.vdate, row.vtime, row.bolusie, row.basalie, row.desc,
                                          Form::Bound, &db.checkTexts()));
}

std::int16_t db_MedicalEntryExists(DatabaseSession& db, std::int16_t /*patid*/,
                                   const common::MedicationRow& row) {
  return countEqual(
      db, medicalEntryQuery(row.vdate, row.vtime, row.value, row.desc, Form::Bound, &db.checkTexts()));
}

std::int16_t db_ActivityEntryExists(DatabaseSession& db, std::int16_t /*patid*/,
                                    const common::ActivityRow& row) {
  // Unlike insulin and medication, an empty desc is compared here and finds only entries without
  // one.
  return countEqual(
      db, activityEntryQuery(row.vdate, row.vtime, row.value, row.desc, Form::Bound, &db.checkTexts()));
}

std::int16_t db_IntakeEntryExists(DatabaseSession& db, std::int16_t /*patid*/, const common::IntakeRow& row) {
  return countEqual(
      db, intakeEntryQuery(row.vdate, row.vtime, row.value, row.desc, Form::Bound, &db.checkTexts()));
}

std::int16_t db_EventEntryExists(DatabaseSession& db, std::int16_t /*patid*/, const EventRow& row) {
  return countEqual(
      db, eventEntryQuery(row.vdate, row.vtime, row.event, row.comment, Form::Bound, &db.checkTexts()));
}

}  // namespace zevaro::database
