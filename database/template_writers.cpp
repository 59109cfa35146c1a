/*
 * Stores the rows of an edited day template, one database session per call, and returns how many
 * were written. Insulin, medication and sport share one procedure, which opens the table, filters
 * and checks the rows and appends them; each caller supplies the table name, its way of leaving
 * out the blank row and a function that fills the columns. Meals run a loop of their own around
 * writeMeal, because they also have nutrient rows. In both cases the count is valid only once the
 * session has finished successfully.
 */
#include "database/template_writers.h"

#include <concepts>
#include <functional>

#include "common/trace_log.h"
#include "database/meal_writer.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "database/writer_support.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

namespace {

using automation::errorState;

// The procedure the insulin, medication and sport template writers share.
template <typename Row>
std::int16_t writeTemplateRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                               std::vector<Row>& rows, QObject* status, const char* table, bool visitLast,
                               bool lineBreak, const std::function<bool(const Row&)>& passOver,
                               const std::function<bool(TableAppender&, const Row&)>& columns) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  // A session that did not open leaves the pointer null, and the test below checks that before it
  // asks whether the table can be written.
  auto appender = db.isOpen() ? db.openTable(QLatin1String(table)) : nullptr;
  if (!appender || !appender->updatable()) {
    db.fail();
    db.finish();
    warnCannotStore();
    return 0;
  }
  long count = 0;
  // The size is made signed before 1 is taken off: an empty list gives -1 and the loop does not
  // run, where an unsigned size would wrap to a huge number. Three rows give 2, so the blank last
  // row is not visited.
  const long end = static_cast<long>(rows.size()) - (visitLast ? 0 : 1);
  for (long i = 0; i < end; ++i) {
    const Row& row = rows[static_cast<size_t>(i)];
    showStatus(status, progressText(i + 1, lineBreak));
    // Comes before the storability check, so a blank row is dropped quietly and not refused, which
    // would fail the whole call. Dropped rows are not counted.
    if (passOver && passOver(row)) continue;
    if (!isStorableRow(row)) {
      refuseRow();
      db.fail();
      break;
    }
    errorState().clear();
    bool ok = appender->addNew();
    if (ok) {
      // The result for pat_id is not tested and the error state is cleared after it, so failing to
      // set it does not stop the row. From template_id on, each column must succeed, and update is
      // reached only when all of them did.
      appender->set(QStringLiteral("pat_id"), patid);
      errorState().clear();
      ok = appender->set(QStringLiteral("template_id"), templateId) && columns(*appender, row) &&
           appender->update();
    }
    if (!ok) {
      db.fail();
      break;
    }
    ++count;
  }
  // The loop's failures arrive here too, since they mark the session and break. The count is then
  // discarded, even if earlier rows had been appended.
  if (!db.finish()) {
    warnCannotStore();
    return 0;
  }
  return static_cast<std::int16_t>(count);
}

bool set(TableAppender& t, const char* column, const QVariant& value) {
  return t.set(QLatin1String(column), value);
}

// An event column: the code, or Null for an entry without an event.
template <typename Event>
requires std::same_as<Event, common::EventCode>
bool set(TableAppender& t, const char* column, const Event& event) {
  // The constraint admits only an exact EventCode; numbers and texts convert to QVariant and take
  // the overload above.
  return set(t, column, common::eventValue(event));
}

}  // namespace

std::int16_t db_WriteInsulinTemplate(const QString& DatabaseName, std::int16_t patid, std::int32_t templateid,
                                     std::vector<common::InsulinRow>& rows, QObject* status) {
  return writeTemplateRows<common::InsulinRow>(DatabaseName, patid, templateid, rows, status,
                                               "template_insulin", false, false, nullptr,
                                               [](TableAppender& t, const common::InsulinRow& r) {
                                                 // The chain stops at the first column that fails,
                                                 // and the false result keeps the row from being
                                                 // updated.
                                                 bool ok = set(t, "vtime", timePart(r.vtime));
                                                 ok = ok && set(t, "bolusie", r.bolusie);
                                                 ok = ok && set(t, "basalie", r.basalie);
                                                 ok = ok && set(t, "event", r.event);
                                                 ok = ok && set(t, "desc", storedText(r.desc));
                                                 ok = ok && set(t, "comment", storedText(r.comment));
                                                 // Applying the template copies both into the diary.
                                                 ok = ok && set(t, "rapid", r.rapid);
                                                 return ok && set(t, "method", r.method);
                                               });
}

std::int16_t db_WriteMedicalDataTemplate(const QString& DatabaseName, std::int16_t patid,
                                         std::int32_t templateid, std::vector<common::MedicationRow>& rows,
                                         QObject* status) {
  // Visits the last row as well and relies on the time test to drop the blank one. Method is not
  // written here; the copy into the diary turns a Null method into 0.
  return writeTemplateRows<common::MedicationRow>(
      DatabaseName, patid, templateid, rows, status, "template_medicaldata", true, true,
      [](const common::MedicationRow& r) { return r.vtime == 0; },
      [](TableAppender& t, const common::MedicationRow& r) {
        bool ok = set(t, "vtime", timePart(r.vtime));
        ok = ok && set(t, "value", decimalValue(r.value));
        ok = ok && set(t, "desc", storedText(r.desc));
        ok = ok && set(t, "event", r.event);
        ok = ok && set(t, "oadtype", r.oadtype);
        return ok && set(t, "comment", storedText(r.comment));
      });
}

std::int16_t db_WriteActivitiesTemplate(const QString& DatabaseName, std::int16_t patid,
                                        std::int32_t templateid, std::vector<common::ActivityRow>& rows,
                                        QObject* status) {
  // A row is passed over only when it has neither a time nor a value of at least 1: time 0 with
  // value 30 is stored.
  return writeTemplateRows<common::ActivityRow>(
      DatabaseName, patid, templateid, rows, status, "template_activities", true, true,
      [](const common::ActivityRow& r) { return r.vtime == 0 && r.value < 1; },
      [](TableAppender& t, const common::ActivityRow& r) {
        bool ok = set(t, "vtime", timePart(r.vtime));
        ok = ok && set(t, "value", r.value);
        ok = ok && set(t, "desc", storedText(r.desc));
        ok = ok && set(t, "event", r.event);
        return ok && set(t, "comment", storedText(r.comment));
      });
}

std::int16_t db_WriteIntakesTemplate(const QString& DatabaseName, std::int16_t /*patid*/,
                                     std::int32_t templateid, std::vector<common::IntakeRow>& rows,
                                     QObject* status) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(DatabaseName, DatabaseSession::Mode::Write);
  MealTables tables;
  if (!tables.open(db, templateid)) {
    db.finish();
    warnCannotStore();
    return 0;
  }
  long count = 0;
  const long end = static_cast<long>(rows.size()) - 1;
  for (long i = 0; i < end; ++i) {
    showStatus(status, progressText(i + 1, true));
    MealOptions options;
    options.templateId = templateid;
    // A negative result ends the loop; any other is added to the count, so a meal that returns 0
    // does not raise it.
    int result = writeMeal(db, tables, rows[static_cast<size_t>(i)], options);
    if (result < 0) break;
    count += result;
  }
  if (!db.finish()) {
    warnCannotStore();
    return 0;
  }
  return static_cast<std::int16_t>(count);
}

}  // namespace zevaro::database
