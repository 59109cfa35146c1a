#pragma once

#include <QString>

namespace zevaro::common {

// What the trace log says about the running module: where it lives and how it
// names itself. By default it is taken from the running program; a program
// with a version of its own (the quick print program) sets it at start.
struct TraceModule {
  QString folder;           // the program's folder
  QString productName;      // names the log file
  QString fileDescription;  // first header line
  QString executableName;   // "zevaro4" gives the software name "ZEVARO 4"
  int major = 0;
  int minor = 0;
  int revision = 0;
};

const TraceModule& traceModule();
void setTraceModule(const TraceModule& module);

// The folder the log goes to: the module's folder when it can be written,
// else the user's state folder ($XDG_STATE_HOME/zevaro4, by default
// ~/.local/state/zevaro4).
QString traceFolder();

// Writes one line to the trace log while tracing is on; the message "init"
// starts the file anew with its header. Never fails towards the caller: a line
// that cannot be written is lost. A database password is never written: it is
// masked wherever it appears in the message.
void WriteTrace(const QString& message);

// Records the location of the shared procedure entered ("code!cvUnit").
void setErrorLocation(const QString& location);
// Records the location and writes "Start:" followed by it.
void enterProcedure(const QString& location);
// Writes "Start:" followed by the location recorded last, recording none of its own.
void traceCurrentLocation();

}  // namespace zevaro::common
