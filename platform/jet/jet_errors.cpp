#include "platform/jet/jet_errors.h"

#include "platform/automation/error_state.h"

namespace zevaro::jet {

bool fail(long number, const QString& description) {
  automation::errorState().set(number, description);
  return false;
}

}  // namespace zevaro::jet
