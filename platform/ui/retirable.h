#pragma once

#include <QEvent>
#include <QPointer>

namespace zevaro::ui {

// A widget a control lets go of also from inside the widget's own handling
// of an event: the host's answer to what the event signalled may destroy the
// control, or end what the widget was for, and let events run there. A
// deferred delete would then be carried out by those events under the
// running handler; a retired widget goes once its handling has returned.
template <class Widget>
class Retirable : public Widget {
 public:
  using Widget::Widget;

  // Deletes the widget after the event it handles now, or soon when it
  // handles none.
  void retire() {
    retired_ = true;
    if (handling_ == 0) this->deleteLater();
  }

 protected:
  bool event(QEvent* event) override {
    const QPointer<QObject> self(this);  // the deferred delete's own event ends it
    ++handling_;
    const bool handled = Widget::event(event);
    if (self && --handling_ == 0 && retired_) this->deleteLater();
    return handled;
  }

 private:
  int handling_ = 0;
  bool retired_ = false;
};

}  // namespace zevaro::ui
