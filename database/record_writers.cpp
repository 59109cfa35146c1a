#include "database/record_writers.h"

#include <functional>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "database/duplicate_checks.h"
#include "database/meal_writer.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "database/writer_support.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

namespace {

using automation::errorState;

// The columns one kind's batch writer sets on a new row; false when a column
// refused its value.
template <typename Row>
using ColumnWriter = std::function<bool(TableAppender&, Row&)>;

// What the batch procedure needs to know of a kind.
template <typename Row>
struct BatchKind {
  const char* table;
  std::function<bool(const Row&)> passOver;
  std::function<std::int16_t(DatabaseSession&, std::int16_t, const Row&)> exists;
  ColumnWriter<Row> columns;
};

// Shows the row's number on the status display and, when given, on the
// status label (language text 4959 with the number and the list's last index).
void showProgress(QObject* display, QObject* label, long shown, long index, long lastIndex) {
  if (display) showStatus(display, progressText(index + 1, true), &shown);
  if (label) {
    QString text =
        common::loadres(4959, {QString::number(index + 1), QString::number(lastIndex)}).value_or(QString());
    showStatus(label, text);
  }
}

// Starts a new row and sets `pat_id`; a table without that column does not
// keep the row from being stored.
bool startRow(TableAppender& table, std::int16_t patid) {
  errorState().clear();
  if (!table.addNew()) return false;
  table.set(QStringLiteral("pat_id"), patid);
  errorState().clear();
  return true;
}

// The batch procedure on an open session: the number of rows written, or -1
// when the table cannot be written or a row cannot be stored (the session is
// then marked failed and the caller warns).
template <typename Row>
long writeRows(DatabaseSession& db, std::int16_t patid, std::vector<Row>& rows, QObject* display,
               QObject* label, const BatchKind<Row>& kind,
               const std::function<bool(Row&)>& divert = nullptr) {
  auto table = db.isOpen() ? db.openTable(QLatin1String(kind.table)) : nullptr;
  if (!table || !table->updatable()) {
    db.fail();
    return -1;
  }
  long shown = 0;
  long written = 0;
  const long lastIndex = static_cast<long>(rows.size()) - 1;
  for (long i = 0; i <= lastIndex; ++i) {
    Row& row = rows[static_cast<size_t>(i)];
    if (kind.passOver(row)) continue;
    if (!isStorableRow(row)) {
      refuseRow();
      db.fail();
      return -1;
    }
    ++shown;
    showProgress(display, label, shown, i, lastIndex);
    if (divert && divert(row)) continue;
    if (kind.exists(db, patid, row) > 0) continue;
    if (!startRow(*table, patid) || !kind.columns(*table, row) || !table->update()) {
      db.fail();
      return -1;
    }
    ++written;
  }
  return written;
}

// Opens a write session, runs the procedure and ends the session: the
// procedure's count when everything was stored, else 0 after the warning.
long runWriter(const QString& path, const std::function<long(DatabaseSession&)>& procedure) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  long written = procedure(db);
  if (written < 0 || !db.finish()) {
    warnCannotStore();
    return 0;
  }
  return written;
}

bool set(TableAppender& t, const char* column, const QVariant& value) {
  return t.set(QLatin1String(column), value);
}

// The flag-bit and import-id arguments applied to a row's own words.
template <typename Row>
bool setFlagAndImport(TableAppender& t, Row& row, std::int32_t flagBit, std::int32_t importId) {
  if (flagBit != -1) common::SetFlagBit(row.flag, static_cast<std::uint8_t>(flagBit));
  bool ok = set(t, "flag", row.flag);
  ok = set(t, "importid", importId != -1 ? importId : row.importid) && ok;
  return ok;
}

BatchKind<EventRow> eventKind(std::int32_t importId) {
  return {"EventProt", [](const EventRow& r) { return r.vdate == 0 || r.skip != 0; }, db_EventEntryExists,
          [importId](TableAppender& t, EventRow& r) {
            bool ok = set(t, "vdate", dayPart(r.vdate));
            ok = set(t, "vtime", timePart(r.vtime)) && ok;
            ok = set(t, "event", r.event) && ok;
            ok = set(t, "comment", storedText(r.comment)) && ok;
            if (importId != -1) ok = set(t, "importid", importId) && ok;
            return ok;
          }};
}

}  // namespace

std::int32_t db_WriteGlucose(const QString& path, std::int16_t patid, std::vector<GlucoseRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId) {
  BatchKind<GlucoseRow> kind{"glucose",
                             [](const GlucoseRow& r) { return r.vdate == 0 || r.skip != 0 || r.value < 1; },
                             db_GlucoseEntryExists,
                             [&](TableAppender& t, GlucoseRow& r) {
                               bool ok = set(t, "vdate", dayPart(r.vdate));
                               ok = set(t, "vtime", timePart(r.vtime)) && ok;
                               ok = set(t, "value", r.value) && ok;
                               ok = set(t, "event", r.event) && ok;
                               ok = set(t, "method", r.method) && ok;
                               ok = set(t, "bloodtype", r.bloodtype) && ok;
                               ok = set(t, "comment", storedText(r.comment)) && ok;
                               ok = set(t, "extdata", r.extdata) && ok;
                               ok = set(t, "mark", r.mark) && ok;
                               return setFlagAndImport(t, r, flagBit, importId) && ok;
                             }};
  return runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  });
}

std::int32_t db_WritePressure(const QString& path, std::int16_t patid, std::vector<PressureRow>& rows,
                              QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                              std::int32_t importId) {
  BatchKind<PressureRow> kind{
      "pressure",
      [](const PressureRow& r) { return r.vdate == 0 || r.skip != 0 || r.BPsys + r.BPdia + r.BPpulse < 1; },
      db_PressureEntryExists,
      [&](TableAppender& t, PressureRow& r) {
        bool ok = set(t, "vdate", dayPart(r.vdate));
        ok = set(t, "vtime", timePart(r.vtime)) && ok;
        ok = set(t, "BPDia", r.BPdia) && ok;
        ok = set(t, "BPsys", r.BPsys) && ok;
        ok = set(t, "BPpulse", r.BPpulse) && ok;
        ok = set(t, "event", r.event) && ok;
        ok = set(t, "method", r.method) && ok;
        ok = set(t, "extdata", r.extdata) && ok;
        ok = setFlagAndImport(t, r, flagBit, importId) && ok;
        return set(t, "comment", storedText(r.comment)) && ok;
      }};
  return runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  });
}

std::int32_t db_WriteInsulin(const QString& path, std::int16_t patid, std::vector<InsulinRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId) {
  BatchKind<InsulinRow> kind{"insulin", [](const InsulinRow& r) { return r.vdate == 0 || r.skip != 0; },
                             db_InsulinEntryExists,
                             [&](TableAppender& t, InsulinRow& r) {
                               bool ok = set(t, "vdate", dayPart(r.vdate));
                               ok = set(t, "vtime", timePart(r.vtime)) && ok;
                               ok = set(t, "bolusie", roundToTenth(r.bolusie)) && ok;
                               ok = set(t, "basalie", roundToTenth(r.basalie)) && ok;
                               ok = set(t, "event", r.event) && ok;
                               ok = set(t, "desc", storedText(r.desc)) && ok;
                               ok = set(t, "comment", storedText(r.comment)) && ok;
                               ok = set(t, "method", r.method) && ok;
                               ok = set(t, "rapid", r.rapid) && ok;
                               ok = set(t, "extdata", r.extdata) && ok;
                               return setFlagAndImport(t, r, flagBit, importId) && ok;
                             }};
  // Dose-less rows with a comment or an event become event-protocol rows.
  std::vector<EventRow> events;
  auto divert = [&](InsulinRow& r) {
    if (routeInsulinRow(r.bolusie, r.basalie, r.comment, r.event) == InsulinRoute::Insulin) return false;
    events.push_back({r.vdate, r.vtime, r.event, r.comment, 0});
    return true;
  };
  return runWriter(path, [&](DatabaseSession& db) -> long {
    long written = writeRows<InsulinRow>(db, patid, rows, statusDisplay, statusLabel, kind, divert);
    if (written < 0 || events.empty()) return written;
    long logged = writeRows(db, patid, events, nullptr, nullptr, eventKind(importId));
    return logged < 0 ? -1 : written + logged;
  });
}

std::int32_t db_WriteEventProt(const QString& path, std::int16_t patid, std::vector<EventRow>& rows,
                               QObject* statusDisplay, QObject* statusLabel, std::int32_t /*flagBit*/,
                               std::int32_t importId) {
  return runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, eventKind(importId));
  });
}

std::int16_t db_WriteMedicalData(const QString& path, std::int16_t patid, std::vector<MedicationRow>& rows,
                                 QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                                 std::int32_t importId) {
  BatchKind<MedicationRow> kind{"medicaldata",
                                [](const MedicationRow& r) { return r.vdate == 0 || r.skip != 0; },
                                db_MedicalEntryExists,
                                [&](TableAppender& t, MedicationRow& r) {
                                  bool ok = set(t, "vdate", dayPart(r.vdate));
                                  ok = set(t, "vtime", timePart(r.vtime)) && ok;
                                  ok = set(t, "value", decimalValue(r.value)) && ok;
                                  ok = set(t, "desc", storedText(r.desc)) && ok;
                                  ok = set(t, "event", r.event) && ok;
                                  ok = set(t, "method", r.method) && ok;
                                  ok = set(t, "oadtype", r.oadtype) && ok;
                                  ok = set(t, "comment", storedText(r.comment)) && ok;
                                  ok = setFlagAndImport(t, r, flagBit, importId) && ok;
                                  return set(t, "extdata", r.extdata) && ok;
                                }};
  return static_cast<std::int16_t>(runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  }));
}

std::int16_t db_WriteActivities(const QString& path, std::int16_t patid, std::vector<ActivityRow>& rows,
                                QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                                std::int32_t importId) {
  BatchKind<ActivityRow> kind{"activities", [](const ActivityRow& r) { return r.vdate == 0 || r.skip != 0; },
                              db_ActivityEntryExists,
                              [&](TableAppender& t, ActivityRow& r) {
                                bool ok = set(t, "vdate", dayPart(r.vdate));
                                ok = set(t, "vtime", timePart(r.vtime)) && ok;
                                ok = set(t, "value", r.value) && ok;
                                ok = set(t, "desc", storedText(r.desc)) && ok;
                                ok = set(t, "event", r.event) && ok;
                                ok = set(t, "method", r.method) && ok;
                                ok = set(t, "comment", storedText(r.comment)) && ok;
                                ok = set(t, "extdata", r.extdata) && ok;
                                return setFlagAndImport(t, r, flagBit, importId) && ok;
                              }};
  return static_cast<std::int16_t>(runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  }));
}

std::int16_t db_WriteIntakes(const QString& path, std::int16_t patid, std::vector<IntakeRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t /*flagBit*/,
                             std::int32_t importId) {
  return static_cast<std::int16_t>(runWriter(path, [&](DatabaseSession& db) -> long {
    MealTables tables;
    if (!tables.open(db, 0)) return -1;
    long shown = 0;
    long written = 0;
    const long lastIndex = static_cast<long>(rows.size()) - 1;
    if (lastIndex > 32767) return 0;
    for (long i = 0; i <= lastIndex; ++i) {
      const IntakeRow& row = rows[static_cast<size_t>(i)];
      if (row.skip != 0) continue;
      ++shown;
      showProgress(statusDisplay, statusLabel, shown, i, lastIndex);
      MealOptions options;
      options.patid = patid;
      options.duplicateTest = true;
      options.importId = importId;
      int result = writeMeal(db, tables, row, options);
      if (result < 0) return -1;
      written += result;
    }
    return written;
  }));
}

bool db_WriteGlucoseEntry(const QString& path, const GlucoseRow& row, QObject* statusDisplay,
                          bool duplicateTest) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  auto table = db.isOpen() ? db.openTable(QStringLiteral("glucose")) : nullptr;
  if (!table || !table->updatable()) {
    db.fail();
    db.finish();
    warnCannotStore();
    return false;
  }
  if (row.skip == 0 && row.value >= 1 && !isStorableRow(row)) {
    refuseRow();
    db.fail();
  } else if (row.skip == 0 && row.value >= 1) {
    showStatus(statusDisplay, QString());
    if (!(duplicateTest && db_GlucoseEntryExists(db, 0, row) > 0)) {
      errorState().clear();
      bool ok = table->addNew();
      ok = ok && set(*table, "vdate", dayPart(row.vdate));
      ok = ok && set(*table, "vtime", timePart(row.vtime));
      ok = ok && set(*table, "value", row.value);
      ok = ok && set(*table, "event", row.event);
      ok = ok && set(*table, "method", row.method);
      ok = ok && set(*table, "bloodtype", row.bloodtype);
      ok = ok && set(*table, "comment", storedText(row.comment));
      ok = ok && set(*table, "extdata", row.extdata);
      ok = ok && set(*table, "mark", row.mark);
      ok = ok && table->update();
      if (!ok) db.fail();
    }
  }
  if (!db.finish()) {
    warnCannotStore();
    return false;
  }
  errorState().clear();
  return true;
}

namespace {

// The single insulin and sport writers: the diary or the template table, the
// kind's columns, then `method` (diary) or `template_id` (a template row).
template <typename Row>
bool writeSingle(const QString& path, const Row& row, std::int32_t templateId, QObject* statusDisplay,
                 bool duplicateTest, const char* diaryTable, const char* templateTable, bool statusBeforeSkip,
                 std::int16_t (*exists)(DatabaseSession&, std::int16_t, const Row&),
                 const std::function<bool(TableAppender&)>& columns) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  auto table =
      db.isOpen() ? db.openTable(QLatin1String(templateId != 0 ? templateTable : diaryTable)) : nullptr;
  if (!table || !table->updatable()) {
    db.fail();
    db.finish();
    warnCannotStore();
    return false;
  }
  if (statusBeforeSkip) showStatus(statusDisplay, progressText(1, true));
  if (row.skip != 0) return false;
  if (!isStorableRow(row)) {
    refuseRow();
    db.fail();
    db.finish();
    warnCannotStore();
    return false;
  }
  if (!statusBeforeSkip) showStatus(statusDisplay, progressText(1, true));
  if (duplicateTest && exists(db, 0, row) > 0) return false;
  errorState().clear();
  bool ok = table->addNew() && columns(*table);
  if (templateId < 1)
    ok = ok && set(*table, "method", row.method);
  else
    ok = ok && set(*table, "template_id", templateId);
  ok = ok && table->update();
  if (!ok) db.fail();
  if (!db.finish()) {
    warnCannotStore();
    return false;
  }
  return true;
}

}  // namespace

bool db_WriteInsulinEntry(const QString& path, const InsulinRow& row, std::int32_t templateId,
                          QObject* statusDisplay, bool duplicateTest) {
  return writeSingle<InsulinRow>(path, row, templateId, statusDisplay, duplicateTest, "insulin",
                                 "template_insulin", false, db_InsulinEntryExists, [&](TableAppender& t) {
                                   bool ok = set(t, "vdate", dayPart(row.vdate));
                                   ok = ok && set(t, "vtime", timePart(row.vtime));
                                   ok = ok && set(t, "bolusie", row.bolusie);
                                   ok = ok && set(t, "basalie", row.basalie);
                                   ok = ok && set(t, "event", row.event);
                                   ok = ok && set(t, "desc", storedText(row.desc));
                                   ok = ok && set(t, "extdata", row.extdata);
                                   ok = ok && set(t, "comment", storedText(row.comment));
                                   return ok && set(t, "rapid", row.rapid);
                                 });
}

bool db_WriteActivityEntry(const QString& path, const ActivityRow& row, std::int32_t templateId,
                           QObject* statusDisplay, bool duplicateTest) {
  return writeSingle<ActivityRow>(path, row, templateId, statusDisplay, duplicateTest, "activities",
                                  "template_activities", true, db_ActivityEntryExists, [&](TableAppender& t) {
                                    bool ok = set(t, "vdate", dayPart(row.vdate));
                                    ok = ok && set(t, "vtime", timePart(row.vtime));
                                    ok = ok && set(t, "value", row.value);
                                    ok = ok && set(t, "desc", storedText(row.desc));
                                    ok = ok && set(t, "event", row.event);
                                    ok = ok && set(t, "comment", storedText(row.comment));
                                    return ok && set(t, "extdata", row.extdata);
                                  });
}

std::int16_t db_WriteIntakeEntry(const QString& path, const IntakeRow& row, std::int32_t templateId,
                                 QObject* statusDisplay, bool duplicateTest, std::int32_t /*flagBit*/,
                                 std::int32_t importId) {
  long written = runWriter(path, [&](DatabaseSession& db) -> long {
    MealTables tables;
    if (!tables.open(db, templateId)) return -1;
    showStatus(statusDisplay, progressText(1, true));
    errorState().clear();
    MealOptions options;
    options.templateId = templateId;
    options.duplicateTest = duplicateTest;
    options.importId = importId;
    return writeMeal(db, tables, row, options);
  });
  return static_cast<std::int16_t>(written);
}

}  // namespace zevaro::database
