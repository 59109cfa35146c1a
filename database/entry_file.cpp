#include "database/entry_file.h"

#include "common/library_state.h"

namespace zevaro::database {

EntryFile EntryFile::named(const QString& path) {
  return EntryFile(path, common::library().sDBPassword);
}

EntryFile EntryFile::afterRead(const QString& path, bool readSucceeded) {
  return readSucceeded ? named(path) : EntryFile(path);
}

PasswordOfFile::PasswordOfFile(const EntryFile& file) {
  QString& password = common::library().sDBPassword;
  if (file.password.isEmpty() || file.password == password) return;
  active_ = true;
  before_ = password;
  during_ = file.password;
  password = file.password;
}

PasswordOfFile::~PasswordOfFile() {
  QString& password = common::library().sDBPassword;
  if (active_ && password == during_) password = before_;
}

}  // namespace zevaro::database
