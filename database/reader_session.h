#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/jet/sqlite_connection.h"

namespace zevaro::database {

// Recordset types the readers ask for.
enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

// The rows of one query a reader opened. A reader walks them and reads cells
// by name; a cell that is missing, Null or not on a row reads as an invalid
// value, which the readers treat as empty.
class ReaderQuery {
 public:
  ReaderQuery();
  ~ReaderQuery();
  ReaderQuery(ReaderQuery&&) noexcept;
  ReaderQuery& operator=(ReaderQuery&&) noexcept;

  // The engine accepted the text.
  bool isOpen() const;
  // The error number of the open, 0 when it succeeded.
  long error() const;
  bool atEnd() const;
  bool moveFirst();
  bool moveLast();
  bool moveNext();
  // The number of rows, found by moving to the first and then the last row;
  // nothing when that fails (no rows, not open).
  std::optional<long> countRows();
  QVariant field(const QString& name) const;
  // The position of a column, for loops over many rows; -1 when there is none.
  int column(const QString& name) const;
  // The cell of the current row in a column found by column().
  QVariant field(int column) const;

  // The rows ended at a step that failed (a damaged page): what was read is
  // not the whole result.
  bool failed() const;

  class Impl;

 private:
  friend class ReaderSession;
  std::unique_ptr<Impl> impl_;
};

// One operation's use of the patient database: opens it on the library's
// shared slots and closes them again at the end of the operation.
class ReaderSession {
 public:
  ReaderSession(const QString& path, bool readOnly);
  ~ReaderSession();
  ReaderSession(const ReaderSession&) = delete;
  ReaderSession& operator=(const ReaderSession&) = delete;

  // The database opened (db_init answered 0).
  bool isOpen() const;
  // db_init's result: 0, 53 or the number of the failed step.
  long openResult() const { return openResult_; }
  // Runs a query into a recordset of the operation's own; the result is not
  // open when the engine refuses it (the error number stays in the error state).
  ReaderQuery open(const QString& sql, RecordsetType type = RecordsetType::Snapshot);
  // The same, moved to the first row (for queries of one row).
  ReaderQuery firstRow(const QString& sql, RecordsetType type = RecordsetType::Snapshot);
  // Deletes the stored query of that name (if any) and stores it anew with
  // the text; false when it cannot be stored (a read-only file).
  bool replaceStoredQuery(const QString& name, const QString& sql);
  // The state of the opened file (see SqliteConnection::Stamp); not known
  // when the session is not open.
  jet::SqliteConnection::Stamp fileStamp() const;
  // The queries from here to the session's end read one state of the file
  // (see SqliteConnection::ReadSnapshot): for an operation that reads many
  // figures at once and lets no events run.
  void readOneState();

  // The error number of the first query of the operation that could not be
  // read (refused by the engine, e.g. a missing table or a damaged page, or
  // ended at a failed step), 0 when none was.
  // The session leaves it in the error state when it closes, so that no read
  // of a damaged file ends as a success.
  long damage() const { return damage_->number; }

  struct Damage {
    long number = 0;
    QString text;
  };

 private:
  long openResult_ = 0;
  std::optional<jet::SqliteConnection::ReadSnapshot> snapshot_;
  std::shared_ptr<Damage> damage_ = std::make_shared<Damage>();
};

}  // namespace zevaro::database
