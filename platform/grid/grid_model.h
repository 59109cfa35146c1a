#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace zevaro::grid {

class UnboundGrid;

// The grid's model: rows and cells come from the grid, which asks its owner.
class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(UnboundGrid* grid);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void resetAll() {
    beginResetModel();
    endResetModel();
  }
  void insertAt(int first, int last) {
    beginInsertRows({}, first, last);
    endInsertRows();
  }
  // Announces rows first..last; the count changes between begin and end.
  void beginInsert(int first, int last) { beginInsertRows({}, first, last); }
  void endInsert() { endInsertRows(); }
  void beginRemove(int first, int last) { beginRemoveRows({}, first, last); }
  void endRemove() { endRemoveRows(); }
  void allChanged();
  void rowChanged(int row);
  void columnChanged(int column);
  void headerChanged() { emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

 private:
  UnboundGrid* grid_;
};

// Paints the cells with the grid's styles, the current-row highlight or the
// current-cell frame, pictures and drop-down buttons.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit GridDelegate(UnboundGrid* grid);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The drop-down button's rectangle inside a cell rectangle.
  static QRect buttonRect(const QRect& cell);

 private:
  UnboundGrid* grid_;
};

}  // namespace zevaro::grid
