#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace zevaro::language {
class LanguageDLL;
}

namespace zevaro::registry {
class RegistrySnapshot;
}

namespace zevaro::common {

// The settings the library keeps once for the whole process instead of once
// per control. Any control may write them; the last writer wins for all. All
// controls run on the host's user-interface thread, so there is no lock.
//
// The database slots (engine, open database, current recordset) live with the
// database connection code; the patient's targets and limits live with the
// patient settings.
struct LibraryState {
  // The language component created by the last LanguageDLL write; empty when
  // none could be created. Every visible text is asked from it by number.
  std::shared_ptr<language::LanguageDLL> objLanguage;
  // Password of the patient database (DBPW of any control).
  QString sDBPassword;
  // Registry root of the user settings (REGROOT): a key path inside the
  // registry store, without leading or trailing backslash.
  QString sRegRoot;
  // Imported entries (method other than 0) may not be changed in the edit dialogs.
  bool bLockImported = false;
  // The edit dialog shown last was closed with cancel.
  bool bEditCancelled = false;
  // The patient's own event names of each patient file (by its path), as a
  // read of that file last gave them: entry n names the own event 30 + n.
  // Each file keeps its own: rows read from one file name their events with
  // that file's names, whatever file another control read since.
  QHash<QString, QStringList> customEventNames;
  // The registry as an operation holding this state took it (HeldLibraryState);
  // empty for the process's own state, whose reads go to the registry store.
  std::shared_ptr<const registry::RegistrySnapshot> registry;

  // Trace log: location of the shared procedure entered last, the switch and
  // the file (fixed by the first traced line).
  QString sErrorLocation;
  bool bTraceOn = false;
  QString sTraceFile;
};

// The state the library's code reads and writes: the process's own, or, in an
// operation that holds its own (HeldLibraryState), that operation's.
LibraryState& library();

// While it lives, library() gives a copy of the state of the moment, with the
// registry as it stands then: an operation that lets the host's code run
// between its steps (a report run) reads the language, the registry root and
// the registry values of its start to its end, whatever the host or another
// control writes meanwhile. The host's code itself reads and writes the
// process's state (HostLibraryTurn). Made and ended in nested order.
class HeldLibraryState {
 public:
  HeldLibraryState();
  ~HeldLibraryState();
  HeldLibraryState(const HeldLibraryState&) = delete;
  HeldLibraryState& operator=(const HeldLibraryState&) = delete;

  // library() gives this state now: the holder's own code runs, not the host's.
  bool current() const;

 private:
  LibraryState own_;
  LibraryState* before_;
  // What the host names at the start: a password, root or language the host's
  // code wrote into the held copy (an event raised outside a host turn)
  // counts from the end of the operation, as one written in a host turn.
  QString startPassword_;
  QString startRoot_;
  std::shared_ptr<language::LanguageDLL> startLanguage_;
};

// While it lives, library() gives the process's own state: the host's code
// that a holding operation lets run changes what the host's controls read,
// not what the operation prints.
class HostLibraryTurn {
 public:
  HostLibraryTurn();
  ~HostLibraryTurn();
  HostLibraryTurn(const HostLibraryTurn&) = delete;
  HostLibraryTurn& operator=(const HostLibraryTurn&) = delete;

 private:
  LibraryState* before_;
};

// A password the database layer can use as it stands: three characters or more;
// for a shorter one it opens with the configured default password.
constexpr int kMinimumPasswordLength = 3;

// A new glucose, blood-pressure or quick-entry grid sets the library password
// to "0" (the mark for "use the configured default"), but only while no
// password is set, so that a password the host gave is not silently replaced.
void setGridPasswordPlaceholder();

// Loading the saved properties of those grids: a password kept under "DBPW"
// is taken as it stands; without one the grid behaves as a new instance.
void loadGridPassword(const QString* savedPassword);

}  // namespace zevaro::common
