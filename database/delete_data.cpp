/*
 * Deletes diary entries by building one DELETE statement from the kind and the selection and
 * running it in a write session. Meals need a second statement for their food items, which runs
 * first. A failed step skips the later ones and marks the session as failed before it is finished.
 */
#include "database/delete_data.h"

#include "common/trace_log.h"
#include "database/sql_diary.h"
#include "database/write_session.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

bool db_DeleteData(const QString& path, std::int16_t kind, std::int32_t id, automation::OleDate dateFrom,
                   automation::OleDate dateUntil, automation::OleDate timeFrom, automation::OleDate timeUntil,
                   const QString& criteria, const QString& days, const QVariant& /*unused*/) {
  common::enterProcedure(QStringLiteral("sql!db_DeleteData"));
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  if (!db.isOpen()) return false;
  const QString statement =
      SQL_DeleteData(kind, id, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days);
  bool ok = !tableOfEntryKind(kind).isEmpty();
  if (!ok) automation::errorState().set(3078, QStringLiteral("No table for entry kind %1").arg(kind));
  if (ok && kind == 3) {
    // The food items of the meals that go: by the meal's id, or by the same
    // condition that selects the meals of the period.
    QString items = QStringLiteral("DELETE * FROM detailed_intakes WHERE lID=") + QString::number(id);
    if (id == 0) {
      // The 7 is the length of " WHERE ", so only the bare condition is left for the subquery.
      const QString where = statement.mid(statement.indexOf(QStringLiteral(" WHERE ")) + 7);
      items = QStringLiteral("DELETE * FROM detailed_intakes WHERE lID IN (SELECT ID FROM intakes WHERE ") +
              where + QLatin1Char(')');
    }
    // Items go before their meals: the subquery looks the meals up in intakes and would find none
    // once they were deleted.
    ok = db.execute(items);
  }
  ok = ok && db.execute(statement);
  if (!ok) db.fail();
  return db.finish() && ok;
}

}  // namespace zevaro::database
