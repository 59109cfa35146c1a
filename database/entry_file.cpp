#include "database/entry_file.h"

#include <QFileInfo>
#include <QList>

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

namespace {

// The files held, the latest last. A path is compared as the file it names.
QList<EntryFile>& heldFiles() {
  static QList<EntryFile> files;
  return files;
}

QString fileKey(const QString& path) {
  return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

HeldFile::HeldFile(const EntryFile& file) {
  heldFiles().append(EntryFile(fileKey(file.path), file.password));
}

HeldFile::~HeldFile() {
  heldFiles().removeLast();
}

QString passwordToOpen(const QString& path) {
  const QString key = fileKey(path);
  const QList<EntryFile>& held = heldFiles();
  for (auto it = held.crbegin(); it != held.crend(); ++it)
    if (it->path == key && !it->password.isEmpty()) return it->password;
  return common::library().sDBPassword;
}

}  // namespace zevaro::database
