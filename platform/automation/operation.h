#pragma once

#include <QObject>
#include <QPointer>
#include <initializer_list>
#include <utility>
#include <vector>

// One guard for every operation of every control.
//
// An operation is whatever a control does for its host or its user from one
// call or one event to its end: a drawing, a print, a report run, a save, a
// menu command, a dialog, GetStats, a mouse drag. While it runs, host code can
// run at two kinds of places:
//
// - every signal the library emits (events, StatusChanged, property-change
//   notices, ...): the host's slots run before the emit returns;
// - every call that lets events run: message and input boxes, modal dialogs and
//   menus, letting pending events run (ui::letEventsRun and the boxes of
//   platform/ui do this through here already).
//
// In there the host may destroy the control, the window that holds it, or an
// object it lent the operation (a printing surface, the caller of a dialog),
// in any way: delete, deleteLater, the close of a window that deletes itself,
// its parent closed. The rule:
//
// 1. Every operation runs inside runOperation (or an Operation made at its
//    start), naming the control and every outside object it was handed. Only
//    weak references (QPointer) to them are kept.
// 2. Every place where host code can run goes through hostCode(), or through
//    emitToHost, Control::markPropertyChanged or the ui service's calls, which
//    use it. When the host code returns and the control or anything handed to
//    the current operation (or to one it runs inside) is gone, hostCode throws
//    OperationEnded. The throw ends the operation at once: nothing of it runs
//    on, and its root (runOperation, or a guarded event handler) catches it.
// 3. Code between a host turn and the operation's root must hold no raw
//    pointer or reference into the control in a destructor of a local (a
//    painter on a member picture, a scope that writes a member back): let such
//    a local own what it touches, or hold a QPointer.
//
// An operation the host's code starts (a call of the host's in its answer to
// a signal of a control or of a lent surface, in its own timer while events
// run, in a dialog's event loop) is the host's call: the host destroying what
// it holds ends it, but what the operation of the host turn around it lost
// does not: the call returns to the host's code, which is never thrown
// through (nor the window system's event handling it may run in), and that
// operation ends when the host turn returns. What a widget a control is made
// of (its picture, grid, tips) signals to that control is no host turn: the
// control's code that runs there ends with the operation around it.
//
// Outside any operation (a plain property write of the host), hostCode only
// runs the host code: the caller must touch nothing of itself after it, or be
// made an operation.
namespace zevaro::automation {

// Thrown by hostCode when the current operation's control or an object it
// was handed has gone while host code ran. Only runOperation and the guarded
// event handlers catch it.
struct OperationEnded {};

class Operation {
 public:
  // Starts an operation of `control` (the object whose members it uses) that
  // was handed `handed` (null entries are left out). Operations nest: one that
  // starts inside another (a chart printing for the report) ends the outer one
  // too when what the outer one holds goes.
  explicit Operation(QObject* control, std::initializer_list<QObject*> handed = {});
  ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // Takes one more object the operation was handed on its way (a surface it
  // was given by a call it made); null is left out.
  void hand(QObject* object);

  // True while the control and every handed object are there.
  bool intact() const;
  // True while this operation and every one it runs inside are intact, up
  // to the host's call it belongs to.
  bool allIntact() const;
  // True for an operation the host's code started, inside a host turn of
  // the operation around it.
  bool hostsCall() const { return hostsCall_; }

  // The innermost operation running now; null outside any.
  static Operation* current();

 private:
  friend class HostTurnScope;
  QPointer<QObject> control_;
  std::vector<QPointer<QObject>> handed_;
  Operation* enclosing_;
  bool hostsCall_;
  // False for an operation of a widget a control is made of: its signals go
  // to that control, and what runs in them is the control's own code.
  bool turnsReachTheHost_;
  int hostTurns_ = 0;  // host turns of this operation under way
};

// Marks the current operation, if any, as being in a host turn while it
// lives: operations started meanwhile are the host's calls.
class HostTurnScope {
 public:
  HostTurnScope();
  ~HostTurnScope();
  HostTurnScope(const HostTurnScope&) = delete;
  HostTurnScope& operator=(const HostTurnScope&) = delete;

 private:
  Operation* operation_;
};

// What an operation keeps of its own while the host's code runs: the values
// it began with (a chart's published properties, the library's password). A
// hold made at an operation's start is told when host code begins and ends
// (hostCode): there the host reads and writes its own values, and the
// operation takes its own back afterwards. Holds are made and ended in nested order.
class HostTurnHold {
 public:
  HostTurnHold();
  virtual ~HostTurnHold();
  HostTurnHold(const HostTurnHold&) = delete;
  HostTurnHold& operator=(const HostTurnHold&) = delete;

  // Whether the host's code runs now for this hold (between its begin and end).
  bool inHostTurn() const { return inHostTurn_; }

 protected:
  virtual void hostTurnBegins() = 0;
  virtual void hostTurnEnds() = 0;

 private:
  friend class HeldInputsTurn;
  bool inHostTurn_ = false;
};

// While it lives, the host's code runs: every hold not in a host turn yet
// begins one (the oldest first) and ends it when the scope ends (the newest
// first). A hold made inside the turn (an operation the host starts there)
// keeps its own values until a turn of its own.
class HeldInputsTurn {
 public:
  HeldInputsTurn();
  ~HeldInputsTurn();
  HeldInputsTurn(const HeldInputsTurn&) = delete;
  HeldInputsTurn& operator=(const HeldInputsTurn&) = delete;

 private:
  std::vector<HostTurnHold*> begun_;
};

// After host code ran: throws OperationEnded when the current operation, or
// one it runs inside, has lost what it holds. Does nothing outside any.
void endIfGone();

// Runs host code inside the current operation (an emit, a box, a modal
// dialog, events let run) and ends the operation when the host destroyed what
// it holds. Returns what `hostTurn` returns.
template <class HostTurn>
decltype(auto) hostCode(HostTurn&& hostTurn) {
  if constexpr (std::is_void_v<decltype(hostTurn())>) {
    {
      const HostTurnScope turn;
      const HeldInputsTurn held;
      std::forward<HostTurn>(hostTurn)();
    }
    endIfGone();
  } else {
    decltype(auto) result = [&]() -> decltype(auto) {
      const HostTurnScope turn;
      const HeldInputsTurn held;
      return std::forward<HostTurn>(hostTurn)();
    }();
    endIfGone();
    return result;
  }
}

// Emits one signal of `sender` to the host through hostCode:
//   emitToHost(this, &Chart::StatusChanged, text);
template <class Sender, class Signal, class... Args>
void emitToHost(Sender* sender, Signal signal, Args&&... args) {
  hostCode([&] { (sender->*signal)(std::forward<Args>(args)...); });
}

// Runs `body` as one operation of `control` handed `handed`. Returns true
// when it ran to its end, false when it was ended because the host destroyed
// what it holds. When the operation it runs inside has lost what it holds,
// that one is ended too (OperationEnded goes on to its root), unless this
// one is the host's call: then the host turn's return ends that one.
template <class Body>
bool runOperation(QObject* control, std::initializer_list<QObject*> handed, Body&& body) {
  bool ended = false;
  bool hostsCall = false;
  Operation* enclosing = Operation::current();
  {
    Operation operation(control, handed);
    hostsCall = operation.hostsCall();
    try {
      std::forward<Body>(body)();
    } catch (const OperationEnded&) {
      ended = true;
    }
  }
  if (enclosing && !hostsCall && !enclosing->allIntact()) throw OperationEnded{};
  return !ended;
}

template <class Body>
bool runOperation(QObject* control, Body&& body) {
  return runOperation(control, {}, std::forward<Body>(body));
}

}  // namespace zevaro::automation
