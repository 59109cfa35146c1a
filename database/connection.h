#pragma once

#include <QString>
#include <memory>

#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

namespace zevaro::database {

// The connection slots: references to an engine, an open database and a
// recordset, or empty.
using EngineSlot = std::shared_ptr<jet::DBEngine>;
using DatabaseSlot = std::shared_ptr<jet::Database>;
using RecordsetSlot = std::shared_ptr<jet::Recordset>;

// The library-wide slots: one copy in the process, shared by every control
// and dialog; the operation that opened last owns them.
EngineSlot& objDBEngine();
DatabaseSlot& objDatabase();
RecordsetSlot& objRecordset();

// The password a database is opened with for a given password: the
// configured default of the installation for one shorter than three
// characters, otherwise the password itself.
QString passwordForOpen(const QString& password);

// Creates the engine and opens the patient database at path with the library
// password, or the password of the file while it is held (entry_file.h) (a
// password shorter than three characters is replaced, for this open only, by
// the configured default password of the installation; the library password
// itself is left as it is). Returns 0 when the database is open, 53 for an
// empty path or a missing file, otherwise the number of the error of the step
// that failed (429 no engine, 3031 wrong password, 3343 not a patient
// database, ...); after a failure both slots are closed and empty, and the
// failure of a named file is recorded as a failed read of it (jet_errors.h).
int db_init(EngineSlot& engine, DatabaseSlot& database, const QString& path, bool readOnly,
            bool fallbackForbidden = false);

// Runs one query on the database into the recordset slot. Clears the error
// state first; a query the engine refuses leaves its error number there and
// the slot as it was.
void db_OpenRecordset(const DatabaseSlot& database, RecordsetSlot& recordset, const QString& sql, int type);

// Closes the recordset, the database and the engine, in this order; the
// slots keep their references until the next db_init replaces them.
void db_cleanup(EngineSlot& engine, DatabaseSlot& database, RecordsetSlot& recordset);

}  // namespace zevaro::database
