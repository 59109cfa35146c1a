#pragma once

#include <QComboBox>

#include "common/row_records.h"
#include "grids/therapy_grid.h"

namespace zevaro::grids {

// The medication grid (ProgID ZEVARO4OCX.MedDataEntry): the medication
// entries of one period and time window, or the rows of one day template, in
// an unbound grid. A name typed or picked that is one of the patient's three
// default oral antidiabetics gives the row that kind (`oadtype` 1 to 3).
//
// Columns by index and on screen: 0 date, 1 time, 2 amount, 3 (never shown),
// 4 medication, 5 event, 6 comment.
class MedDataEntry : public TherapyGrid<common::MedicationRow> {
  Q_OBJECT
  Q_PROPERTY(bool ShowDesc READ ShowDesc WRITE setShowDesc)
  Q_PROPERTY(bool ShowMed READ ShowMed WRITE setShowMed)

 public:
  enum Column { kDate = 0, kTime = 1, kAmount = 2, kMarker = 3, kName = 4, kEvent = 5, kComment = 6 };

  explicit MedDataEntry(QWidget* parent = nullptr);

  bool ShowMed() const { return showMed_; }
  void setShowMed(bool value);

  // The default oral antidiabetics, item data 1 to 3.
  QComboBox* medicationList() const { return cbMeds_; }
  grid::GridDropDown* medicationDropDown() const { return medicationDropDown_; }

  const automation::DispatchTable* dispatchTable() const override;

 protected:
  QString loadQuery(const Selection& selection) const override;
  void fillRow(common::MedicationRow& row, const RowFields& fields) const override;
  void refillKindLists() override;
  // Throws an AutomationError when the value does not convert.
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) override;
  QVariant GetCellText(const QVariant& bookmark, int column) const override;
  std::vector<ColumnSpec> columnSpecs() const override;
  bool columnShown(int column) const override;
  int switchColumn(const char* name) const override;
  void readKindKeys(const BagReader& in, BagSlot slot) override;
  void writeKindKeys(BagWriter& out, BagSlot slot) const override;
  int nameColumn() const override { return kName; }
  grid::GridDropDown* nameDropDown() const override { return medicationDropDown_; }
  // The name cell takes the list's text: an entry, or a name typed into it.
  void nameTaken() override;

 private:
  bool showMed_ = true;
  QComboBox* cbMeds_;
  grid::GridDropDown* medicationDropDown_;
};

}  // namespace zevaro::grids
