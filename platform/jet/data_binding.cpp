/*
 * Opens a database from stored settings and runs a record source on it, keeping engine, database
 * and recordset until the next Refresh or Close. Changed settings take effect only at the next
 * Refresh.
 */
#include "platform/jet/data_binding.h"

#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/recordset.h"

namespace zevaro::jet {

DataBinding::DataBinding(QObject* parent) : QObject(parent) {}

DataBinding::~DataBinding() {
  Close();
}

QString DataBinding::passwordOf(const QString& connect) {
  const int key = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive);
  if (key < 0) return {};
  // Skips the four characters of "PWD=": in ";PWD=abc;X=1" key is 1, start 5 and end 8, giving
  // "abc".
  const int start = key + 4;
  const int end = connect.indexOf(QLatin1Char(';'), start);
  return end < 0 ? connect.mid(start) : connect.mid(start, end - start);
}

bool DataBinding::Refresh() {
  Close();
  if (databaseName_.isEmpty()) return fail(error::kFileNotFound, QStringLiteral("File not found"));
  engine_ = DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  if (!engine_) return false;
  QString password = passwordOf(connect_);
  // The rule is also called with an empty password when the connect text has none.
  if (passwordRule_) password = passwordRule_(password);
  database_ = engine_->OpenDatabase(databaseName_, exclusive_, readOnly_,
                                    QStringLiteral("MS Access;pwd=") + password);
  if (!database_) return false;
  // A failure from here on leaves the database open, with a null recordset.
  if (recordSource_.isEmpty()) return fail(error::kInvalidOperation, QStringLiteral("No record source."));
  recordset_ = database_->OpenRecordset(recordSource_, readOnly_ ? dbOpenSnapshot : dbOpenDynaset);
  return recordset_ != nullptr;
}

void DataBinding::Close() {
  // Callers may share these pointers, so each object is closed explicitly before its reference is
  // dropped.
  if (recordset_) recordset_->Close();
  recordset_.reset();
  if (database_) database_->Close();
  database_.reset();
  engine_.reset();
}

}  // namespace zevaro::jet
