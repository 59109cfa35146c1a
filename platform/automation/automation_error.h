#pragma once

#include <QString>
#include <exception>
#include <string>

namespace zevaro::automation {

// The failure a plain property read or write, or a call by name, hands to the
// host: an error number and its text, as an automation client sees them.
// Controls throw it from a property setter or method; the late-bound calls
// catch it and return it to their caller, and a host written in C++ catches
// it itself. Throw it only from what a caller invokes (accessors, published
// methods), never from an event handler: an exception must not cross the
// event loop.
class AutomationError : public std::exception {
 public:
  // The numbers the platform layer raises itself.
  static constexpr long kInvalidProcedureCall = 5;
  static constexpr long kOverflow = 6;
  static constexpr long kTypeMismatch = 13;
  static constexpr long kInvalidUseOfNull = 94;
  static constexpr long kInvalidPropertyValue = 380;
  static constexpr long kPropertyReadOnly = 383;
  static constexpr long kPropertyWriteOnly = 394;
  static constexpr long kCannotCreateObject = 429;
  static constexpr long kMemberNotFound = 438;
  static constexpr long kAutomationFailure = 440;
  static constexpr long kNamedArgumentNotFound = 448;
  static constexpr long kWrongArgumentCount = 450;
  // The base of the numbers a control raises for its own errors (base + n).
  static constexpr long kObjectErrorBase = -2147221504;  // 0x80040000 as a 32-bit number

  AutomationError(long number, QString description, QString source = {});
  // An error with the standard text of its number.
  explicit AutomationError(long number);

  long number() const noexcept { return number_; }
  const QString& description() const noexcept { return description_; }
  const QString& source() const noexcept { return source_; }
  const char* what() const noexcept override { return what_.c_str(); }

  // Records this error as the library-wide error state.
  void toErrorState() const;

  // The text that goes with one of the numbers above; empty for others.
  static QString standardText(long number);

 private:
  long number_;
  QString description_;
  QString source_;
  std::string what_;
};

}  // namespace zevaro::automation
