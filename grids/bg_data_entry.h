#pragma once

#include <QPixmap>

#include "common/row_records.h"
#include "grids/diary_grid.h"
#include "grids/reading_grid.h"
#include "grids/typed_values.h"
#include "platform/automation/dispatch_table.h"

namespace zevaro::database {
class ReaderQuery;
}

namespace zevaro::grids {

// The glucose grid (ProgID ZEVARO4OCX.BGDataEntry): the glucose entries of
// one period, time window, value condition and weekday list in an unbound
// grid, edited in the grid or through the glucose dialog, saved back by
// replacing exactly the loaded selection.
//
// Columns: 0 date, 1 time, 2 glucose, 3 device, 4 event, 5 comment, 6 lock
// picture, 7 glucose-class picture, 8 id (hidden).
class BGDataEntry : public DiaryGrid<common::GlucoseRow, ReadingGrid> {
  Q_OBJECT
  Q_PROPERTY(bool ShowGlucose READ ShowGlucose WRITE setShowGlucose)
  Q_PROPERTY(QString Criteria READ Criteria WRITE setCriteria)
  Q_PROPERTY(QString Days READ Days WRITE setDays)

 public:
  explicit BGDataEntry(QWidget* parent = nullptr);

  Q_INVOKABLE void RefreshData() override;
  Q_INVOKABLE bool Action(short mode) override;

  bool ShowGlucose() const { return showGlucose_; }
  void setShowGlucose(bool value);
  QString Criteria() const { return criteria_; }
  void setCriteria(const QString& value);
  QString Days() const { return days_; }
  void setDays(const QString& value);
  void setbgUnit(const QVariant& value) override;
  void setShowPic(bool value) override;

  const automation::DispatchTable* dispatchTable() const override;
  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

  // The mg/dl value of a text typed into the glucose cell, read the same way
  // by the cell check and by the store, in the unit the text was typed in:
  // nothing unless it is a glucose value of 1 to 1000 mg/dl. In mmol/l the
  // text of the stored value keeps it.
  std::optional<std::int16_t> typedValue(const QString& typed, std::int16_t stored) const;

  // Glucose class of a stored value against the limits: -1 hypo, 0 target, 1 hyper.
  int glucoseClass(std::int16_t value) const;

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
  // bgUnit reads as mg/dl: 0, Empty, "0" or a text that is no number.
  bool unitIsMgdl() const;
  std::int16_t unitCode() const { return unitIsMgdl() ? 0 : 1; }
  // The unit of the glucose text the grid holds typed (the unit shown when
  // it was begun); the unit shown when it holds none.
  bool typedUnitIsMgdl() const { return typedGlucose_.inMgdl(*grid_, unitIsMgdl()); }
  std::int16_t typedUnitCode() const { return typedUnitIsMgdl() ? 0 : 1; }
  // False when the query was refused or ended at a failed step.
  bool loadRows(database::ReaderQuery&& query);

  TypedGlucoseUnit typedGlucose_;
  bool showGlucose_ = true;
  QString criteria_;
  QString days_;
  QPixmap imgHypo_;
  QPixmap imgBGOK_;
  QPixmap imgHyper_;
};

}  // namespace zevaro::grids
