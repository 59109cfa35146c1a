#pragma once

#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QTableView>
#include <QVariant>
#include <vector>

#include "platform/automation/event_guard.h"
#include "platform/grid/cell_style.h"
#include "platform/grid/editor_history.h"
#include "platform/grid/unbound_row_source.h"

namespace zevaro::grid {

class GridModel;
class FooterRow;

// Where a point of the grid lies (pointAt).
enum GridArea : int {
  kAreaNotInGrid = 0,
  kAreaSplitHeader = 2,     // the corner above the record selectors
  kAreaRecordSelector = 4,  // the record selector column
  kAreaColumnHeader = 6,    // a column caption
  kAreaColumnFooter = 7,    // the footer row
  kAreaDataArea = 9,        // the rows, and the empty space below them
  kAreaGroupHeader = 11,    // the header strip outside the captions
};

// The settings of one column.
struct ColumnSettings {
  QString caption;
  int widthTwips = -1;  // -1: the grid's default width
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool visible = true;
  bool button = false;      // a drop-down button in the current cell
  bool fetchStyle = false;  // the grid asks for each cell's style
  QColor backColor;         // invalid: the grid's own
  QString dataField;
  QPixmap headerPicture;   // shown before the caption
  bool allowFocus = true;  // false: the cell cannot become current for editing
  QString footerText;
  QColor footerForeColor;
  int maxLength = 0;  // the most characters the cell editor takes; 0: no limit
};

// The unbound grid: a table view over a model that asks the owning control
// (an UnboundRowSource) for every cell value and hands every change back as
// a request. It keeps the changes of the current row until the row is left
// or updateRow() is called, then writes them cell by cell (or adds the new
// row) after the before-row-update check.
//
// Rows are shown from the row count hint (approxCount) and found by bookmark
// through the relative-bookmark request. With AllowAddNew an empty row for
// adding follows the rows.
//
// Editing: a key typed on a cell, a double click or F2 asks beforeColumnEdit
// (which may refuse); leaving the changed cell asks beforeColumnUpdate (which
// may refuse: the editor stays open with the user's text); leaving the changed
// row asks beforeRowUpdate (which may refuse: the row stays current). Escape
// undoes the cell edit, a second Escape the row's pending changes.
//
// Lines are typed one after another: moving off the row for adding (Down,
// Enter once its cell is closed, Tab past its last cell, a click below the
// rows) hands the typed line over, after the row check, and the next row for
// adding becomes current. Tab moves from cell to cell and on to the next line.
//
// Coordinates of the mouse notices and of pointAt are the grid widget's pixels.
class UnboundGrid : public automation::GuardedViewEvents<QTableView> {
  Q_OBJECT
  // 1 a frame around the current cell, 4 the current row highlighted with
  // the "highlightrow" style.
  Q_PROPERTY(int MarqueeStyle READ marqueeStyle WRITE setMarqueeStyle)
  Q_PROPERTY(bool RecordSelectors READ recordSelectors WRITE setRecordSelectors)
  // 0 no selection of rows, 1 simple, 2 extended.
  Q_PROPERTY(int MultiSelect READ multiSelect WRITE setMultiSelect)
  Q_PROPERTY(bool AllowAddNew READ allowAddNew WRITE setAllowAddNew)
  Q_PROPERTY(bool AllowUpdate READ allowUpdate WRITE setAllowUpdate)
  Q_PROPERTY(bool AllowDelete READ allowDelete WRITE setAllowDelete)
  Q_PROPERTY(int Appearance READ appearance WRITE setAppearance)
  Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
  Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
  Q_PROPERTY(int ApproxCount READ approxCount WRITE setApproxCount)
  Q_PROPERTY(bool ColumnFooters READ columnFooters WRITE setColumnFooters)

 public:
  explicit UnboundGrid(QWidget* parent = nullptr);
  ~UnboundGrid() override;

  void setRowSource(UnboundRowSource* source) { source_ = source; }

  // --- columns
  int columnCount() const { return static_cast<int>(columns_.size()); }
  void setColumnCount(int count);
  void removeAllColumns() { setColumnCount(0); }
  // Shows the columns left to right in this order of their indexes (their
  // display positions); a column not named keeps its place after them.
  void setColumnOrder(const std::vector<int>& order);
  std::vector<int> columnOrder() const;
  // Whether users may change the widths of the columns.
  void setColumnsResizable(bool resizable);
  // The last visible column reaches the grid's right edge.
  void setStretchLastColumn(bool stretch);
  const ColumnSettings& columnSettings(int column) const;
  void setColumnSettings(int column, const ColumnSettings& settings);
  void setColumnCaption(int column, const QString& caption);
  void setColumnWidthTwips(int column, int twips);
  void setColumnAlignment(int column, Qt::Alignment alignment);
  void setColumnVisible(int column, bool visible);
  bool isColumnVisible(int column) const;
  void setColumnButton(int column, bool button);
  void setColumnFetchStyle(int column, bool fetch);
  void setColumnBackColor(int column, const QColor& color);
  void setColumnDataField(int column, const QString& field);
  void setColumnAllowFocus(int column, bool allow);
  void setColumnFooterText(int column, const QString& text);
  void setColumnFooterForeColor(int column, const QColor& color);
  // Repaints one column's cells (their styles are asked again).
  void refreshColumn(int column);
  // Left edge and width of a column in the grid's pixels (as shown now).
  int columnLeft(int column) const;
  int columnWidthPixels(int column) const;
  // Top edge of the current row in the grid's pixels, -1 without one.
  int currentRowTop() const;
  // Height of the rows, in twips (the default follows the font).
  void setRowHeightTwips(int twips);
  // Row texts keep their line breaks (multi-line rows) or not.
  void setWrapCellText(bool wrap);

  // --- styles
  // "highlightrow" colours the current row with MarqueeStyle 4, "normal" the
  // cells; other names are kept for the owner.
  void setNamedStyle(const QString& name, const CellStyle& style);
  CellStyle namedStyle(const QString& name) const { return namedStyles_.value(name); }
  // The grid asks the owner for each row's style (fetchRowStyle).
  void setFetchRowStyle(bool fetch);

  // --- settings published by name
  int marqueeStyle() const { return marqueeStyle_; }
  void setMarqueeStyle(int style);
  bool recordSelectors() const;
  void setRecordSelectors(bool shown);
  int multiSelect() const { return multiSelect_; }
  void setMultiSelect(int mode);
  bool allowAddNew() const { return allowAddNew_; }
  void setAllowAddNew(bool allow);
  bool allowUpdate() const { return allowUpdate_; }
  void setAllowUpdate(bool allow) { allowUpdate_ = allow; }
  bool allowDelete() const { return allowDelete_; }
  void setAllowDelete(bool allow) { allowDelete_ = allow; }
  int appearance() const { return appearance_; }
  void setAppearance(int appearance);
  int borderStyle() const { return borderStyle_; }
  void setBorderStyle(int style);
  // Windows colour value (0x00BBGGRR, or a system colour with the high bit).
  uint backColor() const { return backColor_; }
  void setBackColor(uint color);
  bool columnFooters() const { return columnFooters_; }
  void setColumnFooters(bool shown);

  // --- rows
  // The row count hint: the number of rows of the owner (without the row for adding).
  int approxCount() const { return approxCount_; }
  void setApproxCount(int count);
  // Forgets the bookmarks and the pending changes, clears the current row and
  // reads every shown cell again.
  void rebind();
  // Lets go of the open cell editor and of the row being typed without
  // handing anything to the owner: the owner is about to show other rows (a
  // load), to which nothing typed into the rows shown before belongs. A
  // commit under way (the host loading in its answer to a cell handed over)
  // ends with nothing more of its row handed over.
  void dropTyped();
  Q_INVOKABLE void Refresh();

  // --- current cell
  // The bookmark of the current row; Null on the row for adding or without a row.
  QVariant bookmark() const;
  // Makes the row of that bookmark current (Null: no current row).
  void setBookmark(const QVariant& bookmark);
  // The current row counted from the first row (-1 none) and column.
  int row() const;
  void setRow(int row);
  int col() const;
  void setCol(int column);
  // The current row is the row for adding.
  bool addNewMode() const;
  // The bookmarks of the selected rows (MultiSelect 1 and 2).
  QVariantList selectedBookmarks() const;

  // The text of a cell of the current row as the user sees it: the open
  // editor's text, a pending change, or the owner's value. Writing it changes
  // the editor's text or makes a pending change of the row.
  QString cellText(int column) const;
  void setCellText(int column, const QString& text);
  // The value the owner holds for a cell of the current row (without pending changes).
  QVariant cellValue(int column) const;

  // Whether a cell editor is open; opening one edits the current cell without
  // asking beforeColumnEdit, closing one keeps its text (as after Enter).
  bool editActive() const;
  // Overtype: a character typed in the cell editor replaces the one after the
  // caret instead of being inserted.
  void setOvertype(bool overtype) { overtype_ = overtype; }
  bool overtype() const { return overtype_; }
  void setEditActive(bool active);
  QLineEdit* cellEditor() const { return editor_; }
  // The column of the open cell editor; -1 while none is open.
  int editorColumn() const { return editor_ && editorIndex_.isValid() ? editorIndex_.column() : -1; }
  // The moment of the open editor's text in its undo history: a text given
  // back by Undo or Redo has the moment it had when it was shown, each new
  // text a new one.
  int editorMoment() const { return editorHistory_.moment(); }
  // Writes the pending changes of the current row (the update operation);
  // false when the row check or the owner refused them.
  bool updateRow();
  // Whether the current row has changes not written yet.
  bool rowChanged() const { return !pending_.isEmpty(); }
  // Whether a cell holds a text typed and not handed to the owner yet: the
  // open editor's text or a pending change of the row.
  bool cellTyped(int column) const;

  // Where a point (grid pixels) lies: a GridArea.
  int pointAt(double x, double y) const;

 signals:
  // Before a cell editor opens; `keyAscii` is the character typed (0 for a
  // double click or F2). Setting *cancel refuses the edit.
  void beforeColumnEdit(int column, int keyAscii, bool* cancel);
  // Before a changed cell is kept; cellText(column) is the new text.
  void beforeColumnUpdate(int column, const QVariant& oldValue, bool* cancel);
  void afterColumnUpdate(int column);
  // Before the changes of a row are written.
  void beforeRowUpdate(bool* cancel);
  // The change notices: the editor's text changed; a row for adding was begun.
  void change();
  void addNewStarted();
  // A cell editor opened on a column of the current row; `typedBefore` tells
  // that it shows a text typed before and not handed over yet (false when the
  // key that opened it replaced that text).
  void editorOpened(int column, bool typedBefore);
  // The user changed the text of the open editor of `column` (before
  // change()); `anew` tells that nothing of the text before the change is
  // left (the editor was empty or its whole text selected), `restored` that
  // the change gave back a text the editor showed before (Undo, Redo, by any
  // route: keys, the editor's menu, code).
  void textTyped(int column, bool anew, bool restored);
  // A write, add or delete request was refused. *response 1 shows the grid's
  // own message, 0 none.
  void dataError(int error, int* response);
  // The drop-down button of the current cell was pressed.
  void buttonClick(int column);
  // A cell's look (columns with fetchStyle); condition is 0 for a plain cell,
  // 1 current, 2 highlighted row.
  void fetchCellStyle(int condition, int split, const QVariant& bookmark, int column, CellStyle* style);
  void fetchRowStyle(int split, const QVariant& bookmark, CellStyle* style);
  // Key pressed (Windows key code, shift state 1 shift, 2 ctrl, 4 alt);
  // setting *keyCode to 0 swallows the key.
  void keyDown(int* keyCode, int shift);
  // Mouse button released (1 left, 2 right, 4 middle).
  void mouseUp(int button, int shift, double x, double y);
  void doubleClick();
  // Another row or column became current.
  void rowColChange(const QVariant& lastBookmark, int lastColumn);

 protected:
  // Every event runs guarded, as one operation of the grid (gridEvent).
  bool event(QEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyboardSearch(const QString& search) override;
  void updateGeometries() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The filter itself; eventFilter runs it guarded.
  bool filterEvent(QObject* watched, QEvent* event);

 private:
  // Tab from cell to cell, then the table view's own handling.
  bool gridEvent(QEvent* event);
  friend class GridModel;
  friend class GridDelegate;
  friend class FooterRow;

  // Rows of the model: the owner's rows, then the row for adding.
  int modelRowCount() const { return approxCount_ + (allowAddNew_ ? 1 : 0); }
  bool isAddNewRow(int modelRow) const { return allowAddNew_ && modelRow == approxCount_; }
  QVariant bookmarkOfRow(int modelRow) const;
  QVariant ownerValue(int modelRow, int column) const;
  QString displayText(int modelRow, int column) const;
  CellStyle styleOf(int modelRow, int column) const;
  bool pendingRow(int modelRow) const { return !pending_.isEmpty() && modelRow == pendingRow_; }

  void applyColumn(int column);
  void applyColumns();
  int twipsToPixels(int twips) const;
  bool openEditor(const QModelIndex& index, QEvent* event);
  bool leaveEditor();  // commits and closes an open editor; false when refused
  // Lets go of an editor the grid no longer holds: hidden, out of the grid,
  // deleted once its own handling of an event has returned.
  void retireEditor(QLineEdit* editor);
  bool commitRow();
  void discardRow();
  // Moving off the row for adding: the line typed on it is handed to the
  // owner (after the row check) and the fresh row for adding below it becomes
  // current in `column`. False when nothing was typed on it or the line was
  // refused (it stays current with what was typed).
  bool finishNewLine(int column);
  // Tab and Shift+Tab: the next (previous) shown cell of the line, past the
  // end the first cell of the next line (before the start the last of the
  // previous one). False when there is no cell to go to.
  bool moveToNextCell(bool forward);
  // The next shown column from `column` in display order (-1: from the
  // edge), or -1 when there is none.
  int shownColumnFrom(int column, int step) const;
  bool belowTheRows(const QPoint& viewportPos) const;
  static QString cellTextOf(const QVariant& value);
  void emitMouseUp(QMouseEvent* event, const QPoint& gridPos);
  void layoutFooter();
  static int shiftState(Qt::KeyboardModifiers modifiers);

  UnboundRowSource* source_ = nullptr;
  GridModel* model_ = nullptr;
  FooterRow* footer_ = nullptr;
  std::vector<ColumnSettings> columns_;
  QHash<QString, CellStyle> namedStyles_;
  mutable std::vector<QVariant> bookmarks_;  // by model row, filled when asked
  mutable std::vector<bool> bookmarkKnown_;

  int approxCount_ = 0;
  int marqueeStyle_ = 4;
  int multiSelect_ = 0;
  bool allowAddNew_ = true;
  bool allowUpdate_ = true;
  bool allowDelete_ = false;
  int appearance_ = 1;
  int borderStyle_ = 1;
  uint backColor_ = 0x80000005;
  bool columnFooters_ = false;
  bool fetchRowStyle_ = false;
  bool wrapText_ = false;

  // The changes of the current row not written yet: column -> text.
  QMap<int, QString> pending_;
  int pendingRow_ = -1;
  bool addStarted_ = false;  // addNewStarted was raised for the pending row
  int addingBase_ = -1;      // during an add: the row count before it
  quint64 rebinds_ = 0;      // loads of other rows (rebind), counted
  QPointer<QLineEdit> editor_;
  QModelIndex editorIndex_;
  QString editorStartText_;
  bool editorReplacesAll_ = false;            // the open editor's next edit leaves nothing of its text
  EditorHistory::Selection editorSelection_;  // the open editor's selection, as it last told it
  EditorHistory editorHistory_;               // what the open editor's undo history tells of its changes
  bool editRefused_ = false;
  bool overtype_ = false;
  bool bypassEditCheck_ = false;
  // While the item view handles a double click: the cell whose editor it
  // asked for, opened once the view is done with the click.
  bool inDoubleClick_ = false;
  QPersistentModelIndex doubleClickedCell_;
  bool inCurrentChanged_ = false;
  bool committingRow_ = false;
  bool inGeometries_ = false;
};

}  // namespace zevaro::grid
