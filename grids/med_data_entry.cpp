/*
 * Supplies what is particular to medication rows to the shared therapy grid: the query, the
 * copying of fields into a row, the cell texts and the columns. The grid reads cells through
 * GetCellText and writes them through SetCellValue, both of which find the row in store_ by its
 * bookmark. The name list ties the parts together: refillKindLists gives its entries the numbers 1
 * to 3, and SetCellValue copies the number of a matching entry into the row's oadtype.
 */
#include "grids/med_data_entry.h"

#include "common/event_codes.h"
#include "common/units.h"
#include "database/patient_reads.h"
#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "grids/measurement_grid_support.h"
#include "grids/therapy_cells.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(MedDataEntry, "MedDataEntry");

namespace {

// The columns that sharedCellText and storeSharedCell handle for this grid, so the code below
// deals only with the name and the amount itself.
constexpr TherapyColumns kShared{MedDataEntry::kName, MedDataEntry::kEvent, MedDataEntry::kComment};

using automation::cInt;
using automation::cSng;
using automation::cStr;
using common::MedicationRow;

// The values go by position: entry kind 5, the marker, event and comment columns, no lock column,
// no id column, and event-list kind 6.
constexpr MeasurementGrid::Layout kLayout{
    5, MedDataEntry::kMarker, MedDataEntry::kEvent, MedDataEntry::kComment, -1, -1, 6, false};

}  // namespace

MedDataEntry::MedDataEntry(QWidget* parent)
    : TherapyGrid(kLayout, "grid", parent, database::db_SaveMedicationRows) {
  // The medication grid has no lock of imported rows.
  lockImported_ = false;
  cbMeds_ = new QComboBox(this);
  cbMeds_->setObjectName(QStringLiteral("cbMeds"));
  // A name that is not among the defaults can be typed into the list.
  cbMeds_->setEditable(true);
  // A typed name is not added as an entry, so the list keeps just the numbered ones from
  // refillKindLists.
  cbMeds_->setInsertPolicy(QComboBox::NoInsert);
  cbMeds_->hide();
  medicationDropDown_ = new grid::GridDropDown(cbMeds_);
  attachNameList(medicationDropDown_);
}

// --- load

QString MedDataEntry::loadQuery(const Selection& selection) const {
  // A template id other than 0 wins over the period: its query takes neither dates nor times.
  if (selection.templateId != 0) return database::SQL_medicaldata_Template(0, selection.templateId);
  return database::SQL_medicaldata(0, selection.from, selection.until, selection.timeFrom,
                                   selection.timeUntil, QString(), QStringLiteral("0"));
}

// Reads the result of either query from loadQuery, so both must deliver these fields.
void MedDataEntry::fillRow(MedicationRow& row, const RowFields& f) const {
  row.id = f.lng("id");
  row.vdate = f.date("vdate");
  row.vtime = f.date("vtime");
  row.value = f.single("value");
  row.desc = f.storedText("desc");
  row.event = common::eventOf(f.value("Event"));
  row.comment = f.storedText("Comment");
  row.oadtype = f.integer("oadtype");
  row.method = f.method();
  row.extdata = f.text("extdata");
  row.flag = f.lng("flag");
  row.importid = f.lng("importid");
}

void MedDataEntry::refillKindLists() {
  // Emptied first, or a second load would append another three entries with the same numbers.
  cbMeds_->clear();
  QString path = databasePath();
  QString first;
  QString second;
  QString third;
  database::db_GetDefaultOAD(path, first, second, third);
  // The number is the oadtype SetCellValue gives a row of this name. The three entries are added
  // whatever the names hold, so each number stays with its place.
  cbMeds_->addItem(first, 1);
  cbMeds_->addItem(second, 2);
  cbMeds_->addItem(third, 3);
}

// --- cells

QVariant MedDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const MedicationRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  // The shared columns are answered first; an empty result means the column is not one of them and
  // the tests below decide.
  if (const auto text = sharedCellText(*row, column, kShared, saveFile().path)) return *text;
  if (column == kAmount) return common::amountText(row->value);
  if (column == kMarker) return QString();
  return {};
}

// Returns false only when the bookmark has no row. A value that does not convert throws instead,
// and a column that takes no value is ignored with true.
bool MedDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  MedicationRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  if (column == kName) {
    // The name of a listed antidiabetic gives the row its kind.
    row->desc = cStr(value).orThrow();
    // Reset before the search, so that a row of kind 2 renamed to an unlisted name ends with 0 and
    // does not keep its old kind.
    row->oadtype = 0;
    // The whole name must match, capitals included; a name that differs only in case leaves the
    // kind at 0.
    const int found = cbMeds_->findText(row->desc, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) row->oadtype = cInt(cbMeds_->itemData(found)).orThrow();
  } else if (!storeSharedCell(*row, column, value, cbEvents_, kShared, saveFile().path) &&
             column == kAmount) {
    // The field is assigned after the conversion succeeds, so a text that is no number leaves the
    // old amount in place.
    row->value = cSng(common::replacedecimal(value)).orThrow();
  }
  return true;
}

// --- columns

std::vector<ColumnSpec> MedDataEntry::columnSpecs() const {
  // caption, fixed caption, width, centred, style per cell, grey, list button,
  // no cell cursor
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false}, {1014, {}, 800, true, false, false, false, false},
      {3512, {}, 1000, true, false, false, false, false}, {0, QString(), 0, true, true, true, false, true},
      {1036, {}, 2000, false, false, false, true, false}, {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, 100, false, false, false, true, false},
  };
}

// The marker column has no case of its own and falls to the default, so no switch can bring it up.
bool MedDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return dateColumnShown();
    case kTime:
      return showTime_;
    case kAmount:
      return showMed_;
    case kName:
      return showDesc_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    default:
      return false;
  }
}

// Maps a switch's published name to its column. A new switch needs an entry here as well as a case
// in columnShown.
int MedDataEntry::switchColumn(const char* name) const {
  return columnOfSwitch(
      {
          {"ShowDate", kDate},
          {"ShowTime", kTime},
          {"ShowMed", kAmount},
          {"ShowDesc", kName},
          {"ShowEvent", kEvent},
          {"ShowComment", kComment},
      },
      name);
}

void MedDataEntry::setShowMed(bool value) {
  automation::runOperation(this, [&] {
    // The key must be spelled as in switchColumn, the dispatch table and the saved form.
    keep(showMed_, value, "ShowMed");
    showColumn(kAmount, value);
  });
}

}  // namespace zevaro::grids
