/*
 * Loads, shows and edits sport activities on top of the shared therapy grid. loadQuery picks the
 * query, fillRow turns each result row into an ActivityRow, and GetCellText and SetCellValue then
 * work on those rows through their bookmarks. Date, start, description, event and comment are left
 * to the shared cell helpers, so only the minutes, the end time and the empty column are handled
 * here. The show flags decide which columns are visible.
 */
#include "grids/sp_data_entry.h"

#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "grids/row_fields.h"
#include "grids/therapy_cells.h"
#include "grids/therapy_edits.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(SPDataEntry, "SPDataEntry");

namespace {

using automation::cStr;
using automation::oleFormat;
using common::ActivityRow;

// Tells the shared cell helpers where this grid keeps its description, event and comment.
constexpr TherapyColumns kShared{SPDataEntry::kDesc, SPDataEntry::kEvent, SPDataEntry::kComment};

// Entry kind 4, event-list kind 6; no lock and no id column.
constexpr MeasurementGrid::Layout kLayout{
    4, SPDataEntry::kEmpty, SPDataEntry::kEvent, SPDataEntry::kComment, -1, -1, 6, false};

// A double, so that dividing whole minutes by it keeps the fraction of a day: 90 minutes are
// 0.0625.
constexpr double kMinutesPerDay = 24 * 60;

}  // namespace

SPDataEntry::SPDataEntry(QWidget* parent)
    : TherapyGrid(kLayout, "grid", parent, database::db_SaveActivityRows) {
  // The sport grid has no lock of imported rows.
  lockImported_ = false;
}

// --- load

QString SPDataEntry::loadQuery(const Selection& selection) const {
  // A template id other than 0 wins: the period and time window are then not used.
  if (selection.templateId != 0) return database::SQL_Activities_Template(0, selection.templateId);
  return database::SQL_activities(0, selection.from, selection.until, selection.timeFrom, selection.timeUntil,
                                  QString(), QStringLiteral("0"));
}

// The query must deliver these column names; a missing one is not reported but reads as zero or
// empty text. The description and comment lose their trailing blanks, while extdata is kept as
// read.
void SPDataEntry::fillRow(ActivityRow& row, const RowFields& f) const {
  row.id = f.lng("ID");
  row.vdate = f.date("vdate");
  row.vtime = f.date("vtime");
  row.value = f.integer("value");
  row.desc = f.storedText("desc");
  row.event = common::eventOf(f.value("Event"));
  row.comment = f.storedText("Comment");
  row.method = f.method();
  row.extdata = f.text("extdata");
  row.flag = f.lng("flag");
  row.importid = f.lng("importid");
}

// --- cells

QVariant SPDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const ActivityRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  if (const auto text = sharedCellText(*row, column, kShared, saveFile().path)) return *text;
  if (column == kMinutes) return QString::number(row->value);
  if (column == kEmpty) return QString();
  // Start 18:00 is 0.75 and 45 minutes are 0.03125, so the sum 0.78125 shows as 18:45.
  if (column == kEnd)
    return oleFormat(row->vtime + row->value / kMinutesPerDay, QStringLiteral("Short Time"));
  return {};
}

// False means only that the bookmark has no row. An edit of a column that takes no input, such as
// the end time, changes nothing and still returns true.
bool SPDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  ActivityRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  // Whole minutes, halves to the even number. The end time is not stored: it
  // follows from the start and the minutes.
  if (!storeSharedCell(*row, column, value, cbEvents_, kShared, saveFile().path) && column == kMinutes) {
    // Whole positive minutes, halves to the even number; empty is 0.
    const auto minutes = typedMinutes(cStr(value).orThrow());
    // Thrown before the assignment, so the row keeps its old minutes when the text is refused.
    if (!minutes) throw automation::AutomationError(automation::AutomationError::kTypeMismatch);
    row->value = *minutes;
  }
  return true;
}

// --- columns

std::vector<ColumnSpec> SPDataEntry::columnSpecs() const {
  // One spec for each Column value, in the order of the enum, so a new column must be added at the
  // same place in both.
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false},
      {1014, {}, 800, true, false, false, false, false},
      {1037, {}, 1000, true, false, false, false, false},
      {0, QString(), 0, true, true, true, false, true},
      {1036, {}, 2000, false, false, false, false, false},
      {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, 100, false, false, false, true, false},
      // The end time, shown right after the start.
      {3510, {}, 900, false, false, false, false, false, 2},
  };
}

// The empty column has no case and so falls to the default, which keeps it hidden.
bool SPDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return dateColumnShown();
    case kStart:
      return showTime_;
    case kMinutes:
      return showSP_;
    case kDesc:
      return showDesc_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    case kEnd:
      return showSPUntil_;
    default:
      return false;
  }
}

int SPDataEntry::switchColumn(const char* name) const {
  // Each switch name must lead to the column whose flag columnShown tests under the same meaning,
  // so change the two together.
  return columnOfSwitch(
      {
          {"ShowDate", kDate},
          {"ShowTime", kStart},
          {"ShowSP", kMinutes},
          {"ShowDesc", kDesc},
          {"ShowEvent", kEvent},
          {"ShowComment", kComment},
          {"ShowSPUntil", kEnd},
      },
      name);
}

// --- published members of the sport grid

void SPDataEntry::setShowSPUntil(bool value) {
  automation::runOperation(this, [&] {
    // The flag is kept besides switching the column, because columnShown answers from the flag.
    keep(showSPUntil_, value, "ShowSPUntil");
    showColumn(kEnd, value);
  });
}

void SPDataEntry::setShowSP(bool value) {
  automation::runOperation(this, [&] {
    keep(showSP_, value, "ShowSP");
    showColumn(kMinutes, value);
  });
}

}  // namespace zevaro::grids
