#pragma once

#include <QPixmap>

#include "common/row_records.h"
#include "grids/diary_grid.h"
#include "grids/reading_grid.h"
#include "platform/automation/dispatch_table.h"

namespace zevaro::database {
class ReaderQuery;
}

namespace zevaro::grids {

// The blood-pressure grid (ProgID ZEVARO4OCX.BPDataEntry): the pressure
// entries of one period and time window in an unbound grid, edited in the
// grid or through the blood-pressure dialog, saved back by replacing exactly
// the loaded selection. The glucose display members are kept and saved but
// change nothing.
//
// Columns: 0 date, 1 time, 2 systolic, 3 diastolic, 4 pulse, 5 device,
// 6 event, 7 comment, 8 lock picture, 9 id (hidden).
class BPDataEntry : public DiaryGrid<common::PressureRow, ReadingGrid> {
  Q_OBJECT
  Q_PROPERTY(bool ShowBPSYS READ ShowBPSYS WRITE setShowBPSYS)
  Q_PROPERTY(bool ShowBPDia READ ShowBPDia WRITE setShowBPDia)
  Q_PROPERTY(bool ShowBPPulse READ ShowBPPulse WRITE setShowBPPulse)

 public:
  explicit BPDataEntry(QWidget* parent = nullptr);

  Q_INVOKABLE void RefreshData() override;
  Q_INVOKABLE bool Action(short mode) override;

  bool ShowBPSYS() const { return showSys_; }
  void setShowBPSYS(bool value);
  bool ShowBPDia() const { return showDia_; }
  void setShowBPDia(bool value);
  bool ShowBPPulse() const { return showPulse_; }
  void setShowBPPulse(bool value);

  const automation::DispatchTable* dispatchTable() const override;
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

 protected:
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) override;
  QVariant GetCellText(const QVariant& bookmark, int column) const override;
  QString deleteDescription(std::int32_t row) const override;
  std::vector<ColumnSpec> columnSpecs() const override;
  bool columnShown(int column) const override;
  void fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) override;
  void checkCell(int column, bool* cancel) override;
  void checkRow(bool* cancel) override;
  void eventTaken() override;
  void commentTaken() override;
  void editInDialog(int column, int key, bool addNew, std::int32_t row) override;
  void newEntryFromMenu() override;
  void editEntryFromMenu(std::int32_t row) override;
  bool confirmDelete(const QString& description) override;
  int switchColumn(const char* name) const override;

 private:
  // False when the query was refused or ended at a failed step.
  bool loadRows(database::ReaderQuery&& query);
  // The checks of the pressure and pulse cells; false refuses the text.
  static bool pressureAccepted(int column, const QString& typed);

  bool showSys_ = true;
  bool showDia_ = true;
  bool showPulse_ = true;
};

}  // namespace zevaro::grids
