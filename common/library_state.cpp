#include "common/library_state.h"

#include "platform/language/language_dll.h"
#include "platform/registry/registry_store.h"

namespace zevaro::common {

namespace {

LibraryState& processState() {
  static LibraryState state;
  return state;
}

LibraryState*& currentState() {
  static LibraryState* current = &processState();
  return current;
}

}  // namespace

LibraryState& library() {
  return *currentState();
}

HeldLibraryState::HeldLibraryState() : own_(library()), before_(currentState()) {
  own_.registry = registry::RegistrySnapshot::take();
  currentState() = &own_;
}

HeldLibraryState::~HeldLibraryState() {
  currentState() = before_;
}

bool HeldLibraryState::current() const {
  return currentState() == &own_;
}

HostLibraryTurn::HostLibraryTurn() : before_(currentState()) {
  currentState() = &processState();
}

HostLibraryTurn::~HostLibraryTurn() {
  currentState() = before_;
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
