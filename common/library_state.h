#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace zevaro::language {
class LanguageDLL;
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

  // Trace log: location of the shared procedure entered last, the switch and
  // the file (fixed by the first traced line).
  QString sErrorLocation;
  bool bTraceOn = false;
  QString sTraceFile;
};

// The one copy in the process.
LibraryState& library();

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
