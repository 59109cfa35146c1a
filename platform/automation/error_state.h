#pragma once

#include <QString>

namespace zevaro::automation {

// The library-wide error state: the number and text of the step that failed
// last. Operations clear it before a step whose result they test, and read it
// after. One copy in the process; every control runs on the UI thread.
class ErrorState {
 public:
  static ErrorState& instance();

  void clear();
  void set(long number, const QString& description);
  long number() const { return number_; }
  const QString& description() const { return description_; }
  bool failed() const { return number_ != 0; }
  // What a user is told of the failed step: its text, or its number where it
  // has no text.
  QString failureText() const {
    return description_.isEmpty() ? QStringLiteral("Error %1").arg(number_) : description_;
  }

 private:
  long number_ = 0;
  QString description_;
};

// Shorthands for the common calls.
inline ErrorState& errorState() {
  return ErrorState::instance();
}

}  // namespace zevaro::automation
