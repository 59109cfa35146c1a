// The name lists of the insulin and medication grids, and the insulin grid's
// pictures in its cells.
#include <QComboBox>

#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/therapy_edits.h"
#include "grids/therapy_pictogram.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"

namespace zevaro::grids {

// The list index is used directly on catalogue_, so both must be in the same order. The base grid
// also calls this for Enter on the name, which splits the row's present total again.
void IGDataEntry::nameTaken() {
  insulinDropDown_->hide();
  const int chosen = cbInsulinDesc_->currentIndex();
  // A row whose insulin is none of the list's keeps its name and units.
  if (chosen < 0 || chosen >= static_cast<int>(catalogue_.size())) {
    grid_->setFocus();
    return;
  }
  const database::PreferredInsulin& insulin = catalogue_[static_cast<size_t>(chosen)];
  typedInsulin_.named(cbInsulinDesc_->itemText(chosen), &insulin);
  const auto total = static_cast<float>(typedNumber(grid_->cellText(kTotal)).value_or(0));
  double bolus = total;
  double basal = 0;
  bool rapid = false;
  // The shares are percentages: a total of 20 with shares of 30 and 70 gives 6 bolus and 14 basal.
  // Without shares the whole total stays bolus and the row is not rapid.
  if (insulin.bolusie + insulin.basalie > 0) {
    bolus = double(total) * insulin.bolusie / 100;
    basal = double(total) * insulin.basalie / 100;
    rapid = insulin.rapid;
  }
  const auto units = [](double value) { return automation::cStr(value).valueOr(QString()); };
  grid_->setCellText(kBolus, units(bolus));
  grid_->setCellText(kBasal, units(basal));
  grid_->setCellText(kTotal, automation::oleFormat(bolus + basal, QStringLiteral("0.0")));
  grid_->setCellText(kInsulin, cbInsulinDesc_->itemText(chosen));
  grid_->setCellText(kRapid, automation::cStr(rapid).valueOr(QString()));
  // fetchStyle draws this column from the bolus, basal and rapid cells, so the refresh must follow
  // their writes.
  grid_->refreshColumn(kPicture);
  automation::emitToHost(this, &IGDataEntry::DataModified);
  grid_->setFocus();
}

void IGDataEntry::fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) {
  const common::InsulinRow* row = store_.at(bookmark);
  if (column == kPicture) {
    // The values the grid holds for the row, with the changes not yet stored.
    float bolus = 0;
    float basal = 0;
    bool rapid = false;
    // cellText takes no row, so it serves just the current row; other rows are drawn from the
    // store. A bookmark without a stored row keeps 0 units.
    if (row != nullptr && bookmark == grid_->bookmark()) {
      bolus = static_cast<float>(typedNumber(grid_->cellText(kBolus)).value_or(0));
      basal = static_cast<float>(typedNumber(grid_->cellText(kBasal)).value_or(0));
      rapid = automation::cBool(grid_->cellText(kRapid)).valueOr(false);
    } else if (row != nullptr) {
      bolus = static_cast<float>(row->bolusie);
      basal = static_cast<float>(row->basalie);
      rapid = row->rapid;
    }
    style->foregroundPicture =
        insulinPictogramPicture(bolus, basal, rapid, colorInsulin1_, colorInsulin2_, colorInsulinRapid_);
  } else if (column == kLock && lockImported_ && row != nullptr && row->method != 0) {
    style->foregroundPicture = imgLocked_;
  }
}

// Takes the list's text without looking at its index or a catalogue. No other cell is derived from
// the name here.
void MedDataEntry::nameTaken() {
  grid_->setCellText(kName, cbMeds_->currentText());
  medicationDropDown_->hide();
  automation::emitToHost(this, &MedDataEntry::DataModified);
  grid_->setFocus();
}

}  // namespace zevaro::grids
