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

// A connection of one operation's own: an engine, a database and a recordset
// that no other control or dialog opens, closes or moves. An operation that
// lets the host's events run while it walks its rows (a report section, where
// the host may redraw any chart, which opens and closes the library-wide
// slots) reads through one of these. Opened read-only with db_init's rules;
// closed when it ends.
class OwnConnection {
 public:
  explicit OwnConnection(const QString& path);
  ~OwnConnection();
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;

  // db_init's result.
  int openResult() const { return openResult_; }
  DatabaseSlot& database() { return database_; }
  RecordsetSlot& recordset() { return recordset_; }
  // Runs a query into the connection's recordset (db_OpenRecordset) and moves
  // to its first row when it has one.
  void open(const QString& sql, int type = 2);

 private:
  EngineSlot engine_;
  DatabaseSlot database_;
  RecordsetSlot recordset_;
  int openResult_ = 0;
};

}  // namespace zevaro::database
