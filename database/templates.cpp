/*
 * Lists the day templates that can be applied, copies them into the diary over a range of days and
 * deletes their rows. Entry kinds 2 to 5 select the insulin, meal, sport and medication tables
 * throughout, and 0 stands for all four when listing or copying. Copying looks for an equal diary
 * entry before each row and adds only what is absent. Copying and deleting each run in one write
 * session, which a failed statement marks as failed before it is finished.
 */
#include "database/templates.h"

#include <cmath>

#include "common/trace_log.h"
#include "database/duplicate_queries.h"
#include "database/sql_templates.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

namespace {

QString number(long long value) {
  return QString::number(value);
}

// The template tables whose rows a kind counts in the listing.
QStringList countedTables(int kind) {
  // From 100 on, kind also carries the template type for the listing, and only insulin rows are
  // counted.
  if (kind == 2 || kind >= 100) return {QStringLiteral(" template_insulin")};
  if (kind == 3) return {QStringLiteral(" template_intakes")};
  if (kind == 4) return {QStringLiteral(" template_activities")};
  if (kind == 5) return {QStringLiteral(" template_medicaldata")};
  if (kind == 0)
    return {QStringLiteral(" template_insulin"), QStringLiteral(" template_intakes"),
            QStringLiteral(" template_activities"), QStringLiteral(" template_medicaldata")};
  // A kind without tables, such as 1, leads to no template being listed.
  return {};
}

const char* templateTable(int kind) {
  switch (kind) {
    case 2:
      return "template_insulin";
    case 3:
      return "template_intakes";
    case 4:
      return "template_activities";
    case 5:
      return "template_medicaldata";
    default:
      return "";
  }
}

// The rows of one template of one kind, or false when they cannot be read.
bool templateRows(DatabaseSession& db, int kind, std::int32_t templateId, std::vector<QueryRow>& rows) {
  return db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(templateTable(kind)) +
                      QStringLiteral(" WHERE template_id=") + number(templateId),
                  rows);
}

TemplateRowValues valuesOf(const QueryRow& row) {
  // One structure serves all four tables, though their columns differ: bolusie and basalie are
  // insulin doses, while the other kinds keep their amount in value.
  TemplateRowValues values;
  values.vtime = row.value(QStringLiteral("vtime"));
  values.bolusie = row.value(QStringLiteral("bolusie"));
  values.basalie = row.value(QStringLiteral("basalie"));
  values.value = row.value(QStringLiteral("value"));
  values.desc = row.value(QStringLiteral("desc"));
  values.event = row.value(QStringLiteral("event"));
  values.method = row.value(QStringLiteral("method"));
  values.comment = row.value(QStringLiteral("comment"));
  values.rapid = row.value(QStringLiteral("rapid"));
  values.oadtype = row.value(QStringLiteral("oadtype"));
  return values;
}

// The number of diary rows equal to the template row on the day; -1 when it
// cannot be read (the row then counts as absent).
long presentCount(DatabaseSession& db, int kind, bool pump, automation::OleDate day, const QueryRow& row) {
  std::vector<QueryRow> result;
  if (!db.query(templateDuplicateQuery(kind, pump, day, valuesOf(row)), result) || result.empty()) return -1;
  QVariant count = result.front().value(QStringLiteral("chnt"));
  return count.isNull() ? -1 : count.toLongLong();
}

// Copies one template row into the diary of the day (a meal with its food
// items); false when a statement fails.
bool copyRow(DatabaseSession& db, int kind, bool pump, std::int32_t templateId, automation::OleDate day,
             std::int32_t rowId) {
  switch (kind) {
    case 2:
      return db.execute(pump ? SQL_AddInsulinPump_Template(templateId, day, rowId)
                             : SQL_AddInsulin_Template(templateId, day, rowId));
    case 3: {
      // rowId has to name a single meal, since the food items are then copied for that one
      // template meal. The new diary ID is read back as the highest in intakes, so this query must
      // come straight after the insert, before another meal is added.
      if (!db.execute(SQL_AddIntakes_Template(0, templateId, day, rowId))) return false;
      std::vector<QueryRow> newest;
      if (!db.query(QStringLiteral("SELECT MAX(id) as mxid from intakes"), newest) || newest.empty())
        return false;
      auto mealId = static_cast<std::int32_t>(newest.front().value(QStringLiteral("mxid")).toLongLong());
      return db.execute(SQL_AddIntakesDetail_Template(mealId, rowId));
    }
    case 4:
      return db.execute(SQL_AddActivities_Template(0, templateId, day, rowId));
    case 5:
      return db.execute(SQL_AddMedicalData_Template(0, templateId, day, rowId));
    default:
      return false;
  }
}

}  // namespace

bool db_GetTemplatesAvailable(const QString& DatabaseName, QStringList& descriptions,
                              std::vector<std::int32_t>& ids, std::int16_t kind, automation::OleDate day) {
  common::enterProcedure(QStringLiteral("sql!db_GetTemplatesAvailable"));
  QString sql = QStringLiteral("SELECT * FROM templates WHERE isactive=true ");
  // Kind 103 asks for templates of type 3, kind 100 for every type above 0, and the kinds below
  // 100 for type 0.
  if (kind > 100)
    sql += QStringLiteral(" and type=") + number(kind - 100);
  else if (kind == 100)
    sql += QStringLiteral(" and type>0 ");
  else
    sql += QStringLiteral(" and type=0 ");

  DatabaseSession db(DatabaseName, DatabaseSession::Mode::Read);
  std::vector<QueryRow> templates;
  // An unreadable list is treated as an empty one: the result is false and the caller's lists stay
  // as they were.
  if (!db.isOpen() || !db.query(sql, templates)) templates.clear();

  const QDate date = automation::oleToDate(day);
  const QStringList tables = countedTables(kind);
  bool found = false;
  long total = 0;
  QStringList listedDescriptions;
  std::vector<std::int32_t> listedIds;
  for (const QueryRow& t : templates) {
    // Day 0 stands for no particular day and leaves the applyon rule out.
    bool applies = day == 0 || templateAppliesOn(t.value(QStringLiteral("applyon")).toString(), date);
    if (!applies || !t.value(QStringLiteral("isactive")).toBool()) continue;
    // Set before the rows are counted, so a true result says that an active template applies, not
    // that one was listed. A template without rows gives true and adds nothing to the lists.
    found = true;
    const auto templateId = static_cast<std::int32_t>(t.value(QStringLiteral("template_id")).toLongLong());
    long count = 0;
    bool counted = !tables.isEmpty();
    for (const QString& table : tables) {
      automation::errorState().clear();
      std::vector<QueryRow> result;
      if (db.query(QStringLiteral("SELECT DISTINCT count(vtime) as iNO from ") + table +
                       QStringLiteral(" WHERE template_id=") + number(templateId),
                   result) &&
          !result.empty())
        count += result.front().value(QStringLiteral("iNo")).toLongLong();
      else
        counted = false;
    }
    total += count;
    if (counted && count > 0) {
      listedIds.push_back(templateId);
      listedDescriptions.push_back(templateMenuCaption(t.value(QStringLiteral("desc")).toString(), kind,
                                                       t.value(QStringLiteral("type")).toInt()));
    }
  }
  // Both lists are replaced together, so that a description and its id share an index. With
  // nothing to list, the caller's old contents remain; clear them beforehand if that matters.
  if (!listedIds.empty()) {
    descriptions = listedDescriptions;
    ids = listedIds;
  }
  return found || total > 0;
}

bool db_AddTemplate(const QString& DatabaseName, automation::OleDate datefrom, automation::OleDate DateUntil,
                    std::int16_t kind, std::int32_t templateid, std::int16_t type) {
  common::enterProcedure(QStringLiteral("sql!db_AddTemplate"));
  DatabaseSession db(DatabaseName, DatabaseSession::Mode::Write);
  if (!db.isOpen()) return false;
  QString sql;
  // A template named by its number is taken whether or not it is active, and its own type is not
  // tested; the type argument then only decides between pump and injections.
  if (templateid != 0)
    sql = QStringLiteral("SELECT * FROM templates where template_id=") + number(templateid);
  else
    sql = QStringLiteral("SELECT * FROM templates where (templates.isactive=true)") +
          (type == 100 ? QStringLiteral(" AND type >0") : QStringLiteral(" AND type = ") + number(type));
  const bool pump = type >= 100;
  // Times are cut off and both ends count: 45000.75 to 45002.25 covers the days 45000, 45001 and
  // 45002. A start after the end copies nothing.
  const auto first = static_cast<long long>(std::floor(datefrom));
  const auto last = static_cast<long long>(std::floor(DateUntil));
  for (long long dayNumber = first; dayNumber <= last; ++dayNumber) {
    const auto day = static_cast<automation::OleDate>(dayNumber);
    std::vector<QueryRow> templates;
    if (!db.query(sql, templates)) continue;
    for (const QueryRow& t : templates) {
      if (!templateAppliesOn(t.value(QStringLiteral("applyon")).toString(), automation::oleToDate(day)))
        continue;
      const auto templateId = static_cast<std::int32_t>(t.value(QStringLiteral("template_id")).toLongLong());
      for (int k : {2, 3, 4, 5}) {
        // The pump choice affects kind 2 only; the other kinds go to their usual diary tables.
        if (kind != 0 && kind != k) continue;
        std::vector<QueryRow> rows;
        if (!templateRows(db, k, templateId, rows)) continue;
        for (const QueryRow& row : rows) {
          // Applying a template again therefore does not double entries still in the diary. A
          // count of -1, for a failed check, falls through and the row is copied.
          if (presentCount(db, k, pump, day, row) >= 1) continue;
          const auto rowId = static_cast<std::int32_t>(row.value(QStringLiteral("ID")).toLongLong());
          // One failed copy ends the whole call, not just its row or day.
          if (!copyRow(db, k, pump, templateId, day, rowId)) {
            db.fail();
            return db.finish();
          }
        }
      }
    }
  }
  return db.finish();
}

// With rowid 0 every row of the kind goes from the template, otherwise the one row, and only if it
// belongs to that template.
bool db_DeleteTemplateEntry(const QString& DatabaseName, std::int16_t kind, std::int32_t rowid,
                            std::int32_t templateid) {
  common::enterProcedure(QStringLiteral("sql!db_DeleteTemplateEntry"));
  DatabaseSession db(DatabaseName, DatabaseSession::Mode::Write);
  QString statement;
  switch (kind) {
    case 2:
      statement = SQL_DeleteInsulin_TemplateEntries(rowid, templateid);
      break;
    case 3:
      statement = SQL_DeleteIntakes_TemplateEntries(rowid, templateid);
      break;
    case 4:
      statement = SQL_DeleteActivities_TemplateEntries(rowid, templateid);
      break;
    case 5:
      statement = SQL_Deletemedicaldata_TemplateEntries(rowid, templateid);
      break;
    default:
      break;
  }
  bool ok = db.isOpen() && !statement.isEmpty();
  if (db.isOpen() && statement.isEmpty())
    automation::errorState().set(3078, QStringLiteral("No template table for entry kind %1").arg(kind));
  if (ok && kind == 3) {
    // The food items of exactly the meals that go.
    const QString where = statement.mid(statement.indexOf(QStringLiteral(" WHERE ")) + 7);
    // Has to run before the meals are deleted: the subquery finds the items through rows still in
    // template_intakes, and afterwards it would match none.
    ok = db.execute(
        QStringLiteral(
            "DELETE * FROM template_detailed_intakes WHERE lID IN (SELECT ID FROM template_intakes WHERE ") +
        where + QLatin1Char(')'));
  }
  // Skipped when the food items could not be deleted, so meals do not go without them.
  ok = ok && db.execute(statement);
  if (!ok) db.fail();
  // finish stands first so that the session is ended even when ok is already false; the other
  // order would skip the call.
  const bool result = db.finish() && ok;
  // A refused delete leaves its error for the caller to say.
  if (result) automation::errorState().clear();
  return result;
}

}  // namespace zevaro::database
