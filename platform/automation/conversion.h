#pragma once

#include <utility>

#include "platform/automation/automation_error.h"

namespace zevaro::automation {

// The outcome of one value conversion: the value, or the number of the error
// the conversion raises (type mismatch, overflow). Callers that skip a failing
// step test ok(); callers that pass the failure on use orThrow().
template <typename T>
class Conversion {
 public:
  Conversion(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly
  static Conversion failure(long errorNumber) {
    Conversion result{T{}};
    result.error_ = errorNumber;
    return result;
  }

  bool ok() const { return error_ == 0; }
  explicit operator bool() const { return ok(); }
  long error() const { return error_; }

  // The converted value; the type's zero value when the conversion failed.
  const T& value() const& { return value_; }
  T value() && { return std::move(value_); }
  T valueOr(T fallback) const { return ok() ? value_ : std::move(fallback); }
  // The value, or the conversion's automation error thrown.
  const T& orThrow() const& {
    if (!ok()) throw AutomationError(error_);
    return value_;
  }
  T orThrow() && {
    if (!ok()) throw AutomationError(error_);
    return std::move(value_);
  }

 private:
  T value_;
  long error_ = 0;
};

}  // namespace zevaro::automation
