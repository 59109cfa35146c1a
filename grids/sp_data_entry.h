#pragma once

#include "common/row_records.h"
#include "grids/therapy_grid.h"

namespace zevaro::grids {

// The sport grid (ProgID ZEVARO4OCX.SPDataEntry): the activities of one
// period and time window, or of one day template, in an unbound grid, saved
// back where they were loaded from.
//
// Columns: 0 date, 1 start, 2 minutes, 3 an empty grey column (never shown),
// 4 description, 5 event, 6 comment, 7 end (start plus minutes, not stored;
// shown left of the minutes).
class SPDataEntry : public TherapyGrid<common::ActivityRow> {
  Q_OBJECT
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(bool ShowDesc READ ShowDesc WRITE setShowDesc)
  Q_PROPERTY(bool ShowSPUntil READ ShowSPUntil WRITE setShowSPUntil)
  Q_PROPERTY(bool ShowSP READ ShowSP WRITE setShowSP)

 public:
  enum Column {
    kDate = 0,
    kStart = 1,
    kMinutes = 2,
    kEmpty = 3,
    kDesc = 4,
    kEvent = 5,
    kComment = 6,
    kEnd = 7
  };

  explicit SPDataEntry(QWidget* parent = nullptr);

  bool ShowSPUntil() const { return showSPUntil_; }
  void setShowSPUntil(bool value);
  bool ShowSP() const { return showSP_; }
  void setShowSP(bool value);

  const automation::DispatchTable* dispatchTable() const override;

 protected:
  QString loadQuery(const Selection& selection) const override;
  void fillRow(common::ActivityRow& row, const RowFields& fields) const override;
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) override;
  QVariant GetCellText(const QVariant& bookmark, int column) const override;
  std::vector<ColumnSpec> columnSpecs() const override;
  bool columnShown(int column) const override;
  int switchColumn(const char* name) const override;
  void readKindKeys(const BagReader& in, BagSlot slot) override;
  void writeKindKeys(BagWriter& out, BagSlot slot) const override;

 private:
  bool showSPUntil_ = false;
  bool showSP_ = true;
};

}  // namespace zevaro::grids
