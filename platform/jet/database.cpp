#include "platform/jet/database.h"

#include <algorithm>

#include "platform/automation/error_state.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/jet_sql.h"
#include "platform/jet/jet_values.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/jet/sqlite_statement.h"

namespace zevaro::jet {
namespace {

bool objectExists(sqlite3* db, const QString& name, const char* type) {
  Statement stmt(db, "SELECT 1 FROM sqlite_master WHERE name=?1 COLLATE NOCASE AND (?2 = '' OR type=?2)");
  if (!stmt.ok()) return false;
  stmt.bindText(1, name);
  stmt.bindText(2, QString::fromLatin1(type));
  return stmt.step() == SQLITE_ROW;
}

}  // namespace

struct Database::KeptCount {
  QString source;
  quint64 schemaEpoch = 0;
  int schemaVersion = -1;
  std::unique_ptr<Statement> statement;
};

Database::Database(std::shared_ptr<SqliteConnection> connection, const QString& name, bool readOnly)
    : connection_(std::move(connection)), name_(name), readOnly_(readOnly) {}

Database::~Database() {
  Close();
}

bool Database::checkOpen() const {
  if (open_) return true;
  return fail(error::kObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

bool Database::checkWritable() const {
  if (!checkOpen()) return false;
  if (!readOnly_) return true;
  return fail(error::kReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
}

bool Database::run(const QString& sqliteText, qint64* changes) {
  sqlite3* db = connection_->handle();
  connection_->noteSchemaMayChange();
  Statement stmt(db, sqliteText);
  if (!stmt.ok()) return stmt.fail();
  const int rc = stmt.step();
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) return stmt.fail(rc);
  if (changes) *changes = sqlite3_changes(db);
  return true;
}

std::shared_ptr<Recordset> Database::OpenRecordset(const QString& source, int type,
                                                   const QVariantList& parameters) {
  if (!checkOpen()) return nullptr;
  const SqliteConnection::ReadingOnly reading(*connection_, readOnly_);
  // Texts that differ only in the values of their conditions (the writers'
  // duplicate checks, a chart's period) share one translation and one
  // prepared statement: those values are bound as parameters.
  ParameterizedSelect parameterized;
  if (parameterizeJetSelect(source, parameterized)) {
    const auto sql = translateJetSqlShared(parameterized.text);
    if (!sql->error && sql->kind == TranslatedSql::Kind::Select &&
        sql->parameterMarks == static_cast<int>(parameterized.values.size())) {
      QVariantList values = parameterized.values;
      for (qsizetype i = 0; i < values.size(); ++i) {
        const int caller = parameterized.callerIndex[static_cast<size_t>(i)];
        if (caller >= 0 && caller < parameters.size()) values[i] = parameters[caller];
      }
      const long number = automation::errorState().number();
      const QString description = automation::errorState().description();
      std::shared_ptr<Recordset> rs;
      {
        UnrecordedReads attempt;
        rs = openRecordset(*sql, type, values, true);
      }
      if (rs) return rs;
      // What failed here fails (and is reported) with the text as written.
      automation::errorState().set(number, description);
    }
  }
  // The text as written; a text the engine refuses is reported from here.
  const auto sql = translateJetSqlShared(source);
  if (sql->error) {
    fail(sql->error, sql->errorText);
    noteReadFailure(name_);
    return nullptr;
  }
  return openRecordset(*sql, type, parameters, false);
}

qint64 Database::CountRows(const QString& source, const QVariantList& parameters) {
  if (!checkOpen()) return -1;
  const SqliteConnection::ReadingOnly reading(*connection_, readOnly_);
  // A writer's check counts the same few texts for each row with other
  // values: their statements stay prepared while the schema is the one they
  // were prepared for.
  const int schemaVersion = connection_->schemaVersion();
  const quint64 schemaEpoch = connection_->schemaEpoch();
  std::erase_if(counts_, [&](const std::unique_ptr<KeptCount>& kept) {
    return kept->schemaVersion != schemaVersion || kept->schemaEpoch != schemaEpoch;
  });
  auto found = std::find_if(counts_.begin(), counts_.end(),
                            [&](const std::unique_ptr<KeptCount>& kept) { return kept->source == source; });
  if (found == counts_.end()) {
    const auto sql = translateJetSqlShared(source);
    if (sql->error) {
      fail(sql->error, sql->errorText);
      return -1;
    }
    if (sql->kind != TranslatedSql::Kind::Select) {
      fail(error::kInvalidOperation, QStringLiteral("Invalid operation."));
      return -1;
    }
    auto prepared = connection_->prepare(sql->sql);
    if (!prepared->ok()) {
      prepared->fail();
      noteReadFailure(name_);
      return -1;
    }
    if (counts_.size() >= kKeptCounts) counts_.erase(counts_.begin());
    auto kept = std::make_unique<KeptCount>();
    kept->source = source;
    kept->schemaEpoch = schemaEpoch;
    kept->schemaVersion = schemaVersion;
    kept->statement = std::move(prepared);
    counts_.push_back(std::move(kept));
    found = counts_.end() - 1;
  }
  Statement& statement = *(*found)->statement;
  sqlite3_stmt* stmt = statement.get();
  // The marks not given a value count as Null, as on a fresh statement.
  if (parameters.size() < sqlite3_bind_parameter_count(stmt)) sqlite3_clear_bindings(stmt);
  for (int i = 0; i < parameters.size(); ++i) statement.bindVariant(i + 1, parameters[i]);
  qint64 rows = 0;
  int rc;
  while ((rc = statement.step()) == SQLITE_ROW) ++rows;
  if (rc != SQLITE_DONE) {
    // Rows counted up to a damaged page are no count.
    statement.failStep(rc);
    noteReadFailure(name_);
    statement.rewind();
    return -1;
  }
  statement.rewind();
  return rows;
}

std::shared_ptr<Recordset> Database::openRecordset(const TranslatedSql& sql, int type,
                                                   const QVariantList& parameters, bool parameterized) {
  if (sql.kind != TranslatedSql::Kind::Select) {
    fail(error::kInvalidOperation, QStringLiteral("Invalid operation."));
    return nullptr;
  }
  auto statement = connection_->prepare(sql.sql);
  if (!statement->ok()) {
    if (!parameterized) {
      statement->fail();
      noteReadFailure(name_);
    }
    return nullptr;
  }
  const int columnCount = sqlite3_column_count(statement->get());

  // Rows can be written back when every column comes from one table (not a
  // stored query) and the query neither joins members, groups nor merges rows.
  QString writableTable;
  if (type != dbOpenSnapshot && !readOnly_ && !sql.compound && !sql.distinct && !sql.grouped &&
      columnCount > 0) {
    const char* first = sqlite3_column_table_name(statement->get(), 0);
    bool oneTable = first != nullptr;
    for (int c = 1; oneTable && c < columnCount; ++c) {
      const char* table = sqlite3_column_table_name(statement->get(), c);
      oneTable = table && qstricmp(table, first) == 0;
    }
    // The name is copied: `first` belongs to the statement, which the one
    // with row ids replaces below.
    const QString firstTable = oneTable ? QString::fromUtf8(first) : QString();
    const TableInfo* info = oneTable ? connection_->table(firstTable) : nullptr;
    if (info) {
      const QString tableName = info->name;
      // The row ids come first, in a column of their own.
      auto withRowIds =
          connection_->prepare(sql.sql.left(6) + QStringLiteral(" _rowid_ AS jet_rowid_,") + sql.sql.mid(6));
      if (withRowIds->ok() && sqlite3_column_count(withRowIds->get()) == columnCount + 1) {
        statement = std::move(withRowIds);
        writableTable = tableName;
      }
    }
  }
  sqlite3_stmt* stmt = statement->get();
  for (int i = 0; i < parameters.size(); ++i) statement->bindVariant(i + 1, parameters[i]);

  std::shared_ptr<Recordset> rs(new Recordset());
  rs->database_ = shared_from_this();
  rs->type_ = type;
  rs->table_ = writableTable;
  const int offset = writableTable.isEmpty() ? 0 : 1;

  // Which select-list item each column comes from, for the column names.
  std::vector<const TranslatedSql::SelectItem*> items(columnCount, nullptr);
  int stars = 0;
  for (const auto& item : sql.selectItems) stars += item.star ? 1 : 0;
  const int listed = static_cast<int>(sql.selectItems.size());
  if (stars <= 1 && (stars == 1 || listed == columnCount)) {
    const int expanded = columnCount - (listed - 1);
    int c = 0;
    for (const auto& item : sql.selectItems) {
      const int count = item.star ? expanded : 1;
      for (int k = 0; k < count && c < columnCount; ++k) items[c++] = &item;
    }
  }
  for (int c = 0; c < columnCount; ++c) {
    Recordset::Column column;
    const int sc = c + offset;
    const char* name = sqlite3_column_name(stmt, sc);
    const char* table = sqlite3_column_table_name(stmt, sc);
    const char* origin = sqlite3_column_origin_name(stmt, sc);
    const char* declared = sqlite3_column_decltype(stmt, sc);
    column.jetName = QString::fromUtf8(name ? name : "");
    column.baseTable = QString::fromUtf8(table ? table : "");
    column.origin = QString::fromUtf8(origin ? origin : "");
    column.originLower = column.origin.toLower();
    column.yesNo = declared && qstrnicmp(declared, "YESNO", 5) == 0;
    column.declared = QString::fromUtf8(declared ? declared : "");
    const TranslatedSql::SelectItem* item = items[c];
    const bool plain = item ? (item->star || item->plainColumn) && origin
                            : origin && column.jetName.compare(column.origin, Qt::CaseInsensitive) == 0;
    column.alias = !plain;
    // A column keeps its name as the query writes it; one of a * as the table has it.
    column.bare = !plain ? column.jetName : item && !item->star ? item->column : column.origin;
    column.qualifier = item && !item->qualifier.isEmpty() ? item->qualifier : column.baseTable;
    rs->columns_.push_back(column);
  }
  rs->buildNames();

  if (writableTable.isEmpty()) {
    // Read-only rows are read as they are walked.
    rs->stream_ = std::move(statement);
    rs->unorderedSql_ = sql.unorderedSql;
    rs->grouped_ = sql.grouped || sql.distinct;
    rs->parameters_ = parameters;
    rs->rows_ = -1;
    if (!rs->seek(0) && rs->streamFailed_) return nullptr;  // the first row failed
    rs->reached_ = rs->rows_ == 0 ? 0 : 1;
    if (sql.tableName && type == dbOpenTable) {
      rs->countRows();
      rs->reached_ = rs->rows_;
    }
    keep(rs);
    return rs;
  }

  // Rows that can be written are read at once: the file is not locked beyond
  // this call, and an edit does not disturb a running statement. A table
  // opened by name reads them only when they are walked: the writers open
  // tables to add rows to them.
  rs->rowsStatement_ = std::move(statement);
  rs->rowIdColumn_ = offset == 1;
  rs->rows_ = -1;
  if (!(sql.tableName && type == dbOpenTable) && !rs->readRows()) return nullptr;
  rs->tableType_ = sql.tableName && type == dbOpenTable;
  keep(rs);
  return rs;
}

void Database::keep(const std::shared_ptr<Recordset>& rs) {
  // Recordsets closed and gone are forgotten, so that a database that opens
  // thousands of them (a writer's checks) keeps a short list.
  if (recordsets_.size() >= 32) {
    std::erase_if(recordsets_, [](const std::weak_ptr<Recordset>& weak) { return weak.expired(); });
  }
  recordsets_.push_back(rs);
}

bool Database::Execute(const QString& text) {
  if (!checkWritable()) return false;
  const TranslatedSql sql = translateJetSql(text);
  if (sql.error) return fail(sql.error, sql.errorText);
  if (sql.kind == TranslatedSql::Kind::Select) {
    return fail(error::kCannotExecuteSelect, QStringLiteral("Cannot execute a select query."));
  }
  // Only the engine's statements: the database library's others (its
  // settings, attached files, VACUUM, transactions) are no text's to run.
  if (sql.kind == TranslatedSql::Kind::Other) {
    return fail(error::kInvalidSqlStatement,
                QStringLiteral("Invalid SQL statement; expected DELETE, INSERT, SELECT or UPDATE."));
  }
  QString statement = sql.sql;
  if (!sql.insertTable.isEmpty()) {
    // The selected columns go to the table's columns of the same names.
    Statement select(connection_->handle(), sql.insertSelect);
    if (!select.ok()) return select.fail();
    QStringList names;
    for (int c = 0; c < sqlite3_column_count(select.get()); ++c) {
      names << quoteIdentifier(QString::fromUtf8(sqlite3_column_name(select.get(), c)));
    }
    statement = QStringLiteral("INSERT INTO %1 (%2) %3")
                    .arg(sql.insertTable, names.join(QLatin1Char(',')), sql.insertSelect);
  }
  recordsAffected_ = 0;
  return run(statement, &recordsAffected_);
}

bool Database::CreateQueryDef(const QString& name, const QString& text) {
  if (!checkWritable()) return false;
  if (objectExists(connection_->handle(), name, "")) {
    return fail(error::kObjectExists, QStringLiteral("Object '%1' already exists.").arg(name));
  }
  const TranslatedSql sql = translateJetSql(text);
  if (sql.error) return fail(sql.error, sql.errorText);
  if (sql.kind != TranslatedSql::Kind::Select) {
    return fail(error::kSyntaxError, QStringLiteral("A stored query must be a SELECT."));
  }
  return run(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdentifier(name), sql.sql));
}

bool Database::QueryDefCollection::Delete(const QString& name) {
  if (!db_.checkWritable()) return false;
  if (!contains(name)) {
    return fail(error::kItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
  }
  return db_.run(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(name)));
}

bool Database::QueryDefCollection::contains(const QString& name) const {
  return db_.open_ && objectExists(db_.connection_->handle(), name, "view");
}

bool Database::BeginTrans() {
  if (!checkWritable()) return false;
  sqlite3* db = connection_->handle();
  const int depth = connection_->transactionDepth + 1;
  // The outermost level takes the file for writing at once, waiting for
  // another program's write to end (up to the busy time): a transaction that
  // first reads (a writer's duplicate checks) and then writes would otherwise
  // be refused as locked at its first write, without that wait, while another
  // program writes. Inside a read of the connection (a snapshot of an
  // answer's reads) a savepoint begins it, as every inner level.
  const bool begin = depth == 1 && sqlite3_get_autocommit(db);
  if (!run(begin ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT jet_%1").arg(depth)))
    return false;
  if (depth == 1) connection_->transactionBegun = begin;
  ++connection_->transactionDepth;
  ++ownTransactions_;
  return true;
}

bool Database::CommitTrans() {
  if (!checkOpen()) return false;
  if (ownTransactions_ == 0) {
    return fail(error::kCommitWithoutBegin, QStringLiteral("Commit or Rollback without BeginTrans."));
  }
  const int depth = connection_->transactionDepth;
  // A statement the engine stopped inside it (beyond the engine's limits, or
  // a full disk) ended the transaction and undid all of it.
  if (sqlite3_get_autocommit(connection_->handle())) {
    return fail(error::kCannotOpen,
                QStringLiteral("The transaction was ended by a statement that failed; none of it was kept."));
  }
  if (!run(depth == 1 && connection_->transactionBegun ? QStringLiteral("COMMIT")
                                                       : QStringLiteral("RELEASE jet_%1").arg(depth)))
    return false;
  --connection_->transactionDepth;
  --ownTransactions_;
  return true;
}

bool Database::Rollback() {
  if (!checkOpen()) return false;
  if (ownTransactions_ == 0) {
    return fail(error::kCommitWithoutBegin, QStringLiteral("Commit or Rollback without BeginTrans."));
  }
  // The outermost level ends the transaction without a commit, so that the
  // file stays byte for byte as it was; an inner one returns to its start.
  // A transaction the engine ended already (see CommitTrans) has nothing left
  // to undo.
  const int depth = connection_->transactionDepth;
  const bool ended = sqlite3_get_autocommit(connection_->handle());
  const bool ok = ended || (depth == 1 ? run(QStringLiteral("ROLLBACK"))
                                       : run(QStringLiteral("ROLLBACK TO jet_%1").arg(depth)) &&
                                             run(QStringLiteral("RELEASE jet_%1").arg(depth)));
  --connection_->transactionDepth;
  --ownTransactions_;
  return ok;
}

void Database::Close() {
  if (!open_) return;
  counts_.clear();
  for (auto& weak : recordsets_) {
    if (auto rs = weak.lock()) rs->Close();
  }
  recordsets_.clear();
  while (ownTransactions_ > 0) Rollback();
  open_ = false;
}

}  // namespace zevaro::jet
