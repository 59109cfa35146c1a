#include "platform/grid/grid_drop_down.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

namespace zevaro::grid {

GridDropDown::GridDropDown(QComboBox* list) : QObject(list), list_(list) {
  list->hide();
  list->installEventFilter(this);
  if (list->lineEdit() != nullptr) list->lineEdit()->installEventFilter(this);
  list->view()->viewport()->installEventFilter(this);
}

void GridDropDown::showOver(const QRect& rect) {
  if (!list_) return;
  list_->setGeometry(rect.x(), rect.y(), rect.width(), qMax(rect.height(), list_->sizeHint().height()));
  list_->show();
  list_->raise();
  emit focused();
  list_->setFocus(Qt::OtherFocusReason);
}

void GridDropDown::hide() {
  if (list_) list_->hide();
}

bool GridDropDown::isShown() const {
  return list_ && list_->isVisible();
}

void GridDropDown::finish(bool take) {
  if (finishing_ || !isShown()) return;
  finishing_ = true;
  const auto done = qScopeGuard([this] { finishing_ = false; });
  if (take) {
    emit taken();
  } else {
    emit dismissed();
  }
  hide();
}

bool GridDropDown::eventFilter(QObject* watched, QEvent* event) {
  if (!list_) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (list_->view()->isVisible()) list_->hidePopup();
        finish(true);
        return true;
      }
      if (key == Qt::Key_Escape) {
        if (list_->view()->isVisible()) list_->hidePopup();
        finish(false);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (watched == list_->view()->viewport()) {
        const QModelIndex index =
            list_->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) list_->setCurrentIndex(index.row());
        list_->hidePopup();
      }
      finish(true);
      return true;
    case QEvent::FocusOut:
      // The list's own pop-up takes the focus while it is open.
      if (watched != list_->view()->viewport() && !list_->view()->isVisible() && !list_->hasFocus()) {
        finish(false);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace zevaro::grid
