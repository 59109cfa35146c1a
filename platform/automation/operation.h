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
// Host code is decided in one place (inHostCode): the code that runs while a
// host turn of the innermost operation is open is the host's, and so is any
// code outside every operation. Nothing is ever thrown into it: when the host
// destroys a control in its answer and goes on in that answer (it writes a
// property of another control, makes a new control, starts something), each
// of these calls returns to the host's code, and the operation of the control
// that went ends when the host turn returns to it. An operation the host's
// code starts in a host turn is the host's call: the host destroying what it
// holds ends it, but what the operation around it lost does not.
//
// A call the host makes on the same control inside a host turn of its running
// work, for the same work (a drawing of the picture during a drawing, a print
// during a print, the statistics during the statistics), replaces the running
// one: the running one does nothing more and ends when the host turn returns
// to it, and what the control shows or publishes is the host's call's result.
//
// What a widget a control is made of (its picture, grid, tips, menus) signals
// to that control is no host turn (emitToHost of such a widget): the
// control's code that runs there ends with the operation around it.
namespace zevaro::automation {

// Thrown by hostCode when the current operation's control or an object it
// was handed has gone while host code ran. Only runOperation and the guarded
// event handlers catch it.
struct OperationEnded {};

// What an operation makes, for the rule that a call of the host's replaces
// the running work of the same kind on the same control. Operations of
// `other` work (a property write, a menu's check marks, a click) replace
// nothing and are replaced by nothing.
enum class Work : unsigned char {
  other,
  picture,   // the control's picture on screen (draw, RefreshData)
  printout,  // the control's off-screen picture (draw with another mode)
  paper,     // a print onto a printing surface
  figures,   // the statistics the control publishes
  rows,      // the rows a grid or list shows (its load)
  store,     // a save of what the user typed
};

class Operation {
 public:
  // Starts an operation of `control` (the object whose members it uses) that
  // was handed `handed` (null entries are left out) and makes `work`.
  // Operations nest: one that starts inside another (a chart printing for the
  // report) ends the outer one too when what the outer one holds goes.
  explicit Operation(QObject* control, std::initializer_list<QObject*> handed = {}, Work work = Work::other);
  ~Operation();
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // Takes one more object the operation was handed on its way (a surface it
  // was given by a call it made); null is left out.
  void hand(QObject* object);

  // True while the control and every handed object are there, and no call
  // of the host's replaced the operation.
  bool intact() const;
  // True while this operation and every one it runs inside are intact, up
  // to the host's call it belongs to.
  bool allIntact() const;
  // True for an operation the host's code started, inside a host turn of
  // the operation around it.
  bool hostsCall() const { return hostsCall_; }
  // True once a call of the host's took the place of this operation.
  bool replaced() const { return replaced_; }

  // The innermost operation running now; null outside any.
  static Operation* current();

 private:
  friend class HostTurnScope;
  friend bool inHostCode();
  void replaceRunningWork();

  QPointer<QObject> control_;
  bool hasControl_;
  std::vector<QPointer<QObject>> handed_;
  Operation* enclosing_;
  Work work_;
  bool hostsCall_;
  bool replaced_ = false;
  int hostTurns_ = 0;  // host turns of this operation under way
};

// What an operation keeps of its own while the host's code runs: the values
// it began with (a chart's published properties, the library's password). A
// hold made at an operation's start is told when a host turn begins and ends:
// there the host reads and writes its own values, and the operation takes its
// own back afterwards. Holds are made and ended in nested order.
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
  friend class HostTurnScope;
  bool inHostTurn_ = false;
};

// One host turn: while it lives, the host's code runs. The innermost
// operation is in a host turn (operations started meanwhile are the host's
// calls, and code that runs meanwhile is the host's: inHostCode), and every
// hold not in a host turn yet begins one (the oldest first) and ends it when
// the turn ends (the newest first). A hold made inside the turn (an
// operation the host starts there) keeps its own values until a turn of its
// own. A turn that does not reach the host (a widget's signal to the control
// it belongs to) is none: nothing of the above happens.
class HostTurnScope {
 public:
  explicit HostTurnScope(bool reachesHost = true);
  ~HostTurnScope();
  HostTurnScope(const HostTurnScope&) = delete;
  HostTurnScope& operator=(const HostTurnScope&) = delete;

 private:
  Operation* operation_ = nullptr;
  std::vector<HostTurnHold*> begun_;
};

// True where the code that runs now is the host's: outside every operation,
// or inside a host turn of the innermost one. The one place that decides it.
bool inHostCode();

// True where the innermost operation is a call of the host's (one the host's
// code started in a host turn of the operation around it).
inline bool inHostsCall() {
  const Operation* operation = Operation::current();
  return operation && operation->hostsCall();
}

// Whether the signals of `object` reach the host: those of a control or of a
// surface the library lends do; those of the widgets a control is made of
// reach the control that holds them.
bool signalsReachTheHost(const QObject* object);

// After host code ran: throws OperationEnded when the code that goes on is
// an operation's own (not the host's) and that operation, or one it runs
// inside, has lost what it holds or was replaced. Does nothing in host code.
void endIfGone();

// Runs host code inside the current operation (an emit, a box, a modal
// dialog, events let run) and ends the operation when the host destroyed what
// it holds. Returns what `hostTurn` returns. With `reachesHost` false (a
// widget's signal to its own control) it is no host turn.
template <class Code>
decltype(auto) hostCode(Code&& code, bool reachesHost = true) {
  if constexpr (std::is_void_v<decltype(code())>) {
    {
      const HostTurnScope turn(reachesHost);
      std::forward<Code>(code)();
    }
    endIfGone();
  } else {
    decltype(auto) result = [&]() -> decltype(auto) {
      const HostTurnScope turn(reachesHost);
      return std::forward<Code>(code)();
    }();
    endIfGone();
    return result;
  }
}

// Emits one signal of `sender` through hostCode:
//   emitToHost(this, &Chart::StatusChanged, text);
// A signal of a widget a control is made of goes to that control: no host turn.
template <class Sender, class Signal, class... Args>
void emitToHost(Sender* sender, Signal signal, Args&&... args) {
  hostCode([&] { (sender->*signal)(std::forward<Args>(args)...); }, signalsReachTheHost(sender));
}

// Runs `body` as one operation of `control` handed `handed` that makes
// `work`. Returns true when it ran to its end, false when it was ended
// because the host destroyed what it holds or replaced it. When the
// operation it runs inside has lost what it holds, that one is ended too
// (OperationEnded goes on to its root), unless this one is the host's call:
// then the host turn's return ends that one.
template <class Body>
bool runOperation(QObject* control, std::initializer_list<QObject*> handed, Work work, Body&& body) {
  bool ended = false;
  {
    Operation operation(control, handed, work);
    try {
      std::forward<Body>(body)();
    } catch (const OperationEnded&) {
      ended = true;
    }
  }
  endIfGone();
  return !ended;
}

template <class Body>
bool runOperation(QObject* control, std::initializer_list<QObject*> handed, Body&& body) {
  return runOperation(control, handed, Work::other, std::forward<Body>(body));
}

template <class Body>
bool runOperation(QObject* control, Work work, Body&& body) {
  return runOperation(control, {}, work, std::forward<Body>(body));
}

template <class Body>
bool runOperation(QObject* control, Body&& body) {
  return runOperation(control, {}, Work::other, std::forward<Body>(body));
}

}  // namespace zevaro::automation
