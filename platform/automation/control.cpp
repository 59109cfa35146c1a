/*
 * Gives controls their two routes to the host: announcing a changed property, and asking
 * beforehand whether a bindable one may change.
 */
#include "platform/automation/control.h"

#include "platform/automation/event_guard.h"

namespace zevaro::automation {

Control::Control(QWidget* parent) : GuardedEvents<QWidget>(parent) {}

Control::~Control() = default;

void Control::markPropertyChanged(const QString& key) {
  emitToHost(this, &Control::propertyChanged, key);
}

bool Control::canPropertyChange(const QString& propertyName) const {
  return !changeRequest_ || changeRequest_(propertyName);
}

}  // namespace zevaro::automation
