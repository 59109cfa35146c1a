#pragma once

#include <QEvent>

#include "platform/automation/operation.h"

// Event handlers of the library's controls run inside the host's event loop:
// an exception that left one would end the host. Every handler runs through
// guardEventHandler, which ends the exception there.
namespace zevaro::automation {

// Notes an exception that ended an event handler (inside a catch): its number
// and text go to the library-wide error state and to Qt's warning log.
void noteEscapedException() noexcept;

// Runs one event handler; an exception it throws ends here and the event
// counts as handled. An operation the handler started that the host ended by
// destroying what it holds (OperationEnded) ends here without a note: the
// widget may be gone.
template <class Handler>
bool guardEventHandler(Handler&& handler) noexcept {
  try {
    return handler();
  } catch (const OperationEnded&) {
    return true;
  } catch (...) {
    noteEscapedException();
    return true;
  }
}

// Runs one event handler of `widget` guarded, as one operation of the widget:
// a host that destroys it (or the control that holds it) in an answer to a
// signal the handler emits ends the handler there.
template <class Handler>
bool guardEventOperation(QObject* widget, Handler&& handler) noexcept {
  return guardEventHandler([&] {
    bool handled = true;
    runOperation(widget, [&] { handled = handler(); });
    return handled;
  });
}

// Runs the handler of one event of `widget` as guardEventOperation does. A
// handler that the host ended (or that threw) took the event: it goes to no
// parent, which may be gone with the widget.
template <class Handler>
bool guardEvent(QObject* widget, QEvent* event, Handler&& handler) noexcept {
  bool ended = true;
  const bool handled = guardEventOperation(widget, [&] {
    const bool answer = handler();
    ended = false;
    return answer;
  });
  if (ended) event->accept();
  return handled;
}

// Runs a slot that a signal of one of Qt's own widgets reaches (a menu's
// action, a button, a list, a timer) as one guarded operation of `owner`:
// their events run outside the library's guarded handlers, and nothing may
// leave the slot into Qt's code.
template <class Slot>
void guardedSlot(QObject* owner, Slot&& slot) noexcept {
  guardEventOperation(owner, [&] {
    slot();
    return true;
  });
}

// A widget class whose event handlers (and the slots its signals reach from
// them) run guarded, each as one operation of the widget.
template <class Base>
class GuardedEvents : public Base {
 public:
  using Base::Base;

 protected:
  bool event(QEvent* event) override {
    return guardEvent(this, event, [&] { return Base::event(event); });
  }
};

// The same for a scrolling view, whose viewport's events arrive apart.
template <class Base>
class GuardedViewEvents : public GuardedEvents<Base> {
 public:
  using GuardedEvents<Base>::GuardedEvents;

 protected:
  bool viewportEvent(QEvent* event) override {
    return guardEvent(this, event, [&] { return Base::viewportEvent(event); });
  }
};

}  // namespace zevaro::automation
