/*
 * Feeds the grid's contents to a Qt view and paints its cells. The model keeps no copy of the
 * data: counts, texts and column settings are asked of the grid at each call, and the change
 * methods merely tell views what to fetch again. The delegate takes style, text and alignment
 * straight from the grid too, so changing data() alone does not change what is painted.
 */
#include "platform/grid/grid_model.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "platform/grid/unbound_grid.h"

namespace zevaro::grid {

GridModel::GridModel(UnboundGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

// The table is flat: a valid parent is a cell, which has no rows beneath it.
int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->modelRowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : grid_->columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return grid_->displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(grid_->columnSettings(index.column()).alignment);
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The section is checked before the column settings are read with it.
  if (role == Qt::DecorationRole && orientation == Qt::Horizontal && section >= 0 &&
      section < grid_->columnCount()) {
    const QPixmap& picture = grid_->columnSettings(section).headerPicture;
    return picture.isNull() ? QVariant() : QVariant(picture);
  }
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= grid_->columnCount()) return {};
    return grid_->columnSettings(section).caption;
  }
  // The record selector: the row for adding and a row with pending changes.
  if (grid_->pendingRow(section)) return QStringLiteral("\u270E");
  // Tested after pending changes, so a row for adding that is being filled shows the pencil
  // instead of the star.
  if (grid_->isAddNewRow(section)) return QStringLiteral("*");
  return QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Cells are not marked editable, so the view's own edit triggers open no editor on them.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::allChanged() {
  // An empty table has no corner cells to name: rowCount() - 1 would be -1.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, 0, qMax(0, rowCount() - 1));
}

// A row out of range is ignored. With five columns, row 3 reports cells (3, 0) to (3, 4), and its
// header as well because the selector mark may have changed.
void GridModel::rowChanged(int row) {
  if (row < 0 || row >= rowCount() || columnCount() == 0) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, row, row);
}

// Reports the column's cells only; its header gets no notice from here.
void GridModel::columnChanged(int column) {
  if (column < 0 || column >= columnCount() || rowCount() == 0) return;
  emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

GridDelegate::GridDelegate(UnboundGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

// QRect::right() is the last pixel inside, hence the + 1. A cell at x 10, 100 wide and 20 high,
// ends at 109 and gets a button 16 wide from 94 to 109; a cell 12 high gets one 12 wide.
QRect GridDelegate::buttonRect(const QRect& cell) {
  const int width = qMin(cell.height(), 16);
  return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

// Paints in layers, each over the one before: background, picture, text, frame, button. The base
// class is not called, so the highlight follows the grid's current cell and not the view's
// selection state.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const int row = index.row();
  const int column = index.column();
  const CellStyle style = grid_->styleOf(row, column);
  const QModelIndex current = grid_->currentIndex();
  const bool currentRow = current.isValid() && current.row() == row;
  const bool currentCell = currentRow && current.column() == column;

  QColor back = style.backColor.isValid() ? style.backColor : option.palette.color(QPalette::Base);
  QColor fore = style.foreColor.isValid() ? style.foreColor : option.palette.color(QPalette::Text);
  // Style 4 colours the whole current row and overrides the cell's own colours, while its font and
  // picture stay.
  if (currentRow && grid_->marqueeStyle() == 4) {
    const CellStyle highlight = grid_->namedStyle(QStringLiteral("highlightrow"));
    back = highlight.backColor.isValid() ? highlight.backColor : option.palette.color(QPalette::Highlight);
    fore =
        highlight.foreColor.isValid() ? highlight.foreColor : option.palette.color(QPalette::HighlightedText);
  }
  // The painter is shared between cells; without this and the restore at the end, a bold font or
  // thick pen would carry over to the next one.
  painter->save();
  painter->fillRect(option.rect, back);
  if (!style.foregroundPicture.isNull()) {
    // The size allows for the pixel ratio: a pixmap 32 pixels wide at ratio 2 takes 16. It is not
    // scaled to fit the cell.
    QRect target(QPoint(0, 0), style.foregroundPicture.deviceIndependentSize().toSize());
    target.moveCenter(option.rect.center());
    painter->drawPixmap(target, style.foregroundPicture);
  }
  QFont font = option.font;
  if (!style.fontName.isEmpty()) font.setFamily(style.fontName);
  if (style.bold) font.setBold(true);
  painter->setFont(font);
  painter->setPen(fore);
  const QString text = grid_->displayText(row, column);
  if (!text.isEmpty()) {
    int flags = int(grid_->columnSettings(column).alignment);
    if (grid_->wrapText_) flags |= Qt::TextWordWrap;
    painter->drawText(option.rect.adjusted(3, 1, -3, -1), flags, text);
  }
  if (currentCell && grid_->marqueeStyle() == 1) {
    painter->setPen(QPen(option.palette.color(QPalette::WindowText), 2));
    painter->setBrush(Qt::NoBrush);
    // The pen is 2 wide and straddles the outline, so moving in by 1 keeps the frame within the
    // cell and off its neighbours.
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
  }
  // Drawn last, so the button covers the right end of a long text.
  if (currentCell && grid_->columnSettings(column).button) {
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.state = QStyle::State_Enabled;
    QStyle* style = grid_->style();
    style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, grid_);
    QStyleOption arrow;
    arrow.rect = button.rect.adjusted(3, 3, -3, -3);
    arrow.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, grid_);
  }
  painter->restore();
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QStyledItemDelegate::sizeHint(option, index);
}

}  // namespace zevaro::grid
