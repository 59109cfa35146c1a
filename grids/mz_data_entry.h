#pragma once

#include "common/row_records.h"
#include "grids/therapy_grid.h"

namespace zevaro::grids {

// The meal grid (ProgID ZEVARO4OCX.MZDataEntry): the meals of one period and
// time window, or the meals of one day template, in an unbound grid, saved
// back where they were loaded from. A meal's food items and nutrients stay
// with it: the grid never touches them.
//
// Columns: 0 date, 1 time, 2 bread units, 3 a narrow grey column without
// text (follows ShowMethod), 4 description, 5 event, 6 comment, 7 id (hidden).
class MZDataEntry : public TherapyGrid<common::IntakeRow> {
  Q_OBJECT
  Q_PROPERTY(bool ShowDesc READ ShowDesc WRITE setShowDesc)
  Q_PROPERTY(bool ShowMethod READ ShowMethod WRITE setShowMethod)
  Q_PROPERTY(bool ShowBU READ ShowBU WRITE setShowBU)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)

 public:
  enum Column {
    kDate = 0,
    kTime = 1,
    kBreadUnits = 2,
    kMarker = 3,
    kDesc = 4,
    kEvent = 5,
    kComment = 6,
    kId = 7
  };

  explicit MZDataEntry(QWidget* parent = nullptr);

  bool ShowBU() const { return showBU_; }
  void setShowBU(bool value);

  const automation::DispatchTable* dispatchTable() const override;

 protected:
  QString loadQuery(const Selection& selection) const override;
  void fillRow(common::IntakeRow& row, const RowFields& fields) const override;
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) override;
  QVariant GetCellText(const QVariant& bookmark, int column) const override;
  std::vector<ColumnSpec> columnSpecs() const override;
  bool columnShown(int column) const override;
  int switchColumn(const char* name) const override;
  void readKindKeys(const BagReader& in, BagSlot slot) override;
  void writeKindKeys(BagWriter& out, BagSlot slot) const override;

 private:
  bool showBU_ = true;
};

}  // namespace zevaro::grids
