/*
 * Runs the statements of one operation on a database file inside one transaction and keeps or
 * undoes them together. A write session first looks in a process-wide table for a replace
 * transaction open on the same file; if it finds one it shares that database and leaves the commit
 * to it, otherwise it begins a transaction of its own. A failure is a mark that is set once and
 * passed on to the joined transaction, and the rollback follows when the owner of the transaction
 * ends. Callers do their writes, call fail() when one goes wrong, and then finish().
 */
#include "database/write_session.h"

#include <QFileInfo>
#include <algorithm>

#include "database/connection.h"
#include "database/duplicate_queries.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

namespace zevaro::database {

namespace {

// The replace transactions open in the process, by file.
QHash<QString, ReplaceTransaction*>& openReplaces() {
  // The pointers are not owned: a ReplaceTransaction enters itself when it opens and takes itself
  // out in commit() or its destructor.
  static QHash<QString, ReplaceTransaction*> replaces;
  return replaces;
}

// The key has to be the same for different spellings of one path, or a session would miss the
// transaction it should join. The canonical path is empty for a file that does not exist, and the
// absolute path then serves.
QString fileKey(const QString& path) {
  QFileInfo info(path);
  QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

class JetTableAppender : public TableAppender {
 public:
  explicit JetTableAppender(std::shared_ptr<jet::Recordset> recordset) : recordset_(std::move(recordset)) {}
  ~JetTableAppender() override { recordset_->Close(); }

  bool updatable() const override { return recordset_->Updatable(); }
  bool addNew() override { return recordset_->AddNew(); }
  // Reads the ID field of the row being added, so it is to be called after addNew().
  long newId() const override {
    return static_cast<long>(recordset_->Fields(QStringLiteral("ID")).toLongLong());
  }
  bool set(const QString& column, const QVariant& value) override {
    return recordset_->SetField(column, value);
  }
  bool set(const char* column, const QVariant& value) override { return recordset_->SetField(column, value); }
  bool update() override { return recordset_->Update(); }

 private:
  std::shared_ptr<jet::Recordset> recordset_;
};

// One stored row opened for a change: "adding" it starts the change.
class JetRecordEditor : public TableAppender {
 public:
  JetRecordEditor(std::shared_ptr<jet::Recordset> recordset, long id)
      : recordset_(std::move(recordset)), id_(id) {}
  ~JetRecordEditor() override { recordset_->Close(); }

  bool updatable() const override { return recordset_->Updatable(); }
  // The end is tested first, so that Edit() is not tried when the query found no row with the ID.
  bool addNew() override { return !recordset_->isEOF() && recordset_->Edit(); }
  long newId() const override { return id_; }
  bool set(const QString& column, const QVariant& value) override {
    return recordset_->SetField(column, value);
  }
  bool set(const char* column, const QVariant& value) override { return recordset_->SetField(column, value); }
  bool update() override { return recordset_->Update(); }

 private:
  std::shared_ptr<jet::Recordset> recordset_;
  long id_;
};

}  // namespace

// A joined session holds the database of its replace transaction and keeps `transaction` false,
// which is how finish() and the destructor know that commit and rollback are not theirs. Nothing
// here sets `failed` back to false.
struct DatabaseSession::Impl {
  std::shared_ptr<jet::DBEngine> engine;
  std::shared_ptr<jet::Database> database;
  ReplaceTransaction* joined = nullptr;  // the replace transaction this session takes part in
  bool transaction = false;              // a transaction of this session's own is open
  bool failed = false;
  bool finished = false;
  std::unique_ptr<CheckTexts> checkTexts;  // made at the first check
};

DatabaseSession::DatabaseSession(const QString& path, Mode mode) : impl_(std::make_unique<Impl>()) {
  if (mode == Mode::Write && !path.isEmpty()) {
    auto found = openReplaces().find(fileKey(path));
    if (found != openReplaces().end() && found.value()->isOpen()) {
      impl_->joined = found.value();
      // The same database object is used, so these writes go into the transaction already open;
      // openResult_ stays 0.
      impl_->database = found.value()->session_->impl_->database;
      return;
    }
  }
  std::shared_ptr<jet::Recordset> none;
  openResult_ = db_init(impl_->engine, impl_->database, path, mode == Mode::Read, false);
  if (openResult_ != 0 || !impl_->database) {
    if (openResult_ == 0) openResult_ = automation::errorState().number();
    impl_->database.reset();
    return;
  }
  if (mode == Mode::Write && impl_->database->connection().transactionDepth > 0) {
    // Another operation's transaction is open on the file's connection (a
    // host writing in its answer to a save's progress): this write would go
    // into it and be kept or undone with it, whatever it was told. It is
    // refused instead, as for a file locked by another writer.
    openResult_ = jet::error::kLocked;
    automation::errorState().set(openResult_, QStringLiteral("The file '%1' is locked.").arg(path));
    impl_->database->Close();
    impl_->database.reset();
    return;
  }
  if (mode == Mode::Write) {
    impl_->transaction = impl_->database->BeginTrans();
    if (!impl_->transaction) {
      // The fixed number serves when the failed start left no error, so that a closed session does
      // not report 0.
      openResult_ = automation::errorState().failed() ? automation::errorState().number() : 3027;
      impl_->database->Close();
      impl_->database.reset();
    }
  }
}

DatabaseSession::~DatabaseSession() {
  if (impl_->joined) {
    // A joined session neither rolls back nor closes: the database belongs to the replace
    // transaction, which is reached by a plain pointer and must therefore outlive this session.
    if (!impl_->finished && impl_->failed) impl_->joined->session_->fail();
    return;
  }
  if (!impl_->database) return;
  // The error is read before the rollback and the cleanup, since both may change it.
  const long number = automation::errorState().number();
  const QString text = automation::errorState().description();
  if (impl_->transaction) impl_->database->Rollback();
  std::shared_ptr<jet::Recordset> none;
  db_cleanup(impl_->engine, impl_->database, none);
  // Closing keeps the error of the operation for its caller.
  if (number != 0) automation::errorState().set(number, text);
}

bool DatabaseSession::isOpen() const {
  return impl_->database != nullptr && impl_->database->isOpen();
}

// A refused statement does not mark the session failed. The caller has to call fail() if the
// earlier writes are to be undone.
bool DatabaseSession::execute(const QString& sql) {
  if (!isOpen()) return false;
  automation::errorState().clear();
  return impl_->database->Execute(sql);
}

bool DatabaseSession::query(const QString& sql, std::vector<QueryRow>& rows) {
  rows.clear();
  if (!isOpen()) return false;
  automation::errorState().clear();
  auto recordset = impl_->database->OpenRecordset(sql, jet::dbOpenSnapshot);
  if (!recordset) return false;
  const int columns = recordset->FieldCount();
  QStringList names;
  for (int c = 0; c < columns; ++c) names << recordset->FieldName(c);
  while (!recordset->isEOF()) {
    QueryRow row;
    // Names are stored in lower case, so of two columns with the same name the later one's value
    // is kept.
    for (int c = 0; c < columns; ++c) row.set(names[c], recordset->Value(c));
    rows.push_back(std::move(row));
    recordset->MoveNext();
  }
  // The loop also ends when a step fails, so reaching the end does not prove that all rows were
  // read. The failed step is fetched before Close() and decides.
  const long failedStep = recordset->failedStep();
  recordset->Close();
  if (failedStep != 0) return damagedRead(rows);
  automation::errorState().clear();
  return true;
}

bool DatabaseSession::damagedRead(std::vector<QueryRow>& rows) {
  // The rows before a damaged page are not the result: none are handed on,
  // the error state keeps the engine's number, and the writes of the session
  // are not kept.
  rows.clear();
  const long number = automation::errorState().number();
  const QString text = automation::errorState().description();
  // This only marks the failure; the rollback comes in finish() or in the destructor. The error is
  // set again afterwards for the caller.
  fail();
  automation::errorState().set(number, text);
  return false;
}

long DatabaseSession::countRows(const QString& sql) {
  if (!isOpen()) return 0;
  automation::errorState().clear();
  auto recordset = impl_->database->OpenRecordset(sql, jet::dbOpenSnapshot);
  // The rows are walked, not counted by moving to the last: a check finds
  // none or a few, and walking them needs no second query.
  long count = 0;
  if (recordset) {
    for (; !recordset->isEOF(); recordset->MoveNext()) ++count;
    const long failedStep = recordset->failedStep();
    recordset->Close();
    if (failedStep != 0) {
      std::vector<QueryRow> none;
      damagedRead(none);
      return -1;
    }
  }
  automation::errorState().clear();
  return count;
}

long DatabaseSession::countRows(const QString& sql, const QVariantList& values) {
  if (!isOpen()) return 0;
  automation::errorState().clear();
  // A negative count alone may just be a refused query, which is answered with 0. It counts as
  // damage only when the number of read failures rose during this call and the error number is one
  // of damage.
  const quint64 failuresBefore = jet::readFailures().count;
  const qint64 count = impl_->database->CountRows(sql, values);
  if (count < 0 && jet::readFailures().count != failuresBefore &&
      jet::isDamage(automation::errorState().number())) {
    std::vector<QueryRow> none;
    damagedRead(none);
    return -1;
  }
  automation::errorState().clear();
  return static_cast<long>(std::max<qint64>(count, 0));
}

std::unique_ptr<TableAppender> DatabaseSession::openTable(const QString& table) {
  if (!isOpen()) return nullptr;
  automation::errorState().clear();
  // The table opened by name: rows are added to it without reading the rows
  // it holds, and the rows added are not kept in the recordset.
  auto recordset = impl_->database->OpenRecordset(table, jet::dbOpenTable);
  if (!recordset) return nullptr;
  return std::make_unique<JetTableAppender>(std::move(recordset));
}

// A missing ID still gives an editor, not null; the caller learns of it when addNew() returns
// false.
std::unique_ptr<TableAppender> DatabaseSession::openRecord(const QString& table, long id) {
  if (!isOpen()) return nullptr;
  automation::errorState().clear();
  auto recordset = impl_->database->OpenRecordset(
      QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(table).arg(id), jet::dbOpenDynaset);
  if (!recordset) return nullptr;
  return std::make_unique<JetRecordEditor>(std::move(recordset), id);
}

// 1200 IDs go out as 500, 500 and 200; an empty list runs no statement and gives true. When a
// later slice is refused, the earlier ones are already deleted within the transaction, so the
// caller must call fail() to get them back.
bool DatabaseSession::deleteIds(const QString& table, const std::vector<std::int32_t>& ids) {
  // In slices, so that no statement grows without bound.
  constexpr size_t kSlice = 500;
  for (size_t start = 0; start < ids.size(); start += kSlice) {
    QStringList numbers;
    for (size_t i = start; i < std::min(ids.size(), start + kSlice); ++i) numbers << QString::number(ids[i]);
    if (!execute(
            QStringLiteral("DELETE FROM %1 WHERE ID IN (%2)").arg(table, numbers.join(QLatin1Char(',')))))
      return false;
  }
  return true;
}

// The reference is valid as long as the session lives.
CheckTexts& DatabaseSession::checkTexts() {
  if (!impl_->checkTexts) impl_->checkTexts = std::make_unique<CheckTexts>();
  return *impl_->checkTexts;
}

void DatabaseSession::fail() {
  impl_->failed = true;
  // The mark goes to the owner at once, so one failed operation undoes the whole set, even if
  // later ones succeed.
  if (impl_->joined) impl_->joined->session_->fail();
}

bool DatabaseSession::failed() const {
  return impl_->failed;
}

bool DatabaseSession::finish() {
  if (impl_->finished) return !impl_->failed;
  impl_->finished = true;
  // For a joined session true is only a promise: a later failure in the same replace transaction
  // still undoes its writes.
  if (impl_->joined) return !impl_->failed;
  if (!impl_->database) return false;
  if (!impl_->transaction) return !impl_->failed;
  // Cleared before the commit or rollback, so that the destructor does not roll back a second
  // time.
  impl_->transaction = false;
  const long number = automation::errorState().number();
  const QString text = automation::errorState().description();
  if (impl_->failed) {
    impl_->database->Rollback();
    if (number != 0) automation::errorState().set(number, text);
    return false;
  }
  if (!impl_->database->CommitTrans()) {
    impl_->failed = true;
    impl_->database->Rollback();
    return false;
  }
  return true;
}

// The session is made before the entry in the table, so it cannot find this object there. If it
// joined another replace transaction on the file, this one is not entered, and later sessions join
// the outer one directly.
ReplaceTransaction::ReplaceTransaction(const QString& databaseName)
    : session_(std::make_unique<DatabaseSession>(databaseName, DatabaseSession::Mode::Write)),
      key_(fileKey(databaseName)) {
  if (session_->isOpen() && !session_->impl_->joined && !openReplaces().contains(key_))
    openReplaces().insert(key_, this);
}

ReplaceTransaction::~ReplaceTransaction() {
  // The comparison keeps an inner transaction from removing the outer one's entry under the same
  // key. An uncommitted session is rolled back afterwards, when session_ is destroyed.
  if (openReplaces().value(key_) == this) openReplaces().remove(key_);
}

bool ReplaceTransaction::isOpen() const {
  return !done_ && session_->isOpen();
}

bool ReplaceTransaction::commit() {
  if (done_) return !session_->failed();
  done_ = true;
  // Taken out before the session finishes, so that a session opened from now on does not join a
  // transaction that is ending.
  if (openReplaces().value(key_) == this) openReplaces().remove(key_);
  return session_->finish();
}

void ReplaceTransaction::rollback() {
  if (done_) return;
  // With the mark set, commit() ends in a rollback. When this transaction joined an outer one, the
  // mark reaches that one too and its whole set is undone.
  session_->fail();
  commit();
}

bool ReplaceTransaction::failed() const {
  return session_->failed();
}

}  // namespace zevaro::database
