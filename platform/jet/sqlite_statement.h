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
  // One step, within the time the statement has left of the engine's limit
  // (see EngineLimits): a statement beyond it, or beyond the memory limit,
  // is stopped (SQLITE_INTERRUPT, told by fail() and failStep()).
  int step();
  // Starts the statement from its first row again: its time starts anew.
  void rewind();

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
  qint64 spentNs_ = 0;  // the time its steps took since it started
};

// The check the database library makes while it runs a statement of the
// connection (its progress handler): the statement stepping now is stopped
// once its time is up or the library holds more memory than the limits allow.
int checkEngineLimits(void* db);
// Tells a statement of the connection stopped by that check: the error
// number and text for its failure. False for any other failure.
bool stoppedByEngineLimits(sqlite3* db, int code, long* number, QString* text);
// Every so many instructions of a statement the check is made.
constexpr int kEngineCheckInstructions = 4096;

}  // namespace zevaro::jet
