#pragma once

#include "platform/ui/ui_service.h"

namespace zevaro::ui {

// The service with real windows: a QMessageBox, QApplication::beep, the wait
// cursor and QCoreApplication::processEvents. On a platform without a screen
// (offscreen, minimal) a message box cannot be answered: it is written to the
// error output and its default button is the answer, so that nothing blocks.
class DesktopUiService : public UiService {
 public:
  MessageAnswer showMessage(const MessageBox& box) override;
  // A QInputDialog; without a screen the proposed answer is taken.
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
  void beep() override;
  void setBusyPointer(QWidget* widget, bool busy) override;
  void processPendingEvents() override;
};

}  // namespace zevaro::ui
