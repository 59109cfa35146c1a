#include "database/entry_file.h"

#include <QFileInfo>
#include <QList>

#include "common/library_state.h"
#include "platform/automation/error_state.h"
#include "platform/jet/jet_errors.h"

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

// A held file: its path as named and as compared (the file it names), its
// password, and the failed reads of it recorded during the host's turns.
struct Held {
  QString path;
  QString key;
  QString password;
  quint64 hostReadFailures = 0;
};

// The files held, the latest last.
QList<Held>& heldFiles() {
  static QList<Held> files;
  return files;
}

// The first of the held files that counts: those below it were held before
// the host's turn that runs now.
qsizetype& heldFloor() {
  static qsizetype floor = 0;
  return floor;
}

QString fileKey(const QString& path) {
  return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

}  // namespace

HeldFile::HeldFile(const EntryFile& file) : index_(heldFiles().size()) {
  heldFiles().append(Held{file.path, fileKey(file.path), file.password});
}

HeldFile::~HeldFile() {
  heldFiles().removeLast();
}

quint64 HeldFile::hostReadFailures() const {
  return heldFiles().at(index_).hostReadFailures;
}

HostTurn::HostTurn()
    : floorBefore_(heldFloor()),
      errorNumber_(automation::errorState().number()),
      errorText_(automation::errorState().description()) {
  const QList<Held>& held = heldFiles();
  for (qsizetype i = floorBefore_; i < held.size(); ++i)
    failuresBefore_.append(jet::readFailuresOf(held[i].path).count);
  heldFloor() = held.size();
}

HostTurn::~HostTurn() {
  QList<Held>& held = heldFiles();
  for (qsizetype i = 0; i < failuresBefore_.size() && floorBefore_ + i < held.size(); ++i) {
    Held& file = held[floorBefore_ + i];
    file.hostReadFailures += jet::readFailuresOf(file.path).count - failuresBefore_[i];
  }
  heldFloor() = floorBefore_;
  automation::errorState().set(errorNumber_, errorText_);
}

QString passwordToOpen(const QString& path) {
  const QString key = fileKey(path);
  const QList<Held>& held = heldFiles();
  // The password held is the one the file opened with when it was held: an
  // empty one stands for the installation's default then, whatever password
  // the host names since.
  for (qsizetype i = held.size() - 1; i >= heldFloor(); --i)
    if (held[i].key == key) return held[i].password;
  return common::library().sDBPassword;
}

}  // namespace zevaro::database
