#pragma once

#include <QString>

#include "platform/ui/message_box.h"

class QWidget;

namespace zevaro::ui {

// The user-interface services the controls use: message boxes, the system
// beep, the hourglass pointer, and letting pending events run. One service is
// installed for the process; the default shows real windows, tests install a
// ScriptedUiService so that no message box ever blocks.
class UiService {
 public:
  virtual ~UiService() = default;

  // Shows the message box modally and returns the chosen button.
  virtual MessageAnswer showMessage(const MessageBox& box) = 0;
  // Asks for one line of text (prompt, title, proposed answer) modally; the
  // text the user confirmed, or the empty text when the box was cancelled.
  virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) = 0;
  virtual void beep() = 0;
  // Turns the hourglass pointer on or off: over `widget`, or for the whole
  // application when `widget` is null. Calls for the application nest.
  virtual void setBusyPointer(QWidget* widget, bool busy) = 0;
  // Lets the events that are waiting run (repaints, input) before going on.
  virtual void processPendingEvents() = 0;

  // The installed service (the desktop one unless another was installed).
  static UiService& current();
  // Installs a service, not owned; null reinstalls the desktop one. Returns
  // the service that was installed before.
  static UiService* install(UiService* service);
};

// Shorthand for UiService::current().
inline UiService& ui() {
  return UiService::current();
}

// The library's own calls of the service that let host code run. Each goes
// through automation::hostCode, so that an operation whose control (or what
// it was handed) the host destroyed meanwhile ends when the call returns;
// the library calls these, never the service's members directly.

// Shorthand for a message box: text, buttons, icon and title.
MessageAnswer messageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None, const QString& title = {});
// Shows a message box that is already made.
MessageAnswer showMessage(const MessageBox& box);
// Asks for one line of text (see UiService::inputBox).
QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer);
// Lets the events that are waiting run.
void letEventsRun();

}  // namespace zevaro::ui
