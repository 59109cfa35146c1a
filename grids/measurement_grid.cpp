/*
 * Shows the rows held by a derived grid in an unbound grid control, and turns what the user types,
 * picks from a list or chooses in the menu into changes of those rows. The inner grid asks for
 * texts and bookmarks through the unbound requests, which pass on to GetCellText, SetCellValue and
 * the row functions. A load ends in showLoadedRows, which sets up the columns the first time and
 * fills the lists each time. source_ remembers the file and period the rows came from, so later
 * commands act on these and not on properties the host has changed since. Unsaved input is stored
 * before a dialog or menu command, because the rows are then read again.
 */
#include "grids/measurement_grid.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/delete_data.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/record_writers.h"
#include "database/write_session.h"
#include "dialogs/edit_dispatcher.h"
#include "grids/measurement_grid_support.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/grid/virtual_keys.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

namespace {

// The row number the drop-down handlers take to mean that the grid stands on no row; the list is
// then matched against an empty text.
constexpr std::int32_t kOutside = -9999;
// The three bytes are equal, so this grey is the same whichever order red, green and blue are read
// in.
constexpr quint32 kMethodBack = 0xE0E0E0;
// Characters a comment cell takes: the text column holds 255, and the
// writers store a blank after the comment.
constexpr int kCommentLength = 254;

// The padlock of imported rows.
QPixmap lockPicture() {
  QPixmap picture(12, 14);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::darkGray, 2));
  // Qt counts arc angles in sixteenths of a degree, from three o'clock anticlockwise: 180 * 16 is
  // the upper half of the ellipse, the shackle. The body filled next starts at y 6 and covers the
  // shackle's ends.
  painter.drawArc(QRect(3, 1, 6, 8), 0, 180 * 16);
  painter.fillRect(QRect(1, 6, 10, 8), QColor(0xC0, 0x90, 0x20));
  return picture;
}

}  // namespace

// Works out the order from left to right by adding the columns one at a time and moving each to
// its wanted place at once, so a position refers to the columns added so far. With positions 0, 0
// and 1 the list grows from {0} to {1, 0} and then to {1, 2, 0}. The later moves are applied in
// turn to the complete list.
std::vector<int> displayOrder(const std::vector<ColumnSpec>& specs,
                              const std::vector<std::pair<int, int>>& laterMoves) {
  std::vector<int> order;
  const auto moveTo = [&order](int column, int position) {
    // A position outside the present list leaves the column where it is. One that passes is also
    // valid for the insert, since the list is then only one shorter.
    if (position < 0 || position >= static_cast<int>(order.size())) return;
    order.erase(std::find(order.begin(), order.end(), column));
    order.insert(order.begin() + position, column);
  };
  for (int column = 0; column < static_cast<int>(specs.size()); ++column) {
    order.push_back(column);
    // Column 2 with position 5 stays last here, as the list has just three entries by then. A move
    // to the right of columns not yet added has to come through laterMoves.
    moveTo(column, specs[static_cast<size_t>(column)].position);
  }
  for (const auto& [column, position] : laterMoves) {
    // moveTo erases what std::find returns, and erasing the end iterator is undefined, so a column
    // that does not exist must not reach it.
    if (column >= 0 && column < static_cast<int>(order.size())) moveTo(column, position);
  }
  return order;
}

StatusLabel::StatusLabel(QWidget* parent) : GuardedEvents(parent) {
  setObjectName(QStringLiteral("lblStatus"));
  hide();
}

// The label stays hidden and serves as the store of the status text. An unchanged caption is not
// reported again. The new text is set before the signal, so a host that reads it in its answer
// gets the new one.
void StatusLabel::setCaption(const QString& caption) {
  if (caption == text()) return;
  setText(caption);
  automation::emitToHost(this, &StatusLabel::captionChanged, caption);
}

// Builds the child controls and connects them, but does not set up columns: columnSpecs and the
// other overrides of a derived grid cannot be reached while its base is being constructed.
// InitGrid does that at the first load.
MeasurementGrid::MeasurementGrid(const Layout& layout, const char* gridName, QWidget* parent)
    : automation::Control(parent), layout_(layout) {
  grid_ = new grid::UnboundGrid(this);
  grid_->setObjectName(QLatin1String(gridName));
  grid_->setRowSource(this);
  grid_->move(0, 0);
  lblStatus_ = new StatusLabel(this);
  // Every status text reaches the host by this way alone: setStatus changes the label, and the
  // label's signal is passed on as StatusChanged without surrounding blanks.
  connect(lblStatus_, &StatusLabel::captionChanged, this, [this](const QString& caption) {
    automation::emitToHost(this, &MeasurementGrid::StatusChanged, common::trim(caption));
  });

  cbEvents_ = new QComboBox(this);
  cbEvents_->setObjectName(QStringLiteral("cbEvents"));
  cbComments_ = new QComboBox(this);
  cbComments_->setObjectName(QStringLiteral("cbComments"));
  cbComments_->setEditable(true);
  // Without this policy, Return in the editable box would add the typed comment to the list of
  // stock comments.
  cbComments_->setInsertPolicy(QComboBox::NoInsert);
  eventDropDown_ = new grid::GridDropDown(cbEvents_);
  commentDropDown_ = new grid::GridDropDown(cbComments_);
  // The list is matched to the current cell each time it gets the focus, because the row may have
  // changed since it was last open.
  connect(eventDropDown_, &grid::GridDropDown::focused, this, [this] {
    const std::int32_t row = currentRow();
    const QVariant bookmark = grid_->bookmark();
    common::MatchList(cbEvents_,
                      row == kOutside ? QString() : GetCellText(bookmark, layout_.eventColumn).toString(),
                      false);
  });
  connect(commentDropDown_, &grid::GridDropDown::focused, this, [this] {
    const std::int32_t row = currentRow();
    const QVariant bookmark = grid_->bookmark();
    common::MatchList(cbComments_,
                      row == kOutside ? QString() : GetCellText(bookmark, layout_.commentColumn).toString(),
                      false);
  });
  connect(eventDropDown_, &grid::GridDropDown::taken, this, [this] { eventTaken(); });
  connect(commentDropDown_, &grid::GridDropDown::taken, this, [this] { commentTaken(); });

  mnu1_ = new QMenu(this);
  mnu1_->setObjectName(QStringLiteral("mnu1"));
  for (int index = 0; index < 3; ++index) {
    QAction* entry = mnu1_->addAction(QString());
    entry->setObjectName(QStringLiteral("mnu"));
    // The three entries share one object name and are told apart by this property; the handler
    // uses its own copy of the index.
    entry->setProperty("Index", index);
    connect(entry, &QAction::triggered, this,
            [this, index] { automation::guardedSlot(this, [&] { menuChoice(index); }); });
    mnu_[static_cast<size_t>(index)] = entry;
  }
  imgLocked_ = lockPicture();
  connectGrid();
  setFocusPolicy(Qt::StrongFocus);
}

// CleanUp therefore also runs for a grid the host destroys without calling it.
MeasurementGrid::~MeasurementGrid() {
  CleanUp();
}

// Several of these signals carry a pointer for the answer (cancel, response, style, keyCode). The
// grid reads it when the emit returns, so the connections must stay direct and the handlers must
// finish their decision before returning.
void MeasurementGrid::connectGrid() {
  connect(grid_, &grid::UnboundGrid::beforeColumnEdit, this, &MeasurementGrid::beforeColumnEdit);
  connect(grid_, &grid::UnboundGrid::beforeColumnUpdate, this,
          [this](int column, const QVariant&, bool* cancel) { checkCell(column, cancel); });
  connect(grid_, &grid::UnboundGrid::beforeRowUpdate, this, [this](bool* cancel) { checkRow(cancel); });
  connect(grid_, &grid::UnboundGrid::change, this,
          [this] { automation::emitToHost(this, &MeasurementGrid::DataModified); });
  connect(grid_, &grid::UnboundGrid::addNewStarted, this,
          [this] { automation::emitToHost(this, &MeasurementGrid::DataModified); });
  connect(grid_, &grid::UnboundGrid::dataError, this, [](int, int* response) { *response = 0; });
  connect(grid_, &grid::UnboundGrid::buttonClick, this, &MeasurementGrid::buttonClick);
  connect(grid_, &grid::UnboundGrid::fetchCellStyle, this,
          [this](int, int, const QVariant& bookmark, int column, grid::CellStyle* style) {
            fetchStyle(bookmark, column, style);
          });
  connect(grid_, &grid::UnboundGrid::keyDown, this, &MeasurementGrid::keyDownInGrid);
  connect(grid_, &grid::UnboundGrid::mouseUp, this, &MeasurementGrid::mouseUpInGrid);
}

// --- requests of the grid

void MeasurementGrid::unboundReadData(const QVariant& bookmark, int column, QVariant& value) {
  // The grid keeps no data of its own: each cell's text is asked of the derived grid when it is
  // needed.
  value = GetCellText(bookmark, column);
}

// A refused value is reported to the grid by setting the bookmark to null. An automation error
// from SetCellValue counts as a refusal and goes no further. DataModified is sent only for an
// accepted value, and only if modifiedOnWrite_ asks for it.
void MeasurementGrid::unboundWriteData(QVariant& bookmark, int column, const QVariant& value) {
  bool accepted = false;
  try {
    accepted = SetCellValue(bookmark, column, value);
  } catch (const automation::AutomationError&) {
    accepted = false;
  }
  if (!accepted) {
    bookmark = QVariant();
    return;
  }
  if (modifiedOnWrite_) automation::emitToHost(this, &MeasurementGrid::DataModified);
}

void MeasurementGrid::unboundAddData(QVariant& bookmark, int column, const QVariant& value) {
  // A null bookmark means the new row does not exist yet, so it is appended with its first value;
  // further values arrive with the bookmark given back here.
  if (bookmark.isNull()) bookmark = AppendRow();
  if (bookmark.isNull()) return;
  bool accepted = false;
  try {
    accepted = SetCellValue(bookmark, column, value);
  } catch (const automation::AutomationError&) {
    accepted = false;
  }
  if (!accepted) {
    // One refused value takes the whole new row away again, with the values accepted before it, so
    // no half-filled row stays behind.
    DeleteRow(bookmark);
    bookmark = QVariant();
  }
}

void MeasurementGrid::unboundDeleteRow(QVariant& bookmark) {
  if (!DeleteRow(bookmark)) bookmark = QVariant();
}

void MeasurementGrid::unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                                 int& approximatePosition) {
  bookmark = GetRelativeBookmark(start, offset);
  // A null bookmark says there is no row at that offset; the approximate position is then left as
  // the grid passed it.
  if (!bookmark.isNull()) approximatePosition = RowFromBookmark(bookmark, 0);
}

// --- set-up

QString MeasurementGrid::text(int number, const QStringList& inserts) {
  // A text that cannot be loaded becomes an empty string here, whereas setStatusFromLanguage
  // leaves the status as it was in that case.
  return common::loadres(number, inserts).value_or(QString());
}

// Applies the derived grid's column specifications to the grid, then order, styles, edit mode and
// lists. showLoadedRows runs it at the first load only, so captions and list buttons are those
// that held at that moment.
void MeasurementGrid::InitGrid() {
  const std::vector<ColumnSpec> specs = columnSpecs();
  grid_->setColumnCount(static_cast<int>(specs.size()));
  for (int column = 0; column < static_cast<int>(specs.size()); ++column) {
    const ColumnSpec& spec = specs[static_cast<size_t>(column)];
    grid::ColumnSettings settings;
    // Caption number 0 stands for a column whose caption does not come from the language texts.
    settings.caption = spec.caption != 0 ? text(spec.caption) : spec.fixedCaption;
    settings.widthTwips = spec.widthTwips;
    if (spec.centred) settings.alignment = Qt::AlignCenter;
    settings.visible = columnShown(column);
    settings.fetchStyle = spec.fetchStyle;
    if (spec.greyBack) settings.backColor = canvas::toQColor(kMethodBack);
    // The button opens a list inside the grid, which is of use only in edit mode 0; in mode 1
    // beforeColumnEdit sends each edit to a dialog.
    settings.button = spec.listButton && editMode_ == 0;
    settings.allowFocus = !spec.picture;
    // The comment is stored with a blank after it in a text column of 255.
    if (column == layout_.commentColumn) settings.maxLength = kCommentLength;
    grid_->setColumnSettings(column, settings);
  }
  grid_->setColumnOrder(displayOrder(specs, laterColumnMoves()));
  setUpGridBehaviour();
  grid::CellStyle highlight;
  // OLE colours hold blue in the high byte and red in the low one, so 0xFF0000 is blue: a
  // highlighted row is white on blue.
  highlight.backColor = canvas::toQColor(0xFF0000);
  highlight.foreColor = canvas::toQColor(0xFFFFFF);
  grid_->setNamedStyle(QStringLiteral("highlightrow"), highlight);
  if (layout_.normalStyle) {
    grid::CellStyle normal;
    normal.backColor = canvas::toQColor(0xFFFFFF);
    normal.foreColor = canvas::toQColor(0);
    grid_->setNamedStyle(QStringLiteral("normal"), normal);
  }
  common::SetGridEditMode(grid_, editMode_);
  fillLists();
}

void MeasurementGrid::fillLists() {
  // The lists offer the own events and stock comments of the file the rows
  // were read from: a row is given the event and comment of its own file.
  const QString path = saveFile().path;
  common::FillEventCombo(path, cbEvents_, userEventList_, layout_.eventListKind);
  database::db_FillComments(path, *cbComments_);
  cbComments_->model()->sort(0);
  // A combo box selects its first entry when it is filled; this takes the selection away, so no
  // comment appears chosen before a cell is matched.
  cbComments_->setCurrentIndex(-1);
}

// Called once the derived grid holds the new rows, since rowCount and the lists' file are taken
// from them. The order counts: typed input is dropped first, and the columns exist before the grid
// is bound again.
void MeasurementGrid::showLoadedRows() {
  // What the user was typing belongs to the rows shown until now: it is let
  // go before the new rows take their place, so that leaving the editor hands
  // it to none of them (the host loading another file or period in its
  // answer to the typing).
  grid_->dropTyped();
  grid_->setApproxCount(rowCount());
  if (!gridInitialised_) {
    InitGrid();
    gridInitialised_ = true;
  } else {
    // Every load reads the lists again with its rows' file.
    fillLists();
  }
  // The old bookmark belongs to a row of the load before and might name another row now, so the
  // grid starts without one.
  grid_->setBookmark(QVariant());
  grid_->rebind();
}

// A database name that cannot be converted to text gives an empty path and no error.
QString MeasurementGrid::databasePath() const {
  return automation::cStr(databaseName_).valueOr(QString());
}

// The selection as the host's properties describe it at this moment, whether or not it has been
// loaded.
MeasurementGrid::Selection MeasurementGrid::namedSelection() const {
  return {database::EntryFile::named(databasePath()),
          namedTemplateId(),
          datefrom_,
          dateUntil_,
          timeFrom_,
          timeUntil_};
}

// The selection the shown rows were read with. If the host sets DatabaseName or the dates after a
// load, this still names the old file and period until the next load.
MeasurementGrid::Selection MeasurementGrid::shownSelection() const {
  return source_.loaded ? source_.selection : namedSelection();
}

// Records where the rows came from, also for a load that failed: loaded becomes true in either
// case, and read tells whether the rows could be read.
void MeasurementGrid::loadedFrom(const Selection& selection, bool read) {
  Selection shown = selection;
  shown.file = database::EntryFile::afterRead(selection.file.path, read);
  source_ = Source{true, read, shown};
}

void MeasurementGrid::sayLoadResult() {
  if (source_.read) {
    // What the load's steps left in the library's error state (a catalogue
    // or a list with no row) is no failure: a load that read its rows
    // soundly leaves none behind for the code that runs after it.
    automation::errorState().clear();
    setStatus(QString());
  } else {
    setStatusFromLanguage(common::kEntriesNotReadText);
  }
}

void MeasurementGrid::setStatus(const QString& text) {
  lblStatus_->setCaption(text);
}

void MeasurementGrid::setStatusFromLanguage(int number, const QStringList& inserts) {
  if (const std::optional<QString> caption = common::loadres(number, inserts)) setStatus(*caption);
}

bool MeasurementGrid::commitPendingRow() {
  // The row number is taken before updateRow, whose handlers run host code and may move the grid.
  // The message counts from one: row 0 is reported as 1.
  const int row = grid_->row();
  // The host may destroy the grid in its answer to the row's change: the
  // save that asked for the row ends there.
  const bool committed = grid_->updateRow();
  if (committed) return true;
  setStatusFromLanguage(9601, {QString::number(row + 1)});
  return false;
}

// Tells the user and the host how a save ended and returns whether it succeeded. A negative count
// means failure; zero is a success with nothing written.
bool MeasurementGrid::saveFinished(std::int32_t written) {
  if (written >= 0) {
    setStatus(QString());
    return true;
  }
  // One message that names the refused row, when the file named one; the
  // status text says the same to the host.
  const std::int32_t refused = database::db_LastRefusedRow();
  // The refused row is used only if it lies within the rows held. Row 4 gives the inserts "5" and
  // its description with text 9602; without a usable row the general text 627 is shown.
  const QStringList inserts = refused >= 0 && refused < rowCount()
                                  ? QStringList{QString::number(refused + 1), deleteDescription(refused)}
                                  : QStringList{};
  const int number = inserts.isEmpty() ? 627 : 9602;
  ui::ui().beep();
  // The host may close the grid while the message is shown.
  showMessage(number, inserts, int(ui::MessageButtons::Ok), int(ui::MessageIcon::Exclamation), appTitle_);
  setStatusFromLanguage(number, inserts);
  return false;
}

// Returns true only for an explicit Yes, so a box closed in another way overwrites nothing. A row
// outside the rows held is asked about with the general text, without number or description.
bool MeasurementGrid::askOverwriteChangedElsewhere(std::int32_t row) {
  ui::MessageBox box;
  box.text = row >= 0 && row < rowCount()
                 ? text(common::kChangedElsewhereRowText, {QString::number(row + 1), deleteDescription(row)})
                 : text(common::kChangedElsewhereText);
  box.buttons = ui::MessageButtons::YesNo;
  box.icon = ui::MessageIcon::Question;
  box.title = appTitle_;
  box.defaultButton = 1;  // No: nothing is overwritten by a key pressed on
  ui::ui().beep();
  return ui::showMessage(box) == ui::MessageAnswer::Yes;
}

// Unsaved input can sit in three places: a changed row the grid has not yet handed over, an open
// cell editor, and rows already changed but not stored. An open editor counts even if nothing was
// typed in it.
bool MeasurementGrid::unsavedChanges() const {
  return grid_->rowChanged() || grid_->cellEditor() != nullptr || rowsChanged();
}

// False means the save failed, and the caller must then give up its dialog or command: reading the
// rows again would discard the input.
bool MeasurementGrid::saveBeforeDialog() {
  if (!unsavedChanges()) return true;
  return Action(1);
}

void MeasurementGrid::CleanUp() {
  // These three objects belong to the database layer and are not members of this grid.
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

// --- current row and locks

std::int32_t MeasurementGrid::currentRow() const {
  return RowFromBookmark(grid_->bookmark(), 0);
}

// A row being added is never locked, and neither is one without a key, so that it can be filled
// in.
bool MeasurementGrid::rowLockedInGrid() const {
  if (!lockImported_ || grid_->addNewMode()) return false;
  const auto key = rowKey(currentRow());
  return key && key->second != 0;
}

bool MeasurementGrid::rowLockedForDialog(std::int32_t row) const {
  const auto key = rowKey(row);
  // Unlike in the grid, a row without a key counts as locked here, even when LockImportedData is
  // off: there is no entry a dialog could open.
  if (!key) return true;
  return lockImported_ && key->second >= 1;
}

void MeasurementGrid::showMessage(int number, const QStringList& inserts, int buttons, int icon,
                                  const QString& title) {
  ui::messageBox(text(number, inserts), static_cast<ui::MessageButtons>(buttons),
                 static_cast<ui::MessageIcon>(icon), title);
}

// --- editing

void MeasurementGrid::beforeColumnEdit(int column, int key, bool* cancel) {
  // The row is taken before the save below and handed to the dialog as it was when the edit began,
  // while addNewMode is asked only after the save.
  const std::int32_t row = currentRow();
  if (editMode_ == 1) {
    *cancel = true;
    // The rows are read again after the dialog: what the grid holds unsaved
    // is stored first, so that nothing typed is lost.
    if (!saveBeforeDialog()) return;
    actOnShown([&] { editInDialog(column, key, grid_->addNewMode(), row); });
    return;
  }
  // The method column is never edited by typing, in locked rows or others.
  if (column == layout_.methodColumn) {
    *cancel = true;
    return;
  }
  if (rowLockedInGrid()) {
    // In a locked row the comment alone stays open to editing; any other column is refused with a
    // message.
    if (column == layout_.commentColumn) return;
    *cancel = true;
    ui::ui().beep();
    showMessage(688, {}, int(ui::MessageButtons::Ok), int(ui::MessageIcon::Information), appTitle_);
    grid_->setFocus();
    return;
  }
  // Events are only picked: typing is cancelled and the list opens in its place.
  if (column == layout_.eventColumn) {
    *cancel = true;
    openList(column);
  }
}

// Column 0 is checked as a date against the shown period; whatever else is passed is treated as a
// time, so callers must pass no other column. cancel is only ever set to true, so a refusal made
// earlier is kept.
void MeasurementGrid::checkDateOrTime(int column, const QString& typed, bool timeColumnOnRefusal,
                                      bool* cancel) {
  if (column == 0) {
    if (dateInRange(typed, shownFrom(), shownUntil())) return;
    ui::ui().beep();
    showMessage(600, {exampleDate()}, int(ui::MessageButtons::Ok), int(ui::MessageIcon::None), appTitle_);
    *cancel = true;
    return;
  }
  OleDate time = 0;
  if (common::CheckTime(typed, time, nullptr, false)) {
    // An accepted time is written back to column 1 in the short time format, so the cell shows one
    // form however the time was typed.
    grid_->setCellText(1, automation::oleFormat(time, QStringLiteral("Short Time")));
    return;
  }
  ui::ui().beep();
  *cancel = true;
  // Brings the user back to the time cell when the check was not started by leaving that cell.
  if (timeColumnOnRefusal) grid_->setCol(1);
}

void MeasurementGrid::buttonClick(int column) {
  openList(column);
}

void MeasurementGrid::openList(int column) {
  if (!listsMayOpen()) return;
  const int top = grid_->currentRowTop();
  // A negative top means the current row is not in view, so there is no cell to place the list
  // over.
  if (top < 0) return;
  const int left = grid_->x() + grid_->columnLeft(column);
  const int height = grid_->rowHeight(grid_->row());
  if (column == layout_.eventColumn) {
    eventDropDown_->showOver(QRect(left, grid_->y() + top, grid_->columnWidthPixels(column), height));
  } else if (column == layout_.commentColumn) {
    // Comments are long, so their list reaches from its column to the grid's right edge: in a grid
    // 600 wide with the column at 420 it is 180 wide, whatever the column's own width.
    const int width = grid_->width() - grid_->columnLeft(column);
    commentDropDown_->showOver(QRect(left, grid_->y() + top, width, height));
  }
}

void MeasurementGrid::keyDownInGrid(int* keyCode, int shift) {
  Q_UNUSED(shift);
  if (*keyCode == grid::kKeyReturn) {
    if (grid_->col() == layout_.eventColumn && !eventDropDown_->isShown()) openList(layout_.eventColumn);
    if (grid_->col() == layout_.commentColumn && !commentDropDown_->isShown())
      openList(layout_.commentColumn);
    return;
  }
  // Setting the key code to 0 takes the key from the grid. Delete works with one selected row and
  // is ignored with two or more.
  if (*keyCode == grid::kKeyDelete && grid_->selectedBookmarks().size() > 1) *keyCode = 0;
}

void MeasurementGrid::mouseUpInGrid(int button, int shift, double x, double y) {
  Q_UNUSED(shift);
  // Button 2 is the right button. On a header it asks the host to configure the columns, on the
  // data it opens the menu, and elsewhere it does nothing.
  if (button != 2) return;
  const int area = grid_->pointAt(x, y);
  if (area == grid::kAreaSplitHeader || area == grid::kAreaColumnHeader || area == grid::kAreaGroupHeader) {
    automation::emitToHost(this, &MeasurementGrid::ConfigureColumns);
  } else if (area == grid::kAreaDataArea) {
    ShowContextMenu();
  }
}

// --- context menu

void MeasurementGrid::ShowContextMenu() {
  // The captions are loaded at every opening, so a changed language shows the next time. A text
  // that is missing leaves the caption as it was.
  for (int index = 0; index < 3; ++index) {
    if (const auto caption = common::loadres(5760 + index))
      mnu_[static_cast<size_t>(index)]->setText(*caption);
  }
  const auto key = rowKey(currentRow());
  mnu_[0]->setVisible(grid_->allowAddNew());
  // Edit and delete need a stored entry. A row whose id is still 0 has none, so both commands are
  // hidden for it.
  const bool onEntry = key && key->first != 0;
  mnu_[1]->setVisible(onEntry);
  mnu_[2]->setVisible(onEntry);
  if (key) {
    // Replaces the caption set in the loop above: lock value 0 gives text 5754, and 1 or more
    // gives 5753.
    if (const auto caption = common::loadres(key->second < 1 ? 5754 : 5753)) mnu_[1]->setText(*caption);
  }
  if (menuModal_) {
    // exec does not return until the menu is closed, and host code may run meanwhile, hence the
    // wrapper. popup returns at once.
    automation::hostCode([this] { mnu1_->exec(QCursor::pos()); });
  } else {
    mnu1_->popup(QCursor::pos());
  }
}

void MeasurementGrid::menuChoice(int index) {
  automation::runOperation(this, [&] {
    // Each command reads the rows again afterwards: what the grid holds unsaved
    // is stored first (which also gives new rows the keys of their entries).
    if (index < 0 || index > 2 || !saveBeforeDialog()) return;
    // Row and key are read only after the save, since a new row has no id before it.
    const std::int32_t row = currentRow();
    const auto key = rowKey(row);
    // The commands act on the rows shown, and the rows are read again as shown.
    actOnShown([&] {
      switch (index) {
        case 0:
          newEntryFromMenu();
          return;
        case 1:
          editEntryFromMenu(row);
          return;
        default: {
          if (!key) return;
          const QString description = deleteDescription(row);
          // The selection is copied before the question is shown, so the delete goes to the file
          // the user was asked about, even if the host changes its properties meanwhile.
          const Selection asked = shownSelection();
          // A grid destroyed while the question is shown deletes nothing.
          if (!confirmDelete(description)) return;
          deleteAndReload(key->first, asked, true);
          return;
        }
      }
    });
  });
}

// Deletes by id in the file of the given selection. The password object must stay a named
// variable: a temporary would be destroyed before the delete runs.
bool MeasurementGrid::deleteEntry(std::int32_t id, const Selection& asked) {
  // The row's entry is in the file its row was read from.
  const database::PasswordOfFile password(asked.file);
  return database::db_DeleteData(asked.file.path, layout_.entryKind, id, 0, 0, 0, 0, QString(), QString());
}

// Deletes one entry and reads the rows again, also when the delete failed, so the grid shows what
// the file holds. The flag chooses whether the host hears DataModified before or after the reload;
// a failed delete sends none.
void MeasurementGrid::deleteAndReload(std::int32_t id, const Selection& asked, bool modifiedBeforeReload) {
  // Cleared first, so that a failure text read below comes from this delete and not from an
  // earlier step.
  automation::errorState().clear();
  const bool deleted = deleteEntry(id, asked);
  // The text is kept now because a successful reload clears the error state.
  const QString failure = deleted ? QString() : automation::errorState().failureText();
  // The host may destroy the grid in its answer to DataModified.
  if (deleted && modifiedBeforeReload) automation::emitToHost(this, &MeasurementGrid::DataModified);
  RefreshData();
  if (deleted && !modifiedBeforeReload) automation::emitToHost(this, &MeasurementGrid::DataModified);
  // Told after the reload, whose end sets the status text.
  if (!deleted) setStatus(failure);
}

// --- saved form

void MeasurementGrid::readFormHead(const BagReader& in) {
  // The fields are set directly and not through the setters, so reading a form does not mark its
  // properties as changed.
  foreColor_ = in.lng("ForeColor", 0);
  enabled_ = in.boolean("Enabled", false);
  font_ = in.font("Font", QApplication::font());
  backStyle_ = in.integer("BackStyle", 0);
  grid_->setBorderStyle(in.lng("BorderStyle", 1));
  datefrom_ = in.date("DateFrom");
  dateUntil_ = in.date("DateUntil");
  timeFrom_ = in.date("TimeFrom");
  timeUntil_ = in.date("TimeUntil");
  editable_ = in.boolean("Editable", true);
  style_ = in.integer("Style", 0);
  backColor_ = in.colour("BackColor", 0);
  borderStyle_ = in.lng("BorderStyle", 0);
  patid_ = in.held("PatId", QVariant::fromValue<short>(0));
  showDate_ = in.boolean("ShowDate", true);
  showTime_ = in.boolean("ShowTime", true);
}

// The defaults must agree with those in readFormHead. The default font is the application's font
// at the time of the call, not a fixed one.
void MeasurementGrid::writeFormHead(BagWriter& out) const {
  out.colour("BackColor", grid_->backColor(), kSystemWindowColour);
  out.lng("ForeColor", foreColor_, 0);
  out.boolean("Enabled", enabled_, false);
  out.font("Font", font_, QApplication::font());
  out.integer("BackStyle", backStyle_, 0);
  out.lng("BorderStyle", grid_->borderStyle(), 1);
  out.date("DateFrom", datefrom_);
  out.date("DateUntil", dateUntil_);
  out.date("TimeFrom", timeFrom_);
  out.date("TimeUntil", timeUntil_);
  out.boolean("Editable", editable_, true);
  out.integer("Style", style_, 0);
  out.colour("BackColor", backColor_, 0);
  out.lng("BorderStyle", borderStyle_, 0);
  out.held("PatId", patid_, QVariant::fromValue<short>(0));
  out.boolean("ShowDate", showDate_, true);
  out.boolean("ShowTime", showTime_, true);
}

// --- published members

void MeasurementGrid::setLanguageDLL(const QString& name) {
  // Column captions are read by InitGrid at the first load, so a name set later does not by itself
  // change them; the menu and messages load their texts when shown.
  languageDll_ = name;
  common::createLanguageComponent(name);
}

void MeasurementGrid::setREGROOT(const QString& root) {
  // The root is kept for the whole library, not per grid: the value set last holds for all.
  common::library().sRegRoot = root;
}

QString MeasurementGrid::regRootUnreadable() const {
  throw automation::AutomationError(automation::AutomationError::kPropertyWriteOnly);
}

void MeasurementGrid::setForeColor(qint32 value) {
  keep(foreColor_, value, "ForeColor");
}
void MeasurementGrid::setEnabledValue(bool value) {
  keep(enabled_, value, "Enabled");
}
void MeasurementGrid::setFontValue(const QFont& value) {
  keep(font_, value, "Font");
}
void MeasurementGrid::setBackStyle(short value) {
  keep(backStyle_, value, "BackStyle");
}
// This and the three setters below convert before they store: a value that is no date raises an
// error and leaves the old one in place.
void MeasurementGrid::setdatefrom(const QVariant& value) {
  keep(datefrom_, automation::cDate(value).orThrow(), "DateFrom");
}
void MeasurementGrid::setDateUntil(const QVariant& value) {
  keep(dateUntil_, automation::cDate(value).orThrow(), "DateUntil");
}
void MeasurementGrid::setTimeFrom(const QVariant& value) {
  keep(timeFrom_, automation::cDate(value).orThrow(), "TimeFrom");
}
void MeasurementGrid::setTimeUntil(const QVariant& value) {
  keep(timeUntil_, automation::cDate(value).orThrow(), "TimeUntil");
}
void MeasurementGrid::setEditable(bool value) {
  automation::runOperation(this, [&] {
    keep(editable_, value, "Editable");
    // Editable and AllowUpdate drive the same switch of the inner grid, so whichever is set last
    // decides.
    grid_->setAllowUpdate(value);
  });
}
void MeasurementGrid::setStyle(short value) {
  keep(style_, value, "Style");
}
void MeasurementGrid::setBackColorValue(quint32 value) {
  keep(backColor_, value, "BackColor");
}
void MeasurementGrid::setBorderStyleValue(qint32 value) {
  keep(borderStyle_, value, "BorderStyle");
}
void MeasurementGrid::setpatid(const QVariant& value) {
  keep(patid_, value, "PatId");
}

void MeasurementGrid::showColumn(int column, bool shown) {
  // Before the first load the grid may not have its columns yet. The switch is then only kept, and
  // InitGrid asks columnShown when it makes the column.
  if (column >= 0 && column < grid_->columnCount()) grid_->setColumnVisible(column, shown);
}

void MeasurementGrid::setShowDate(bool value) {
  automation::runOperation(this, [&] {
    keep(showDate_, value, "ShowDate");
    showColumn(switchColumn("ShowDate"), value);
  });
}
void MeasurementGrid::setShowTime(bool value) {
  automation::runOperation(this, [&] {
    keep(showTime_, value, "ShowTime");
    showColumn(switchColumn("ShowTime"), value);
  });
}
void MeasurementGrid::setShowEvent(bool value) {
  automation::runOperation(this, [&] {
    keep(showEvent_, value, "ShowEvent");
    showColumn(switchColumn("ShowEvent"), value);
  });
}
void MeasurementGrid::setShowComment(bool value) {
  automation::runOperation(this, [&] {
    keep(showComment_, value, "ShowComment");
    showColumn(switchColumn("ShowComment"), value);
  });
}
void MeasurementGrid::setShowMethod(bool value) {
  automation::runOperation(this, [&] {
    keep(showMethod_, value, "ShowMethod");
    showColumn(switchColumn("ShowMethod"), value);
  });
}
void MeasurementGrid::setlstComments(const QVariant& value) {
  keep(lstComments_, value, "lstComments");
}
// Sets the library-wide copy as well as the control's own value, so it can also affect code
// outside this grid.
void MeasurementGrid::setLockImportedData(bool value) {
  automation::runOperation(this, [&] {
    keep(lockImported_, value, "LockImportedData");
    common::library().bLockImported = value;
  });
}
void MeasurementGrid::setAppTitle(const QString& value) {
  keep(appTitle_, value, "AppTitle");
}
void MeasurementGrid::setDatabaseName(const QVariant& value) {
  keep(databaseName_, value, "DatabaseName");
}

bool MeasurementGrid::AllowAddNew() const {
  return grid_->allowAddNew();
}
// The inner grid holds this value and there is no field for it here. It also decides whether the
// menu offers a new entry. While a form is loading, nothing is marked as changed.
void MeasurementGrid::setAllowAddNew(bool value) {
  grid_->setAllowAddNew(value);
  if (!loading_) markPropertyChanged(QStringLiteral("AllowAddNew"));
}
bool MeasurementGrid::AllowUpdate() const {
  return grid_->allowUpdate();
}
void MeasurementGrid::setAllowUpdate(bool value) {
  grid_->setAllowUpdate(value);
  if (!loading_) markPropertyChanged(QStringLiteral("AllowUpdate"));
}
// Unlike the other Show switches, this touches no column; a derived grid can override it to do
// more, as the insulin grid does.
void MeasurementGrid::setShowPic(bool value) {
  keep(showPic_, value, "ShowPic");
}
void MeasurementGrid::setEditMode(short value) {
  // The mode is kept as well as applied, because beforeColumnEdit reads it at each edit and
  // InitGrid applies it again.
  editMode_ = value;
  common::SetGridEditMode(grid_, value);
  if (!loading_) markPropertyChanged(QStringLiteral("EditMode"));
}
void MeasurementGrid::setConfirmDelete(bool value) {
  keep(confirmDelete_, value, "ConfirmDelete");
}
// The password is one value for the whole library, so setting it on one grid sets it for all of
// them.
QString MeasurementGrid::DBPW() const {
  return common::library().sDBPassword;
}
void MeasurementGrid::setDBPW(const QString& value) {
  common::library().sDBPassword = value;
  if (!loading_) markPropertyChanged(QStringLiteral("DBPW"));
}
void MeasurementGrid::setUserEventList(const QString& value) {
  // The event list is built from this value in fillLists, so a change shows at the next load.
  keep(userEventList_, value, nullptr);
}

// --- focus and size

void MeasurementGrid::focusInEvent(QFocusEvent* event) {
  automation::Control::focusInEvent(event);
  // The control itself takes no typing; the focus goes on to the inner grid, so that keys reach
  // its cells.
  grid_->setFocus();
}

void MeasurementGrid::resizeEvent(QResizeEvent* event) {
  automation::Control::resizeEvent(event);
  // The inner grid fills the whole control; the status label needs no room because it is hidden.
  grid_->setGeometry(0, 0, width(), height());
}

}  // namespace zevaro::grids
