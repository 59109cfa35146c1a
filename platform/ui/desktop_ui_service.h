#pragma once

#include "platform/ui/ui_service.h"

namespace zevaro::ui {

// The service with real windows: a QMessageBox, QApplication::beep, the wait
// cursor and QCoreApplication::processEvents.
class DesktopUiService : public UiService {
 public:
  MessageAnswer showMessage(const MessageBox& box) override;
  void beep() override;
  void setBusyPointer(QWidget* widget, bool busy) override;
  void processPendingEvents() override;
};

}  // namespace zevaro::ui
