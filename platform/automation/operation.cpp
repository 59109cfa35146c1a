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

}  // namespace

// The signals of a control or of a surface the library lends reach the host;
// those of the widgets a control is made of (its picture, grid, tips, lines)
// reach the control that holds them, whose code runs on in the operation.
bool signalsReachTheHost(const QObject* object) {
  return object && (!object->isWidgetType() || qobject_cast<const Control*>(object));
}

Operation::Operation(QObject* control, std::initializer_list<QObject*> handed)
    : control_(control),
      enclosing_(innermost()),
      hostsCall_(enclosing_ && enclosing_->hostTurns_ > 0),
      turnsReachTheHost_(signalsReachTheHost(control)) {
  for (QObject* object : handed) hand(object);
  innermost() = this;
}

Operation::~Operation() {
  innermost() = enclosing_;
}

void Operation::hand(QObject* object) {
  if (object) handed_.emplace_back(object);
}

bool Operation::intact() const {
  return !control_.isNull() && std::all_of(handed_.begin(), handed_.end(),
                                           [](const QPointer<QObject>& object) { return !object.isNull(); });
}

bool Operation::allIntact() const {
  for (const Operation* operation = this; operation; operation = operation->enclosing_) {
    if (!operation->intact()) return false;
    if (operation->hostsCall_) break;
  }
  return true;
}

HostTurnScope::HostTurnScope() : operation_(Operation::current()) {
  if (operation_ && !operation_->turnsReachTheHost_) operation_ = nullptr;
  if (operation_) ++operation_->hostTurns_;
}

HostTurnScope::~HostTurnScope() {
  if (operation_) --operation_->hostTurns_;
}

Operation* Operation::current() {
  return innermost();
}

namespace {

// The holds of the operations running now, oldest first.
std::vector<HostTurnHold*>& holds() {
  static std::vector<HostTurnHold*> all;
  return all;
}

}  // namespace

HostTurnHold::HostTurnHold() {
  holds().push_back(this);
}

HostTurnHold::~HostTurnHold() {
  std::vector<HostTurnHold*>& all = holds();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

HeldInputsTurn::HeldInputsTurn() {
  for (HostTurnHold* hold : holds()) {
    if (hold->inHostTurn_) continue;
    hold->inHostTurn_ = true;
    begun_.push_back(hold);
    hold->hostTurnBegins();
  }
}

HeldInputsTurn::~HeldInputsTurn() {
  for (auto hold = begun_.rbegin(); hold != begun_.rend(); ++hold) {
    (*hold)->hostTurnEnds();
    (*hold)->inHostTurn_ = false;
  }
}

void endIfGone() {
  if (const Operation* operation = Operation::current(); operation && !operation->allIntact())
    throw OperationEnded{};
}

}  // namespace zevaro::automation
