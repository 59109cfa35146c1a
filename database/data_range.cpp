/*
 * Fetches the entry count and the earliest and latest date of a diary table with one query and
 * writes them into the caller's variables. Each of the three is taken on its own, so an unusable
 * column leaves its variable as passed while the others are still filled. The step that turns a
 * zero date into today runs last, whether or not the query gave a row.
 */
#include "database/data_range.h"

#include <QDate>
#include <cmath>
#include <limits>

#include "common/trace_log.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace {

// A date of the result, when the column holds one.
std::optional<double> dateOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  bool ok = false;
  const double date = value.toDouble(&ok);
  if (!ok || !std::isfinite(date)) return std::nullopt;
  return date;
}

}  // namespace

void db_GetPatientDataRange(const DatabaseSlot& database, qint16 patientNumber, const QString& table,
                            qint32& count, automation::OleDate& firstDate, automation::OleDate& lastDate) {
  common::enterProcedure(u"sql!db_GetPatientDataRange"_s);
  (void)patientNumber;
  RecordsetSlot recordset;
  db_OpenRecordset(database, recordset, SQL_GetDateRange(table), jet::dbOpenSnapshot);
  const bool opened = !automation::errorState().failed() && recordset;
  if (opened && !recordset->isEOF()) {
    bool ok = false;
    const double number = recordset->Fields(u"ino"_s).toDouble(&ok);
    // The bounds are tested before the cast because converting a double outside the qint32 range,
    // such as 3000000000, is undefined in C++.
    if (ok && std::isfinite(number) && number >= std::numeric_limits<qint32>::min() &&
        number <= std::numeric_limits<qint32>::max())
      count = static_cast<qint32>(number);
    if (const auto last = dateOf(recordset->Fields(u"vmax"_s))) lastDate = *last;
    if (const auto first = dateOf(recordset->Fields(u"vmin"_s))) firstDate = *first;
  }
  const double today = automation::toOleDate(QDate::currentDate());
  if (lastDate == 0.0) lastDate = today;
  if (firstDate == 0.0) firstDate = today;
  if (recordset) recordset->Close();
}

}  // namespace zevaro::database
