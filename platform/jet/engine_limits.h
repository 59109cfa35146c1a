#pragma once

#include <QString>

namespace zevaro::jet {

// The bounds of the engine's work on a file, far beyond what any read or
// write of a patient file needs: a statement that goes beyond them (a stored
// query or view of a damaged or hostile file that joins its tables without
// end) is stopped with error 3360 and a text that says which bound it met,
// and the program goes on.
struct EngineLimits {
  // The time one statement may spend in the database library, counted over
  // all its steps from its start (every row a walk of its rows reads counts);
  // a walk that starts the rows again starts the count again.
  qint64 statementMilliseconds = 30000;
  // The memory the database library may hold while a statement runs.
  qint64 engineBytes = qint64(512) << 20;
  // The memory the rows one recordset reads at once may take.
  qint64 heldBytes = qint64(512) << 20;
  // How long a write waits for another program's write on the same file to
  // end before it is refused as locked (3260): the wait of a connection
  // opened from then on.
  int busyMilliseconds = 5000;
};

const EngineLimits& engineLimits();
void setEngineLimits(const EngineLimits& limits);

// A number of bytes in megabytes, as the engine's messages give it ("0.25").
QString megabytes(qint64 bytes);

}  // namespace zevaro::jet
