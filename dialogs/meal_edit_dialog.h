#pragma once

#include <QAbstractTableModel>
#include <QMap>
#include <QTableView>

#include "dialogs/edit_dialog_base.h"
#include "dialogs/meal_items.h"

class QMenu;

namespace zevaro::dialogs {

class MealEditDialog;

// The item grid of the meal dialog: the table of food items with an empty row
// at its end for adding one, and a footer row of day totals under it.
class MealItemGrid : public QTableView {
  Q_OBJECT

 public:
  explicit MealItemGrid(QWidget* parent);
  // Ends a cell edit in progress, storing what was typed.
  void commitEditing();

 signals:
  void mouseUp(Qt::MouseButton button, const QPoint& position);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

// The grid's data: the dialog's item rows, and the cells typed into the row
// for adding one until that row is left.
class MealItemModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MealItemModel(MealEditDialog& dialog) : dialog_(dialog) {}

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The rows changed: the grid reads them again.
  void reread();
  // Delivers the typed cells of the adding row as one new row.
  void commitNewRow();
  void discardNewRow();
  bool addingRow(int row) const;

 private:
  MealEditDialog& dialog_;
  QMap<int, QVariant> newRow_;
};

// frmBUEdit: edits or adds one meal (table intakes, or template_intakes for a
// row of a day template) with its food items (detailed_intakes, or
// template_detailed_intakes). The footer shows the day's totals against the
// patient's daily maxima; foods can be dropped from the food manager.
class MealEditDialog : public TemplateEditDialog {
  Q_OBJECT

 public:
  explicit MealEditDialog(QWidget* parent = nullptr);
  ~MealEditDialog() override;

  // Reloads the items from the database and sets the footers.
  Q_INVOKABLE void RefreshData();
  // Turns the text dropped from the food manager into item rows.
  void ReceiveFoodDrop(const QString& text);
  // True when the food library's databases opened.
  bool DetectFoodManager();

  MealItems items;
  bool bGridReady = false;
  QString sFoodManagerExe;
  QString sFoodDBStandard;
  QString sFoodDBUser;
  bool bFoodDBOpen = false;

  // ---- the grid's requests (row indices of the grid) ---------------------------
  void writeCell(int row, int column, const QVariant& value);
  void addRow(const QMap<int, QVariant>& cells);
  void deleteRow(int row);
  QString footerText(int column) const;

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;
  QWidget* inputForField(int field) const override;
  void afterClose() override;

  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InitGrid();
  // The footer of an amount column: its day total in black, or red above the maximum.
  void setTotalFooter(int column);
  void setFooter(int column, const QString& text, const QColor& colour = Qt::black);
  void showFooters(bool visible);
  void PrepareContextMenu();
  void startFoodManager();
  QString itemTable() const;

  MealItemGrid* grid = nullptr;
  MealItemModel* model_ = nullptr;
  QWidget* footer_ = nullptr;
  QList<QLabel*> footerLabels_;
  QLabel* lblFDXReceive = nullptr;
  QPushButton* cmdFDX = nullptr;
  QMenu* mnu1 = nullptr;
  QList<QAction*> mnuAction_;
  jet::DataBinding* Data2 = nullptr;
};

}  // namespace zevaro::dialogs
