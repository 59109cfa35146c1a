#include "platform/automation/control.h"

namespace zevaro::automation {

Control::Control(QWidget* parent) : QWidget(parent) {}

Control::~Control() = default;

void Control::markPropertyChanged(const QString& key) {
  emit propertyChanged(key);
}

}  // namespace zevaro::automation
