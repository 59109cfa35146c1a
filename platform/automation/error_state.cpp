/*
 * Holds the process-wide number and text of the last failure, which stay until overwritten or
 * cleared.
 */
#include "platform/automation/error_state.h"

namespace zevaro::automation {

ErrorState& ErrorState::instance() {
  static ErrorState state;
  return state;
}

void ErrorState::clear() {
  number_ = 0;
  description_.clear();
}

void ErrorState::set(long number, const QString& description) {
  number_ = number;
  description_ = description;
}

}  // namespace zevaro::automation
