#include "common/library_state.h"

#include "platform/language/language_dll.h"

namespace zevaro::common {

LibraryState& library() {
  static LibraryState state;
  return state;
}

void setGridPasswordPlaceholder() {
  if (library().sDBPassword.isEmpty()) library().sDBPassword = QStringLiteral("0");
}

void loadGridPassword(const QString* savedPassword) {
  // A saved value that cannot be a password is the same "use the default" mark
  // as the placeholder and must not replace a password the host set.
  if (savedPassword && savedPassword->size() >= kMinimumPasswordLength) {
    library().sDBPassword = *savedPassword;
    return;
  }
  setGridPasswordPlaceholder();
}

}  // namespace zevaro::common
