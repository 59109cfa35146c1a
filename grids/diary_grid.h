#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "grids/measurement_grid.h"
#include "grids/row_store.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::grids {

// What the diary grids share over their rows of one entry kind: the row
// store answered by bookmark, rows added and removed by the grid, the key of
// a row, and the save that makes the file's entries the grid's rows (the
// kind's grid save of the record writers: changed entries rewritten under
// their keys, removed ones deleted, new ones added and given their keys).
template <typename Row>
class DiaryGrid : public MeasurementGrid {
 public:
  // The row store, for tests and hosts.
  const std::vector<Row>& rows() const { return store_.rows; }

 protected:
  using MeasurementGrid::MeasurementGrid;

  // The kind's grid save (db_SaveGlucoseRows and its siblings).
  using GridSave = std::int32_t (*)(const QString&, std::int16_t, std::vector<Row>&, std::int32_t,
                                    const std::vector<Row>&, QObject*);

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
    grid_->setApproxCount(store_.count);
    return store_.BookmarkFromRow(row);
  }

  bool DeleteRow(const QVariant& bookmark) override {
    if (!store_.remove(store_.RowFromBookmark(bookmark, 0))) return false;
    grid_->setApproxCount(store_.count);
    return true;
  }

  std::optional<std::pair<std::int32_t, std::int16_t>> rowKey(std::int32_t row) const override {
    if (row < 0 || row >= store_.count) return std::nullopt;
    const Row& entry = store_.rows[static_cast<size_t>(row)];
    return std::make_pair(entry.id, entry.method);
  }

  // Action(1): the pending row is handed over, then the rows are saved. True
  // when everything was stored; the status text says why not.
  bool saveRows(GridSave save) {
    if (!commitPendingRow()) return false;
    const QString path = databasePath();
    if (path.isEmpty()) return false;
    const std::int16_t patient = automation::cInt(patid_).valueOr(0);
    const std::int32_t written = save(path, patient, store_.rows, store_.count, store_.loaded, lblStatus_);
    if (written >= 0) store_.markStored();
    return saveFinished(written);
  }

  RowStore<Row> store_;
};

}  // namespace zevaro::grids
