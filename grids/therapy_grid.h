#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "grids/diary_grid.h"
#include "grids/measurement_grid.h"
#include "grids/measurement_grid_bag.h"
#include "grids/therapy_commands.h"
#include "platform/automation/dispatch_table.h"

namespace zevaro::database {
class ReaderQuery;
}

namespace zevaro::grids {

class TemplateSubmenu;

// What the four therapy grids (insulin, meals, medication, sport) share on
// top of what every diary grid shares (MeasurementGrid, DiaryGrid):
//
// - the published members all four have: `templateid` (0 the diary, above 0
//   the rows of that day template) and the `DataModified` property; the
//   description switch `ShowDesc` for the grids that publish it;
// - the load (`RefreshData`): the entries of the period and time window, or
//   the rows of the template, read into the row store; a load that fails is
//   said in the status text and leaves no rows;
// - the save (`Action(1)`): the rows go back to the file and the template
//   they were loaded from, through the kind's grid save of the record writers
//   (only the loaded entries that are gone are deleted, changed ones are
//   rewritten under their ids, new ones take the ids of their entries), all
//   in one transaction; a refused row leaves the file as it was;
// - the grid's behaviour common to the four (fixed column widths, the last
//   column to the right edge, no deletion by the grid's own key), the date
//   column hidden in template mode;
// - the saved form: the keys all four keep, in their order, with the kind's
//   own keys asked for at their places (readKindKeys / writeKindKeys).
//
// A control plugs in by deriving from TherapyGrid<Row> with its row record
// and its grid save (db_SaveInsulinRows, ...), declaring Q_OBJECT and the
// published members of its own (the shared accessors it publishes, such as
// ShowMethod or ShowDesc, get a Q_PROPERTY line in the control), and giving:
// loadQuery(), fillRow(), columnSpecs() and columnShown() (use
// dateColumnShown() for column 0), switchColumn(), GetCellText(),
// SetCellValue(), readKindKeys()/writeKindKeys(), dispatchTable()
// (numberedTable() in interface order), and ZEVARO_REGISTER_CONTROL with its
// ProgID name. The constructor sets the new-instance values that differ from
// the shared ones. The editing in the grid, the lists, the record dialogs and
// the pop-up menu are shared (below); a control with a name list or cell
// pictures of its own gives nameColumn(), nameDropDown(), nameTaken() or
// fetchStyle(). The row description of the delete question is the kind's
// (therapy_commands.h).
class TherapyGridBase : public MeasurementGrid {
  Q_OBJECT
  Q_PROPERTY(short templateid READ templateid WRITE settemplateid)
  Q_PROPERTY(bool DataModified READ DataModifiedValue WRITE setDataModifiedValue)
  // The file and the library password are run-time settings here: their puts
  // mark nothing changed.
  Q_PROPERTY(QVariant DatabaseName READ DatabaseName WRITE setDatabaseNameUnmarked)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPWUnmarked)

 public:
  // Loads the rows of the period and time window, or of the day template.
  Q_INVOKABLE void RefreshData() override;
  // Mode 1 saves the rows where they were loaded from (see above); true when
  // everything was stored. Another mode does nothing and gives false.
  Q_INVOKABLE bool Action(short mode) override;

  short templateid() const { return templateId_; }
  void settemplateid(short value);
  bool DataModifiedValue() const { return dataModified_; }
  void setDataModifiedValue(bool value);
  bool ShowDesc() const { return showDesc_; }
  void setShowDesc(bool value);
  void setDatabaseNameUnmarked(const QVariant& value);
  void setDBPWUnmarked(const QString& value);

  // The day-template submenu of the pop-up menu.
  TemplateSubmenu* templateMenu() const { return templates_; }
  // Runs the pop-up menu's command of that index: 0 New, 1 Edit, 2 Delete.
  void menuChoice(int index) override;
  // Prepares the pop-up menu (captions, New, Edit, Delete, the template
  // submenu) and opens it at the mouse position.
  void ShowContextMenu() override;

  void initProperties() override;
  void readProperties(const automation::PropertyBag& bag) override;
  void writeProperties(automation::PropertyBag& bag) const override;

 protected:
  TherapyGridBase(const Layout& layout, const char* gridName, QWidget* parent);

  // --- the kind's load and save (TherapyGrid<Row> gives the row parts)
  // The load query of the kind: the template query when the selection names
  // a template, else the diary query of its period and time window.
  virtual QString loadQuery(const Selection& selection) const = 0;
  // Empties the row store (one blank element, nothing loaded).
  virtual void clearRows() = 0;
  // Reads the query's rows into the store; false when the query failed.
  virtual bool readQueryRows(database::ReaderQuery& query) = 0;
  // Saves the row store to the file and template (0: the diary) and takes
  // the result (saveFinished).
  virtual bool saveStore(const database::EntryFile& file, std::int32_t templateId) = 0;
  // Refills the kind's own lists after a load (the insulin catalogue, the
  // medication list); the event and comment lists are refilled by the base.
  virtual void refillKindLists() {}

  // --- the kind's keys in the saved form
  enum class BagSlot {
    ValueSwitch,        // after "ShowTime": "ShowIG", "ShowBU", "ShowMed", "ShowSP"
    AfterComment,       // after "ShowComment": "ShowMethod" or "ShowDesc"
    AfterEvents,        // after "lstEvents": the insulin grid's list and colours
    AfterDataModified,  // after "DataModified": insulin shares, or "lstInsulinTypes" and the value switch
    Last,               // after "ConfirmDelete": the insulin grid's "LockImportedData"
  };
  virtual void readKindKeys(const BagReader& in, BagSlot slot) = 0;
  virtual void writeKindKeys(BagWriter& out, BagSlot slot) const = 0;
  // The keys at AfterDataModified of the meal, medication and sport grids:
  // the stored "lstInsulinTypes" text and the value switch a second time.
  void readTypesAndSwitch(const BagReader& in, const char* switchKey, bool& valueSwitch);
  void writeTypesAndSwitch(BagWriter& out, const char* switchKey, bool valueSwitch) const;

  // --- editing in the grid, the drop-down lists, the record dialogs and the
  // pop-up menu (therapy_grid_editing.cpp)
  void fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) override;
  void checkCell(int column, bool* cancel) override;
  void checkRow(bool* cancel) override;
  void eventTaken() override;
  void commentTaken() override;
  void editInDialog(int column, int key, bool addNew, std::int32_t row) override;
  void newEntryFromMenu() override;
  void editEntryFromMenu(std::int32_t row) override;
  bool confirmDelete(const QString& description) override;
  void beforeColumnEdit(int column, int key, bool* cancel) override;
  void keyDownInGrid(int* keyCode, int shift) override;
  void openList(int column) override;

  // The name column chosen from a list of the kind's own (insulin,
  // medication): its column, list and drop-down; none by default.
  virtual int nameColumn() const { return -1; }
  virtual grid::GridDropDown* nameDropDown() const { return nullptr; }
  // The name list was taken (Enter, double click).
  virtual void nameTaken() {}
  // Makes `dropDown` the name list: it selects the name of the row under
  // edit when it opens, and its choice is taken by nameTaken().
  void attachNameList(grid::GridDropDown* dropDown);
  // The number columns of the kind, whose texts must read as numbers.
  virtual bool isNumberColumn(int column) const;

  // The event code a written event cell stands for: the code of the list
  // entry of that name (the one chosen for the cell), `current` when the text
  // is the current code's name or names no entry.
  common::EventCode eventCodeOfCell(const QVariant& value, const common::EventCode& current) const;
  // Before the grid reads its rows again: rows changed in the grid and not
  // saved are saved, discarded or kept as the user answers; false when the
  // user kept them (the reload must not run) or the save failed.
  bool settleUnsavedRows();
  // The pop-up menu's command of that index (menuChoice).
  void runMenuChoice(int index);
  // Builds the day-template submenu of the pop-up menu (the constructor).
  void setUpEditing();
  // Copies the templates of the submenu's item into the diary and reloads.
  void insertTemplates(int index);
  // A row of a day template is removed from the template, never from the diary.
  bool deleteEntry(std::int32_t id, const Selection& asked) override;
  // The template the rows shown belong to (0 the diary): the one they were
  // loaded from, the one named now before any load. Saves, deletes and the
  // record dialogs of a row go there, also after the host named another.
  std::int32_t shownTemplateId() const { return shownSelection().templateId; }
  std::int32_t namedTemplateId() const override { return templateId_; }

  // --- columns
  // The date column is shown by ShowDate, and never for a day template.
  bool dateColumnShown() const { return showDate_ && templateId_ == 0; }
  void setUpGridBehaviour() override;

  // The column of a display switch in a table of (switch, column); -1 when
  // the switch is not in it.
  static int columnOfSwitch(std::initializer_list<std::pair<const char*, int>> switches, const char* name);

  // A dispatch table numbering the members in interface order from 1 (the
  // font has the standard id of fonts).
  static automation::DispatchTable numberedTable(std::initializer_list<const char*> members);

  TemplateSubmenu* templates_ = nullptr;
  short templateId_ = 0;
  bool dataModified_ = false;
  bool showDesc_ = true;
  // Stored values that no property exposes, written back as read.
  QVariant lstEvents_ = QVariant::fromValue<short>(0);
  QString lstInsulinTypes_;
};

// The row parts of a therapy grid: its row store, the reading of the load
// query into rows (fillRow) and the kind's grid save.
template <typename Row>
class TherapyGrid : public DiaryGrid<Row, TherapyGridBase> {
 protected:
  using TherapySave = std::int32_t (*)(const QString&, std::int16_t, std::int32_t, std::vector<Row>&,
                                       std::int32_t, const std::vector<Row>&, QObject*,
                                       database::ChangedElsewhere, const std::vector<std::int32_t>&);

  TherapyGrid(const MeasurementGrid::Layout& layout, const char* gridName, QWidget* parent, TherapySave save)
      : DiaryGrid<Row, TherapyGridBase>(layout, gridName, parent), save_(save) {
    this->store_.clear();
  }

  // Fills a row from the load query's current row (RowFields reads a missing
  // or Null column as empty).
  virtual void fillRow(Row& row, const RowFields& fields) const = 0;

  void clearRows() override { this->store_.clear(); }

  QString deleteDescription(std::int32_t row) const override {
    return grids::deleteDescription(this->store_.rows[static_cast<size_t>(row)]);
  }

  bool readQueryRows(database::ReaderQuery& query) override {
    return this->readRows(query, [this](Row& row, const RowFields& fields) { fillRow(row, fields); });
  }

  bool saveStore(const database::EntryFile& file, std::int32_t templateId) override {
    return this->saveStoreWith(
        file, [&](std::int16_t patient, std::vector<Row>& rows, std::int32_t count,
                  const std::vector<Row>& loaded, const std::vector<std::int32_t>& overwritten) {
          return save_(file.path, patient, templateId, rows, count, loaded, this->lblStatus_,
                       database::ChangedElsewhere::Refuse, overwritten);
        });
  }

 private:
  TherapySave save_;
};

}  // namespace zevaro::grids
