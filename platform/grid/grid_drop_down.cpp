/*
 * Turns keys, double clicks and focus changes on a combo box into a taken or dismissed signal. The
 * event filter leads to finish, which sends the signal while the box is still visible and then
 * hides it. Options set beforehand decide what Escape and a loss of focus do.
 */
#include "platform/grid/grid_drop_down.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace zevaro::grid {

// Watches the line edit and view the box has at this moment, so the box must be made editable or
// given its own view before this.
GridDropDown::GridDropDown(QComboBox* list) : QObject(list), list_(list) {
  list->hide();
  list->installEventFilter(this);
  if (list->lineEdit() != nullptr) list->lineEdit()->installEventFilter(this);
  list->view()->viewport()->installEventFilter(this);
}

void GridDropDown::showOver(const QRect& rect) {
  QComboBox* box = list();
  if (box == nullptr) return;
  // A low row does not squeeze the box: a cell 17 high with a size hint of 24 gives a box 24 high,
  // reaching below the cell.
  box->setGeometry(rect.x(), rect.y(), rect.width(), qMax(rect.height(), box->sizeHint().height()));
  box->show();
  box->raise();
  automation::emitToHost(this, &GridDropDown::focused);
  box->setFocus(Qt::OtherFocusReason);
}

void GridDropDown::hide() {
  if (QComboBox* box = list()) box->hide();
}

bool GridDropDown::isShown() const {
  const QComboBox* box = list();
  return box != nullptr && box->isVisible();
}

void GridDropDown::finish(bool take) {
  if (finishing_ || !isShown()) return;
  // Hiding the box, or a handler that moves the focus, can send FocusOut back into finish; without
  // this flag, one choice could also be reported as dismissed.
  finishing_ = true;
  // The host may destroy the list with its control in its answer.
  const auto done = qScopeGuard([list = QPointer<GridDropDown>(this)] {
    if (list) list->finishing_ = false;
  });
  if (take) {
    automation::emitToHost(this, &GridDropDown::taken);
  } else {
    automation::emitToHost(this, &GridDropDown::dismissed);
  }
  hide();
}

bool GridDropDown::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEventOperation(this, [&] { return filterEvent(watched, event); });
}

bool GridDropDown::filterEvent(QObject* watched, QEvent* event) {
  QComboBox* box = list();
  if (box == nullptr) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (box->view()->isVisible()) box->hidePopup();
        finish(true);
        return true;
      }
      if (key == Qt::Key_Escape) {
        if (escapeKeepsList_) return false;
        if (box->view()->isVisible()) box->hidePopup();
        finish(false);
        return true;
      }
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (watched == box->view()->viewport()) {
        const QModelIndex index =
            box->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A double click below the last row has no valid index: the current choice stays and is
        // still taken.
        if (index.isValid()) box->setCurrentIndex(index.row());
        box->hidePopup();
      }
      finish(true);
      return true;
    case QEvent::FocusOut:
      // The list's own pop-up takes the focus while it is open.
      if (watched != box->view()->viewport() && !box->view()->isVisible() && !box->hasFocus()) {
        // Focus that is still in the box does not count as leaving.
        finish(focusLossTakes_);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace zevaro::grid
