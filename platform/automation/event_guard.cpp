/*
 * Translates an exception caught at an event handler's edge into the error state and a log line.
 */
#include "platform/automation/event_guard.h"

#include <QtGlobal>
#include <exception>

#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"

namespace zevaro::automation {

void noteEscapedException() noexcept {
  try {
    // Rethrows the exception being handled to sort it by type; with none in flight, this would
    // terminate the process.
    throw;
  } catch (const AutomationError& error) {
    errorState().set(error.number(), error.description());
  } catch (const std::exception& error) {
    errorState().set(AutomationError::kAutomationFailure, QString::fromLocal8Bit(error.what()));
  } catch (...) {
    errorState().set(AutomationError::kAutomationFailure, QStringLiteral("Automation error"));
  }
  qWarning("zevaro4: an event handler failed: %s", qUtf8Printable(errorState().description()));
}

}  // namespace zevaro::automation
