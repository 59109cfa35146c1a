#include "database/record_writers.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <concepts>
#include <functional>
#include <optional>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "database/duplicate_checks.h"
#include "database/meal_writer.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "database/writer_support.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::database {

namespace {

using automation::errorState;

// Index of the row the last grid save could not store; -1: none.
std::int32_t lastRefusedRow = -1;
// The id of the entry changed elsewhere that ended the last grid save; 0 when none did.
std::int32_t lastChangedElsewhereId = 0;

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
// False when the display or the label went away in their owner's answer.
bool showProgress(QObject* display, QObject* label, long shown, long index, long lastIndex) {
  if (display && !showStatus(display, progressText(index + 1, true), &shown)) return false;
  if (label) {
    QString text =
        common::loadres(4959, {QString::number(index + 1), QString::number(lastIndex)}).value_or(QString());
    return showStatus(label, text);
  }
  return true;
}

// Starts a new row and sets `pat_id`; a table without that column does not
// keep the row from being stored.
bool startRow(TableAppender& table, std::int16_t patid) {
  errorState().clear();
  if (!table.addNew()) return false;
  table.set("pat_id", patid);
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
    // The rows' owner may go away in its answer to the progress: the write
    // stops and stores none of them.
    if (!showProgress(display, label, shown, i, lastIndex)) {
      db.fail();
      return -1;
    }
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
// procedure's count when everything was stored, else `failed` (0 unless
// given) after the warning (unless the caller gives it).
long runWriter(const QString& path, const std::function<long(DatabaseSession&)>& procedure, long failed = 0,
               bool warn = true) {
  common::traceCurrentLocation();
  errorState().clear();
  DatabaseSession db(path, DatabaseSession::Mode::Write);
  long written = procedure(db);
  if (written < 0 || !db.finish()) {
    if (warn) warnCannotStore();
    return failed;
  }
  return written;
}

bool set(TableAppender& t, const char* column, const QVariant& value) {
  return t.set(column, value);
}

// An event column: the code, or Null for an entry without an event.
template <typename Event>
requires std::same_as<Event, common::EventCode>
bool set(TableAppender& t, const char* column, const Event& event) {
  return set(t, column, common::eventValue(event));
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

BatchKind<GlucoseRow> glucoseKind(std::int32_t flagBit, std::int32_t importId) {
  return {"glucose", [](const GlucoseRow& r) { return r.vdate == 0 || r.skip != 0 || r.value < 1; },
          db_GlucoseEntryExists,
          [flagBit, importId](TableAppender& t, GlucoseRow& r) {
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
}

BatchKind<PressureRow> pressureKind(std::int32_t flagBit, std::int32_t importId) {
  return {
      "pressure",
      [](const PressureRow& r) { return r.vdate == 0 || r.skip != 0 || r.BPsys + r.BPdia + r.BPpulse < 1; },
      db_PressureEntryExists,
      [flagBit, importId](TableAppender& t, PressureRow& r) {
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
}

// One stored column of an entry as a grid save updates it: the value the
// writers store for a row, whether two rows hold the same in it, the row's
// field read from a stored value as the grids read it, and the copy of the
// field from one row to another.
template <typename Row>
struct Cell {
  const char* column;
  std::function<QVariant(const Row&)> stored;
  std::function<bool(const Row&, const Row&)> same;
  std::function<void(Row&, const QVariant&)> read;
  std::function<void(Row&, const Row&)> copy;
};

template <typename Row, typename Field, typename Store, typename Read>
Cell<Row> cell(const char* column, Field Row::*field, Store store, Read read) {
  return {column, [field, store](const Row& r) -> QVariant { return store(r.*field); },
          [field](const Row& a, const Row& b) { return a.*field == b.*field; },
          [field, read](Row& r, const QVariant& v) { r.*field = read(v); },
          [field](Row& to, const Row& from) { to.*field = from.*field; }};
}

// How the cells store and read their fields.
namespace storedAs {
const auto plain = [](const auto& v) -> QVariant { return v; };
const auto text = [](const QString& v) -> QVariant { return storedText(v); };
const auto day = [](OleDate v) -> QVariant { return dayPart(v); };
const auto time = [](OleDate v) -> QVariant { return timePart(v); };
const auto tenth = [](double v) -> QVariant { return roundToTenth(v); };
const auto decimal = [](float v) -> QVariant { return decimalValue(v); };
const auto event = [](const common::EventCode& v) -> QVariant { return common::eventValue(v); };
}  // namespace storedAs

namespace readAs {
const auto integer = [](const QVariant& v) { return automation::cInt(v).valueOr(0); };
const auto lng = [](const QVariant& v) { return automation::cLng(v).valueOr(0); };
const auto dbl = [](const QVariant& v) { return automation::cDbl(v).valueOr(0); };
const auto single = [](const QVariant& v) { return automation::cSng(v).valueOr(0); };
const auto boolean = [](const QVariant& v) { return automation::cBool(v).valueOr(false); };
const auto date = [](const QVariant& v) { return automation::cDate(v).valueOr(0); };
const auto text = [](const QVariant& v) { return comparedText(automation::cStr(v).valueOr(QString())); };
const auto raw = [](const QVariant& v) { return automation::cStr(v).valueOr(QString()); };
const auto event = [](const QVariant& v) { return common::eventOf(v); };
const auto method = [](const QVariant& v) { return common::methodOf(v); };
}  // namespace readAs

// The cells every diary kind shares: the extra data, the flag word and the
// import id, kept with a row as the file holds them.
template <typename Row>
void addImportCells(std::vector<Cell<Row>>& cells) {
  cells.push_back(cell("extdata", &Row::extdata, storedAs::plain, readAs::raw));
  cells.push_back(cell("flag", &Row::flag, storedAs::plain, readAs::lng));
  cells.push_back(cell("importid", &Row::importid, storedAs::plain, readAs::lng));
}

// What a grid save needs of a kind: where its entries are, which new rows
// it passes over, whether a new row equals a stored entry, the columns of a
// row (written on a new row and on a changed one), how a new row is added
// (by default through the table with `pat_id`) and how the entries gone from
// the grid are removed (by default by their IDs).
template <typename Row>
struct RowSave {
  QString table;
  std::function<bool(const Row&)> passOver;
  std::function<bool(DatabaseSession&, std::int16_t, const Row&)> isStored;  // null: never
  std::function<bool(TableAppender&, Row&)> columns;
  // Adds a new row: 1 when it was stored, 0 when it was left out (equal to a
  // stored entry), -1 when the file refuses it; the new entry's ID, 0 when
  // the row went elsewhere or was left out.
  std::function<int(DatabaseSession&, std::int16_t, Row&, std::int32_t&)> insert;
  std::function<bool(DatabaseSession&, const std::vector<std::int32_t>&)> removeGone;
  // After a changed row was rewritten under its ID (null: nothing more);
  // false when the file refused it.
  std::function<bool(DatabaseSession&, const Row& before, const Row& row)> afterRewrite;
  // The stored columns of a loaded entry a changed row updates.
  std::vector<Cell<Row>> cells;
};

template <typename Row>
RowSave<Row> saveOf(const BatchKind<Row>& kind, std::vector<Cell<Row>> cells) {
  RowSave<Row> save;
  save.cells = std::move(cells);
  save.table = QLatin1String(kind.table);
  save.passOver = kind.passOver;
  save.isStored = [exists = kind.exists](DatabaseSession& db, std::int16_t patid, const Row& row) {
    return exists(db, patid, row) > 0;
  };
  save.columns = kind.columns;
  return save;
}

// The entry of a loaded row as the file holds it now: the loaded row with
// the cells read from the file; none when the file no longer holds it. False
// when the file refused the read.
template <typename Row>
bool readStored(DatabaseSession& db, const RowSave<Row>& kind, const Row& loaded, std::optional<Row>& now) {
  std::vector<QueryRow> found;
  now.reset();
  if (!db.query(QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(kind.table).arg(loaded.id), found))
    return false;
  if (found.empty()) return true;
  Row entry = loaded;
  for (const Cell<Row>& c : kind.cells) {
    if (found.front().has(QLatin1String(c.column)))
      c.read(entry, found.front().value(QLatin1String(c.column)));
  }
  now = std::move(entry);
  return true;
}

// Whether the file's entry holds another value in the cell than the loaded
// row: neither the value read nor the one the writers would have stored of it
// (a dose stored rounded by a writer is the dose loaded).
template <typename Row>
bool changedSince(const Cell<Row>& c, const Row& loaded, const Row& now) {
  return !c.same(loaded, now) && c.stored(loaded) != c.stored(now);
}

// Whether the user and the file changed a cell of the entry both, each to
// something else.
template <typename Row>
bool changedBoth(const RowSave<Row>& kind, const Row& loaded, const Row& row, const Row& now) {
  return std::any_of(kind.cells.begin(), kind.cells.end(), [&](const Cell<Row>& c) {
    return !c.same(loaded, row) && changedSince(c, loaded, now) && c.stored(row) != c.stored(now);
  });
}

template <typename Row>
bool changedAny(const RowSave<Row>& kind, const Row& loaded, const Row& now) {
  return std::any_of(kind.cells.begin(), kind.cells.end(),
                     [&](const Cell<Row>& c) { return changedSince(c, loaded, now); });
}

// The save of a grid's rows against the rows it loaded (see db_SaveGlucoseRows).
template <typename Row>
long saveRows(DatabaseSession& db, std::int16_t patid, std::vector<Row>& rows, std::int32_t count,
              const std::vector<Row>& loaded, QObject* display, const RowSave<Row>& kind,
              ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  lastRefusedRow = -1;
  lastChangedElsewhereId = 0;
  std::unique_ptr<TableAppender> appender;
  if (!kind.insert) {
    appender = db.isOpen() ? db.openTable(kind.table) : nullptr;
    if (!appender || !appender->updatable()) {
      db.fail();
      return -1;
    }
  }
  if (!db.isOpen()) {
    db.fail();
    return -1;
  }
  // Whether a change elsewhere of the entry of that id ends the save.
  const auto refuseElsewhere = [&](std::int32_t id) {
    return elsewhere == ChangedElsewhere::Refuse &&
           std::find(overwritten.begin(), overwritten.end(), id) == overwritten.end();
  };
  // The save ends with nothing stored: the entry of that id was changed in
  // the file too.
  const auto changedElsewhere = [&](long row, std::int32_t id) {
    lastChangedElsewhereId = id;
    lastRefusedRow = static_cast<std::int32_t>(row);
    db.fail();
    return static_cast<long>(kSaveChangedElsewhere);
  };
  // The save ends with nothing stored: the file refused the row.
  const auto refused = [&](long row, long result) {
    lastRefusedRow = static_cast<std::int32_t>(row);
    db.fail();
    return result;
  };
  const auto shownRows =
      static_cast<long>(std::min<size_t>(rows.size(), static_cast<size_t>(std::max(count, 0))));
  QHash<std::int32_t, const Row*> before;
  for (const Row& row : loaded) {
    if (row.id != 0) before.insert(row.id, &row);
  }
  // Entries loaded and no longer shown go first; one changed in the file
  // since the load is removed only when the rule lets the user's removal win.
  QSet<std::int32_t> kept;
  for (long i = 0; i < shownRows; ++i) kept.insert(rows[static_cast<size_t>(i)].id);
  std::vector<std::int32_t> gone;
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    if (!kept.contains(it.key())) gone.push_back(it.key());
  }
  std::sort(gone.begin(), gone.end());
  for (std::int32_t id : gone) {
    if (!refuseElsewhere(id)) continue;
    std::optional<Row> now;
    if (!readStored(db, kind, *before.value(id), now)) return refused(-1, -1);
    if (now && changedAny(kind, *before.value(id), *now)) return changedElsewhere(-1, id);
  }
  if (!gone.empty() && !(kind.removeGone ? kind.removeGone(db, gone) : db.deleteIds(kind.table, gone))) {
    db.fail();
    return -1;
  }
  long shown = 0;
  long written = 0;
  const long lastIndex = shownRows - 1;
  for (long i = 0; i < shownRows; ++i) {
    Row& row = rows[static_cast<size_t>(i)];
    const Row* old = row.id != 0 ? before.value(row.id, nullptr) : nullptr;
    if (old != nullptr && *old == row) continue;  // stored as it is shown
    if (old != nullptr) {
      // A changed entry is updated under its ID in the cells the user
      // changed; the pass-over rules and the duplicate check of new rows do
      // not apply to what is stored.
      ++shown;
      // A grid destroyed in its answer to the progress (StatusChanged) takes
      // its rows with it: the save stops and stores none of them.
      if (!showProgress(display, nullptr, shown, i, lastIndex)) {
        db.fail();
        return -1;
      }
      std::optional<Row> now;
      if (!readStored(db, kind, *old, now)) return refused(i, -1);
      if (refuseElsewhere(row.id) && (!now || changedBoth(kind, *old, row, *now)))
        return changedElsewhere(i, row.id);
      auto record = now ? db.openRecord(kind.table, row.id) : nullptr;
      errorState().clear();
      if (record && record->addNew()) {
        bool ok = true;
        for (const Cell<Row>& c : kind.cells) {
          if (!c.same(*old, row)) ok = ok && record->set(c.column, c.stored(row));
        }
        if (!ok || !record->update() || (kind.afterRewrite && !kind.afterRewrite(db, *old, row)))
          return refused(i, -1);
        // The row shows what the file holds now.
        for (const Cell<Row>& c : kind.cells) {
          if (c.same(*old, row)) c.copy(row, *now);
        }
        ++written;
        continue;
      }
      // The entry went from the file since the load: it is added again.
    } else {
      if (kind.passOver(row)) continue;
      ++shown;
      if (!showProgress(display, nullptr, shown, i, lastIndex)) {
        db.fail();
        return -1;
      }
      if (row.id == 0 && kind.isStored && kind.isStored(db, patid, row)) continue;
    }
    std::int32_t newId = 0;
    int stored = -1;
    if (kind.insert) {
      stored = kind.insert(db, patid, row, newId);
    } else {
      // The key of a new row is known once the row is started.
      const bool started = startRow(*appender, patid);
      newId = static_cast<std::int32_t>(started ? appender->newId() : 0);
      stored = started && kind.columns(*appender, row) && appender->update() ? 1 : -1;
    }
    if (stored < 0) return refused(i, -1);
    row.id = newId;
    // A row left out as equal to a stored entry is no row written.
    if (stored > 0) ++written;
  }
  return written;
}

// A grid save in its own transaction, or in the replace transaction open on
// the file; a failed save gives the rows back their IDs of before.
template <typename Row>
long runSave(const QString& path, std::int16_t patid, std::vector<Row>& rows, std::int32_t count,
             const std::vector<Row>& loaded, QObject* display, const RowSave<Row>& kind,
             ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  const std::vector<Row> shown = rows;
  long result = 0;
  // The rows belong to the grid the display is part of.
  const QPointer<QObject> owner(display);
  // The grid tells the user, naming the refused row.
  const long written = runWriter(
      path,
      [&](DatabaseSession& db) {
        result = saveRows(db, patid, rows, count, loaded, display, kind, elsewhere, overwritten);
        return result;
      },
      -1, false);
  if (display != nullptr && owner.isNull()) return -1;
  if (written < 0) {
    rows = shown;
    return result == kSaveChangedElsewhere ? kSaveChangedElsewhere : -1;
  }
  return written;
}

// The therapy kinds in the diary (template id 0) or in a day template: the
// columns of the diary writers, or of the template writers with the
// template's id. A template row has no day and no duplicate check.

template <typename Row>
bool setDayOrTemplate(TableAppender& t, const Row& r, std::int32_t templateId) {
  if (templateId > 0) return set(t, "template_id", templateId);
  bool ok = set(t, "vdate", dayPart(r.vdate));
  return set(t, "method", r.method) && ok;
}

// The columns after a therapy row's own: a template row's template id; a
// diary row's extra data, flag, import id, day and method.
template <typename Row>
bool placeColumns(TableAppender& t, Row& r, std::int32_t templateId) {
  if (templateId > 0) return set(t, "template_id", templateId);
  bool ok = set(t, "extdata", r.extdata);
  ok = setFlagAndImport(t, r, -1, -1) && ok;
  return setDayOrTemplate(t, r, templateId) && ok;
}

// The cells after a therapy row's own, as placeColumns writes them: a diary
// row's extra data, flag, import id, day and method (a template row's
// template id never changes).
template <typename Row>
void addPlaceCells(std::vector<Cell<Row>>& cells, std::int32_t templateId) {
  if (templateId > 0) return;
  addImportCells(cells);
  cells.push_back(cell("vdate", &Row::vdate, storedAs::day, readAs::date));
  cells.push_back(cell("method", &Row::method, storedAs::plain, readAs::method));
}

QString tableOf(const char* diaryTable, std::int32_t templateId) {
  const QString table = QLatin1String(diaryTable);
  return templateId > 0 ? QStringLiteral("template_") + table : table;
}

// A therapy kind's save: its table, the diary's duplicate check (none for a
// template) and its columns.
template <typename Row>
RowSave<Row> therapySave(const char* diaryTable, std::int32_t templateId,
                         std::int16_t (*exists)(DatabaseSession&, std::int16_t, const Row&),
                         std::function<bool(TableAppender&, Row&)> columns, std::vector<Cell<Row>> cells) {
  RowSave<Row> save;
  save.table = tableOf(diaryTable, templateId);
  addPlaceCells(cells, templateId);
  save.cells = std::move(cells);
  if (templateId <= 0) {
    save.isStored = [exists](DatabaseSession& db, std::int16_t patid, const Row& row) {
      return exists(db, patid, row) > 0;
    };
  }
  save.columns = std::move(columns);
  return save;
}

// A therapy row's own cells. A changed dose is stored rounded to tenths as
// the insulin writers store it; a dose left as it was keeps what the file holds.
std::vector<Cell<InsulinRow>> insulinCells(std::int32_t templateId) {
  std::vector<Cell<InsulinRow>> cells{cell("vtime", &InsulinRow::vtime, storedAs::time, readAs::date),
                                      cell("bolusie", &InsulinRow::bolusie, storedAs::tenth, readAs::dbl),
                                      cell("basalie", &InsulinRow::basalie, storedAs::tenth, readAs::dbl),
                                      cell("event", &InsulinRow::event, storedAs::event, readAs::event),
                                      cell("desc", &InsulinRow::desc, storedAs::text, readAs::text),
                                      cell("comment", &InsulinRow::comment, storedAs::text, readAs::text),
                                      cell("rapid", &InsulinRow::rapid, storedAs::plain, readAs::boolean)};
  if (templateId > 0) cells.push_back(cell("method", &InsulinRow::method, storedAs::plain, readAs::method));
  return cells;
}

RowSave<InsulinRow> insulinSave(std::int32_t templateId) {
  RowSave<InsulinRow> save = therapySave<InsulinRow>(
      "insulin", templateId, db_InsulinEntryExists,
      [templateId](TableAppender& t, InsulinRow& r) {
        bool ok = set(t, "vtime", timePart(r.vtime));
        ok = set(t, "bolusie", roundToTenth(r.bolusie)) && ok;
        ok = set(t, "basalie", roundToTenth(r.basalie)) && ok;
        ok = set(t, "event", r.event) && ok;
        ok = set(t, "desc", storedText(r.desc)) && ok;
        ok = set(t, "comment", storedText(r.comment)) && ok;
        ok = set(t, "rapid", r.rapid) && ok;
        // A template row keeps its method too: applying the
        // template copies it.
        if (templateId > 0) ok = set(t, "method", r.method) && ok;
        return placeColumns(t, r, templateId) && ok;
      },
      insulinCells(templateId));
  save.passOver = [templateId](const InsulinRow& r) { return templateId <= 0 && r.vdate == 0; };
  if (templateId <= 0) {
    // A new row without units but with a comment or an event is an entry of
    // the event protocol, as the batch writer stores it: whether it is stored
    // already is asked there, never of the insulin entries (a 0-unit entry of
    // the same name and second is another entry).
    save.isStored = [](DatabaseSession& db, std::int16_t patid, const InsulinRow& row) {
      if (routeInsulinRow(row.bolusie, row.basalie, row.comment, row.event) != InsulinRoute::Insulin)
        return false;
      return db_InsulinEntryExists(db, patid, row) > 0;
    };
    save.insert = [columns = save.columns](DatabaseSession& db, std::int16_t patid, InsulinRow& r,
                                           std::int32_t& newId) -> int {
      newId = 0;
      if (routeInsulinRow(r.bolusie, r.basalie, r.comment, r.event) != InsulinRoute::Insulin) {
        std::vector<EventRow> events{{r.vdate, r.vtime, r.event, r.comment, 0}};
        const long logged = writeRows(db, patid, events, nullptr, nullptr, eventKind(-1));
        return logged < 0 ? -1 : logged > 0 ? 1 : 0;
      }
      auto table = db.openTable(QStringLiteral("insulin"));
      if (!table || !startRow(*table, patid)) return -1;
      newId = static_cast<std::int32_t>(table->newId());
      return columns(*table, r) && table->update() ? 1 : -1;
    };
  }
  return save;
}

RowSave<MedicationRow> medicationSave(std::int32_t templateId) {
  RowSave<MedicationRow> save =
      therapySave<MedicationRow>("medicaldata", templateId, db_MedicalEntryExists,
                                 [templateId](TableAppender& t, MedicationRow& r) {
                                   bool ok = set(t, "vtime", timePart(r.vtime));
                                   ok = set(t, "value", decimalValue(r.value)) && ok;
                                   ok = set(t, "desc", storedText(r.desc)) && ok;
                                   ok = set(t, "event", r.event) && ok;
                                   ok = set(t, "oadtype", r.oadtype) && ok;
                                   ok = set(t, "comment", storedText(r.comment)) && ok;
                                   return placeColumns(t, r, templateId) && ok;
                                 },
                                 {cell("vtime", &MedicationRow::vtime, storedAs::time, readAs::date),
                                  cell("value", &MedicationRow::value, storedAs::decimal, readAs::single),
                                  cell("desc", &MedicationRow::desc, storedAs::text, readAs::text),
                                  cell("event", &MedicationRow::event, storedAs::event, readAs::event),
                                  cell("oadtype", &MedicationRow::oadtype, storedAs::plain, readAs::integer),
                                  cell("comment", &MedicationRow::comment, storedAs::text, readAs::text)});
  save.passOver = [templateId](const MedicationRow& r) {
    return templateId > 0 ? r.vtime == 0 : r.vdate == 0;
  };
  return save;
}

RowSave<ActivityRow> activitySave(std::int32_t templateId) {
  RowSave<ActivityRow> save =
      therapySave<ActivityRow>("activities", templateId, db_ActivityEntryExists,
                               [templateId](TableAppender& t, ActivityRow& r) {
                                 bool ok = set(t, "vtime", timePart(r.vtime));
                                 ok = set(t, "value", r.value) && ok;
                                 ok = set(t, "desc", storedText(r.desc)) && ok;
                                 ok = set(t, "event", r.event) && ok;
                                 ok = set(t, "comment", storedText(r.comment)) && ok;
                                 return placeColumns(t, r, templateId) && ok;
                               },
                               {cell("vtime", &ActivityRow::vtime, storedAs::time, readAs::date),
                                cell("value", &ActivityRow::value, storedAs::plain, readAs::integer),
                                cell("desc", &ActivityRow::desc, storedAs::text, readAs::text),
                                cell("event", &ActivityRow::event, storedAs::event, readAs::event),
                                cell("comment", &ActivityRow::comment, storedAs::text, readAs::text)});
  save.passOver = [templateId](const ActivityRow& r) {
    return templateId > 0 ? r.vtime == 0 && r.value < 1 : r.vdate == 0;
  };
  return save;
}

// Meals: a changed meal is rewritten under its ID, so its food items and
// nutrients (kept by the meal's ID) stay with it; a new meal is added with
// its nutrient row as the meal writer adds it; a meal gone takes its items.
RowSave<IntakeRow> mealSave(std::int32_t templateId) {
  RowSave<IntakeRow> save;
  save.table = tableOf("intakes", templateId);
  save.passOver = [](const IntakeRow& r) { return r.vtime == 0 && r.value <= 0; };
  save.columns = [templateId](TableAppender& t, IntakeRow& r) {
    bool ok = set(t, "vtime", timePart(r.vtime));
    ok = set(t, "value", r.value) && ok;
    ok = set(t, "desc", storedText(r.desc)) && ok;
    ok = set(t, "event", r.event) && ok;
    ok = set(t, "comment", storedText(r.comment)) && ok;
    ok = set(t, "extdata", r.extdata) && ok;
    ok = set(t, "flags", r.flags) && ok;
    ok = set(t, "importid", r.importid) && ok;
    return setDayOrTemplate(t, r, templateId) && ok;
  };
  save.cells = {cell("vtime", &IntakeRow::vtime, storedAs::time, readAs::date),
                cell("value", &IntakeRow::value, storedAs::plain, readAs::dbl),
                cell("desc", &IntakeRow::desc, storedAs::text, readAs::text),
                cell("event", &IntakeRow::event, storedAs::event, readAs::event),
                cell("comment", &IntakeRow::comment, storedAs::text, readAs::text),
                cell("extdata", &IntakeRow::extdata, storedAs::plain, readAs::raw),
                cell("flags", &IntakeRow::flags, storedAs::plain, readAs::lng),
                cell("importid", &IntakeRow::importid, storedAs::plain, readAs::lng)};
  if (templateId <= 0) {
    save.cells.push_back(cell("vdate", &IntakeRow::vdate, storedAs::day, readAs::date));
    save.cells.push_back(cell("method", &IntakeRow::method, storedAs::plain, readAs::method));
  }
  // The meal tables are opened once for the save, at its first new meal.
  auto tables = std::make_shared<MealTables>();
  save.insert = [templateId, tables](DatabaseSession& db, std::int16_t patid, IntakeRow& r,
                                     std::int32_t& newId) -> int {
    if ((!tables->meals || !tables->items) && !tables->open(db, templateId)) return -1;
    MealOptions options;
    options.templateId = templateId;
    options.patid = patid;
    options.duplicateTest = templateId <= 0;
    options.storedId = &newId;
    return writeMeal(db, *tables, r, options);
  };
  // A corrected value carries the nutrient row made from it along.
  save.afterRewrite = [templateId](DatabaseSession& db, const IntakeRow& before, const IntakeRow& row) {
    return before.value == row.value ||
           followMealValue(db, tableOf("detailed_intakes", templateId), row.id, row.value);
  };
  save.removeGone = [templateId](DatabaseSession& db, const std::vector<std::int32_t>& ids) {
    QStringList numbers;
    for (std::int32_t id : ids) numbers << QString::number(id);
    const QString items = tableOf("detailed_intakes", templateId);
    return db.execute(QStringLiteral("DELETE FROM %1 WHERE lID IN (%2)").arg(items, numbers.join(u','))) &&
           db.deleteIds(tableOf("intakes", templateId), ids);
  };
  return save;
}

}  // namespace

std::int32_t db_WriteGlucose(const QString& path, std::int16_t patid, std::vector<GlucoseRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId) {
  const BatchKind<GlucoseRow> kind = glucoseKind(flagBit, importId);
  return runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  });
}

std::int32_t db_WritePressure(const QString& path, std::int16_t patid, std::vector<PressureRow>& rows,
                              QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                              std::int32_t importId) {
  const BatchKind<PressureRow> kind = pressureKind(flagBit, importId);
  return runWriter(path, [&](DatabaseSession& db) {
    return writeRows(db, patid, rows, statusDisplay, statusLabel, kind);
  });
}

std::int32_t db_SaveGlucoseRows(const QString& path, std::int16_t patid, std::vector<GlucoseRow>& rows,
                                std::int32_t count, const std::vector<GlucoseRow>& loaded,
                                QObject* statusDisplay, ChangedElsewhere elsewhere,
                                const std::vector<std::int32_t>& overwritten) {
  std::vector<Cell<GlucoseRow>> cells{
      cell("vdate", &GlucoseRow::vdate, storedAs::day, readAs::date),
      cell("vtime", &GlucoseRow::vtime, storedAs::time, readAs::date),
      cell("value", &GlucoseRow::value, storedAs::plain, readAs::integer),
      cell("event", &GlucoseRow::event, storedAs::event, readAs::event),
      cell("method", &GlucoseRow::method, storedAs::plain, readAs::method),
      cell("bloodtype", &GlucoseRow::bloodtype, storedAs::plain, readAs::integer),
      cell("comment", &GlucoseRow::comment, storedAs::text, readAs::text),
      cell("mark", &GlucoseRow::mark, storedAs::plain, readAs::integer)};
  addImportCells(cells);
  return runSave(path, patid, rows, count, loaded, statusDisplay,
                 saveOf(glucoseKind(-1, -1), std::move(cells)), elsewhere, overwritten);
}

std::int32_t db_SavePressureRows(const QString& path, std::int16_t patid, std::vector<PressureRow>& rows,
                                 std::int32_t count, const std::vector<PressureRow>& loaded,
                                 QObject* statusDisplay, ChangedElsewhere elsewhere,
                                 const std::vector<std::int32_t>& overwritten) {
  std::vector<Cell<PressureRow>> cells{
      cell("vdate", &PressureRow::vdate, storedAs::day, readAs::date),
      cell("vtime", &PressureRow::vtime, storedAs::time, readAs::date),
      cell("BPDia", &PressureRow::BPdia, storedAs::plain, readAs::integer),
      cell("BPsys", &PressureRow::BPsys, storedAs::plain, readAs::integer),
      cell("BPpulse", &PressureRow::BPpulse, storedAs::plain, readAs::integer),
      cell("event", &PressureRow::event, storedAs::event, readAs::event),
      cell("method", &PressureRow::method, storedAs::plain, readAs::method),
      cell("comment", &PressureRow::comment, storedAs::text, readAs::text)};
  addImportCells(cells);
  return runSave(path, patid, rows, count, loaded, statusDisplay,
                 saveOf(pressureKind(-1, -1), std::move(cells)), elsewhere, overwritten);
}

std::int32_t db_SaveInsulinRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                std::vector<InsulinRow>& rows, std::int32_t count,
                                const std::vector<InsulinRow>& loaded, QObject* statusDisplay,
                                ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  return runSave(path, patid, rows, count, loaded, statusDisplay, insulinSave(templateId), elsewhere,
                 overwritten);
}

std::int32_t db_SaveIntakeRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                               std::vector<IntakeRow>& rows, std::int32_t count,
                               const std::vector<IntakeRow>& loaded, QObject* statusDisplay,
                               ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  return runSave(path, patid, rows, count, loaded, statusDisplay, mealSave(templateId), elsewhere,
                 overwritten);
}

std::int32_t db_SaveMedicationRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                   std::vector<MedicationRow>& rows, std::int32_t count,
                                   const std::vector<MedicationRow>& loaded, QObject* statusDisplay,
                                   ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  return runSave(path, patid, rows, count, loaded, statusDisplay, medicationSave(templateId), elsewhere,
                 overwritten);
}

std::int32_t db_SaveActivityRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                 std::vector<ActivityRow>& rows, std::int32_t count,
                                 const std::vector<ActivityRow>& loaded, QObject* statusDisplay,
                                 ChangedElsewhere elsewhere, const std::vector<std::int32_t>& overwritten) {
  return runSave(path, patid, rows, count, loaded, statusDisplay, activitySave(templateId), elsewhere,
                 overwritten);
}

std::int32_t db_LastChangedElsewhereId() {
  return lastChangedElsewhereId;
}

std::int32_t db_LastRefusedRow() {
  return lastRefusedRow;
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
      if (!showProgress(statusDisplay, statusLabel, shown, i, lastIndex)) {
        db.fail();
        return -1;
      }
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
