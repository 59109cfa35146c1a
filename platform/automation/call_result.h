#pragma once

#include <QVariant>
#include <optional>

#include "platform/automation/automation_error.h"

namespace zevaro::automation {

// The outcome of a late-bound call: the member's result, or the automation
// error that left the step undone (a missing member, arguments that do not
// convert, a failure the member raised). Never thrown by the calls themselves.
class CallResult {
 public:
  static CallResult done(QVariant value = {}) { return CallResult(std::move(value), std::nullopt); }
  static CallResult failed(AutomationError error) { return CallResult({}, std::move(error)); }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  // The object has no member of that name (or id).
  bool memberMissing() const { return error_ && error_->number() == AutomationError::kMemberNotFound; }

  // The member's result: the property's value or the method's return value
  // (invalid for a method without one, and after a failure).
  const QVariant& value() const { return value_; }
  const std::optional<AutomationError>& error() const { return error_; }
  long errorNumber() const { return error_ ? error_->number() : 0; }
  QString errorText() const { return error_ ? error_->description() : QString(); }

  // For a caller that passes the failure on (a plain property accessor).
  void throwIfFailed() const {
    if (error_) throw *error_;
  }

 private:
  CallResult(QVariant value, std::optional<AutomationError> error)
      : value_(std::move(value)), error_(std::move(error)) {}

  QVariant value_;
  std::optional<AutomationError> error_;
};

}  // namespace zevaro::automation
