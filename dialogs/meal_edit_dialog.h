#pragma once

#include "dialogs/edit_dialog_base.h"
#include "dialogs/meal_items.h"
#include "platform/grid/unbound_row_source.h"

class QMenu;

namespace zevaro::grid {
class UnboundGrid;
}

namespace zevaro::dialogs {

// frmBUEdit: edits or adds one meal (table intakes, or template_intakes for a
// row of a day template) with its food items (detailed_intakes, or
// template_detailed_intakes). The footer shows the day's totals against the
// patient's daily maxima; foods can be dropped from the food manager.
class MealEditDialog : public TemplateEditDialog, public grid::UnboundRowSource {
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

  // ---- the item grid's requests ------------------------------------------------
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override;
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundDeleteRow(QVariant& bookmark) override;
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& approximatePosition) override;

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;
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
  // The footers of a meal of the diary: each amount column's day total and
  // the caption text `captionNumber` (the footers of a template row stay
  // hidden). A day that could not be read shows no totals and says so.
  void showDayFooters(int captionNumber);
  // The caption footer: the text `number`, or that the day could not be read.
  void setCaptionFooter(int number);
  void PrepareContextMenu();
  // The context menu's delete entry: the grid's current row goes.
  void deleteCurrentRow();
  QString footerText(int column) const;
  // The grid shows the rows of the store again.
  void rereadGrid();
  void startFoodManager();
  // The food manager's program is a file that can be run.
  bool foodManagerRunnable() const;
  QString itemTable() const;

  grid::UnboundGrid* grid = nullptr;
  QLabel* lblFDXReceive = nullptr;
  QPushButton* cmdFDX = nullptr;
  QMenu* mnu1 = nullptr;
  QList<QAction*> mnuAction_;
  jet::DataBinding* Data2 = nullptr;
  // Whether the meal's own items were read whole: a store replaces every
  // item of the meal, so a meal read short is not stored.
  bool itemsRead_ = true;
  // The daily maxima of the meal's patient, read when the meal is loaded.
  // The footers compare against these: the library's shared settings record
  // is refilled by any control that reads another file while the dialog is
  // shown.
  database::PatientSettings patientSettings_;
};

}  // namespace zevaro::dialogs
