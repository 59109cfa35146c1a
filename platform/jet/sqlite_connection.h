#pragma once

// Inside of the engine: the SQLite connections behind the open databases.
// Not for use outside platform/jet.

// SQLCipher declares its key functions only with this switch.
#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>
#include <sys/types.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <ctime>
#include <memory>
#include <vector>

namespace zevaro::jet {

class Statement;

// Type of a table column as the schema declares it; it decides how a value
// written through a recordset is converted and checked.
enum class ColumnType { Other, Short, Long, Single, Double, Date, YesNo, Text, Memo };

ColumnType columnTypeOf(const QString& declaredType, int* textLength = nullptr);

struct TableColumn {
  QString name;
  ColumnType type = ColumnType::Other;
  int textLength = 0;  // for Text: the most characters it holds
};

struct TableInfo {
  QString name;       // as stored in the schema
  QString lowerName;  // the same in lower case
  std::vector<TableColumn> columns;
  std::vector<QString> lowerNames;  // the column names in lower case, by column
  int autoIncrementColumn = -1;     // index of ID INTEGER PRIMARY KEY AUTOINCREMENT
  // The column of a name, without regard to case; -1 when there is none.
  int indexOf(const QString& column) const;
  // The same for a name already in lower case.
  int indexOfLower(const QString& lowerName) const { return byLowerName.value(lowerName, -1); }
  QHash<QString, int> byName;       // as the schema spells the names
  QHash<QString, int> byLowerName;  // in lower case
};

// One open SQLite connection, keyed to a file and a password. The key
// derivation of SQLCipher takes tens of milliseconds, so a connection stays
// open for the life of the process and every OpenDatabase of the same file
// with the same password reuses it after checking that the file is still the
// same and still opens with that password.
class SqliteConnection {
 public:
  ~SqliteConnection();

  sqlite3* handle() const { return db_; }
  bool writable() const { return writable_; }
  const QString& path() const { return path_; }
  const QByteArray& cacheKey() const { return cacheKey_; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

  // The columns of a table, or nullptr when there is no such table.
  const TableInfo* table(const QString& name);
  // The same, held: it stays valid while the caller keeps it.
  std::shared_ptr<const TableInfo> sharedTable(const QString& name);
  // The same with the name's lower case given (a recordset adding rows).
  std::shared_ptr<const TableInfo> sharedTable(const QString& name, const QString& lowerName);
  // Changes whenever the cached column lists may be stale: the schema version
  // moved, or a statement that may change the schema ran on this connection.
  quint64 schemaEpoch() const { return schemaEpoch_; }
  void noteSchemaMayChange() {
    ++schemaEpoch_;
    schemaReadInTransaction_ = false;
  }

  // The schema version as a statement prepared now sees it; -1 while it
  // cannot be read.
  int schemaVersion() { return schemaVersionNow(); }

  // A prepared statement of the text. The connection keeps the statements it
  // hands out when they are given back (reset, bindings cleared) and hands
  // them out again for the same text, as long as the schema is unchanged.
  std::unique_ptr<Statement> prepare(const QString& sql);
  // Inside of Statement: takes a statement back.
  void giveBack(const QString& sql, sqlite3_stmt* stmt, int schemaVersion);
  // The number of statements kept for reuse (for tests).
  int keptStatements() const { return keptCount_; }
  // The next ID that AddNew hands out for a table with an auto-increment ID;
  // 0, with the error state set, when the highest stored ID cannot be read.
  qint64 reserveId(const TableInfo& table);
  // Tells that a recordset stored a new row of the table with that row id.
  void noteStored(const TableInfo& table, qint64 rowId);

  // The row count of a query (with its parameters), remembered while the file
  // is unchanged: no write of this connection, no commit of another, no
  // change of the schema. -1 when the query is refused; kCountFailed, with the
  // error state set, when its step fails (a damaged page).
  static constexpr qint64 kCountFailed = -2;
  qint64 countRows(const QString& countSql, const QVariantList& parameters);

  // What the file holds as this connection sees it: two equal stamps mean
  // no write of this connection, no commit of another, no write past the
  // library and no change of the schema came between them. The serial tells
  // connections apart (a file opened with another password, or put in the
  // place of another); the reading counts the opens that found the file
  // written since the connection last read it (a page damaged in place moves
  // no data version). Not known while a transaction of this connection is
  // open.
  struct Stamp {
    quint64 serial = 0;
    quint64 reading = 0;
    qint64 dataVersion = -1;
    qint64 changes = -1;
    int schemaVersion = -1;
    bool known() const { return dataVersion >= 0 && schemaVersion >= 0; }
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp();

  // The reads of one answer from one state of the file: while no transaction
  // of this connection is open, a read transaction for as long as it lives
  // (the file is locked once for all of them, not for each statement, and a
  // commit of another process cannot come between two of them). Inside an
  // open transaction the reads belong to that one. Nothing may be written
  // and no events may run while it lives.
  class ReadSnapshot {
   public:
    explicit ReadSnapshot(SqliteConnection& connection);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

   private:
    sqlite3* began_ = nullptr;  // the connection, when this began the transaction
  };

  // A file's size and times of modification and change.
  struct FileTimes {
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileTimes& other) const {
      return size == other.size && modified.tv_sec == other.modified.tv_sec &&
             modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
             changed.tv_nsec == other.changed.tv_nsec;
    }
  };

  int transactionDepth = 0;
  // The outermost level of the program's transaction began with BEGIN (not
  // with a savepoint inside a read of the connection).
  bool transactionBegun = false;

  // While one lives, what is prepared on the connection only reads: a
  // database opened for reading shares the connection of its file with the
  // databases opened for writing. A statement that would write (a change of
  // rows or of the schema, an attached file, a pragma that sets) is refused
  // as a write on a read-only database is.
  class ReadingOnly {
   public:
    ReadingOnly(SqliteConnection& connection, bool active);
    ~ReadingOnly();
    ReadingOnly(const ReadingOnly&) = delete;
    ReadingOnly& operator=(const ReadingOnly&) = delete;

   private:
    SqliteConnection* connection_ = nullptr;
  };

  // While one lives, a PRAGMA prepared on the connection may set what it
  // names: the library's own settings of a connection. No text of the engine
  // reaches the connection as a PRAGMA; every other one that sets is refused.
  class OwnSettings {
   public:
    explicit OwnSettings(SqliteConnection& connection);
    ~OwnSettings();
    OwnSettings(const OwnSettings&) = delete;
    OwnSettings& operator=(const OwnSettings&) = delete;

   private:
    SqliteConnection& connection_;
  };

 private:
  friend class ConnectionCache;
  // The check of every statement prepared on the connection (its authorizer),
  // whoever prepares it (the engine's texts, the library's own statements, a
  // view, a trigger or a CHECK of the file's schema): the functions named are
  // those of the dialect; no PRAGMA sets anything but inside OwnSettings; no
  // file is attached; no query is recursive; no trigger, temporary or virtual
  // object is made. Inside ReadingOnly nothing writes.
  static int authorize(void* connection, int action, const char* first, const char* second,
                       const char* database, const char* trigger);
  int readingOnly_ = 0;
  int ownSettings_ = 0;
  sqlite3* db_ = nullptr;
  quint64 serial_ = nextSerial();
  static quint64 nextSerial();
  QString path_;
  QByteArray cacheKey_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool writable_ = false;
  QByteArray head_;  // the first bytes of the file as it was opened
  // The file's size and times when this connection last read it soundly
  // (opened or probed): while they stand, no one wrote the file since. None
  // while the file was changed too lately before that read to tell.
  FileTimes readSoundly_;
  // Counts the opens that found the file written since that read: what was
  // read from it before stands for it no longer.
  quint64 reading_ = 0;
  // A digest of the schema's texts as last read, with the schema version
  // they were read at: texts changed under the same version were changed past
  // the library, and the schema the connection parsed from them no longer
  // stands for the file.
  quint64 schemaTexts_ = 0;
  int schemaTextsVersion_ = -1;
  sqlite3_stmt* probe_ = nullptr;
  sqlite3_stmt* schemaVersionQuery_ = nullptr;  // prepared once: table() asks it on every call
  int schemaVersion_ = -1;
  quint64 schemaEpoch_ = 0;
  QHash<QString, std::shared_ptr<const TableInfo>> tables_;  // by lower-case name
  // Statements for reuse, by text, with the time of their last giving back.
  struct Kept {
    std::vector<sqlite3_stmt*> statements;
    quint64 lastUse = 0;
  };
  QHash<QString, Kept> kept_;
  int keptCount_ = 0;
  quint64 keptClock_ = 0;
  int keptSchemaVersion_ = -1;  // the schema version the kept statements were prepared for
  int readSchemaVersion();
  // The schema version as the next statement sees it. Inside a transaction of
  // the program (a BeginTrans) the file stays locked from the first read to
  // the end, so no other connection changes the schema meanwhile: the version
  // read once in it holds until this connection runs a statement of its own
  // that may change it (noteSchemaMayChange, which every SAVEPOINT, RELEASE
  // and ROLLBACK is too).
  int schemaVersionNow();
  bool schemaReadInTransaction_ = false;
  int schemaVersionRead_ = -1;
  int schemaVersionLoaded_ = -1;  // the version the engine's schema was last read anew for
  void dropKeptStatements();
  // The last ID reserved per table (by lower-case name), and the state of
  // the connection when it was reserved or its row stored: the schema epoch
  // and the count of rows changed.
  struct Reservation {
    qint64 id = 0;
    quint64 epoch = 0;
    int changes = -1;
  };
  // A few tables at most: a list, walked for each stored row.
  std::vector<std::pair<QString, Reservation>> reservedIds_;
  Reservation& reservation(const QString& lowerName);
  QHash<QString, sqlite3_stmt*> idQueries_;  // reserveId's query per table, prepared once
  struct Count {
    quint64 reading;
    qint64 rows;
    qint64 dataVersion;
    qint64 changes;
    int schemaVersion;
  };
  QHash<QString, Count> counts_;  // by query text and parameters
  sqlite3_stmt* dataVersionQuery_ = nullptr;
  qint64 fileState(int* schemaVersion);
};

struct OpenResult {
  std::shared_ptr<SqliteConnection> connection;
  long error = 0;
  QString errorText;
};

// Opens (or takes from the process's cache) the connection to an existing
// file with a password (empty: an unencrypted file). The file is read to
// check the password and is never written here.
OpenResult openConnection(const QString& path, const QString& password);

// Creates a new, empty database file with the password and returns its
// connection; fails when the file exists. The salt of the encryption is
// random unless one is given.
OpenResult createConnection(const QString& path, const QString& password,
                            const QByteArray& salt = QByteArray());

// Forgets every cached connection that no database uses (tests that replace
// files under the same name, and the end of the process).
void dropUnusedConnections();

// Maps an SQLite failure of a statement to the engine's error number and text.
void mapSqliteError(sqlite3* db, int code, long* number, QString* text);

}  // namespace zevaro::jet
