/*
 * Edits glucose query texts, runs them in the one library-wide recordset and turns the rows into
 * numbers. Callers shape the text first, open it with openRows, then pass the pointer to a reader
 * here or loop over it themselves. The pointer is borrowed from the shared slot, so it must not be
 * used after the slot is reset or opened again. singleNumber and hourlyStats reset the slot once
 * they have copied the values out.
 */
#include "charts/analysis/analysis_queries.h"

#include <vector>

#include "charts/framework/series_query.h"
#include "database/connection.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/jet/recordset.h"

namespace zevaro::charts::analysis {

QString forPatient(QString sql, qint16 patient) {
  if (patient == 0) return sql;
  static const QString kWhere = QStringLiteral("WHERE ");
  const qsizetype at = sql.indexOf(kWhere, 0, Qt::CaseInsensitive);
  // Only the first WHERE is extended, and a text without one comes back unrestricted.
  if (at < 0) return sql;
  sql.insert(at + kWhere.size(),
             QStringLiteral("PAT_ID=") + database::fragments::number(patient) + QStringLiteral(" AND "));
  return sql;
}

QString withValueCondition(QString sql, const QString& condition) {
  if (condition.isEmpty()) return sql;
  static const QString kGroup = QStringLiteral(" GROUP BY ");
  // Searching from the end finds the outermost grouping, so a GROUP BY in an earlier subquery is
  // passed over.
  const qsizetype at = sql.lastIndexOf(kGroup, -1, Qt::CaseInsensitive);
  const QString clause = database::valueClause(condition);
  if (at < 0) return sql + clause;
  sql.insert(at, clause);
  return sql;
}

jet::Recordset* openRows(const QString& sql) {
  if (sql.isEmpty()) return nullptr;
  database::RecordsetSlot& slot = database::objRecordset();
  automation::errorState().clear();
  database::db_OpenRecordset(database::objDatabase(), slot, sql, 2);
  // Opening without an error is not enough: the rows must also have been read whole, or the caller
  // would compute from part of them.
  const bool failed = automation::errorState().failed() || !slot || !rowsReadWhole(*slot);
  // The outcome travels only in the returned pointer; the error state is left clear for the
  // caller's next step.
  automation::errorState().clear();
  if (failed) {
    // The rows of an earlier query never stand in for this one.
    slot.reset();
    return nullptr;
  }
  return slot.get();
}

std::optional<double> fieldNumber(const jet::Recordset& rows, int column) {
  // A negative index is how a missing column arrives here, so callers can pass the result of
  // FieldIndex unchecked.
  if (column < 0) return std::nullopt;
  const QVariant value = rows.Value(column);
  if (!value.isValid() || value.isNull()) return std::nullopt;
  const auto number = automation::cDbl(value);
  if (!number) return std::nullopt;
  return number.value();
}

std::optional<double> singleNumber(jet::Recordset* rows, const QString& column) {
  if (!rows || rows->isEOF()) return std::nullopt;
  const std::optional<double> number = fieldNumber(*rows, rows->FieldIndex(column));
  database::objRecordset().reset();
  return number;
}

database::HourlyStats hourlyStats(jet::Recordset* rows) {
  if (!rows) return {};
  const int hour = rows->FieldIndex(QStringLiteral("iHour"));
  int count = rows->FieldIndex(QStringLiteral("nValues"));
  // The count column goes by either of two names, and the second is tried only when the first is
  // absent.
  if (count < 0) count = rows->FieldIndex(QStringLiteral("Values"));
  const int average = rows->FieldIndex(QStringLiteral("iAVGValue"));
  const int max = rows->FieldIndex(QStringLiteral("MaxValue"));
  const int min = rows->FieldIndex(QStringLiteral("MinValue"));
  std::vector<database::hourly_stats::HourRow> hours;
  for (; !rows->isEOF(); rows->MoveNext())
    hours.push_back({fieldNumber(*rows, hour), fieldNumber(*rows, count), fieldNumber(*rows, average),
                     fieldNumber(*rows, max), fieldNumber(*rows, min)});
  database::objRecordset().reset();
  automation::errorState().clear();
  return database::hourly_stats::compute(hours);
}

}  // namespace zevaro::charts::analysis
