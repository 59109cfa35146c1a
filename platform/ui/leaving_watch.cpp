#include "platform/ui/leaving_watch.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>

namespace zevaro::ui {

namespace {

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
      return true;
    default:
      return false;
  }
}

}  // namespace

LeavingWatch::LeavingWatch(QWidget* box, std::function<void()> leaving, QObject* parent)
    : QObject(parent), box_(box), leaving_(std::move(leaving)) {}

LeavingWatch::~LeavingWatch() {
  disarm();
}

void LeavingWatch::arm() {
  if (armed_ || QCoreApplication::instance() == nullptr) return;
  armed_ = true;
  QCoreApplication::instance()->installEventFilter(this);
}

void LeavingWatch::disarm() {
  if (!armed_) return;
  armed_ = false;
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool LeavingWatch::eventFilter(QObject* watched, QEvent* event) {
  if (!armed_ || box_.isNull() || !leaves(watched, event)) return false;
  // What runs may destroy this watch with its control: nothing of it is
  // touched afterwards.
  const std::function<void()> leaving = leaving_;
  const QPointer<QObject> receiver(watched);
  leaving();
  if (receiver) return false;
  event->accept();
  return true;
}

bool LeavingWatch::withinBox(const QObject* object) const {
  for (; object != nullptr; object = object->parent())
    if (object == box_) return true;
  return false;
}

bool LeavingWatch::boxOwnsThePopup() const {
  return withinBox(QApplication::activePopupWidget());
}

bool LeavingWatch::leaves(QObject* watched, QEvent* event) const {
  QWidget* box = box_.data();
  if (watched == box) {
    switch (event->type()) {
      case QEvent::FocusAboutToChange: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window is being activated: its activation goes on over the
        // window of the box, which must stay as it is; the focus leaves the
        // box once that is done.
        if (reason == Qt::ActiveWindowFocusReason && QApplication::activeWindow() == box->window())
          return false;
        return !(reason == Qt::PopupFocusReason && boxOwnsThePopup());
      }
      case QEvent::FocusOut:
        return !(static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason && boxOwnsThePopup());
      case QEvent::Hide:
        return true;
      default:
        return false;
    }
  }
  if (withinBox(watched)) return false;
  switch (event->type()) {
    case QEvent::Shortcut:
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      return watched->isWidgetType() && watched != ownPresses_;
    case QEvent::KeyPress:
      // A key the box passed on to the widgets around it.
      return watched->isWidgetType() && box->hasFocus() &&
             !isModifierKey(static_cast<QKeyEvent*>(event)->key());
    case QEvent::Close:
    case QEvent::Hide:
      return watched->isWidgetType() && static_cast<QWidget*>(watched)->isAncestorOf(box);
    default:
      return false;
  }
}

}  // namespace zevaro::ui
