/*
 * Compiles SQL text into one SQLite statement, binds values to its parameters and turns SQLite
 * result codes into the engine's error state. On destruction a statement is finalized, or handed
 * back to its owning connection under its SQL text if it has an owner. A constructor does not
 * report a failed preparation: it keeps the code, and fail() reports it once the caller has found
 * ok() false.
 */
#include "platform/jet/sqlite_statement.h"

#include "platform/jet/jet_errors.h"
#include "platform/jet/sqlite_connection.h"

namespace zevaro::jet {

Statement::Statement(sqlite3* db, const QString& sql) : db_(db) {
  const QByteArray utf8 = sql.toUtf8();
  const char* tail = nullptr;
  prepareCode_ = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &stmt_, &tail);
  // SQLite reports success with a null statement for text that is empty or only a comment. The
  // code set here is what fail() later recognizes.
  if (prepareCode_ == SQLITE_OK && !stmt_) prepareCode_ = SQLITE_MISUSE;  // no statement in the text
}

// The owner is recorded only for a non-null statement, so a failed preparation gives nothing back
// on destruction.
Statement::Statement(SqliteConnection* owner, const QString& sql, sqlite3_stmt* stmt, int prepareCode,
                     int schemaVersion)
    : db_(owner->handle()),
      stmt_(stmt),
      prepareCode_(prepareCode),
      owner_(stmt ? owner : nullptr),
      sql_(sql),
      schemaVersion_(schemaVersion) {}

Statement::~Statement() {
  if (owner_) {
    owner_->giveBack(sql_, stmt_, schemaVersion_);
  } else if (stmt_) {
    sqlite3_finalize(stmt_);
  }
}

void Statement::bindText(int index, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because the buffer is gone when this method
  // returns.
  sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bindVariant(int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    sqlite3_bind_null(stmt_, index);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      sqlite3_bind_int(stmt_, index, value.toBool() ? -1 : 0);
      return;
    case QMetaType::LongLong:  // what the recordsets store: read without a conversion
      sqlite3_bind_int64(stmt_, index, *static_cast<const qlonglong*>(value.constData()));
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
      sqlite3_bind_int64(stmt_, index, value.toLongLong());
      return;
    case QMetaType::Double:
      sqlite3_bind_double(stmt_, index, *static_cast<const double*>(value.constData()));
      return;
    case QMetaType::Float:
      sqlite3_bind_double(stmt_, index, value.toDouble());
      return;
    default:
      bindText(index, value.toString());
      return;
  }
}

void Statement::bindStored(int index, const QVariant& value) {
  if (!value.isValid()) {
    sqlite3_bind_null(stmt_, index);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::LongLong:
      sqlite3_bind_int64(stmt_, index, *static_cast<const qlonglong*>(value.constData()));
      return;
    case QMetaType::Double:
      sqlite3_bind_double(stmt_, index, *static_cast<const double*>(value.constData()));
      return;
    case QMetaType::QString:
      bindText(index, *static_cast<const QString*>(value.constData()));
      return;
    default:
      bindVariant(index, value);
      return;
  }
}

bool Statement::fail(int code) const {
  long number = 0;
  QString text;
  // Text without a statement leaves no error on the connection to map, so this case gets its own
  // message.
  if (!stmt_ && prepareCode_ == SQLITE_MISUSE && sqlite3_errcode(db_) == SQLITE_OK) {
    return jet::fail(error::kInvalidSqlStatement, QStringLiteral("Invalid SQL statement."));
  }
  // A code passed in wins. Without one, a prepared statement takes the connection's latest error,
  // which later calls on that connection may replace, and an unprepared one takes its kept
  // preparation code.
  mapSqliteError(db_, code ? code : (stmt_ ? sqlite3_errcode(db_) : prepareCode_), &number, &text);
  return jet::fail(number, text);
}

bool Statement::failStep(int code) const {
  long number = 0;
  QString text;
  mapSqliteError(db_, code, &number, &text);
  if (number == error::kSyntaxError) number = error::kUnrecognizedFormat;
  return jet::fail(number, text);
}

}  // namespace zevaro::jet
