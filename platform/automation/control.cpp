#include "platform/automation/control.h"

namespace zevaro::automation {

Control::Control(QWidget* parent) : QWidget(parent) {}

Control::~Control() = default;

void Control::markPropertyChanged(const QString& key) {
  emit propertyChanged(key);
}

bool Control::canPropertyChange(const QString& propertyName) const {
  return !changeRequest_ || changeRequest_(propertyName);
}

}  // namespace zevaro::automation
