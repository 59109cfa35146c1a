#include "platform/grid/unbound_grid.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <utility>

#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/virtual_keys.h"
#include "platform/ui/retirable.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grid {

namespace {

// The number a refused write, add or delete request reports with dataError.
constexpr int kErrorRequestRefused = 16389;

const ColumnSettings& noColumn() {
  static const ColumnSettings settings;
  return settings;
}

// The cell editor, which the grid lets go of also from inside the editor's
// own handling of a key (the edit ends, a reload, the grid goes). It tells
// what caused a change of its text while it handles it: a key or an input
// that edits, or the Undo or the Redo of its keys or its own menu. A change
// made by a call of code comes with no cause.
class CellEditor : public ui::Retirable<QLineEdit> {
 public:
  using Cause = EditorHistory::Cause;
  using Retirable::Retirable;

  Cause cause() const { return cause_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const Cause cause = event->matches(QKeySequence::Undo)   ? Cause::Undo
                        : event->matches(QKeySequence::Redo) ? Cause::Redo
                                                             : Cause::Edit;
    const QScopedValueRollback scope(cause_, cause);
    QLineEdit::keyPressEvent(event);
  }
  void inputMethodEvent(QInputMethodEvent* event) override {
    const QScopedValueRollback scope(cause_, Cause::Edit);
    QLineEdit::inputMethodEvent(event);
  }
  void dropEvent(QDropEvent* event) override {
    const QScopedValueRollback scope(cause_, Cause::Edit);
    QLineEdit::dropEvent(event);
  }
  // The line edit's own menu, whose entries are told by their names, or
  // where the line edit gives them none, by their captions (the line edit's
  // own texts, before the shortcut): the Undo, the Redo, Cut and Paste act
  // under their causes, through the same calls as the line edit's own. Its
  // Delete keeps the line edit's own call, which also ends the step an Undo
  // takes back.
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    struct Entry {
      const char* name;
      const char* caption;
      Cause cause;
      void (QLineEdit::*act)();
    };
    const Entry entries[] = {
        {"edit-undo", QT_TRANSLATE_NOOP("QLineEdit", "&Undo"), Cause::Undo, &QLineEdit::undo},
        {"edit-redo", QT_TRANSLATE_NOOP("QLineEdit", "&Redo"), Cause::Redo, &QLineEdit::redo},
        {"edit-cut", QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"), Cause::Edit, &QLineEdit::cut},
        {"edit-paste", QT_TRANSLATE_NOOP("QLineEdit", "&Paste"), Cause::Edit, &QLineEdit::paste},
    };
    for (QAction* action : menu->actions()) {
      const QString caption = action->text().section(u'\t', 0, 0);
      for (const Entry& entry : entries) {
        const bool named = action->objectName().isEmpty() ? caption == QLineEdit::tr(entry.caption)
                                                          : action->objectName() == QLatin1String(entry.name);
        if (!named) continue;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, cause = entry.cause, act = entry.act] {
          const QScopedValueRollback scope(cause_, cause);
          (this->*act)();
        });
      }
    }
    menu->popup(event->globalPos());
  }

 private:
  Cause cause_ = Cause::Unknown;
};

}  // namespace

// The footer row below the rows: each column's footer text under it.
class FooterRow : public QWidget {
 public:
  explicit FooterRow(UnboundGrid* grid) : QWidget(grid), grid_(grid) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const int offset = grid_->viewport()->geometry().left() - geometry().left();
    for (int column = 0; column < grid_->columnCount(); ++column) {
      if (grid_->isColumnHidden(column)) continue;
      const ColumnSettings& settings = grid_->columnSettings(column);
      const QRect cell(offset + grid_->columnViewportPosition(column), 0, grid_->columnWidth(column),
                       height());
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      painter.setPen(settings.footerForeColor.isValid() ? settings.footerForeColor
                                                        : palette().color(QPalette::ButtonText));
      painter.drawText(cell.adjusted(3, 0, -3, 0), int(settings.alignment), settings.footerText);
    }
  }

 private:
  UnboundGrid* grid_;
};

UnboundGrid::UnboundGrid(QWidget* parent) : GuardedViewEvents(parent) {
  model_ = new GridModel(this);
  setModel(model_);
  setItemDelegate(new GridDelegate(this));
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                  QAbstractItemView::EditKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setHighlightSections(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  footer_ = new FooterRow(this);
  footer_->hide();
  setMarqueeStyle(4);
  setRecordSelectors(false);
}

UnboundGrid::~UnboundGrid() {
  // The host may destroy the grid in its answer to an edit, while the line
  // edit's own key handler is still running: the editor leaves the grid
  // hidden and goes once that handler has returned.
  if (editor_) retireEditor(std::exchange(editor_, nullptr));
}

void UnboundGrid::retireEditor(QLineEdit* editor) {
  editor->removeEventFilter(this);
  editor->disconnect(this);
  editor->hide();
  // Out of the grid, which may go while the editor's handler still runs.
  editor->setParent(nullptr);
  static_cast<CellEditor*>(editor)->retire();
}

// --- columns

void UnboundGrid::setColumnCount(int count) {
  if (editor_) setEditActive(false);
  discardRow();
  columns_.resize(static_cast<size_t>(qMax(0, count)));
  model_->resetAll();
  applyColumns();
}

const ColumnSettings& UnboundGrid::columnSettings(int column) const {
  if (column < 0 || column >= columnCount()) return noColumn();
  return columns_[static_cast<size_t>(column)];
}

void UnboundGrid::setColumnSettings(int column, const ColumnSettings& settings) {
  if (column < 0 || column >= columnCount()) return;
  columns_[static_cast<size_t>(column)] = settings;
  applyColumn(column);
}

#define ZEVARO_GRID_COLUMN_SETTER(name, type, member)     \
  void UnboundGrid::name(int column, type value) {        \
    if (column < 0 || column >= columnCount()) return;    \
    columns_[static_cast<size_t>(column)].member = value; \
    applyColumn(column);                                  \
  }
ZEVARO_GRID_COLUMN_SETTER(setColumnCaption, const QString&, caption)
ZEVARO_GRID_COLUMN_SETTER(setColumnWidthTwips, int, widthTwips)
ZEVARO_GRID_COLUMN_SETTER(setColumnAlignment, Qt::Alignment, alignment)
ZEVARO_GRID_COLUMN_SETTER(setColumnVisible, bool, visible)
ZEVARO_GRID_COLUMN_SETTER(setColumnButton, bool, button)
ZEVARO_GRID_COLUMN_SETTER(setColumnFetchStyle, bool, fetchStyle)
ZEVARO_GRID_COLUMN_SETTER(setColumnBackColor, const QColor&, backColor)
ZEVARO_GRID_COLUMN_SETTER(setColumnDataField, const QString&, dataField)
ZEVARO_GRID_COLUMN_SETTER(setColumnAllowFocus, bool, allowFocus)
ZEVARO_GRID_COLUMN_SETTER(setColumnFooterText, const QString&, footerText)
ZEVARO_GRID_COLUMN_SETTER(setColumnFooterForeColor, const QColor&, footerForeColor)
#undef ZEVARO_GRID_COLUMN_SETTER

bool UnboundGrid::isColumnVisible(int column) const {
  return column >= 0 && column < columnCount() && columns_[static_cast<size_t>(column)].visible;
}

void UnboundGrid::applyColumn(int column) {
  const ColumnSettings& settings = columns_[static_cast<size_t>(column)];
  setColumnHidden(column, !settings.visible);
  if (settings.visible) {
    setColumnWidth(column, settings.widthTwips >= 0 ? twipsToPixels(settings.widthTwips)
                                                    : horizontalHeader()->defaultSectionSize());
  }
  model_->headerChanged();
  model_->columnChanged(column);
  footer_->update();
}

void UnboundGrid::applyColumns() {
  for (int column = 0; column < columnCount(); ++column) applyColumn(column);
}

void UnboundGrid::refreshColumn(int column) {
  model_->columnChanged(column);
}

int UnboundGrid::twipsToPixels(int twips) const {
  return qRound(twips * logicalDpiX() / 1440.0);
}

void UnboundGrid::setColumnOrder(const std::vector<int>& order) {
  QHeaderView* header = horizontalHeader();
  int visual = 0;
  for (const int column : order) {
    if (column < 0 || column >= header->count()) continue;
    const int from = header->visualIndex(column);
    if (from != visual) header->moveSection(from, visual);
    ++visual;
  }
}

std::vector<int> UnboundGrid::columnOrder() const {
  std::vector<int> order;
  const QHeaderView* header = horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) order.push_back(header->logicalIndex(visual));
  return order;
}

void UnboundGrid::setColumnsResizable(bool resizable) {
  horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void UnboundGrid::setStretchLastColumn(bool stretch) {
  horizontalHeader()->setStretchLastSection(stretch);
}

int UnboundGrid::columnLeft(int column) const {
  return viewport()->geometry().left() + columnViewportPosition(column);
}

int UnboundGrid::columnWidthPixels(int column) const {
  return columnWidth(column);
}

int UnboundGrid::currentRowTop() const {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return -1;
  return viewport()->geometry().top() + rowViewportPosition(current.row());
}

void UnboundGrid::setRowHeightTwips(int twips) {
  verticalHeader()->setDefaultSectionSize(qMax(1, twipsToPixels(twips)));
}

void UnboundGrid::setWrapCellText(bool wrap) {
  wrapText_ = wrap;
  setWordWrap(wrap);
  viewport()->update();
}

// --- styles and settings

void UnboundGrid::setNamedStyle(const QString& name, const CellStyle& style) {
  namedStyles_.insert(name, style);
  viewport()->update();
}

void UnboundGrid::setFetchRowStyle(bool fetch) {
  fetchRowStyle_ = fetch;
  viewport()->update();
}

void UnboundGrid::setMarqueeStyle(int style) {
  marqueeStyle_ = style;
  viewport()->update();
}

bool UnboundGrid::recordSelectors() const {
  return !verticalHeader()->isHidden();
}

void UnboundGrid::setRecordSelectors(bool shown) {
  verticalHeader()->setVisible(shown);
}

void UnboundGrid::setMultiSelect(int mode) {
  multiSelect_ = mode;
  setSelectionMode(mode == 1   ? QAbstractItemView::MultiSelection
                   : mode == 2 ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::NoSelection);
  if (mode == 0) clearSelection();
}

void UnboundGrid::setAllowAddNew(bool allow) {
  if (allow == allowAddNew_) return;
  if (!allow && addNewMode()) discardRow();
  const int addRow = approxCount_;
  if (allow) {
    model_->beginInsert(addRow, addRow);
    allowAddNew_ = true;
    model_->endInsert();
  } else {
    model_->beginRemove(addRow, addRow);
    allowAddNew_ = false;
    model_->endRemove();
  }
}

void UnboundGrid::setAppearance(int appearance) {
  appearance_ = appearance;
  setFrameShadow(appearance == 0 ? QFrame::Plain : QFrame::Sunken);
}

void UnboundGrid::setBorderStyle(int style) {
  borderStyle_ = style;
  setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::StyledPanel);
}

void UnboundGrid::setBackColor(uint color) {
  backColor_ = color;
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Base, canvas::toQColor(color));
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(true);
  viewport()->update();
}

void UnboundGrid::setColumnFooters(bool shown) {
  columnFooters_ = shown;
  footer_->setVisible(shown);
  layoutFooter();
}

void UnboundGrid::layoutFooter() {
  updateGeometries();
}

void UnboundGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  layoutFooter();
}

void UnboundGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  if (editor_ && editorIndex_.isValid()) editor_->setGeometry(visualRect(editorIndex_));
  footer_->update();
}

// --- rows

void UnboundGrid::setApproxCount(int count) {
  count = qMax(0, count);
  const int old = approxCount_;
  bookmarks_.clear();
  bookmarkKnown_.clear();
  if (count == old) {
    model_->allChanged();
    return;
  }
  if (addingBase_ >= 0 && allowAddNew_) {
    // While a new row is being added the row for adding turns into the new
    // row and a fresh row for adding follows it (or the other way back when
    // the owner drops the row again), so the current row stays where it is.
    if (count > old) {
      model_->beginInsert(old + 1, count);
      approxCount_ = count;
      model_->endInsert();
    } else {
      model_->beginRemove(count + 1, old);
      approxCount_ = count;
      model_->endRemove();
    }
  } else if (count > old) {
    model_->beginInsert(old, count - 1);
    approxCount_ = count;
    model_->endInsert();
  } else {
    model_->beginRemove(count, old - 1);
    approxCount_ = count;
    model_->endRemove();
  }
  model_->allChanged();
}

void UnboundGrid::dropTyped() {
  ++rebinds_;
  if (editor_) retireEditor(std::exchange(editor_, nullptr));
  editorIndex_ = QModelIndex();
  editRefused_ = false;
  pending_.clear();
  pendingRow_ = -1;
  addStarted_ = false;
}

void UnboundGrid::rebind() {
  dropTyped();
  bookmarks_.clear();
  bookmarkKnown_.clear();
  model_->resetAll();
  applyColumns();
}

void UnboundGrid::Refresh() {
  viewport()->update();
  horizontalHeader()->viewport()->update();
  footer_->update();
}

QVariant UnboundGrid::bookmarkOfRow(int modelRow) const {
  if (source_ == nullptr || modelRow < 0 || modelRow >= approxCount_) return {};
  const auto index = static_cast<size_t>(modelRow);
  if (bookmarks_.size() != static_cast<size_t>(approxCount_)) {
    bookmarks_.assign(static_cast<size_t>(approxCount_), QVariant());
    bookmarkKnown_.assign(static_cast<size_t>(approxCount_), false);
  }
  if (!bookmarkKnown_[index]) {
    QVariant bookmark;
    int position = 0;
    source_->unboundGetRelativeBookmark(QVariant(), modelRow + 1, bookmark, position);
    bookmarks_[index] = bookmark;
    bookmarkKnown_[index] = true;
  }
  return bookmarks_[index];
}

QVariant UnboundGrid::ownerValue(int modelRow, int column) const {
  const QVariant bookmark = bookmarkOfRow(modelRow);
  if (bookmark.isNull() || source_ == nullptr) return {};
  QVariant value;
  source_->unboundReadData(bookmark, column, value);
  return value;
}

QString UnboundGrid::displayText(int modelRow, int column) const {
  if (pendingRow(modelRow)) {
    const auto it = pending_.constFind(column);
    if (it != pending_.constEnd()) return it.value();
  }
  return cellTextOf(ownerValue(modelRow, column));
}

QString UnboundGrid::cellTextOf(const QVariant& value) {
  if (value.isNull()) return QString();
  // A number is shown as the user writes numbers: with the locale's decimal sign.
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
    return automation::cStr(value).valueOr(value.toString());
  }
  return value.toString();
}

CellStyle UnboundGrid::styleOf(int modelRow, int column) const {
  CellStyle style = namedStyles_.value(QStringLiteral("normal"));
  const ColumnSettings& settings = columnSettings(column);
  if (settings.backColor.isValid()) style.backColor = settings.backColor;
  const QVariant bookmark = bookmarkOfRow(modelRow);
  auto* self = const_cast<UnboundGrid*>(this);
  if (fetchRowStyle_ && !bookmark.isNull())
    automation::emitToHost(self, &UnboundGrid::fetchRowStyle, 0, bookmark, &style);
  if (settings.fetchStyle)
    automation::emitToHost(self, &UnboundGrid::fetchCellStyle, 0, 0, bookmark, column, &style);
  return style;
}

// --- current cell

QVariant UnboundGrid::bookmark() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? bookmarkOfRow(current.row()) : QVariant();
}

void UnboundGrid::setBookmark(const QVariant& bookmark) {
  if (bookmark.isNull() || source_ == nullptr) {
    selectionModel()->clearCurrentIndex();
    return;
  }
  QVariant found;
  int position = -1;
  source_->unboundGetRelativeBookmark(bookmark, 0, found, position);
  if (found.isNull()) return;
  setRow(position);
}

int UnboundGrid::row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() : -1;
}

void UnboundGrid::setRow(int row) {
  if (row < 0 || row >= modelRowCount() || columnCount() == 0) return;
  const int column = qMax(0, col());
  setCurrentIndex(model_->index(row, column));
}

int UnboundGrid::col() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() : 0;
}

void UnboundGrid::setCol(int column) {
  if (column < 0 || column >= columnCount()) return;
  const QModelIndex current = currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  if (row >= modelRowCount()) return;
  setCurrentIndex(model_->index(row, column));
}

bool UnboundGrid::addNewMode() const {
  const QModelIndex current = currentIndex();
  return current.isValid() && isAddNewRow(current.row());
}

QVariantList UnboundGrid::selectedBookmarks() const {
  QVariantList bookmarks;
  if (multiSelect_ == 0) return bookmarks;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    const QVariant bookmark = bookmarkOfRow(index.row());
    if (!bookmark.isNull()) bookmarks.append(bookmark);
  }
  return bookmarks;
}

QString UnboundGrid::cellText(int column) const {
  if (editor_ && editorIndex_.isValid() && editorIndex_.column() == column) return editor_->text();
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return QString();
  return displayText(current.row(), column);
}

void UnboundGrid::setCellText(int column, const QString& text) {
  if (editor_ && editorIndex_.isValid() && editorIndex_.column() == column) {
    editor_->setText(text);
    editorHistory_.reset(text);
    return;
  }
  const QModelIndex current = currentIndex();
  if (!current.isValid() || column < 0 || column >= columnCount()) return;
  if (pendingRow_ != current.row()) {
    pending_.clear();
    pendingRow_ = current.row();
  }
  pending_.insert(column, text);
  model_->rowChanged(current.row());
}

QVariant UnboundGrid::cellValue(int column) const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? ownerValue(current.row(), column) : QVariant();
}

// --- editing

bool UnboundGrid::editActive() const {
  return editor_ != nullptr;
}

void UnboundGrid::setEditActive(bool active) {
  if (active) {
    if (editor_) return;
    bypassEditCheck_ = true;
    openEditor(currentIndex(), nullptr);
    bypassEditCheck_ = false;
    return;
  }
  if (!editor_) return;
  // Closing keeps the text, as leaving the cell does; a refused text stays
  // in the editor.
  leaveEditor();
}

bool UnboundGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (trigger != QAbstractItemView::AnyKeyPressed && trigger != QAbstractItemView::DoubleClicked &&
      trigger != QAbstractItemView::EditKeyPressed && trigger != QAbstractItemView::AllEditTriggers) {
    return false;
  }
  if (editor_) return false;
  if (trigger == QAbstractItemView::DoubleClicked && inDoubleClick_) {
    doubleClickedCell_ = index;
    return false;
  }
  return openEditor(index, event);
}

bool UnboundGrid::openEditor(const QModelIndex& index, QEvent* event) {
  if (!index.isValid() || source_ == nullptr) return false;
  const int column = index.column();
  const ColumnSettings& settings = columnSettings(column);
  if (!settings.allowFocus) return false;
  const bool addRow = isAddNewRow(index.row());
  if (addRow ? !allowAddNew_ : !allowUpdate_) return false;

  QString typed;
  if (event != nullptr && event->type() == QEvent::KeyPress) typed = static_cast<QKeyEvent*>(event)->text();
  if (!bypassEditCheck_) {
    const QPersistentModelIndex guard(index);
    const int keyAscii = typed.isEmpty() ? 0 : typed.at(0).unicode();
    bool cancel = false;
    automation::emitToHost(this, &UnboundGrid::beforeColumnEdit, column, keyAscii, &cancel);
    // The handler may have reloaded the rows or moved the current cell.
    if (cancel || !guard.isValid() || currentIndex() != QModelIndex(guard) || editor_) return false;
  }

  if (addRow && !addStarted_) {
    addStarted_ = true;
    pendingRow_ = index.row();
    // The host may load other rows in its answer to the new line: the key
    // then belongs to the rows shown before, and no editor opens over the
    // rows now shown.
    const quint64 rebinds = rebinds_;
    automation::emitToHost(this, &UnboundGrid::addNewStarted);
    if (rebinds_ != rebinds) return false;
  }
  // A key that opens the editor replaces the cell's text: the editor then
  // shows a text typed now, not the one typed before.
  const bool keyReplaces = !typed.isEmpty() && typed.at(0).isPrint();
  const bool typedBefore = !keyReplaces && pendingRow(index.row()) && pending_.contains(column);
  editorIndex_ = index;
  editorStartText_ = displayText(index.row(), column);
  auto* editor = new CellEditor(viewport());
  editor->setFrame(false);
  editor->setAlignment(settings.alignment);
  editor->setGeometry(visualRect(index));
  if (settings.maxLength > 0) editor->setMaxLength(settings.maxLength);
  if (keyReplaces) {
    editor->setText(typed);
  } else {
    editor->setText(editorStartText_);
    editor->selectAll();
  }
  editor->installEventFilter(this);
  // Whether the editor's next edit leaves nothing of its text: the text is
  // empty or selected whole. The line edit tells its new selection after the
  // edit, so at an edit this still holds for the text before it.
  const auto replacesAll = [editor] {
    return editor->text().isEmpty() || editor->selectedText() == editor->text();
  };
  // The same for the selection itself, which an Undo gives back with the text.
  const auto selection = [editor] {
    const int start = editor->selectionStart();
    const int length = editor->selectionLength();
    return start >= 0 && length > 0 ? EditorHistory::Selection{start, length} : EditorHistory::Selection{};
  };
  editorReplacesAll_ = replacesAll();
  editorSelection_ = selection();
  editorHistory_.reset(editor->text());
  connect(editor, &QLineEdit::selectionChanged, this, [this, editor, replacesAll, selection] {
    if (editor != editor_) return;
    editorReplacesAll_ = replacesAll();
    editorSelection_ = selection();
  });
  connect(editor, &QLineEdit::textEdited, this, [this, editor, column, replacesAll, selection] {
    // An editor a load let go (its deletion pending) types into no row.
    if (editor != editor_) return;
    automation::guardedSlot(this, [&] {
      const bool anew = editorReplacesAll_;
      editorReplacesAll_ = replacesAll();
      const EditorHistory::Selection before = std::exchange(editorSelection_, selection());
      // Told by the editor's own history, whichever way the Undo or Redo came.
      const bool restored = editorHistory_.changed(editor->text(), editor->isRedoAvailable(), editor->cause(),
                                                   before, editorSelection_);
      automation::emitToHost(this, &UnboundGrid::textTyped, column, anew, restored);
      automation::emitToHost(this, &UnboundGrid::change);
    });
  });
  editor_ = editor;
  editor->show();
  editor->setFocus(Qt::OtherFocusReason);
  automation::emitToHost(this, &UnboundGrid::editorOpened, column, typedBefore);
  return true;
}

bool UnboundGrid::leaveEditor() {
  if (!editor_) return true;
  const QModelIndex index = editorIndex_;
  const int column = index.column();
  const bool changed = editor_->text() != editorStartText_;
  if (changed) {
    const QVariant oldValue = editorStartText_;
    bool cancel = false;
    automation::emitToHost(this, &UnboundGrid::beforeColumnUpdate, column, oldValue, &cancel);
    if (!editor_) return true;  // the handler closed the editor (a reload)
    if (cancel) {
      editRefused_ = true;
      editor_->setFocus(Qt::OtherFocusReason);
      return false;
    }
    if (pendingRow_ != index.row()) {
      pending_.clear();
      pendingRow_ = index.row();
    }
    pending_.insert(column, editor_->text());
  }
  editRefused_ = false;
  QLineEdit* editor = std::exchange(editor_, nullptr);
  editorIndex_ = QModelIndex();
  // The grid takes the focus of its editor; an editor left for elsewhere
  // leaves the focus where the user or the host put it.
  const bool hadFocus = editor->hasFocus();
  retireEditor(editor);
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  model_->rowChanged(index.row());
  if (changed) automation::emitToHost(this, &UnboundGrid::afterColumnUpdate, column);
  return true;
}

void UnboundGrid::commitData(QWidget* editor) {
  Q_UNUSED(editor);  // the grid's own editor does not go through the delegate
}

void UnboundGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor == editor_) return;
  QTableView::closeEditor(editor, hint);
}

bool UnboundGrid::cellTyped(int column) const {
  if (editor_ && editorIndex_.isValid() && editorIndex_.column() == column) return true;
  return !pending_.isEmpty() && pending_.contains(column);
}

bool UnboundGrid::updateRow() {
  if (editor_ && !leaveEditor()) return false;
  return commitRow();
}

bool UnboundGrid::commitRow() {
  if (pending_.isEmpty()) return true;
  if (committingRow_ || source_ == nullptr) return false;
  committingRow_ = true;
  // The row's source and the host may destroy the grid while the row is
  // handed over (the control's answer to a changed row, the host's answer to
  // the control's events): the commit's operation ends there, and the flag
  // is put back only on a grid that is still there.
  const auto done = qScopeGuard([grid = QPointer<UnboundGrid>(this)] {
    if (grid) grid->committingRow_ = false;
  });

  bool cancel = false;
  automation::emitToHost(this, &UnboundGrid::beforeRowUpdate, &cancel);
  if (cancel) return false;
  if (pending_.isEmpty()) return true;

  const int row = pendingRow_;
  const bool add = isAddNewRow(row);
  QVariant bookmark = add ? QVariant() : bookmarkOfRow(row);
  bool refused = !add && bookmark.isNull();
  if (add) addingBase_ = approxCount_;
  // The owner's answer to a cell handed over (a change notice the host
  // answers) may load other rows into the grid: the row's other cells then
  // belong to rows no longer shown and are not handed to the new ones.
  const QMap<int, QString> cells = pending_;
  const quint64 rebinds = rebinds_;
  for (auto it = cells.cbegin(); it != cells.cend() && !refused; ++it) {
    QVariant mark = bookmark;
    if (add) {
      source_->unboundAddData(mark, it.key(), it.value());
    } else {
      source_->unboundWriteData(mark, it.key(), it.value());
    }
    if (rebinds_ != rebinds) return false;
    if (mark.isNull()) refused = true;
    bookmark = mark;
  }
  addingBase_ = -1;
  if (refused) {
    int response = 1;
    automation::emitToHost(this, &UnboundGrid::dataError, kErrorRequestRefused, &response);
    if (response != 0) ui::messageBox(tr("Der Wert wurde nicht übernommen."), ui::MessageButtons::Ok);
    return false;
  }
  pending_.clear();
  pendingRow_ = -1;
  addStarted_ = false;
  bookmarks_.clear();
  bookmarkKnown_.clear();
  model_->allChanged();
  return true;
}

bool UnboundGrid::finishNewLine(int column) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !isAddNewRow(current.row())) return false;
  if (editor_ && !leaveEditor()) return false;
  if (!pendingRow(current.row()) || !commitRow()) return false;
  // The line is now the owner's last row; the fresh row for adding follows it.
  if (isAddNewRow(approxCount_)) setCurrentIndex(model_->index(approxCount_, qMax(0, column)));
  return true;
}

int UnboundGrid::shownColumnFrom(int column, int step) const {
  const QHeaderView* header = horizontalHeader();
  const int start = column < 0 ? (step > 0 ? -1 : columnCount()) : header->visualIndex(column);
  for (int visual = start + step; visual >= 0 && visual < columnCount(); visual += step) {
    const int logical = header->logicalIndex(visual);
    if (!isColumnHidden(logical)) return logical;
  }
  return -1;
}

bool UnboundGrid::moveToNextCell(bool forward) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return false;
  const int step = forward ? 1 : -1;
  const int next = shownColumnFrom(current.column(), step);
  if (next >= 0) {
    if (editor_ && !leaveEditor()) return true;
    setCurrentIndex(model_->index(current.row(), next));
    return true;
  }
  // Past the last cell of a line: the first cell of the next line (a new
  // line typed is handed over first); before the first: the previous line's last.
  const int wrapped = shownColumnFrom(-1, step);
  if (forward && isAddNewRow(current.row())) {
    if (editor_ && !leaveEditor()) return true;
    return finishNewLine(wrapped);
  }
  const int row = current.row() + step;
  if (row < 0 || row >= modelRowCount()) return false;
  if (editor_ && !leaveEditor()) return true;
  setCurrentIndex(model_->index(row, wrapped));
  return true;
}

void UnboundGrid::discardRow() {
  const int row = pendingRow_;
  pending_.clear();
  pendingRow_ = -1;
  addStarted_ = false;
  model_->rowChanged(row);
}

void UnboundGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (inCurrentChanged_) {
    QTableView::currentChanged(current, previous);
    return;
  }
  inCurrentChanged_ = true;
  const auto done = qScopeGuard([grid = QPointer<UnboundGrid>(this)] {
    if (grid) grid->inCurrentChanged_ = false;
  });
  const QVariant lastBookmark = previous.isValid() ? bookmarkOfRow(previous.row()) : QVariant();
  const bool rowChange = previous.isValid() && (!current.isValid() || current.row() != previous.row());
  if (editor_ || (rowChange && pendingRow(previous.row()))) {
    // The checks read and move the current cell of the row being left, so
    // that row stays current until they have passed.
    const bool back = previous.isValid() && previous.row() < modelRowCount();
    if (back) selectionModel()->setCurrentIndex(previous, QItemSelectionModel::NoUpdate);
    bool passed = leaveEditor();
    if (passed && rowChange && pendingRow(previous.row())) passed = commitRow();
    if (!passed) return;
    if (current.isValid() && current.row() < modelRowCount()) {
      selectionModel()->setCurrentIndex(model_->index(current.row(), current.column()),
                                        QItemSelectionModel::NoUpdate);
    } else if (!current.isValid()) {
      selectionModel()->clearCurrentIndex();
    }
  } else {
    QTableView::currentChanged(current, previous);
  }
  if (previous.isValid()) model_->rowChanged(previous.row());
  if (currentIndex().isValid()) model_->rowChanged(currentIndex().row());
  automation::emitToHost(this, &UnboundGrid::rowColChange, lastBookmark,
                         previous.isValid() ? previous.column() : -1);
}

// --- keys and mouse

int UnboundGrid::shiftState(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

bool UnboundGrid::event(QEvent* event) {
  return automation::guardEvent(this, event, [&] { return gridEvent(event); });
}

bool UnboundGrid::gridEvent(QEvent* event) {
  // Tab goes from cell to cell along the line and on to the next line; past
  // the last cell of the grid the focus moves on, as it does for other keys
  // that move the focus.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        moveToNextCell(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

void UnboundGrid::keyPressEvent(QKeyEvent* event) {
  const int virtualKey = virtualKeyCode(*event);
  int keyCode = virtualKey;
  // The handlers of the key may show a dialog or box in which the host
  // destroys the grid: the key's operation ends there, touching nothing of it.
  automation::emitToHost(this, &UnboundGrid::keyDown, &keyCode, shiftState(event->modifiers()));
  // A handler takes a key by setting its code to 0. A key without a code of
  // its own ("-", ".", "(", umlauts) reaches the handler as 0 and still types
  // its character.
  if (keyCode == 0 && virtualKey != 0) {
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Escape:
      if (!pending_.isEmpty()) discardRow();
      event->accept();
      return;
    case Qt::Key_Delete:
      if (allowDelete_ && source_ != nullptr) {
        QVariantList marks = selectedBookmarks();
        if (marks.isEmpty() && !bookmark().isNull()) marks.append(bookmark());
        for (QVariant mark : marks) {
          source_->unboundDeleteRow(mark);
          if (mark.isNull()) {
            int response = 1;
            automation::emitToHost(this, &UnboundGrid::dataError, kErrorRequestRefused, &response);
            break;
          }
        }
        bookmarks_.clear();
        bookmarkKnown_.clear();
        model_->allChanged();
      }
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter finishes the line of typed changes (a new line opens the next
      // one), unless a handler opened a list over the cell with it.
      if (hasFocus() && currentIndex().isValid() && pendingRow(currentIndex().row())) {
        if (addNewMode()) {
          finishNewLine(col());
        } else {
          commitRow();
        }
      }
      event->accept();
      return;
    case Qt::Key_Down:
      if (addNewMode()) {
        finishNewLine(col());
        event->accept();
        return;
      }
      break;
    default:
      break;
  }
  // A typed character (or F2) opens the cell's editor, whose handler may show
  // a dialog in which the host destroys the grid. The editor is opened here,
  // as the item view would open it, so that no code of the view goes on with
  // a grid that is gone.
  const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint() && !modified;
  if ((typed || event->key() == Qt::Key_F2) && currentIndex().isValid()) {
    const bool opened = edit(currentIndex(), typed ? AnyKeyPressed : EditKeyPressed, event);
    // As the item view answers: the space is taken, another character is
    // taken when no editor took it (there is no search by typing) and goes on
    // to the parent when it opened the editor; F2 is taken when it opened it.
    if (event->key() == Qt::Key_Space) {
      event->accept();
    } else if (typed) {
      event->setAccepted(!opened);
    } else {
      event->setAccepted(opened);
    }
    return;
  }
  QTableView::keyPressEvent(event);
}

void UnboundGrid::keyboardSearch(const QString& search) {
  Q_UNUSED(search);  // typing edits cells; it never jumps to a row
}

void UnboundGrid::mousePressEvent(QMouseEvent* event) {
  // The right button leaves the current row as it is (the context menu acts on it).
  if (event->button() != Qt::LeftButton) {
    event->accept();
    return;
  }
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid() && belowTheRows(event->position().toPoint())) {
    // A click below the rows moves off a new line: it is handed over and the
    // next new line opens.
    event->accept();
    if (addNewMode()) finishNewLine(col());
    return;
  }
  if (index.isValid() && index == currentIndex() && columnSettings(index.column()).button &&
      GridDelegate::buttonRect(visualRect(index)).contains(event->position().toPoint())) {
    event->accept();
    automation::emitToHost(this, &UnboundGrid::buttonClick, index.column());
    return;
  }
  QTableView::mousePressEvent(event);
}

bool UnboundGrid::belowTheRows(const QPoint& viewportPos) const {
  const int rows = modelRowCount();
  if (rows == 0) return viewport()->rect().contains(viewportPos);
  const int bottom = rowViewportPosition(rows - 1) + rowHeight(rows - 1);
  return viewport()->rect().contains(viewportPos) && viewportPos.y() >= bottom;
}

void UnboundGrid::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint gridPos = viewport()->mapTo(this, event->position().toPoint());
  if (event->button() == Qt::LeftButton) QTableView::mouseReleaseEvent(event);
  emitMouseUp(event, gridPos);
}

void UnboundGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  // The handler may show a dialog in which the host destroys the grid: the
  // click's operation ends there.
  automation::emitToHost(this, &UnboundGrid::doubleClick);
  // The editor's check may show a dialog in which the host destroys the
  // grid: the editor opens after the item view's own handling of the click,
  // so that no code of the view goes on with a grid that is gone.
  doubleClickedCell_ = QPersistentModelIndex();
  inDoubleClick_ = true;
  QTableView::mouseDoubleClickEvent(event);
  inDoubleClick_ = false;
  const QPersistentModelIndex cell = doubleClickedCell_;
  doubleClickedCell_ = QPersistentModelIndex();
  if (cell.isValid()) edit(cell, DoubleClicked, event);
}

void UnboundGrid::emitMouseUp(QMouseEvent* event, const QPoint& gridPos) {
  int button = 0;
  if (event->button() == Qt::LeftButton) button = 1;
  if (event->button() == Qt::RightButton) button = 2;
  if (event->button() == Qt::MiddleButton) button = 4;
  automation::emitToHost(this, &UnboundGrid::mouseUp, button, shiftState(event->modifiers()), gridPos.x(),
                         gridPos.y());
}

bool UnboundGrid::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEventOperation(this, [&] { return filterEvent(watched, event); });
}

bool UnboundGrid::filterEvent(QObject* watched, QEvent* event) {
  if (editor_ && watched == editor_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          leaveEditor();
          return true;
        case Qt::Key_Escape: {
          // Undo the typing; the cell keeps its text.
          QLineEdit* editor = std::exchange(editor_, nullptr);
          const int row = editorIndex_.row();
          editorIndex_ = QModelIndex();
          editRefused_ = false;
          retireEditor(editor);
          setFocus(Qt::OtherFocusReason);
          model_->rowChanged(row);
          return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          if (!moveToNextCell(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)))
            leaveEditor();
          return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
          const QModelIndex index = editorIndex_;
          if (key->key() == Qt::Key_Down && isAddNewRow(index.row())) {
            finishNewLine(index.column());
            return true;
          }
          if (!leaveEditor()) return true;
          const int target = index.row() + (key->key() == Qt::Key_Down ? 1 : -1);
          if (target >= 0 && target < modelRowCount()) setCurrentIndex(model_->index(target, index.column()));
          return true;
        }
        default:
          // In overtype the character after the caret is selected, so that
          // the typed one takes its place.
          if (overtype_ && !key->text().isEmpty() && key->text().at(0).isPrint() &&
              !editor_->hasSelectedText() && editor_->cursorPosition() < editor_->text().size()) {
            editor_->setSelection(editor_->cursorPosition(), 1);
          }
          return false;
      }
    }
    if (event->type() == QEvent::FocusOut) {
      // Leaving the editor for elsewhere keeps its text; asked once the focus
      // has settled, so that a click on another cell is handled first.
      QTimer::singleShot(0, this, [this] {
        automation::guardedSlot(this, [this] {
          if (editor_ && !editor_->hasFocus() && !editRefused_) leaveEditor();
        });
      });
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == horizontalHeader()->viewport() || watched == verticalHeader()->viewport())) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    emitMouseUp(mouse, static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()));
    return false;
  }
  return QTableView::eventFilter(watched, event);
}

int UnboundGrid::pointAt(double x, double y) const {
  const QPoint point(qRound(x), qRound(y));
  if (!rect().contains(point)) return kAreaNotInGrid;
  if (footer_->isVisible() && footer_->geometry().contains(point)) return kAreaColumnFooter;
  const QHeaderView* header = horizontalHeader();
  if (!header->isHidden() && header->geometry().contains(point)) {
    const int local = header->mapFrom(this, point).x();
    return header->logicalIndexAt(local) >= 0 ? kAreaColumnHeader : kAreaGroupHeader;
  }
  const QHeaderView* selectors = verticalHeader();
  if (!selectors->isHidden() && selectors->geometry().contains(point)) return kAreaRecordSelector;
  if (!header->isHidden() && point.y() < header->geometry().bottom()) return kAreaSplitHeader;
  if (viewport()->geometry().contains(point)) return kAreaDataArea;
  return kAreaNotInGrid;
}

void UnboundGrid::updateGeometries() {
  // The base sets the margins of the headers and drops the footer's; the
  // footer's margin then re-lays the viewport, which must not come back here.
  if (inGeometries_) return;
  inGeometries_ = true;
  const auto done = qScopeGuard([this] { inGeometries_ = false; });
  QTableView::updateGeometries();
  if (footer_ == nullptr) return;
  const int height = columnFooters_ ? verticalHeader()->defaultSectionSize() : 0;
  const QMargins margins = viewportMargins();
  if (margins.bottom() != height) setViewportMargins(margins.left(), margins.top(), margins.right(), height);
  if (columnFooters_) {
    const QRect area = viewport()->geometry();
    footer_->setGeometry(frameWidth(), area.bottom() + 1, width() - 2 * frameWidth(), height);
    footer_->raise();
    footer_->update();
  }
}

}  // namespace zevaro::grid
