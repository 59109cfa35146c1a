#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "common/row_records.h"
#include "database/patient_reads.h"
#include "platform/automation/ole_date.h"

// The rows of the quick entry: one line holds what happened at one time of
// one day, of every entry kind, and is split into diary entries when stored.
namespace zevaro::grids::quickentry {

using automation::OleDate;

// One grid line. Most numbers use -1 as "empty"; a value counts only when
// it is above 0 (blood pressure: when it is not -1).
struct QuickEntryRow {
  OleDate vdate = 0;  // 0: the line has no date and is never stored
  OleDate vtime = 0;
  std::int16_t glucose = -1;  // mg/dl, whatever unit the grid shows
  float bolusie = -1;
  float basalie = -1;
  bool rapid = false;
  QString desc;  // insulin name
  float breadunits = -1;
  std::int16_t sport = -1;  // minutes
  float medication = 0;     // empty: any value not above 0
  std::int16_t BPsys = -1;
  std::int16_t BPdia = -1;
  std::int16_t BPpulse = -1;
  std::int16_t event = 0;
  QString comment;

  bool operator==(const QuickEntryRow&) const = default;
};

// The bolus and basal parts of an insulin total.
struct InsulinParts {
  double bolus = 0;
  double basal = 0;
  bool rapid = false;
};

// Splits a total by a chosen insulin's shares (percent of the total); with no
// insulin chosen, or shares that add up to less than 1, the whole total is
// bolus and not rapid.
InsulinParts splitInsulinTotal(double total, const database::PreferredInsulin* choice);
// The same with each part rounded to one decimal, as the rows keep it.
InsulinParts splitInsulinTotalRounded(double total, const database::PreferredInsulin* choice);

// The diary entries of a set of rows, one list per kind.
struct DiaryEntries {
  std::vector<common::GlucoseRow> glucose;
  std::vector<common::PressureRow> pressure;
  std::vector<common::InsulinRow> insulin;
  std::vector<common::IntakeRow> intakes;
  std::vector<common::ActivityRow> activities;
  std::vector<common::MedicationRow> medication;

  bool empty() const {
    return glucose.empty() && pressure.empty() && insulin.empty() && intakes.empty() && activities.empty() &&
           medication.empty();
  }
};

// Splits every dated row into the entries of the kinds it holds, all with
// the row's date, time, event and comment.
DiaryEntries splitIntoEntries(const std::vector<QuickEntryRow>& rows);
// The same for one row, appended to `into`.
void appendEntries(const QuickEntryRow& row, DiaryEntries& into);

// The row list and its bookmarks: a bookmark is the row's index as decimal
// text; Null stands for no row. Rows are counted in 32 bits.
class QuickEntryRows {
 public:
  static constexpr std::int32_t kOutside = -9999;

  std::int32_t count() const { return static_cast<std::int32_t>(rows_.size()); }
  const std::vector<QuickEntryRow>& rows() const { return rows_; }

  // From Null a negative offset counts from the end (-1 the last row), any
  // other from the start (1 the first row); kOutside outside the rows.
  std::int32_t RowFromBookmark(const QVariant& bookmark, std::int32_t offset) const;
  static QVariant BookmarkFromRow(std::int32_t row) { return QString::number(row); }
  QVariant GetRelativeBookmark(const QVariant& bookmark, std::int32_t offset) const;

  QuickEntryRow* at(const QVariant& bookmark);
  const QuickEntryRow* at(const QVariant& bookmark) const;

  // What a row gave the diary at the last store that was kept: its entries
  // as they were written, each with the id of its stored entry (0 when the
  // writer found it stored already and wrote nothing). Empty for a row never
  // stored. A row deleted takes its entries' record along.
  const DiaryEntries& storedOf(std::int32_t row) const { return stored_[static_cast<size_t>(row)]; }
  void setStored(std::int32_t row, DiaryEntries entries) {
    stored_[static_cast<size_t>(row)] = std::move(entries);
  }

  // A new last row: the date of the row above when it has one, else today;
  // time 00:00, every value empty. Returns its index.
  std::int32_t append(OleDate today);
  bool remove(std::int32_t row);
  void clear() {
    rows_.clear();
    stored_.clear();
  }

 private:
  std::vector<QuickEntryRow> rows_;
  std::vector<DiaryEntries> stored_;  // one per row
};

}  // namespace zevaro::grids::quickentry
