#pragma once

#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/automation/ole_conversions.h"

namespace zevaro::grids {

// The rows of a measurement grid and the bookmarks its grid keeps for them.
//
// The rows shown are elements 0 to count - 1; the list may hold further empty
// elements (one after every load), which are never shown and which the
// writers pass over because they have no date. Row indexes are 16-bit
// numbers, so the store holds at most kMaxRows rows.
//
// A bookmark is the row's index as text with a blank before a non-negative
// number (row 17 is " 17"); Null stands for no row.
template <typename Row>
class RowStore {
 public:
  static constexpr std::int32_t kMaxRows = 32767;
  static constexpr std::int32_t kOutside = -9999;

  std::vector<Row> rows;
  std::int32_t count = 0;
  // The rows as the last load read them, or as the last save stored them: a
  // save compares the rows with them, so that it touches only the entries
  // that were changed, added or removed in the grid.
  std::vector<Row> loaded;
  // Counts the loads (each begins with clear()): a save that let the host's
  // code run tells by it whether the rows are still those it wrote.
  std::uint64_t loads = 0;

  // The rows shown are now what the file holds.
  void markStored() { loaded.assign(rows.begin(), rows.begin() + count); }

  // Whether the rows differ from what was loaded or last saved.
  bool changed() const {
    if (static_cast<size_t>(count) != loaded.size()) return true;
    return !std::equal(loaded.begin(), loaded.end(), rows.begin());
  }

  // The row at an offset from a bookmark: from Null a negative offset counts
  // from the end (-1 the last row), another one from the start (1 the first
  // row). kOutside when the row lies outside the rows or the bookmark is no
  // number.
  std::int32_t RowFromBookmark(const QVariant& bookmark, std::int32_t offset) const {
    double index = 0;
    if (bookmark.isNull()) {
      index = offset < 0 ? double(count) + offset : double(offset) - 1;
    } else {
      bool ok = false;
      index = bookmark.toString().trimmed().toDouble(&ok);
      if (!ok) return kOutside;
      index = automation::roundHalfEven(index + offset);
    }
    if (index < 0 || index >= count) return kOutside;
    return static_cast<std::int32_t>(index);
  }

  static QVariant BookmarkFromRow(std::int32_t row) {
    return row < 0 ? QString::number(row) : QStringLiteral(" ") + QString::number(row);
  }

  QVariant GetRelativeBookmark(const QVariant& bookmark, std::int32_t offset) const {
    const std::int32_t row = RowFromBookmark(bookmark, offset);
    return row == kOutside ? QVariant() : BookmarkFromRow(row);
  }

  // Pointer to the row of a bookmark; null outside the rows.
  Row* at(const QVariant& bookmark) {
    const std::int32_t row = RowFromBookmark(bookmark, 0);
    return row == kOutside ? nullptr : &rows[static_cast<size_t>(row)];
  }
  const Row* at(const QVariant& bookmark) const {
    const std::int32_t row = RowFromBookmark(bookmark, 0);
    return row == kOutside ? nullptr : &rows[static_cast<size_t>(row)];
  }

  // A new empty last row; its index, or kOutside when the store is full.
  std::int32_t append() {
    if (count >= kMaxRows) return kOutside;
    rows.resize(static_cast<size_t>(count));
    rows.emplace_back();
    return count++;
  }

  // Removes a row; the later rows move down. The last row gone leaves one
  // empty element.
  bool remove(std::int32_t row) {
    if (row < 0 || row >= count) return false;
    rows.erase(rows.begin() + row);
    --count;
    if (count == 0) {
      rows.assign(1, Row{});
    } else {
      rows.resize(static_cast<size_t>(count));
    }
    return true;
  }

  // Empty: one empty element, no rows shown, nothing loaded.
  void clear() {
    ++loads;
    rows.assign(1, Row{});
    count = 0;
    loaded.clear();
  }
};

}  // namespace zevaro::grids
