/*
 * Answers the interface calls from queues filled beforehand and records what was asked, so that no
 * dialog opens. Creating an instance installs it as the current service, and destroying it puts
 * back the one it replaced, so nested instances have to end in reverse order.
 */
#include "platform/ui/scripted_ui_service.h"

#include <QCoreApplication>

namespace zevaro::ui {
namespace {

MessageAnswer firstButton(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
      return MessageAnswer::Ok;
    case MessageButtons::AbortRetryIgnore:
      return MessageAnswer::Abort;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo:
      return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
      return MessageAnswer::Retry;
  }
  return MessageAnswer::Ok;
}

}  // namespace

ScriptedUiService::ScriptedUiService() : previous_(UiService::install(this)) {}

ScriptedUiService::~ScriptedUiService() {
  UiService::install(previous_);
}

MessageAnswer ScriptedUiService::showMessage(const MessageBox& box) {
  messages_.append(box);
  return answers_.isEmpty() ? firstButton(box.buttons) : answers_.dequeue();
}

QString ScriptedUiService::inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultAnswer) {
  inputRequests_.append({prompt, title, defaultAnswer});
  // Once the texts run out the result is empty, as if cancelled; the proposed answer is recorded
  // but not returned.
  return inputs_.isEmpty() ? QString() : inputs_.dequeue();
}

void ScriptedUiService::setBusyPointer(QWidget* widget, bool busy) {
  if (!widget) {
    if (busy) {
      ++busyDepth_;
      ++busyCount_;
    } else if (busyDepth_ > 0) {
      --busyDepth_;
    }
    return;
  }
  // Removing before adding keeps a widget listed at most once, so a single call with false clears
  // it however often it was turned on. The second removal drops entries whose widget has been
  // destroyed.
  busyWidgets_.removeAll(QPointer<QWidget>(widget));
  busyWidgets_.removeAll(QPointer<QWidget>());
  if (busy) {
    busyWidgets_.append(widget);
    ++busyCount_;
  }
}

void ScriptedUiService::processPendingEvents() {
  ++pendingEventRuns_;
  QCoreApplication::processEvents();
}

bool ScriptedUiService::busy(const QWidget* widget) const {
  for (const auto& w : busyWidgets_) {
    if (w == widget) return true;
  }
  return false;
}

}  // namespace zevaro::ui
