#pragma once

#include <QString>

namespace zevaro::ui {

// The buttons of a message box.
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The symbol a message box shows.
enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// The button the user chose, numbered as the host platform numbers them.
enum class MessageAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// One message box: its text, buttons, symbol and title. An empty title means
// the application's own title.
struct MessageBox {
  QString text;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  QString title;
  // The button that is the default, counted from 0 (the first button).
  int defaultButton = 0;

  bool operator==(const MessageBox&) const = default;
};

}  // namespace zevaro::ui
