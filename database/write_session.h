#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

// The patient database as the writers, the deletion and the templates use it:
// opened for one operation, every write of the operation in one transaction,
// committed at the end or rolled back when any write failed. A caller that
// replaces a set of rows with several operations (a grid's save: delete the
// range, then write its rows) opens a ReplaceTransaction around them; the
// operations on that file then join its transaction and the whole set is
// written or nothing is.
namespace zevaro::database {

class ReplaceTransaction;
class CheckTexts;

// One row of a query: column values by lower-case name.
class QueryRow {
 public:
  QVariant value(const QString& column) const { return values_.value(column.toLower()); }
  bool has(const QString& column) const { return values_.contains(column.toLower()); }
  void set(const QString& column, const QVariant& value) { values_.insert(column.toLower(), value); }

 private:
  QHash<QString, QVariant> values_;
};

// A table opened for adding rows (a recordset of no rows on the table).
class TableAppender {
 public:
  virtual ~TableAppender() = default;
  virtual bool updatable() const = 0;
  // Starts a new row; its ID is known at once (0 when it could not be started).
  virtual bool addNew() = 0;
  virtual long newId() const = 0;
  // Sets a column of the new row; false (with the error state set) when the
  // table lacks the column or the value does not fit it.
  virtual bool set(const QString& column, const QVariant& value) = 0;
  // The same for a column named in the code (found without building a text).
  virtual bool set(const char* column, const QVariant& value) = 0;
  // Stores the new row; false (with the error state set) when it is refused.
  virtual bool update() = 0;
};

class DatabaseSession {
 public:
  enum class Mode { Read, Write };

  // Opens the database at the path (read-only or for writing, with the
  // library password); a write session begins a transaction, or joins the
  // ReplaceTransaction open on the same file.
  DatabaseSession(const QString& path, Mode mode);
  ~DatabaseSession();  // rolls back what is not committed
  DatabaseSession(const DatabaseSession&) = delete;
  DatabaseSession& operator=(const DatabaseSession&) = delete;

  bool isOpen() const;
  // The db_init result: 0 when open, else the error number.
  long openResult() const { return openResult_; }

  // An action statement; false with the error state set when it is refused.
  bool execute(const QString& sql);
  // The rows of a query; false (and no rows) when it is refused or its rows
  // meet a damaged page of the file. A damaged read leaves its error in the
  // error state and fails the session (see fail()).
  bool query(const QString& sql, std::vector<QueryRow>& rows);
  // The number of rows a query returns; 0 when it returns none or is refused,
  // -1 when its rows meet a damaged page (the session then fails, as above).
  long countRows(const QString& sql);
  // The same for a query with "?" marks and their values, in order.
  long countRows(const QString& sql, const QVariantList& values);
  // A table opened for adding rows; null when it cannot be opened.
  std::unique_ptr<TableAppender> openTable(const QString& table);
  // The stored row of a table with that ID, opened for changing it: addNew()
  // starts the change and is false when no row has that ID, set() and
  // update() work as for a new row, newId() is the row's ID. Null when the
  // table cannot be opened.
  std::unique_ptr<TableAppender> openRecord(const QString& table, long id);
  // Deletes the rows of a table with these IDs; false with the error state
  // set when the deletion is refused.
  bool deleteIds(const QString& table, const std::vector<std::int32_t>& ids);

  // The texts of the duplicate checks this session ran (see CheckTexts).
  CheckTexts& checkTexts();

  // Marks the session failed: its writes, and those of the replace
  // transaction it joined, will be rolled back.
  void fail();
  bool failed() const;
  // Ends a write session: commits when nothing failed (a joined session
  // leaves that to its ReplaceTransaction), else rolls back. True when the
  // writes are (or will be, for a joined session) kept.
  bool finish();

  struct Impl;

 private:
  friend class ReplaceTransaction;
  // A read that met a damaged page: no rows, the session failed, the error kept.
  bool damagedRead(std::vector<QueryRow>& rows);
  std::unique_ptr<Impl> impl_;
  long openResult_ = 0;
};

// Writes of several operations on one file as one transaction (see above).
class ReplaceTransaction {
 public:
  explicit ReplaceTransaction(const QString& databaseName);
  ~ReplaceTransaction();  // rolls back unless committed
  ReplaceTransaction(const ReplaceTransaction&) = delete;
  ReplaceTransaction& operator=(const ReplaceTransaction&) = delete;

  bool isOpen() const;
  // Commits when no joined operation failed, else rolls back; true when the
  // writes are kept.
  bool commit();
  // Ends the transaction without keeping its writes.
  void rollback();
  bool failed() const;

 private:
  friend class DatabaseSession;
  std::unique_ptr<DatabaseSession> session_;
  QString key_;
  bool done_ = false;
};

}  // namespace zevaro::database
