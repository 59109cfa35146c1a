/*
 * Keeps the one service pointer of the process and routes the library's calls to it through
 * automation::hostCode. A null pointer stands for the desktop service, which is built on first
 * use. Each wrapper looks up the service inside its lambda, when the call runs.
 */
#include "platform/ui/ui_service.h"

#include "platform/automation/operation.h"
#include "platform/ui/desktop_ui_service.h"

namespace zevaro::ui {
namespace {

DesktopUiService& desktop() {
  static DesktopUiService service;
  return service;
}

// Returns a reference to the pointer itself, so that install() can assign through it.
UiService*& installed() {
  static UiService* service = nullptr;
  return service;
}

}  // namespace

UiService& UiService::current() {
  UiService* service = installed();
  return service ? *service : desktop();
}

UiService* UiService::install(UiService* service) {
  UiService* previous = installed();
  installed() = service;
  return previous;
}

MessageAnswer messageBox(const QString& text, MessageButtons buttons, MessageIcon icon,
                         const QString& title) {
  return showMessage(MessageBox{text, buttons, icon, title, 0});
}

MessageAnswer showMessage(const MessageBox& box) {
  return automation::hostCode([&] { return ui().showMessage(box); });
}

QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) {
  return automation::hostCode([&] { return ui().inputBox(prompt, title, defaultAnswer); });
}

void letEventsRun() {
  automation::hostCode([] { ui().processPendingEvents(); });
}

}  // namespace zevaro::ui
