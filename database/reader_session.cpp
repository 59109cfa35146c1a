#include "database/reader_session.h"

#include "database/connection.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"

namespace zevaro::database {

class ReaderQuery::Impl {
 public:
  std::shared_ptr<jet::Recordset> recordset;
  long error = 0;
};

ReaderQuery::ReaderQuery() : impl_(std::make_unique<Impl>()) {}
ReaderQuery::~ReaderQuery() {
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
  return !isOpen() || impl_->recordset->isEOF();
}
bool ReaderQuery::moveFirst() {
  return isOpen() && impl_->recordset->MoveFirst();
}
bool ReaderQuery::moveLast() {
  return isOpen() && impl_->recordset->MoveLast();
}
bool ReaderQuery::moveNext() {
  return isOpen() && impl_->recordset->MoveNext();
}
std::optional<long> ReaderQuery::countRows() {
  if (!moveFirst() || !moveLast()) return std::nullopt;
  return impl_->recordset->RecordCount();
}
QVariant ReaderQuery::field(const QString& name) const {
  if (!isOpen() || impl_->recordset->isEOF()) return {};
  return impl_->recordset->Fields(name);
}

int ReaderQuery::column(const QString& name) const {
  return isOpen() ? impl_->recordset->FieldIndex(name) : -1;
}
QVariant ReaderQuery::field(int column) const {
  if (column < 0 || !isOpen() || impl_->recordset->isEOF()) return {};
  return impl_->recordset->Value(column);
}

ReaderSession::ReaderSession(const QString& path, bool readOnly) {
  openResult_ = db_init(objDBEngine(), objDatabase(), path, readOnly, false);
}

ReaderSession::~ReaderSession() {
  std::shared_ptr<jet::Recordset> none;
  db_cleanup(objDBEngine(), objDatabase(), none);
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
  db_OpenRecordset(objDatabase(), query.impl_->recordset, sql, static_cast<int>(type));
  query.impl_->error = automation::errorState().number();
  if (query.impl_->error != 0) query.impl_->recordset.reset();
  return query;
}

ReaderQuery ReaderSession::firstRow(const QString& sql, RecordsetType type) {
  ReaderQuery query = open(sql, type);
  if (query.isOpen()) query.moveFirst();
  return query;
}

bool ReaderSession::replaceStoredQuery(const QString& name, const QString& sql) {
  if (!isOpen()) return false;
  jet::Database& database = *objDatabase();
  database.QueryDefs().Delete(name);  // none there yet is no failure
  automation::errorState().clear();
  return database.CreateQueryDef(name, sql);
}

}  // namespace zevaro::database
