#pragma once

// Inside of the engine: one prepared SQLite statement that finalizes itself.

#include <sqlite3.h>

#include <QString>
#include <QVariant>

namespace zevaro::jet {

class SqliteConnection;

class Statement {
 public:
  Statement(sqlite3* db, const QString& sql);
  // A statement kept by a connection for reuse: it goes back to the
  // connection (reset, bindings cleared) when destroyed.
  Statement(SqliteConnection* owner, const QString& sql, sqlite3_stmt* stmt, int prepareCode,
            int schemaVersion);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  int step() { return sqlite3_step(stmt_); }

  void bindText(int index, const QString& text);
  // Null, whole numbers, bool (-1 / 0), numbers, texts.
  void bindVariant(int index, const QVariant& value);
  // A value as a recordset keeps it for a column: invalid for Null, else
  // never null (a LongLong, a Double or a QString for the typed columns); the
  // same as bindVariant, without asking the variant whether it is null.
  void bindStored(int index, const QVariant& value);

  // Sets the error state from the last failure of this statement (or its
  // preparation) and returns false.
  bool fail(int code = 0) const;
  // The same for a step that failed while rows were read. The text was taken
  // when the statement was prepared: a step fails on the file (a damaged
  // page, seen by this statement or by another one of the connection), and
  // one whose code says nothing more is reported as such.
  bool failStep(int code) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  int prepareCode_ = SQLITE_OK;
  SqliteConnection* owner_ = nullptr;
  QString sql_;  // the text it is kept under, for a kept statement
  int schemaVersion_ = -1;
};

}  // namespace zevaro::jet
