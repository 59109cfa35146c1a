/*
 * Fits meal rows into the shared therapy grid, from loading through display to editing. loadQuery
 * chooses between a day template and a period, fillRow copies a result row into an IntakeRow, and
 * the cell methods then find that row in store_ by its bookmark. Shared helpers serve the common
 * columns, which leaves the bread units and the hidden id to this code. The base constructor
 * receives the function that saves the rows, so no save appears here.
 */
#include "grids/mz_data_entry.h"

#include "common/units.h"
#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "grids/row_fields.h"
#include "grids/therapy_cells.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(MZDataEntry, "MZDataEntry");

namespace {

using automation::cDbl;
using common::IntakeRow;

// Tells the shared cell helpers which columns hold the description, event and comment of this
// grid.
constexpr TherapyColumns kShared{MZDataEntry::kDesc, MZDataEntry::kEvent, MZDataEntry::kComment};

// Entry kind 3, event-list kind 4; no lock column.
constexpr MeasurementGrid::Layout kLayout{
    3, MZDataEntry::kMarker, MZDataEntry::kEvent, MZDataEntry::kComment, -1, MZDataEntry::kId, 4, false};

}  // namespace

MZDataEntry::MZDataEntry(QWidget* parent)
    : TherapyGrid(kLayout, "grid", parent, database::db_SaveIntakeRows) {
  // Not kept in the saved form: a new instance and a loaded one start without
  // the description column and without the lock of imported meals.
  showDesc_ = false;
  // Both flags belong to the base class, so they can be set only here in the body, after its
  // constructor has run.
  lockImported_ = false;
}

// --- load

QString MZDataEntry::loadQuery(const Selection& selection) const {
  // With a template id other than 0 the period and time window are left out of the query
  // altogether.
  if (selection.templateId != 0) return database::SQL_Intakes_Template(0, selection.templateId);
  return database::SQL_intakes(0, selection.from, selection.until, selection.timeFrom, selection.timeUntil,
                               QString(), QStringLiteral("0"), QString());
}

// Serves the template query and the period query alike, so the field names must exist in both
// results.
void MZDataEntry::fillRow(IntakeRow& row, const RowFields& f) const {
  row.id = f.lng("ID");
  row.vdate = f.date("vdate");
  row.vtime = f.date("vtime");
  row.value = f.dbl("value");
  row.desc = f.storedText("desc");
  row.event = common::eventOf(f.value("Event"));
  row.comment = f.storedText("Comment");
  row.method = f.method();
  row.extdata = f.text("extdata");
  // Kept with the meal so that a save writes them back unchanged.
  row.flags = f.lng("flags");
  row.importid = f.lng("importid");
}

// --- cells

QVariant MZDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  // A bookmark without a row gives an invalid variant, not an empty text.
  const IntakeRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  if (const auto text = sharedCellText(*row, column, kShared, saveFile().path)) return *text;
  if (column == kBreadUnits) return common::amountText(row->value);
  // The id can be read through its hidden column, but SetCellValue has no branch that changes it.
  if (column == kId) return QString::number(row->id);
  return {};
}

bool MZDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  IntakeRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  // The shared helper gets the first try at every column; the bread units are converted only when
  // it declines. A column neither of them takes is ignored and still answers true, because false
  // means that the row is missing.
  if (!storeSharedCell(*row, column, value, cbEvents_, kShared, saveFile().path) && column == kBreadUnits)
    row->value = cDbl(common::replacedecimal(value)).orThrow();
  return true;
}

// --- columns

std::vector<ColumnSpec> MZDataEntry::columnSpecs() const {
  // One entry for each value of Column, in the same order: the third, with caption 1034, belongs
  // to kBreadUnits. A new column must be inserted at the same place in both.
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false},
      {1014, {}, 800, true, false, false, false, false},
      {1034, {}, 500, true, false, false, false, false},
      // A narrow grey marker column: asks for its cells' styles, shows nothing.
      {0, QString(), 100, true, true, true, false, true},
      {1036, {}, 3000, false, false, false, false, false},
      {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, 100, false, false, false, true, false},
      {0, QString(), -1, false, false, false, false, true},
  };
}

// The grey marker column follows showMethod_, while the id falls to the default and stays hidden
// whatever the switches say.
bool MZDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return dateColumnShown();
    case kTime:
      return showTime_;
    case kBreadUnits:
      return showBU_;
    case kMarker:
      return showMethod_;
    case kDesc:
      return showDesc_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    default:
      return false;
  }
}

// The inverse view of columnShown: from a switch's name to the column it governs. The id column
// has no switch and so no entry.
int MZDataEntry::switchColumn(const char* name) const {
  return columnOfSwitch(
      {
          {"ShowDate", kDate},
          {"ShowTime", kTime},
          {"ShowBU", kBreadUnits},
          {"ShowMethod", kMarker},
          {"ShowDesc", kDesc},
          {"ShowEvent", kEvent},
          {"ShowComment", kComment},
      },
      name);
}

// --- published members of the meal grid

void MZDataEntry::setShowBU(bool value) {
  automation::runOperation(this, [&] {
    // The same name stands in switchColumn and in the keys of the saved form; they must agree.
    keep(showBU_, value, "ShowBU");
    showColumn(kBreadUnits, value);
  });
}

}  // namespace zevaro::grids
