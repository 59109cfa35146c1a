#include "database/connection.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "common/installation_config.h"
#include "common/library_state.h"
#include "common/trace_log.h"
#include "database/entry_file.h"
#include "platform/automation/error_state.h"
#include "platform/jet/jet_errors.h"

namespace zevaro::database {
namespace {

using automation::errorState;

constexpr long kPathFileAccessError = 75;

// The file exists and can be read (the check before the engine is asked).
// It is not opened: closing a descriptor of the file would drop the locks
// the engine holds on it in this process.
bool checkReadable(const QString& path) {
  QFileInfo info(path);
  if (!info.exists()) return jet::fail(jet::error::kFileNotFound, QStringLiteral("File not found"));
  if (!info.isFile() || ::access(QFile::encodeName(path).constData(), R_OK) != 0) {
    return jet::fail(kPathFileAccessError, QStringLiteral("Path/File access error"));
  }
  return true;
}

int failed(EngineSlot& engine, DatabaseSlot& database) {
  const int result = static_cast<int>(errorState().number());
  if (database) database->Close();
  database.reset();
  if (engine) engine->Close();
  engine.reset();
  return result;
}

}  // namespace

// The configured default stands in for a short password only for the open: it
// is never written into the library setting, so no DBPW read shows it.
QString passwordForOpen(const QString& password) {
  if (password.size() < common::kMinimumPasswordLength) return common::configuredDefaultPassword();
  return password;
}

EngineSlot& objDBEngine() {
  static EngineSlot slot;
  return slot;
}

DatabaseSlot& objDatabase() {
  static DatabaseSlot slot;
  return slot;
}

RecordsetSlot& objRecordset() {
  static RecordsetSlot slot;
  return slot;
}

int db_init(EngineSlot& engine, DatabaseSlot& database, const QString& path, bool readOnly,
            bool fallbackForbidden) {
  common::setErrorLocation(QStringLiteral("sql!db_init"));
  const QString password = passwordForOpen(passwordToOpen(path));
  common::traceCurrentLocation();
  if (path.isEmpty()) return static_cast<int>(jet::error::kFileNotFound);

  // A file that cannot be opened is recorded as a failed read of it, as the
  // engine records the opens it refuses.
  errorState().clear();
  if (!checkReadable(path)) {
    jet::noteReadFailure(path);
    return failed(engine, database);
  }

  errorState().clear();
  engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  if (!engine && !fallbackForbidden) {
    errorState().clear();
    engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.35"));
  }
  if (!engine) {
    jet::noteReadFailure(path);
    return failed(engine, database);
  }

  errorState().clear();
  auto opened = engine->OpenDatabase(path, false, readOnly, QStringLiteral("MS Access;pwd=") + password);
  if (!opened) return failed(engine, database);
  database = std::move(opened);
  return 0;
}

void db_OpenRecordset(const DatabaseSlot& database, RecordsetSlot& recordset, const QString& sql, int type) {
  errorState().clear();
  if (!database) {
    jet::fail(91, QStringLiteral("Object variable or With block variable not set"));
    return;
  }
  if (auto opened = database->OpenRecordset(sql, type)) recordset = std::move(opened);
}

void db_cleanup(EngineSlot& engine, DatabaseSlot& database, RecordsetSlot& recordset) {
  common::setErrorLocation(QStringLiteral("sql!db_cleanup"));
  if (recordset) recordset->Close();
  if (database) database->Close();
  if (engine) engine->Close();
}

OwnConnection::OwnConnection(const QString& path) : openResult_(db_init(engine_, database_, path, true)) {}

OwnConnection::~OwnConnection() {
  db_cleanup(engine_, database_, recordset_);
}

void OwnConnection::open(const QString& sql, int type) {
  recordset_.reset();
  if (!database_) return;
  db_OpenRecordset(database_, recordset_, sql, type);
  if (recordset_ && recordset_->isOpen() && !recordset_->isEOF()) recordset_->MoveFirst();
}

}  // namespace zevaro::database
