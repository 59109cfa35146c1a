#include "platform/automation/operation.h"

#include <algorithm>

#include "platform/automation/control.h"

namespace zevaro::automation {
namespace {

// The operations running now, innermost last, linked through `enclosing_`.
// Every control runs on the host's user-interface thread.
Operation*& innermost() {
  static Operation* operation = nullptr;
  return operation;
}

// The holds of the operations running now, oldest first.
std::vector<HostTurnHold*>& holds() {
  static std::vector<HostTurnHold*> all;
  return all;
}

}  // namespace

bool signalsReachTheHost(const QObject* object) {
  return object && (!object->isWidgetType() || qobject_cast<const Control*>(object));
}

Operation::Operation(QObject* control, std::initializer_list<QObject*> handed, Work work)
    : control_(control),
      hasControl_(control != nullptr),
      enclosing_(innermost()),
      work_(work),
      hostsCall_(enclosing_ && enclosing_->hostTurns_ > 0) {
  for (QObject* object : handed) hand(object);
  replaceRunningWork();
  innermost() = this;
}

Operation::~Operation() {
  innermost() = enclosing_;
}

void Operation::replaceRunningWork() {
  if (work_ == Work::other || !control_) return;
  // The host's call this operation belongs to: itself, or the nearest one it
  // runs inside (RefreshData the host calls, whose drawing runs inside it).
  // Operations between the two are the same call of the host's.
  const Operation* call = this;
  if (!hostsCall_) {
    call = enclosing_;
    while (call && !call->hostsCall_) call = call->enclosing_;
  }
  if (!call) return;
  for (Operation* running = call == this ? enclosing_ : call->enclosing_; running;
       running = running->enclosing_) {
    if (running->work_ == work_ && running->control_ == control_) running->replaced_ = true;
  }
}

void Operation::hand(QObject* object) {
  if (object) handed_.emplace_back(object);
}

bool Operation::intact() const {
  // An operation without a control (a dialog called with no calling control)
  // has no control that can go.
  return !replaced_ && !(hasControl_ && control_.isNull()) &&
         std::all_of(handed_.begin(), handed_.end(),
                     [](const QPointer<QObject>& object) { return !object.isNull(); });
}

bool Operation::allIntact() const {
  for (const Operation* operation = this; operation; operation = operation->enclosing_) {
    if (!operation->intact()) return false;
    if (operation->hostsCall_) break;
  }
  return true;
}

Operation* Operation::current() {
  return innermost();
}

HostTurnHold::HostTurnHold() {
  holds().push_back(this);
}

HostTurnHold::~HostTurnHold() {
  std::vector<HostTurnHold*>& all = holds();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

HostTurnScope::HostTurnScope(bool reachesHost) {
  if (!reachesHost) return;
  operation_ = Operation::current();
  if (operation_) ++operation_->hostTurns_;
  for (HostTurnHold* hold : holds()) {
    if (hold->inHostTurn_) continue;
    hold->inHostTurn_ = true;
    begun_.push_back(hold);
    hold->hostTurnBegins();
  }
}

HostTurnScope::~HostTurnScope() {
  for (auto hold = begun_.rbegin(); hold != begun_.rend(); ++hold) {
    (*hold)->hostTurnEnds();
    (*hold)->inHostTurn_ = false;
  }
  if (operation_) --operation_->hostTurns_;
}

bool inHostCode() {
  const Operation* operation = Operation::current();
  return !operation || operation->hostTurns_ > 0;
}

void endIfGone() {
  if (inHostCode()) return;
  if (!Operation::current()->allIntact()) throw OperationEnded{};
}

}  // namespace zevaro::automation
