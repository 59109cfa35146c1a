/*
 * Opens a patient database for reading, runs queries on it and keeps the first read failure until
 * the session ends. Queries share the session's damage record, and their moves and cell reads note
 * a failed step there. A walk that breaks off can look like one that reached its end, so callers
 * check failed() or the session's damage after the loop. The session's destructor closes the
 * database and then reports the kept failure through the error state.
 */
#include "database/reader_session.h"

#include "database/connection.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

namespace zevaro::database {

class ReaderQuery::Impl {
 public:
  std::shared_ptr<jet::Recordset> recordset;
  long error = 0;
  // Stays null when the session was not open, hence the test in note().
  std::shared_ptr<ReaderSession::Damage> damage;

  // Passes a failed step of the rows on to the session.
  bool note(bool result) const {
    // The first failure wins, and its text is copied at once because later calls can overwrite the
    // error state.
    if (recordset && recordset->failedStep() != 0 && damage && damage->number == 0) {
      damage->number = recordset->failedStep();
      damage->text = automation::errorState().description();
    }
    return result;
  }
};

ReaderQuery::ReaderQuery() : impl_(std::make_unique<Impl>()) {}
ReaderQuery::~ReaderQuery() {
  // A moved-from query has no impl_; only the destructor allows for that.
  if (impl_ && impl_->recordset) impl_->recordset->Close();
}
ReaderQuery::ReaderQuery(ReaderQuery&&) noexcept = default;
ReaderQuery& ReaderQuery::operator=(ReaderQuery&&) noexcept = default;

bool ReaderQuery::isOpen() const {
  return impl_->recordset && impl_->recordset->isOpen();
}
long ReaderQuery::error() const {
  return impl_->error;
}
bool ReaderQuery::atEnd() const {
  // A query that did not open counts as ended, so a row loop over it runs zero times.
  return !isOpen() || impl_->recordset->isEOF();
}
bool ReaderQuery::moveFirst() {
  return impl_->note(isOpen() && impl_->recordset->MoveFirst());
}
bool ReaderQuery::moveLast() {
  return impl_->note(isOpen() && impl_->recordset->MoveLast());
}
bool ReaderQuery::moveNext() {
  return impl_->note(isOpen() && impl_->recordset->MoveNext());
}
bool ReaderQuery::failed() const {
  return impl_->recordset && impl_->recordset->failedStep() != 0;
}
std::optional<long> ReaderQuery::countRows() {
  // Leaves the query on its last row: call moveFirst() before reading rows.
  if (!moveFirst() || !moveLast()) return std::nullopt;
  return impl_->recordset->RecordCount();
}
QVariant ReaderQuery::field(const QString& name) const {
  if (!isOpen() || impl_->recordset->isEOF()) return {};
  QVariant value = impl_->recordset->Fields(name);
  impl_->note(true);
  return value;
}

int ReaderQuery::column(const QString& name) const {
  // The -1 of a closed query is accepted by field(int), which answers with an empty value.
  return isOpen() ? impl_->recordset->FieldIndex(name) : -1;
}
QVariant ReaderQuery::field(int column) const {
  if (column < 0 || !isOpen() || impl_->recordset->isEOF()) return {};
  QVariant value = impl_->recordset->Value(column);
  impl_->note(true);
  return value;
}

ReaderSession::ReaderSession(const QString& path, bool readOnly) {
  openResult_ = db_init(objDBEngine(), objDatabase(), path, readOnly, false);
}

ReaderSession::~ReaderSession() {
  // The snapshot was made on the database's connection, so it goes before the cleanup.
  snapshot_.reset();
  std::shared_ptr<jet::Recordset> none;
  db_cleanup(objDBEngine(), objDatabase(), none);
  // Set last, so that the cleanup cannot replace the error the caller is to see.
  if (damage_->number != 0) automation::errorState().set(damage_->number, damage_->text);
}

bool ReaderSession::isOpen() const {
  return openResult_ == 0 && objDatabase();
}

ReaderQuery ReaderSession::open(const QString& sql, RecordsetType type) {
  ReaderQuery query;
  if (!isOpen()) {
    query.impl_->error = openResult_ != 0 ? openResult_ : automation::errorState().number();
    return query;
  }
  // A count that grows during the open, say from 2 to 3, marks the error as a read failure;
  // otherwise only a damage error number does, and other errors stay with the query.
  const quint64 failuresBefore = jet::readFailures().count;
  db_OpenRecordset(objDatabase(), query.impl_->recordset, sql, static_cast<int>(type));
  query.impl_->error = automation::errorState().number();
  query.impl_->damage = damage_;
  if (query.impl_->error != 0) {
    query.impl_->recordset.reset();
    // A query the engine could not read (a damaged file, a missing table)
    // fails the operation: its figures would be taken for none.
    const bool readFailed = jet::readFailures().count != failuresBefore || jet::isDamage(query.impl_->error);
    if (readFailed && damage_->number == 0) {
      damage_->number = query.impl_->error;
      damage_->text = automation::errorState().description();
    }
  }
  return query;
}

ReaderQuery ReaderSession::firstRow(const QString& sql, RecordsetType type) {
  ReaderQuery query = open(sql, type);
  if (query.isOpen()) query.moveFirst();
  return query;
}

jet::SqliteConnection::Stamp ReaderSession::fileStamp() const {
  if (!isOpen()) return {};
  return objDatabase()->connection().stamp();
}

void ReaderSession::readOneState() {
  // Later calls keep the first snapshot, which lasts until the session is destroyed.
  if (isOpen() && !snapshot_) snapshot_.emplace(objDatabase()->connection());
}

bool ReaderSession::replaceStoredQuery(const QString& name, const QString& sql) {
  if (!isOpen()) return false;
  jet::Database& database = *objDatabase();
  database.QueryDefs().Delete(name);  // none there yet is no failure
  automation::errorState().clear();
  return database.CreateQueryDef(name, sql);
}

}  // namespace zevaro::database
