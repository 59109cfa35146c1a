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

// A widget class whose event handlers (and the slots its signals reach from
// them) run guarded.
template <class Base>
class GuardedEvents : public Base {
 public:
  using Base::Base;

 protected:
  bool event(QEvent* event) override {
    return guardEventHandler([&] { return Base::event(event); });
  }
};

// The same for a scrolling view, whose viewport's events arrive apart.
template <class Base>
class GuardedViewEvents : public GuardedEvents<Base> {
 public:
  using GuardedEvents<Base>::GuardedEvents;

 protected:
  bool viewportEvent(QEvent* event) override {
    return guardEventHandler([&] { return Base::viewportEvent(event); });
  }
};

}  // namespace zevaro::automation
