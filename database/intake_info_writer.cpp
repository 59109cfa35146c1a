/*
 * Adds one nutrient row to the diary or template table, chosen by templateid, and returns 0 or an
 * error number.
 */
#include "database/intake_info_writer.h"

#include "common/trace_log.h"
#include "database/write_session.h"
#include "database/writer_support.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

std::int16_t db_AddIntakeInfo(const QString& DatabaseName, const NutrientRow& row, std::int32_t templateid) {
  common::enterProcedure(QStringLiteral("sql!db_AddIntakeInfo"));
  auto& error = automation::errorState();
  DatabaseSession db(DatabaseName, DatabaseSession::Mode::Write);
  long result = db.openResult();
  if (db.isOpen()) {
    auto table = db.openTable(templateid != 0 ? QStringLiteral("template_detailed_intakes")
                                              : QStringLiteral("detailed_intakes"));
    result = table ? addIntakeInfo(*table, row) : (error.failed() ? error.number() : 3078);
    if (result != 0) db.fail();
    // finish runs even after fail, but its own error counts only when nothing failed earlier, so
    // the first error is the one returned.
    if (!db.finish() && result == 0) result = error.failed() ? error.number() : 3027;
  }
  // Cleared on every path: callers learn of a failure from the return value.
  error.clear();
  return static_cast<std::int16_t>(result);
}

}  // namespace zevaro::database
