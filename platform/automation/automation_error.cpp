/*
 * Builds the automation exception and supplies the standard wording for its numbers. A number
 * given alone goes through standardText to the main constructor, which prepares everything what()
 * needs, and toErrorState copies number and text, but not the source, to the library-wide state.
 */
#include "platform/automation/automation_error.h"

#include "platform/automation/error_state.h"

namespace zevaro::automation {

AutomationError::AutomationError(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
  // Composed here because what() is noexcept and hands out a pointer into what_. The number goes
  // in first: 13 gives "13: %2", then "13: Type mismatch".
  what_ = QStringLiteral("%1: %2").arg(number_).arg(description_).toStdString();
}

AutomationError::AutomationError(long number) : AutomationError(number, standardText(number)) {}

void AutomationError::toErrorState() const {
  errorState().set(number_, description_);
}

QString AutomationError::standardText(long number) {
  switch (number) {
    case kInvalidProcedureCall:
      return QStringLiteral("Invalid procedure call or argument");
    case kOverflow:
      return QStringLiteral("Overflow");
    case kTypeMismatch:
      return QStringLiteral("Type mismatch");
    case kInvalidUseOfNull:
      return QStringLiteral("Invalid use of Null");
    case kInvalidPropertyValue:
      return QStringLiteral("Invalid property value");
    case kPropertyReadOnly:
      return QStringLiteral("Can't set read-only property");
    case kPropertyWriteOnly:
      return QStringLiteral("Can't get write-only property");
    case kCannotCreateObject:
      return QStringLiteral("Can't create object: class not registered");
    case kMemberNotFound:
      return QStringLiteral("Object doesn't support this property or method");
    case kAutomationFailure:
      return QStringLiteral("Automation error");
    case kNamedArgumentNotFound:
      return QStringLiteral("Named argument not found");
    case kWrongArgumentCount:
      return QStringLiteral("Wrong number of arguments or invalid property assignment");
    default:
      // With the one-argument constructor, an unlisted number leaves the description empty, so
      // ErrorState::failureText falls back to "Error 7" for 7.
      return {};
  }
}

}  // namespace zevaro::automation
