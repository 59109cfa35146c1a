// Doctor-visit counts and the names of the kinds of doctor.
#include "report/chart_pages/visit_counts.h"

#include "database/connection.h"
#include "database/patient_reads.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"
#include "report/chart_pages/chart_pages.h"

namespace zevaro::report::pages {

namespace {

// The rows of one query on the open database: a query that fails counts 0,
// never the rows of an earlier one.
qint64 countRows(const database::DatabaseSlot& database, const QString& sql) {
  database::RecordsetSlot rows;
  database::db_OpenRecordset(database, rows, sql, 2);
  // The error is cleared here so that it does not make the next query's check fail as well.
  if (!rows || automation::errorState().number() != 0) {
    automation::errorState().clear();
    return 0;
  }
  qint64 count = 0;
  // RecordCount covers only the rows visited so far, so the last row is visited first; an empty
  // result has no last row to move to.
  if (!rows->isEOF()) {
    rows->MoveLast();
    count = rows->RecordCount();
  }
  rows->Close();
  automation::errorState().clear();
  return count;
}

}  // namespace

VisitCounts countVisits(const QString& databaseName, automation::OleDate first, automation::OleDate last) {
  VisitCounts counts;
  database::PatientRecord patient;
  // A return of 0 means success; otherwise gender keeps its initial value and the counts are still
  // made.
  if (database::db_GetPatient(databaseName, patient) == 0) counts.gender = patient.gender;
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot none;
  if (database::db_init(engine, database, databaseName, true, false) == 0) {
    // Type "0" asks for all visits. When there are none, the eight queries by type are skipped.
    counts.total = countRows(database, database::SQL_Doctor(0, first, last, 0, QStringLiteral("0")));
    if (counts.total > 0)
      for (int type = 1; type <= 8; ++type)
        counts.byType[type] =
            countRows(database, database::SQL_Doctor(0, first, last, 0, QString::number(type)));
  }
  // Runs even when opening failed. The recordset slot is empty because countRows closes its own
  // rows.
  database::db_cleanup(engine, database, none);
  automation::errorState().clear();
  return counts;
}

QString doctorTypeName(qint64 type, qint16 gender) {
  // Type 5 alone has two names: 6055 for gender 0, otherwise 6051, which is also 6046 + 5.
  if (type == 5) return text(gender == 0 ? 6055 : 6051);
  if (type >= 1 && type <= 8) return text(int(6046 + type));
  return text(1056);
}

}  // namespace zevaro::report::pages
