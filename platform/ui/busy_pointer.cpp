#include "platform/ui/busy_pointer.h"

#include "platform/ui/ui_service.h"

namespace zevaro::ui {

BusyPointer::BusyPointer(QWidget* widget) : widget_(widget), forApplication_(widget == nullptr) {
  ui().setBusyPointer(widget, true);
}

BusyPointer::~BusyPointer() {
  release();
}

void BusyPointer::release() {
  if (!active_) return;
  active_ = false;
  // A widget that has gone needs no pointer back.
  if (forApplication_) {
    ui().setBusyPointer(nullptr, false);
  } else if (widget_) {
    ui().setBusyPointer(widget_, false);
  }
}

}  // namespace zevaro::ui
