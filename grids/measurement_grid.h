#pragma once

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "database/entry_file.h"
#include "grids/measurement_grid_bag.h"
#include "platform/automation/control.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/operation.h"
#include "platform/grid/grid_drop_down.h"
#include "platform/grid/unbound_grid.h"
#include "platform/grid/unbound_row_source.h"

namespace zevaro::grids {

using automation::OleDate;

// The hidden status label of a grid: its caption is the progress text of the
// load and the save; every change of it is passed on (captionChanged). The
// writers reach it by member name (Caption, Refresh).
class StatusLabel : public automation::GuardedEvents<QLabel> {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

 public:
  explicit StatusLabel(QWidget* parent);
  QString Caption() const { return text(); }
  void setCaption(const QString& caption);
  Q_INVOKABLE void Refresh() {}

 signals:
  void captionChanged(const QString& caption);
};

// One column of a measurement grid as its set-up builds it.
struct ColumnSpec {
  int caption;  // language text; 0: the fixed text below
  QString fixedCaption;
  int widthTwips;  // -1: the grid's default
  bool centred;
  bool fetchStyle;
  bool greyBack;
  bool listButton;  // a drop-down button while EditMode is 0
  bool picture;     // a picture column: no cell cursor
  // The display position the column is moved to after it is built (0 the
  // leftmost); -1 leaves it after the columns built before it.
  int position = -1;
};

// The display order of columns built one by one in index order, each moved to
// its position right after it is built: a move to position p shifts the
// columns from p on one place to the right; a position beyond the columns
// built so far leaves the column where it is. Then the later moves (column,
// position) run in their order.
std::vector<int> displayOrder(const std::vector<ColumnSpec>& specs,
                              const std::vector<std::pair<int, int>>& laterMoves = {});

// What the glucose and blood-pressure grids share: a control over an unbound
// grid of the diary entries of one period and time window, kept in memory and
// answered cell by cell; the published members both have; the drop-down lists
// of events and comments laid over the grid; the context menu with New, Edit
// and Delete; the hidden status label; editing through the edit dialog
// (EditMode 1) or in the grid; the save that replaces the loaded selection.
class MeasurementGrid : public automation::Control, public grid::UnboundRowSource {
  Q_OBJECT
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(qint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledValue)
  Q_PROPERTY(QFont Font READ Font WRITE setFontValue)
  Q_PROPERTY(short BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(QVariant datefrom READ datefromValue WRITE setdatefrom)
  Q_PROPERTY(QVariant DateUntil READ DateUntilValue WRITE setDateUntil)
  Q_PROPERTY(QVariant TimeFrom READ TimeFromValue WRITE setTimeFrom)
  Q_PROPERTY(QVariant TimeUntil READ TimeUntilValue WRITE setTimeUntil)
  Q_PROPERTY(bool Editable READ Editable WRITE setEditable)
  Q_PROPERTY(short Style READ Style WRITE setStyle)
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColorValue)
  Q_PROPERTY(qint32 BorderStyle READ BorderStyle WRITE setBorderStyleValue)
  Q_PROPERTY(QVariant patid READ patid WRITE setpatid)
  Q_PROPERTY(bool ShowDate READ ShowDate WRITE setShowDate)
  Q_PROPERTY(bool ShowTime READ ShowTime WRITE setShowTime)
  Q_PROPERTY(bool ShowEvent READ ShowEvent WRITE setShowEvent)
  Q_PROPERTY(bool ShowComment READ ShowComment WRITE setShowComment)
  Q_PROPERTY(QVariant lstComments READ lstComments WRITE setlstComments)
  Q_PROPERTY(QString AppTitle READ AppTitle WRITE setAppTitle)
  Q_PROPERTY(QVariant DatabaseName READ DatabaseName WRITE setDatabaseName)
  Q_PROPERTY(bool AllowAddNew READ AllowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool AllowUpdate READ AllowUpdate WRITE setAllowUpdate)
  Q_PROPERTY(short EditMode READ EditMode WRITE setEditMode)
  Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE setConfirmDelete)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QString UserEventList READ UserEventList WRITE setUserEventList)

 public:
  // The kind's columns; the columns of date, time, value, method, event,
  // comment and lock picture.
  struct Layout {
    qint16 entryKind;
    int methodColumn;
    int eventColumn;
    int commentColumn;
    int lockColumn;
    int idColumn;
    qint16 eventListKind;
    bool normalStyle;  // the set-up gives the cells the named style "normal"
  };

  ~MeasurementGrid() override;

  // Loads the rows of the range (the load of the kind).
  Q_INVOKABLE virtual void RefreshData() = 0;
  // Mode 1 saves the rows: the entries loaded become the rows of the grid.
  // True when everything was stored; false (and StatusChanged says why) when
  // a pending row was refused or the file refused the save, which then
  // changed nothing. Another mode does nothing and gives false.
  Q_INVOKABLE virtual bool Action(short mode) = 0;
  // Closes the library-wide recordset, database and engine.
  Q_INVOKABLE void CleanUp();
  // Does nothing.
  Q_INVOKABLE void Refresh() {}

  // --- published members
  QString LanguageDLL() const { return languageDll_; }
  void setLanguageDLL(const QString& name);
  void setREGROOT(const QString& root);
  qint32 ForeColor() const { return foreColor_; }
  void setForeColor(qint32 value);
  bool Enabled() const { return enabled_; }
  void setEnabledValue(bool value);
  QFont Font() const { return font_; }
  void setFontValue(const QFont& value);
  short BackStyle() const { return backStyle_; }
  void setBackStyle(short value);
  QVariant datefromValue() const { return datefrom_; }
  void setdatefrom(const QVariant& value);
  QVariant DateUntilValue() const { return dateUntil_; }
  void setDateUntil(const QVariant& value);
  QVariant TimeFromValue() const { return timeFrom_; }
  void setTimeFrom(const QVariant& value);
  QVariant TimeUntilValue() const { return timeUntil_; }
  void setTimeUntil(const QVariant& value);
  bool Editable() const { return editable_; }
  void setEditable(bool value);
  short Style() const { return style_; }
  void setStyle(short value);
  quint32 BackColor() const { return backColor_; }
  void setBackColorValue(quint32 value);
  qint32 BorderStyle() const { return borderStyle_; }
  void setBorderStyleValue(qint32 value);
  QVariant patid() const { return patid_; }
  void setpatid(const QVariant& value);
  bool ShowDate() const { return showDate_; }
  void setShowDate(bool value);
  bool ShowTime() const { return showTime_; }
  void setShowTime(bool value);
  bool ShowEvent() const { return showEvent_; }
  void setShowEvent(bool value);
  bool ShowComment() const { return showComment_; }
  void setShowComment(bool value);
  bool ShowMethod() const { return showMethod_; }
  void setShowMethod(bool value);
  QVariant lstComments() const { return lstComments_; }
  void setlstComments(const QVariant& value);
  bool LockImportedData() const { return lockImported_; }
  void setLockImportedData(bool value);
  QString AppTitle() const { return appTitle_; }
  void setAppTitle(const QString& value);
  QVariant DatabaseName() const { return databaseName_; }
  void setDatabaseName(const QVariant& value);
  bool AllowAddNew() const;
  void setAllowAddNew(bool value);
  bool AllowUpdate() const;
  void setAllowUpdate(bool value);
  bool ShowPic() const { return showPic_; }
  virtual void setShowPic(bool value);
  short EditMode() const { return editMode_; }
  void setEditMode(short value);
  bool ConfirmDelete() const { return confirmDelete_; }
  void setConfirmDelete(bool value);
  QString DBPW() const;
  void setDBPW(const QString& value);
  QString UserEventList() const { return userEventList_; }
  void setUserEventList(const QString& value);

  // --- parts, for hosts that embed them and for tests
  grid::UnboundGrid* grid() const { return grid_; }
  QComboBox* eventList() const { return cbEvents_; }
  QComboBox* commentList() const { return cbComments_; }
  grid::GridDropDown* eventDropDown() const { return eventDropDown_; }
  grid::GridDropDown* commentDropDown() const { return commentDropDown_; }
  QMenu* contextMenu() const { return mnu1_; }
  QAction* menuEntry(int index) const { return mnu_[static_cast<size_t>(index)]; }
  QString statusText() const { return lblStatus_->Caption(); }
  // Whether the last load read the whole selection (false when the file could
  // not be opened or its query failed).
  bool lastLoadSucceeded() const { return source_.read; }
  std::int32_t count() const { return rowCount(); }
  // The menu opens without blocking (tests, and hosts that drive it).
  void setMenuPopupModal(bool modal) { menuModal_ = modal; }
  // Runs the context menu's command of that index.
  virtual void menuChoice(int index);
  // Prepares the context menu and opens it at the mouse position.
  virtual void ShowContextMenu();

 signals:
  // Declared for hosts; never raised.
  void Error(short iErrorID, const QString& sErrorMessage);
  void Click();
  void DblClick();
  void KeyDown(short KeyCode, short Shift);
  void KeyPress(short KeyAscii);
  void KeyUp(short KeyCode, short Shift);
  void MouseDown(short Button, short Shift, float x, float y);
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseUp(short Button, short Shift, float x, float y);
  // Raised.
  void StatusChanged(const QString& sMessage);
  void DataModified();
  void ConfigureColumns();

 protected:
  MeasurementGrid(const Layout& layout, const char* gridName, QWidget* parent);

  // --- the kind's rows
  virtual std::int32_t rowCount() const = 0;
  // Row index of a bookmark (kOutside -9999 outside the rows).
  virtual std::int32_t RowFromBookmark(const QVariant& bookmark, std::int32_t offset) const = 0;
  virtual QVariant GetRelativeBookmark(const QVariant& bookmark, std::int32_t offset) const = 0;
  virtual QVariant AppendRow() = 0;
  virtual bool DeleteRow(const QVariant& bookmark) = 0;
  // Throws an AutomationError when the value does not convert.
  virtual bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) = 0;
  virtual QVariant GetCellText(const QVariant& bookmark, int column) const = 0;
  // id and method of a row; nothing outside the rows.
  virtual std::optional<std::pair<std::int32_t, std::int16_t>> rowKey(std::int32_t row) const = 0;
  // The description of a row for the delete question and for the message
  // about a row the file refused.
  virtual QString deleteDescription(std::int32_t row) const = 0;

  // --- the kind's grid
  virtual std::vector<ColumnSpec> columnSpecs() const = 0;
  // Moves of columns to display positions after all columns are built.
  virtual std::vector<std::pair<int, int>> laterColumnMoves() const { return {}; }
  // The kind's grid-wide behaviour, set once after the columns are built.
  virtual void setUpGridBehaviour() {}
  virtual bool columnShown(int column) const = 0;
  virtual void fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) = 0;
  virtual void checkCell(int column, bool* cancel) = 0;
  virtual void checkRow(bool* cancel) = 0;
  // The event list is taken: the current row gets the chosen event.
  virtual void eventTaken() = 0;
  virtual void commentTaken() = 0;
  // An edit of a cell while EditMode is 1 (through the dialog).
  virtual void editInDialog(int column, int key, bool addNew, std::int32_t row) = 0;
  // The lists open for an unlocked row by the button handler.
  virtual bool listsMayOpen() const { return true; }
  // The context menu's commands of the kind.
  virtual void newEntryFromMenu() = 0;
  virtual void editEntryFromMenu(std::int32_t row) = 0;
  // Asks before a delete; false when the user said no.
  virtual bool confirmDelete(const QString& description) = 0;
  struct Selection;
  // Removes the stored entry of a row (the context menu's Delete) from what
  // the rows were read with when the user was asked (`asked`). False when
  // the file refused it (the error state says why).
  virtual bool deleteEntry(std::int32_t id, const Selection& asked);
  // The context menu's Delete after the question: removes the entry the user
  // was asked about, from the file its row was read from (the host may have
  // named and loaded another file while the question was shown), tells the
  // host of the change (before or after the rows are read again) and reads
  // the rows again. A delete the file refused changes nothing and is said in
  // the status text.
  void deleteAndReload(std::int32_t id, const Selection& asked, bool modifiedBeforeReload);

  // --- shared steps
  // Builds the columns, the named styles and the edit look; fills the lists.
  void InitGrid();
  // Sets the row count hint, clears the current row, rereads every cell and
  // makes the first row current.
  void showLoadedRows();
  void setStatus(const QString& text);
  void setStatusFromLanguage(int number, const QStringList& inserts = {});
  void fillLists();
  // Before a save: the grid's pending row is handed to the rows. False (with
  // the status text saying which row) when its checks refused it.
  bool commitPendingRow();
  // After a save: true when it stored everything; otherwise the status text
  // names the refused row, when the file named one.
  bool saveFinished(std::int32_t written);
  // When a save found that an entry the user changed was changed or deleted
  // in the file meanwhile (the row's index, -1 for an entry the user
  // removed): asks whether the user's changes are stored over it. True for yes.
  bool askOverwriteChangedElsewhere(std::int32_t row);
  // Whether the grid holds changes that the file does not (rows changed,
  // added or removed since the load or the last save, or a pending row).
  bool unsavedChanges() const;
  virtual bool rowsChanged() const = 0;
  // Before a dialog that writes to the file and after which the rows are
  // read again: the grid's unsaved changes are saved first. False when they
  // could not be saved; the dialog must not open then.
  bool saveBeforeDialog();
  QString databasePath() const;
  // What a load reads: a file with its password, a day template (0 the
  // diary), a period and a time window.
  struct Selection {
    database::EntryFile file;
    std::int32_t templateId = 0;
    OleDate from = 0, until = 0, timeFrom = 0, timeUntil = 0;

    bool operator==(const Selection&) const = default;
  };
  // The selection the host names now.
  Selection namedSelection() const;
  // The selection of the rows shown: the one they were read with, the one
  // named now before any load.
  Selection shownSelection() const;
  // The selection the next load reads: the rows shown while the user acts on
  // them from the grid (its menu, a record dialog, a day template), so that
  // the grid shows the entry acted on afterwards; else the one named now. A
  // load the host calls in its answer to the action's events is the host's:
  // it reads what the host names, and the action's own loads then read it
  // again as shown.
  Selection selectionToLoad() const {
    return actingOnShown_ && !automation::inHostsCall() ? shownSelection() : namedSelection();
  }
  // Runs a user's action on the rows shown: the loads it runs (its own and
  // the dispatcher's after a dialog) read the rows shown again.
  template <typename Action>
  void actOnShown(Action&& action) {
    const bool before = actingOnShown_;
    actingOnShown_ = true;
    // The host may destroy the grid at a box or dialog of the command: its
    // operation ends there and returns to nothing here.
    action();
    actingOnShown_ = before;
  }
  // The template id the host names now (0 the diary; only the therapy grids
  // have one).
  virtual std::int32_t namedTemplateId() const { return 0; }
  // A load read its rows with a selection; `read` false when it could not
  // read the whole selection.
  void loadedFrom(const Selection& selection, bool read);
  // The end of a load: the status text empty, or saying that the selection
  // could not be read, so that an empty or short grid is not taken for the
  // patient's entries.
  void sayLoadResult();
  // The file the rows shown belong to, with its password: the one they were
  // loaded from, the file named now before any load. Their saves, edits and
  // deletes open it with that password (PasswordOfFile).
  database::EntryFile saveFile() const { return shownSelection().file; }
  // The period of the rows shown: the one they were loaded for, the period
  // named now before any load. A date typed into a row and a day template
  // inserted from the menu belong to it, whatever period the host names now.
  OleDate shownFrom() const { return shownSelection().from; }
  OleDate shownUntil() const { return shownSelection().until; }
  OleDate dateFrom() const { return datefrom_; }
  OleDate dateUntil() const { return dateUntil_; }
  OleDate timeFrom() const { return timeFrom_; }
  OleDate timeUntil() const { return timeUntil_; }
  // Locked in the grid: imported (method not 0), LockImportedData on, not the row for adding.
  bool rowLockedInGrid() const;
  // Locked towards the dialog: method 1 or more with LockImportedData on; a
  // row that cannot be read counts as locked.
  bool rowLockedForDialog(std::int32_t row) const;
  // The current row of the grid: its index, or kOutside.
  std::int32_t currentRow() const;
  virtual void openList(int column);
  // The grid's before-edit and key-down events.
  virtual void beforeColumnEdit(int column, int key, bool* cancel);
  virtual void keyDownInGrid(int* keyCode, int shift);
  // The checks of the date cell (column 0) and the time cell (column 1) of a
  // changed cell; the time cell's text becomes the short time form.
  // `timeColumnOnRefusal` makes the time column current after a refused time.
  void checkDateOrTime(int column, const QString& typed, bool timeColumnOnRefusal, bool* cancel);
  void showMessage(int number, const QStringList& inserts, int buttons, int icon, const QString& title);
  // Text of a language number; the empty text without a language component.
  static QString text(int number, const QStringList& inserts = {});

  // The keys every diary grid's saved form begins with, "ForeColor" to
  // "ShowTime" (the read) and the grid's back colour to "ShowTime" (the write).
  void readFormHead(const BagReader& in);
  void writeFormHead(BagWriter& out) const;

  // Property writes: keep, mark under the key (none: no mark).
  template <typename T>
  void keep(T& member, const T& value, const char* key) {
    member = value;
    if (key != nullptr && !loading_) markPropertyChanged(QLatin1String(key));
  }

  const Layout layout_;
  grid::UnboundGrid* grid_;
  StatusLabel* lblStatus_;
  QComboBox* cbEvents_;
  QComboBox* cbComments_;
  grid::GridDropDown* eventDropDown_;
  grid::GridDropDown* commentDropDown_;
  QMenu* mnu1_;
  std::array<QAction*, 3> mnu_{};
  bool gridInitialised_ = false;
  bool menuModal_ = true;
  QPixmap imgLocked_;

  QString languageDll_;
  qint32 foreColor_ = 0;
  bool enabled_ = false;
  QFont font_;
  short backStyle_ = 0;
  OleDate datefrom_ = 0;
  OleDate dateUntil_ = 0;
  OleDate timeFrom_ = 0;
  OleDate timeUntil_ = 0;
  bool editable_ = true;
  short style_ = 0;
  quint32 backColor_ = 0;
  qint32 borderStyle_ = 0;
  QVariant patid_ = QVariant::fromValue<short>(0);
  bool showDate_ = true;
  bool showTime_ = true;
  bool showEvent_ = true;
  bool showComment_ = true;
  bool showMethod_ = true;
  QVariant lstComments_ = QVariant::fromValue<short>(0);
  bool lockImported_ = true;
  QString appTitle_;
  QVariant databaseName_;
  bool showPic_ = true;
  short editMode_ = 1;
  bool confirmDelete_ = false;
  QString userEventList_;

  // No change marks while the saved properties are read.
  bool loading_ = false;

  // Where the rows shown come from: the save writes them back there, whatever
  // the period, template or file named at save time.
  struct Source {
    bool loaded = false;  // a load ran
    bool read = true;     // it read the whole selection
    Selection selection;  // its password: the one a read that succeeded took
  } source_;
  bool actingOnShown_ = false;

  // The REGROOT get: the property is written only.
  QString regRootUnreadable() const;
  void showColumn(int column, bool shown);

  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void connectGrid();
  void buttonClick(int column);
  void mouseUpInGrid(int button, int shift, double x, double y);

  // UnboundRowSource
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override;
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override;
  void unboundDeleteRow(QVariant& bookmark) override;
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& approximatePosition) override;

 protected:
  // Raised by the pressure grid after each stored cell.
  bool modifiedOnWrite_ = false;
  // Column of the display switches, by switch.
  virtual int switchColumn(const char* name) const = 0;
};

}  // namespace zevaro::grids
