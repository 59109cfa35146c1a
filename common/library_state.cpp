/*
 * Hands out the shared settings through one current-state pointer, which starts at the process's
 * own state. Holders and host turns each save the pointer, redirect it and put it back when they
 * end, so they must end in reverse order of their creation.
 */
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

HeldLibraryState::HeldLibraryState()
    : own_(library()),
      before_(currentState()),
      startPassword_(own_.sDBPassword),
      startRoot_(own_.sRegRoot),
      startLanguage_(own_.objLanguage) {
  own_.registry = registry::RegistrySnapshot::take();
  currentState() = &own_;
}

HeldLibraryState::~HeldLibraryState() {
  currentState() = before_;
  // Compares with the starting values, so only a setting changed in the held copy is passed on; an
  // unchanged one leaves in place what a host turn wrote meanwhile.
  if (own_.sDBPassword != startPassword_) before_->sDBPassword = own_.sDBPassword;
  if (own_.sRegRoot != startRoot_) before_->sRegRoot = own_.sRegRoot;
  if (own_.objLanguage != startLanguage_) before_->objLanguage = own_.objLanguage;
}

bool HeldLibraryState::current() const {
  return currentState() == &own_;
}

HostLibraryTurn::HostLibraryTurn() : before_(currentState()) {
  // Goes straight to the process's state, even when several holders are nested.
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
