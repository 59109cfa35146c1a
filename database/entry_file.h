#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "common/library_state.h"
#include "platform/automation/operation.h"

namespace zevaro::database {

// The patient file a control read the entries it shows from: its path and
// the password it was opened with. The host names one file for all controls
// and redraws a control only when it is shown, so a control keeps this with
// what it shows and acts on those entries in this file, whatever file is
// named meanwhile. An empty password stands for the library's password of
// the moment.
struct EntryFile {
  EntryFile() = default;
  // NOLINTNEXTLINE(google-explicit-constructor): a path alone names a file
  EntryFile(QString path, QString password = QString())
      : path(std::move(path)), password(std::move(password)) {}

  // The file at `path` as the library opens it now (with its password).
  static EntryFile named(const QString& path);
  // The file at `path` as a read of it leaves a control: a read that
  // succeeded binds the password it was opened with; one that failed binds
  // none, since it may have failed on the password, and later opens take the
  // password of the moment (which the host may have mended since).
  static EntryFile afterRead(const QString& path, bool readSucceeded);

  bool empty() const { return path.isEmpty(); }
  bool operator==(const EntryFile&) const = default;

  QString path;
  QString password;
};

// While it lives, the library opens patient files with the password of a
// file (the library keeps one password for every control and dialog).
// Afterwards the password is the one before, unless a host wrote another one
// meanwhile: that write stays.
class PasswordOfFile {
 public:
  explicit PasswordOfFile(const EntryFile& file);
  ~PasswordOfFile();
  PasswordOfFile(const PasswordOfFile&) = delete;
  PasswordOfFile& operator=(const PasswordOfFile&) = delete;

 private:
  bool active_ = false;
  QString before_;
  QString during_;
};

// While it lives, every open of the file's path by the library takes the
// file's password, whatever password a host names meanwhile: an operation of
// many reads that lets the host's events run between them (a report run)
// reads the one file it began with to its end. The library's password itself
// is not touched, so a password the host writes meanwhile counts afterwards.
class HeldFile {
 public:
  explicit HeldFile(const EntryFile& file);
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // The failed reads of the file (jet_errors.h) recorded while the host's
  // code ran (HostTurn) since the file was held: those of the host's own
  // controls, which are not the holder's.
  quint64 hostReadFailures() const;

 private:
  qsizetype index_;
};

// While it lives, the files held before it are not: the code of a host that
// an operation holding a file lets run (its event handlers) opens every file
// with the password the host names, as it would without the operation. A
// file held during the turn (a run the host starts there) holds as ever.
// The library's error state is the operation's again when the turn ends: what
// the host's code left there (a grid it reloaded, a read of its own that
// failed) decides nothing of the operation's next step.
class HostTurn {
 public:
  HostTurn();
  ~HostTurn();
  HostTurn(const HostTurn&) = delete;
  HostTurn& operator=(const HostTurn&) = delete;

 private:
  // The host's code reads and writes the library's state of the process.
  common::HostLibraryTurn library_;
  qsizetype floorBefore_;
  // The failed reads of each file the turn sets aside, when it began.
  QList<quint64> failuresBefore_;
  // The operation's error state when the turn began.
  long errorNumber_;
  QString errorText_;
};

// While it lives, every place where the host's code runs (hostCode: the
// operation's signals, its change notices, boxes and events let run) is a
// HostTurn of the operation that made it: the host there opens files with its
// own password and reads and writes the process's library state, not the
// operation's.
class HostTurns final : public automation::HostTurnHold {
 private:
  void hostTurnBegins() override { turn_.emplace(); }
  void hostTurnEnds() override { turn_.reset(); }
  std::optional<HostTurn> turn_;
};

// The password the library opens the file at `path` with: that of a held
// file of that path (the password named when it was held, even an empty
// one), else the library's password of the moment.
QString passwordToOpen(const QString& path);

}  // namespace zevaro::database
