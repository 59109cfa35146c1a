/*
 * Puts message boxes, text prompts, the beep and the wait cursor on the screen through Qt. Both
 * modal calls first check whether the Qt platform can show a dialog; if not, they log the question
 * and return at once with the default. For a message box, one table of button pairs drives the
 * whole path: it decides which buttons are added, which one is the default and how the clicked
 * button becomes an answer. The class keeps no state of its own; the application-wide cursor lives
 * in Qt's override stack.
 */
#include "platform/ui/desktop_ui_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

namespace zevaro::ui {
namespace {

// The order of the pairs matters: the default button is an index into this list, and its last
// entry can serve as the answer to a closed box. The list is never empty, so index 0 is valid for
// every caller, even for a value outside the enum, which gets a lone Ok.
QList<std::pair<QMessageBox::StandardButton, MessageAnswer>> buttonsOf(MessageButtons buttons) {
  using SB = QMessageBox::StandardButton;
  switch (buttons) {
    case MessageButtons::Ok:
      return {{SB::Ok, MessageAnswer::Ok}};
    case MessageButtons::OkCancel:
      return {{SB::Ok, MessageAnswer::Ok}, {SB::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::AbortRetryIgnore:
      return {{SB::Abort, MessageAnswer::Abort},
              {SB::Retry, MessageAnswer::Retry},
              {SB::Ignore, MessageAnswer::Ignore}};
    case MessageButtons::YesNoCancel:
      return {
          {SB::Yes, MessageAnswer::Yes}, {SB::No, MessageAnswer::No}, {SB::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::YesNo:
      return {{SB::Yes, MessageAnswer::Yes}, {SB::No, MessageAnswer::No}};
    case MessageButtons::RetryCancel:
      return {{SB::Retry, MessageAnswer::Retry}, {SB::Cancel, MessageAnswer::Cancel}};
  }
  return {{SB::Ok, MessageAnswer::Ok}};
}

QMessageBox::Icon iconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

bool hasScreenForDialogs() {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

}  // namespace

MessageAnswer DesktopUiService::showMessage(const MessageBox& box) {
  const auto buttons = buttonsOf(box.buttons);
  // An index outside the list falls back to the first button: for YesNo, 1 selects No, while 2 or
  // -1 selects Yes.
  const qsizetype defaultIndex =
      box.defaultButton >= 0 && box.defaultButton < buttons.size() ? box.defaultButton : 0;
  // Without a screen (the offscreen platform of the command-line runs) nobody
  // could answer: the box goes to the error output and its default button is taken.
  if (!hasScreenForDialogs()) {
    qWarning().noquote() << "message box answered with its default button:" << box.text;
    return buttons[defaultIndex].second;
  }
  QMessageBox dialog(iconOf(box.icon),
                     box.title.isEmpty() ? QGuiApplication::applicationDisplayName() : box.title, box.text);
  for (const auto& [button, answer] : buttons) dialog.addButton(button);
  dialog.setDefaultButton(buttons[defaultIndex].first);
  // For standard buttons exec() returns the button's own value, which is why the result can be
  // compared with the table.
  const int chosen = dialog.exec();
  for (const auto& [button, answer] : buttons) {
    if (chosen == button) return answer;
  }
  // Closed without a button: the cancelling one, if the box has it.
  for (const auto& [button, answer] : buttons) {
    if (answer == MessageAnswer::Cancel) return answer;
  }
  // With no Cancel in the box the last button answers: No for YesNo, Ignore for AbortRetryIgnore,
  // and Ok when it is the only one.
  return buttons.size() == 1 ? buttons.front().second : buttons.back().second;
}

QString DesktopUiService::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultAnswer) {
  if (!hasScreenForDialogs()) {
    qWarning().noquote() << "input box answered with its proposed text:" << prompt;
    return defaultAnswer;
  }
  bool confirmed = false;
  const QString answer = QInputDialog::getText(
      QApplication::activeWindow(), title.isEmpty() ? QGuiApplication::applicationDisplayName() : title,
      prompt, QLineEdit::Normal, defaultAnswer, &confirmed);
  // A cancelled box and a confirmed empty line both satisfy isEmpty(), so callers that test only
  // that cannot tell them apart.
  return confirmed ? answer : QString();
}

void DesktopUiService::beep() {
  QApplication::beep();
}

void DesktopUiService::setBusyPointer(QWidget* widget, bool busy) {
  // Calls for a widget do not nest: one call with false undoes any number with true.
  if (widget) {
    if (busy) {
      widget->setCursor(Qt::WaitCursor);
    } else {
      widget->unsetCursor();
    }
  } else if (busy) {
    // Each call pushes one cursor and each call with false pops one, so two calls with true need
    // two with false.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (QGuiApplication::overrideCursor()) {
    QGuiApplication::restoreOverrideCursor();
  }
}

void DesktopUiService::processPendingEvents() {
  QCoreApplication::processEvents();
}

}  // namespace zevaro::ui
