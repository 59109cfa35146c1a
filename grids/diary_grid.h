#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "database/reader_session.h"
#include "database/record_writers.h"
#include "grids/measurement_grid.h"
#include "grids/row_fields.h"
#include "grids/row_store.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::grids {

// What the diary grids share over their rows of one entry kind: the row
// store answered by bookmark, rows added and removed by the grid, the key of
// a row, the reading of the load query into rows, and the save that makes the
// file's entries the grid's rows (the kind's grid save of the record writers:
// changed entries rewritten under their keys, removed ones deleted, new ones
// added and given their keys).
//
// `Base` is the published face of the family: ReadingGrid for the glucose and
// pressure grids, TherapyGridBase for the therapy grids.
template <typename Row, typename Base = MeasurementGrid>
class DiaryGrid : public Base {
 public:
  // The row store, for tests and hosts.
  const std::vector<Row>& rows() const { return store_.rows; }

 protected:
  using Base::Base;

  // The kind's grid save (db_SaveGlucoseRows and its siblings).
  using GridSave = std::int32_t (*)(const QString&, std::int16_t, std::vector<Row>&, std::int32_t,
                                    const std::vector<Row>&, QObject*, database::ChangedElsewhere,
                                    const std::vector<std::int32_t>&);

  std::int32_t rowCount() const override { return store_.count; }
  bool rowsChanged() const override { return store_.changed(); }

  std::int32_t RowFromBookmark(const QVariant& bookmark, std::int32_t offset) const override {
    return store_.RowFromBookmark(bookmark, offset);
  }

  QVariant GetRelativeBookmark(const QVariant& bookmark, std::int32_t offset) const override {
    return store_.GetRelativeBookmark(bookmark, offset);
  }

  QVariant AppendRow() override {
    const std::int32_t row = store_.append();
    if (row < 0) return {};
    this->grid_->setApproxCount(store_.count);
    return store_.BookmarkFromRow(row);
  }

  bool DeleteRow(const QVariant& bookmark) override {
    if (!store_.remove(store_.RowFromBookmark(bookmark, 0))) return false;
    this->grid_->setApproxCount(store_.count);
    return true;
  }

  std::optional<std::pair<std::int32_t, std::int16_t>> rowKey(std::int32_t row) const override {
    if (row < 0 || row >= store_.count) return std::nullopt;
    const Row& entry = store_.rows[static_cast<size_t>(row)];
    return std::make_pair(entry.id, entry.method);
  }

  // Reads every row of the load query into the store, in the query's order,
  // each filled by `fill(row, fields)`; the rows read are then what the file
  // holds. False when the query was refused or ended at a failed step: the
  // rows read before a damaged page are not the selection, so none is shown
  // (the grid says the rows could not be read).
  template <typename Fill>
  bool readRows(database::ReaderQuery& query, Fill fill) {
    store_.clear();
    if (!query.isOpen()) return false;
    store_.rows.clear();
    const RowFields fields(query);
    if (query.moveFirst()) {
      for (; !query.atEnd() && store_.count < RowStore<Row>::kMaxRows; query.moveNext()) {
        Row row;
        fill(row, fields);
        store_.rows.push_back(std::move(row));
        ++store_.count;
      }
    }
    const bool read = !query.failed();
    if (!read) store_.clear();
    if (store_.rows.empty()) store_.rows.emplace_back();
    store_.markStored();
    return read;
  }

  // Action(1): the pending row is handed over, then the rows are saved. True
  // when everything was stored; the status text says why not.
  bool saveRows(GridSave save) {
    if (!this->commitPendingRow()) return false;
    // The rows belong to the file they were read from.
    const database::EntryFile file = this->saveFile();
    if (file.empty()) return false;
    return saveStoreWith(file,
                         [&](std::int16_t patient, std::vector<Row>& rows, std::int32_t count,
                             const std::vector<Row>& loaded, const std::vector<std::int32_t>& overwritten) {
                           return save(file.path, patient, rows, count, loaded, this->lblStatus_,
                                       database::ChangedElsewhere::Refuse, overwritten);
                         });
  }

  // The loaded rows a save compares the rows with. After a load that could
  // not read the whole selection only the rows still shown count: the save
  // then rewrites what was changed and adds what is new, but removes nothing,
  // since what the grid lacks may be what it could not read.
  std::vector<Row> loadedForSave() const {
    if (this->source_.read) return store_.loaded;
    QSet<std::int32_t> shown;
    for (std::int32_t i = 0; i < store_.count; ++i) shown.insert(store_.rows[static_cast<size_t>(i)].id);
    std::vector<Row> kept;
    for (const Row& row : store_.loaded) {
      if (shown.contains(row.id)) kept.push_back(row);
    }
    return kept;
  }

  // Runs a grid save of the store into the file, with its password (given
  // the patient number, the rows, how many are shown, the rows loaded and the
  // ids of the entries the user let go over what was changed elsewhere), and
  // takes its result: the rows stored are what the file holds now. When the
  // user changed an entry that the file changed or lost since the load,
  // nothing is stored unless the user answers, for that entry, that the
  // changes go over it; each such entry is asked about.
  template <typename Save>
  bool saveStoreWith(const database::EntryFile& file, Save save) {
    const std::int16_t patient = automation::cInt(this->patid_).valueOr(0);
    std::vector<std::int32_t> overwritten;
    // The rows of the save's start are written, from a copy: the host may
    // load other rows (of another file or period) into the grid in its
    // answer to the save's progress (StatusChanged) or to a question. Those
    // are neither written into this file nor taken as stored; the save's
    // result (the keys of new rows) goes back only into the rows it wrote.
    // The host may also destroy the grid there: the save's operation ends.
    const std::uint64_t loads = store_.loads;
    const auto reloaded = [&] { return store_.loads != loads; };
    const auto run = [&] {
      const database::PasswordOfFile password(file);
      std::vector<Row> rows = store_.rows;
      const std::int32_t written = save(patient, rows, store_.count, loadedForSave(), overwritten);
      if (!reloaded()) store_.rows = std::move(rows);
      return written;
    };
    std::int32_t written = run();
    while (written == database::kSaveChangedElsewhere) {
      const std::int32_t id = database::db_LastChangedElsewhereId();
      const typename Base::Selection shown = this->shownSelection();
      const std::vector<Row> rows = store_.rows;
      const std::int32_t count = store_.count;
      const bool overwrite = this->askOverwriteChangedElsewhere(database::db_LastRefusedRow());
      // The grid may show other rows once the user answered: only the rows
      // the user was asked about go over the file's entries.
      if (!overwrite || reloaded() || !(this->shownSelection() == shown) || store_.count != count ||
          !(store_.rows == rows) || id == 0 ||
          std::find(overwritten.begin(), overwritten.end(), id) != overwritten.end()) {
        this->setStatusFromLanguage(627);
        return false;
      }
      overwritten.push_back(id);
      written = run();
    }
    if (written >= 0 && !reloaded()) {
      store_.markStored();
      // The rows took over what other controls stored in cells left as they were.
      this->grid()->Refresh();
    }
    // The end of the save reloads the rows and tells the host (events the
    // host may answer by destroying the grid).
    const bool stored = this->saveFinished(written);
    // A grid that could not read its whole selection still says so.
    if (stored && !this->source_.read) this->sayLoadResult();
    return stored;
  }

  RowStore<Row> store_;
};

}  // namespace zevaro::grids
