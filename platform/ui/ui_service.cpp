#include "platform/ui/ui_service.h"

#include "platform/ui/desktop_ui_service.h"

namespace zevaro::ui {
namespace {

DesktopUiService& desktop() {
  static DesktopUiService service;
  return service;
}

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
  return ui().showMessage(MessageBox{text, buttons, icon, title, 0});
}

}  // namespace zevaro::ui
