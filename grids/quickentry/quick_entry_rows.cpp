/*
 * Turns grid lines that can hold several kinds of values into separate diary entries, splits
 * insulin totals into bolus and basal, and resolves bookmarks to rows. splitIntoEntries hands its
 * rows one by one to appendEntries, which fills one list per kind. The bookmark lookups go through
 * RowFromBookmark, so its bounds check covers them too. append and remove change rows_ and stored_
 * together, because storedOf finds a row's record by the same index.
 */
#include "grids/quickentry/quick_entry_rows.h"

#include <cmath>

#include "platform/automation/ole_conversions.h"

namespace zevaro::grids::quickentry {

InsulinParts splitInsulinTotal(double total, const database::PreferredInsulin* choice) {
  // Shares of 0 and 0 would otherwise lose the dose: a total of 10 comes back as 10 bolus, not as
  // 0 and 0.
  if (choice == nullptr || choice->bolusie + choice->basalie < 1) return {total, 0, false};
  // A total of 30 with shares 60 and 40 gives 18 and 12.
  return {total * choice->bolusie / 100.0, total * choice->basalie / 100.0, choice->rapid};
}

InsulinParts splitInsulinTotalRounded(double total, const database::PreferredInsulin* choice) {
  InsulinParts parts = splitInsulinTotal(total, choice);
  // One decimal, as the number formatted "0.0" reads back.
  parts.bolus = automation::roundHalfEven(parts.bolus * 10) / 10;
  // Each part is rounded on its own, so the sum can move: 0.5 split 50/50 is 0.25 twice, kept as
  // 0.2 and 0.2.
  parts.basal = automation::roundHalfEven(parts.basal * 10) / 10;
  return parts;
}

namespace {

// An entry of a kind with the row's date, time, event and comment.
template <typename Entry>
Entry entryOf(const QuickEntryRow& row) {
  Entry entry;
  entry.vdate = row.vdate;
  entry.vtime = row.vtime;
  entry.event = row.event;
  entry.comment = row.comment;
  return entry;
}

}  // namespace

DiaryEntries splitIntoEntries(const std::vector<QuickEntryRow>& rows) {
  DiaryEntries entries;
  for (const QuickEntryRow& row : rows) appendEntries(row, entries);
  return entries;
}

void appendEntries(const QuickEntryRow& row, DiaryEntries& entries) {
  if (row.vdate == 0) return;
  if (row.glucose > 0) {
    auto entry = entryOf<common::GlucoseRow>(row);
    entry.value = row.glucose;
    entries.glucose.push_back(entry);
  }
  // One reading is enough, and unlike the other kinds a 0 counts as entered.
  if (row.BPsys != -1 || row.BPdia != -1 || row.BPpulse != -1) {
    // A missing value stays 0.
    auto entry = entryOf<common::PressureRow>(row);
    if (row.BPsys != -1) entry.BPsys = row.BPsys;
    if (row.BPdia != -1) entry.BPdia = row.BPdia;
    if (row.BPpulse != -1) entry.BPpulse = row.BPpulse;
    entries.pressure.push_back(entry);
  }
  if (row.bolusie > 0 || row.basalie > 0) {
    auto entry = entryOf<common::InsulinRow>(row);
    // The empty mark -1 must not become a dose: bolus 4 with basal -1 is stored as 4 and 0.
    entry.bolusie = row.bolusie > 0 ? double(row.bolusie) : 0.0;
    entry.basalie = row.basalie > 0 ? double(row.basalie) : 0.0;
    entry.desc = row.desc;
    entry.rapid = row.rapid;
    entries.insulin.push_back(entry);
  }
  if (row.breadunits > 0) {
    auto entry = entryOf<common::IntakeRow>(row);
    entry.value = row.breadunits;
    entries.intakes.push_back(entry);
  }
  if (row.sport > 0) {
    auto entry = entryOf<common::ActivityRow>(row);
    entry.value = row.sport;
    entries.activities.push_back(entry);
  }
  if (row.medication > 0) {
    auto entry = entryOf<common::MedicationRow>(row);
    entry.value = row.medication;
    entries.medication.push_back(entry);
  }
}

std::int32_t QuickEntryRows::RowFromBookmark(const QVariant& bookmark, std::int32_t offset) const {
  double index = 0;
  if (bookmark.isNull()) {
    // With 5 rows, offset -1 gives 4, offset 1 gives 0, and offset 0 gives -1, which is outside.
    index = offset < 0 ? double(count()) + offset : double(offset) - 1;
  } else {
    bool ok = false;
    index = bookmark.toString().trimmed().toDouble(&ok);
    if (!ok) return kOutside;
    // The bookmark is rounded before the offset is added: "2.5" with offset 1 gives 3, where
    // RowStore, rounding the sum, gives 4.
    index = automation::roundHalfEven(index) + offset;
  }
  if (index < 0 || index >= count()) return kOutside;
  return static_cast<std::int32_t>(index);
}

QVariant QuickEntryRows::GetRelativeBookmark(const QVariant& bookmark, std::int32_t offset) const {
  const std::int32_t row = RowFromBookmark(bookmark, offset);
  return row == kOutside ? QVariant() : BookmarkFromRow(row);
}

QuickEntryRow* QuickEntryRows::at(const QVariant& bookmark) {
  const std::int32_t row = RowFromBookmark(bookmark, 0);
  // Points into rows_, so do not hold it across append, remove or clear.
  return row == kOutside ? nullptr : &rows_[static_cast<size_t>(row)];
}

const QuickEntryRow* QuickEntryRows::at(const QVariant& bookmark) const {
  const std::int32_t row = RowFromBookmark(bookmark, 0);
  return row == kOutside ? nullptr : &rows_[static_cast<size_t>(row)];
}

std::int32_t QuickEntryRows::append(OleDate today) {
  QuickEntryRow row;
  row.vdate = !rows_.empty() && rows_.back().vdate != 0 ? rows_.back().vdate : today;
  rows_.push_back(row);
  stored_.emplace_back();
  return count() - 1;
}

bool QuickEntryRows::remove(std::int32_t row) {
  if (row < 0 || row >= count()) return false;
  rows_.erase(rows_.begin() + row);
  // Without this the row that moves up would take over the removed row's record.
  stored_.erase(stored_.begin() + row);
  return true;
}

}  // namespace zevaro::grids::quickentry
