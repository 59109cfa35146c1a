/*
 * Opens the rows of one chart series for the lifetime of an object and reads their columns with
 * defaults for missing values. The constructor opens the database and reads the rows whole, noting
 * a failure on the chart; the destructor closes them. The rows stay in the shared objRecordset
 * slot, so nothing else may refill it while a query is in use.
 */
#include "charts/framework/series_query.h"

#include "charts/framework/chart_control.h"
#include "database/connection.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::charts {

bool rowsReadWhole(jet::Recordset& rows) {
  return rows.readWhole();
}

SeriesQuery::SeriesQuery(ChartControl& chart, const QString& databaseName, const QString& sql)
    : chart_(chart) {
  // No query is no failure: the series stays without rows and the chart notes nothing.
  if (sql.isEmpty()) return;
  database::RecordsetSlot& slot = database::objRecordset();
  if (database::db_init(database::objDBEngine(), database::objDatabase(), databaseName, true) != 0) {
    chart_.noteReadFailed();
    return;
  }
  database::db_OpenRecordset(database::objDatabase(), slot, sql, 2);
  if (automation::errorState().failed() || !slot) {
    chart_.noteReadFailed();
    return;
  }
  if (!rowsReadWhole(*slot)) {
    chart_.noteReadFailed();
    slot.reset();
    return;
  }
  rows_ = slot.get();
  // Set together with the busy state, so the destructor ends only a busy state that this query
  // began.
  shownOn_ = &chart_;
  chart_.setBusy(true);
}

SeriesQuery::~SeriesQuery() {
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  if (rows_ && shownOn_) shownOn_->setBusy(false);
}

QVariant SeriesQuery::value(int column) const {
  if (!rows_ || column < 0) return {};
  return rows_->Value(column);
}

double SeriesQuery::number(int column) const {
  if (!rows_ || column < 0) return 0;
  // The stored numbers of the rows read whole, without a QVariant.
  double stored = 0;
  switch (rows_->storedNumber(column, stored)) {
    case jet::Recordset::Stored::Number:
      return stored;
    case jet::Recordset::Stored::Null:
      return 0;
    case jet::Recordset::Stored::Other:
      // Anything not stored as a plain number takes the slower way through QVariant below, where
      // an unconvertible value counts as 0.
      break;
  }
  const QVariant v = rows_->Value(column);
  if (!v.isValid() || v.isNull()) return 0;
  return automation::cDbl(v).valueOr(0);
}

}  // namespace zevaro::charts
