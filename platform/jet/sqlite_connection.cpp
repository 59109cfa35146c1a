#include "platform/jet/sqlite_connection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <ctime>
#include <list>

#include "platform/files/regular_file.h"
#include "platform/jet/engine_limits.h"
#include "platform/jet/guarded_open.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/jet_functions.h"
#include "platform/jet/key_derivation.h"
#include "platform/jet/sqlite_statement.h"

namespace zevaro::jet {
namespace {

constexpr size_t kCachedConnections = 8;
const QByteArray kPlainHeader("SQLite format 3\0", 16);

OpenResult failure(long number, const QString& text) {
  OpenResult result;
  result.error = number;
  result.errorText = text;
  return result;
}

QByteArray cacheKeyOf(const QString& canonicalPath, const QString& password) {
  // The password itself is not kept: a digest tells a different one apart.
  return canonicalPath.toUtf8() + '\0' +
         QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// A file whose first bytes are all printable is a text file, not an
// encrypted database (whose first 16 bytes are a random salt).
bool looksLikeText(const QByteArray& head) {
  const qsizetype n = std::min<qsizetype>(head.size(), 64);
  for (qsizetype i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(head[i]);
    if (!(c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f) || c >= 0xc2)) return false;
  }
  return n > 0;
}

// An encrypted page is random bytes; many zero bytes mean a file of another
// kind (or one wiped), not one encrypted with another password.
bool tooManyZeros(const QByteArray& head) {
  return head.count('\0') > head.size() / 16;
}

// Whether a file of the size and first bytes may be a database to open with
// the password. An unencrypted file is a database without password (the
// patient index): opened with a password it is refused, so that what is
// meant for an encrypted patient file is never written into a plain one.
bool looksLikeDatabase(const QByteArray& head, qint64 size, const QString& password) {
  const bool plain = head.startsWith(kPlainHeader);
  if (size < 512 || looksLikeText(head) || (!plain && (size % 512 != 0 || tooManyZeros(head)))) return false;
  return !(plain && !password.isEmpty());
}

class ConnectionCacheList {
 public:
  std::list<std::shared_ptr<SqliteConnection>> entries;

  std::shared_ptr<SqliteConnection> find(const QByteArray& key) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if ((*it)->cacheKey() == key) {
        auto found = *it;
        entries.erase(it);
        entries.push_front(found);  // most recently used first
        return found;
      }
    }
    return nullptr;
  }

  void remove(const std::shared_ptr<SqliteConnection>& connection) { entries.remove(connection); }

  // A kept connection to the same file (device and inode), whatever its password.
  std::shared_ptr<SqliteConnection> findFile(dev_t device, ino_t inode) const {
    for (const auto& entry : entries) {
      if (entry->device() == device && entry->inode() == inode) return entry;
    }
    return nullptr;
  }

  void add(const std::shared_ptr<SqliteConnection>& connection) {
    entries.push_front(connection);
    // Drop the least recently used connections that nobody holds.
    for (auto it = entries.end(); entries.size() > kCachedConnections && it != entries.begin();) {
      --it;
      if (it->use_count() == 1) it = entries.erase(it);
    }
  }
};

ConnectionCacheList& cache() {
  static ConnectionCacheList list;
  return list;
}

SqliteConnection::FileTimes timesOf(const struct stat& info) {
  return {info.st_size, info.st_mtim, info.st_ctim};
}

// The times of a file read soundly, to tell at the next open that no one has
// written it since. The file system stamps a write with its coarse clock: a
// write in the same tick as the read (and within the clock's resolution of
// it) may leave size and times as they were. The times of a file changed
// that lately stand for nothing, and the next open checks the file again.
SqliteConnection::FileTimes soundTimes(const struct stat& info) {
  timespec now{};
  timespec resolution{};
  if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 ||
      clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
    return {};
  const auto nanoseconds = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
  const qint64 latest = std::max(nanoseconds(info.st_mtim), nanoseconds(info.st_ctim));
  if (latest >= nanoseconds(now) - 2 * nanoseconds(resolution)) return {};
  return timesOf(info);
}

// The canonical path of a file as given: asked of the file system again only
// when the path names another file than the last time (every open of the
// same file would otherwise resolve each folder of its path anew).
QString canonicalPath(const QString& path, const struct stat& info) {
  struct Known {
    QString path;
    dev_t device;
    ino_t inode;
    QString canonical;
  };
  static std::vector<Known> known;
  for (const Known& k : known)
    if (k.device == info.st_dev && k.inode == info.st_ino && k.path == path) return k.canonical;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  if (known.size() >= 16) known.erase(known.begin());
  known.push_back({path, info.st_dev, info.st_ino, canonical});
  return canonical;
}

// The first bytes of a connection's file, read through the connection's own
// file handle (no other descriptor is opened and closed).
QByteArray headThrough(sqlite3* db, off_t size) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return {};
  QByteArray head(static_cast<qsizetype>(std::min<off_t>(size, 1024)), '\0');
  if (head.isEmpty() ||
      file->pMethods->xRead(file, head.data(), static_cast<int>(head.size()), 0) != SQLITE_OK)
    return {};
  return head;
}

// Why the authorizer refused the statement prepared last on a connection:
// its error number and text take the place of the library's "not authorized".
struct Refusal {
  sqlite3* db = nullptr;
  long number = 0;
  QString text;
};
Refusal& lastRefusal() {
  // Never destroyed: the connections kept to the end of the process are
  // closed after the other statics have gone.
  static Refusal* refusal = new Refusal;
  return *refusal;
}

int refuse(sqlite3* db, long number, const QString& text) {
  lastRefusal() = {db, number, text};
  return SQLITE_DENY;
}

// Pragmas that only read, whatever they are given (a table's name).
bool readingPragma(const char* name, const char* value) {
  static const char* const withName[] = {"table_info", "index_list", "index_info", "foreign_key_list"};
  static const char* const plain[] = {"schema_version", "data_version", "user_version",  "page_size",
                                      "page_count",     "encoding",     "freelist_count"};
  for (const char* p : withName)
    if (qstricmp(name, p) == 0) return true;
  if (value) return false;
  for (const char* p : plain)
    if (qstricmp(name, p) == 0) return true;
  return false;
}

}  // namespace

// Access to the private members for the functions of this file.
class ConnectionCache {
 public:
  static OpenResult open(const QString& path, const QString& password);
  static OpenResult create(const QString& path, const QString& password, const QByteArray& salt);
  static OpenResult finishOpen(std::shared_ptr<SqliteConnection> connection, bool keyed, bool created);
  static bool probe(SqliteConnection& connection, int* code, qint64* tables, quint64* texts);
};

int SqliteConnection::authorize(void* data, int action, const char* first, const char* second,
                                const char* /*database*/, const char* /*trigger*/) {
  auto* connection = static_cast<SqliteConnection*>(data);
  const auto notRun = [&](const char* what) {
    // Inside a database opened for reading, whatever would change the file
    // is refused as a write.
    if (connection->readingOnly_ > 0)
      return refuse(connection->db_, error::kReadOnly,
                    QStringLiteral("Cannot update. Database or object is read-only."));
    return refuse(
        connection->db_, error::kInvalidSqlStatement,
        QStringLiteral("Invalid SQL statement; the engine does not run %1.").arg(QLatin1String(what)));
  };
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
      return SQLITE_OK;
    case SQLITE_FUNCTION:
      // Refused as a function the library does not have is.
      if (isDialectFunction(second)) return SQLITE_OK;
      return refuse(connection->db_, error::kUndefinedFunction,
                    QStringLiteral("no such function: %1").arg(QString::fromUtf8(second ? second : "")));
    case SQLITE_PRAGMA:
      // The library reads the schema's version and a table's columns; it
      // sets nothing once a connection is open, but for its own settings.
      if (first && readingPragma(first, second)) return SQLITE_OK;
      if (connection->ownSettings_ > 0 && connection->readingOnly_ == 0) return SQLITE_OK;
      return notRun("settings of the database library");
    // Statements of the database library that are not the engine's, whatever
    // runs them: another file attached (a VACUUM does so too), a recursive
    // query that may never end, code that runs on its own at a later write,
    // objects of the connection alone, and the library's own statistics (which
    // steer how it reads).
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
      return notRun("attached files");
    case SQLITE_RECURSIVE:
      return notRun("recursive queries");
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
      return notRun("triggers");
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TEMP_TRIGGER:
      return notRun("temporary objects");
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
      return notRun("virtual tables");
    case SQLITE_ANALYZE:
      return notRun("the library's statistics");
    default:
      // The data statements and the definitions of tables, indexes and
      // views (a trigger of a table goes with it; an index made is filled as
      // a REINDEX fills it).
      if (connection->readingOnly_ == 0) return SQLITE_OK;
      return notRun("writes");
  }
}

SqliteConnection::ReadingOnly::ReadingOnly(SqliteConnection& connection, bool active) {
  if (!active) return;
  connection_ = &connection;
  ++connection_->readingOnly_;
}

SqliteConnection::ReadingOnly::~ReadingOnly() {
  if (connection_) --connection_->readingOnly_;
}

SqliteConnection::OwnSettings::OwnSettings(SqliteConnection& connection) : connection_(connection) {
  ++connection_.ownSettings_;
}

SqliteConnection::OwnSettings::~OwnSettings() {
  --connection_.ownSettings_;
}

ColumnType columnTypeOf(const QString& declaredType, int* textLength) {
  const QString type = declaredType.trimmed().toUpper();
  if (textLength) *textLength = 0;
  if (type.startsWith(QLatin1String("SMALLINT"))) return ColumnType::Short;
  if (type.startsWith(QLatin1String("INTEGER"))) return ColumnType::Long;
  if (type.startsWith(QLatin1String("FLOAT"))) return ColumnType::Single;
  if (type.startsWith(QLatin1String("DOUBLE"))) return ColumnType::Double;
  if (type.startsWith(QLatin1String("REALDATE"))) return ColumnType::Date;
  if (type.startsWith(QLatin1String("YESNO"))) return ColumnType::YesNo;
  if (type.startsWith(QLatin1String("LONGTEXT"))) return ColumnType::Memo;
  if (type.startsWith(QLatin1String("VARCHAR"))) {
    static const QRegularExpression length(QStringLiteral("\\((\\d+)\\)"));
    const auto m = length.match(type);
    if (textLength && m.hasMatch()) *textLength = m.captured(1).toInt();
    return ColumnType::Text;
  }
  return ColumnType::Other;
}

int TableInfo::indexOf(const QString& column) const {
  if (auto it = byName.constFind(column); it != byName.constEnd()) return it.value();
  return byLowerName.value(column.toLower(), -1);
}

SqliteConnection::~SqliteConnection() {
  if (lastRefusal().db == db_) lastRefusal() = {};
  dropKeptStatements();
  if (probe_) sqlite3_finalize(probe_);
  if (schemaVersionQuery_) sqlite3_finalize(schemaVersionQuery_);
  if (dataVersionQuery_) sqlite3_finalize(dataVersionQuery_);
  for (sqlite3_stmt* stmt : std::as_const(idQueries_)) sqlite3_finalize(stmt);
  if (db_) sqlite3_close_v2(db_);
}

int SqliteConnection::readSchemaVersion() {
  int version = -1;
  if ((schemaVersionQuery_ ||
       sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &schemaVersionQuery_, nullptr) == SQLITE_OK) &&
      sqlite3_step(schemaVersionQuery_) == SQLITE_ROW) {
    version = sqlite3_column_int(schemaVersionQuery_, 0);
  }
  if (schemaVersionQuery_) sqlite3_reset(schemaVersionQuery_);
  return version;
}

int SqliteConnection::schemaVersionNow() {
  if (transactionDepth > 0 && schemaReadInTransaction_ && !sqlite3_get_autocommit(db_))
    return schemaVersionRead_;
  schemaVersionRead_ = readSchemaVersion();
  // The engine compiles a statement (and answers table_info) from the schema
  // it read last, and learns of another connection's change only when a
  // statement runs: one short read of the schema table makes it read the
  // schema anew, so that what is prepared next describes the columns as they
  // are now. The version it is compared with is the last one that read
  // succeeded for, so that a read that failed in between (the file locked)
  // or the first read after the open does not let a change go unseen. When
  // that read fails, what is prepared now may describe the old columns: the
  // version is not known then, and what is prepared now is not handed out
  // again once it is known.
  if (schemaVersionRead_ >= 0 && schemaVersionRead_ != schemaVersionLoaded_) {
    if (sqlite3_exec(db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK)
      schemaVersionLoaded_ = schemaVersionRead_;
    else
      schemaVersionRead_ = -1;
  }
  schemaReadInTransaction_ = transactionDepth > 0 && schemaVersionRead_ >= 0 && !sqlite3_get_autocommit(db_);
  return schemaVersionRead_;
}

void SqliteConnection::dropKeptStatements() {
  for (auto& list : kept_) {
    for (sqlite3_stmt* stmt : list.statements) sqlite3_finalize(stmt);
  }
  kept_.clear();
  keptCount_ = 0;
}

std::unique_ptr<Statement> SqliteConnection::prepare(const QString& sql) {
  // A statement prepared for another schema would describe its columns as
  // they were: the kept ones are dropped when the schema version moves.
  const int version = schemaVersionNow();
  if (version != keptSchemaVersion_) {
    dropKeptStatements();
    keptSchemaVersion_ = version;
  }
  // A text's place stays when its last statement is taken: a statement
  // taken and given back again and again (a writer's check for each row)
  // finds it there.
  if (auto it = kept_.find(sql); it != kept_.end() && !it->statements.empty()) {
    sqlite3_stmt* stmt = it->statements.back();
    it->statements.pop_back();
    --keptCount_;
    return std::make_unique<Statement>(this, sql, stmt, SQLITE_OK, version);
  }
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
  if (code == SQLITE_OK && !stmt) code = SQLITE_MISUSE;  // no statement in the text
  return std::make_unique<Statement>(this, sql, stmt, code, version);
}

void SqliteConnection::giveBack(const QString& sql, sqlite3_stmt* stmt, int schemaVersion) {
  constexpr int kKeptStatements = 64;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (schemaVersion != keptSchemaVersion_) {
    sqlite3_finalize(stmt);
    return;
  }
  // When all places are taken, the statement given back longest ago makes
  // room: texts asked once (a writer's own checks, an ad-hoc query) would
  // otherwise hold them for good and every later statement be prepared anew.
  if (keptCount_ >= kKeptStatements) {
    auto oldest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (!it->statements.empty() && (oldest == kept_.end() || it->lastUse < oldest->lastUse)) oldest = it;
    sqlite3_finalize(oldest->statements.back());
    oldest->statements.pop_back();
    if (oldest->statements.empty()) kept_.erase(oldest);
    --keptCount_;
  }
  // Places of texts whose statements are all out (held by their users, or
  // never given back) are dropped before they outnumber the kept statements.
  if (kept_.size() > 2 * kKeptStatements) {
    for (auto it = kept_.begin(); it != kept_.end();) it = it->statements.empty() ? kept_.erase(it) : ++it;
  }
  Kept& kept = kept_[sql];
  kept.statements.push_back(stmt);
  kept.lastUse = ++keptClock_;
  ++keptCount_;
}

std::shared_ptr<const TableInfo> SqliteConnection::sharedTable(const QString& name) {
  return sharedTable(name, name.toLower());
}

std::shared_ptr<const TableInfo> SqliteConnection::sharedTable(const QString& name,
                                                               const QString& lowerName) {
  sqlite3_stmt* stmt = nullptr;
  // The schema version tells when the cached column lists are stale.
  const int version = schemaVersionNow();
  if (version >= 0 && version != schemaVersion_) {
    tables_.clear();
    schemaVersion_ = version;
    ++schemaEpoch_;
  }
  if (auto it = tables_.constFind(lowerName); it != tables_.constEnd()) return it.value();

  auto info = std::make_shared<TableInfo>();
  const QByteArray sql = "PRAGMA table_info(\"" + QString(name).replace('"', "\"\"").toUtf8() + "\")";
  if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    TableColumn column;
    column.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
    column.type = columnTypeOf(declared, &column.textLength);
    if (sqlite3_column_int(stmt, 5) == 1 &&
        declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
      info->autoIncrementColumn = static_cast<int>(info->columns.size());
    }
    info->columns.push_back(column);
  }
  sqlite3_finalize(stmt);
  if (info->columns.empty()) return nullptr;
  // The name as the schema spells it.
  if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE",
                         -1, &stmt, nullptr) == SQLITE_OK) {
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      info->name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
  }
  if (info->name.isEmpty()) return nullptr;  // a view: not a table rows can be added to
  info->lowerName = info->name.toLower();
  // The first column of a name wins, as a search from the front finds it.
  for (int i = static_cast<int>(info->columns.size()) - 1; i >= 0; --i) {
    const QString& columnName = info->columns[static_cast<size_t>(i)].name;
    info->byName.insert(columnName, i);
    info->byLowerName.insert(columnName.toLower(), i);
  }
  info->lowerNames.reserve(info->columns.size());
  for (const TableColumn& column : info->columns) info->lowerNames.push_back(column.name.toLower());
  tables_.insert(lowerName, info);
  return info;
}

const TableInfo* SqliteConnection::table(const QString& name) {
  return sharedTable(name).get();
}

qint64 SqliteConnection::reserveId(const TableInfo& table) {
  Reservation& last = reservation(table.lowerName);
  // Inside a transaction no other connection writes the file: when this one
  // changed nothing since the last ID was reserved or its row was stored,
  // the next ID follows that one without asking the file (a writer adding
  // rows one after the other).
  const int changes = sqlite3_total_changes(db_);
  if (transactionDepth > 0 && last.id > 0 && last.epoch == schemaEpoch_ && last.changes == changes) {
    return ++last.id;
  }
  qint64 next = 1;
  sqlite3_stmt*& stmt = idQueries_[table.lowerName];
  if (!stmt) {
    const QByteArray quoted = "\"" + QString(table.name).replace('"', "\"\"").toUtf8() + "\"";
    const QByteArray sql =
        "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name=?1), 0), "
        "coalesce((SELECT max(rowid) FROM " +
        quoted + "), 0))";
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
  }
  // An ID guessed where the highest cannot be read (a damaged page) could be
  // one a stored row holds: no ID is handed out then.
  int rc = SQLITE_ROW;
  if (stmt) {
    const QByteArray name = table.name.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) next = sqlite3_column_int64(stmt, 0) + 1;
    sqlite3_reset(stmt);
  }
  if (rc != SQLITE_ROW) {
    long number = 0;
    QString text;
    mapSqliteError(db_, rc, &number, &text);
    fail(number, text);
    return 0;
  }
  // Two rows started before either is stored get different ids.
  if (next <= last.id) next = last.id + 1;
  last = {next, schemaEpoch_, sqlite3_total_changes(db_)};
  return next;
}

void SqliteConnection::noteStored(const TableInfo& table, qint64 rowId) {
  // Only when the row's insert was the one change since a reservation: a row
  // of another table leaves a table's IDs as they were.
  const int changes = sqlite3_total_changes(db_);
  const QString& name = table.lowerName;
  for (auto& [tableName, reserved] : reservedIds_) {
    if (reserved.epoch == schemaEpoch_ && reserved.changes == changes - 1 &&
        (tableName != name || reserved.id == rowId))
      reserved.changes = changes;
  }
}

SqliteConnection::Reservation& SqliteConnection::reservation(const QString& lowerName) {
  for (auto& [tableName, reserved] : reservedIds_)
    if (tableName == lowerName) return reserved;
  return reservedIds_.emplace_back(lowerName, Reservation{}).second;
}

// The data version of the file (changed by every commit of another
// connection) and its schema version.
qint64 SqliteConnection::fileState(int* schemaVersion) {
  auto ask = [this](sqlite3_stmt*& stmt, const char* sql) -> qint64 {
    qint64 value = -1;
    if (stmt || sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
      sqlite3_reset(stmt);
    }
    return value;
  };
  *schemaVersion = static_cast<int>(ask(schemaVersionQuery_, "PRAGMA schema_version"));
  return ask(dataVersionQuery_, "PRAGMA data_version");
}

quint64 SqliteConnection::nextSerial() {
  static quint64 last = 0;
  return ++last;
}

SqliteConnection::Stamp SqliteConnection::stamp() {
  Stamp stamp;
  // Inside a transaction what this connection reads may still be undone,
  // and an undo leaves the count of changes as it was: nothing read then
  // may stand for the file.
  if (!sqlite3_get_autocommit(db_)) return stamp;
  stamp.serial = serial_;
  stamp.reading = reading_;
  stamp.dataVersion = fileState(&stamp.schemaVersion);
  stamp.changes = sqlite3_total_changes(db_);
  return stamp;
}

SqliteConnection::ReadSnapshot::ReadSnapshot(SqliteConnection& connection) {
  if (sqlite3_get_autocommit(connection.db_) &&
      sqlite3_exec(connection.db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
    began_ = connection.db_;
    connection.schemaReadInTransaction_ = false;
  }
}

SqliteConnection::ReadSnapshot::~ReadSnapshot() {
  if (!began_ || sqlite3_get_autocommit(began_)) return;
  // Nothing was written: the commit only lets go of the lock.
  if (sqlite3_exec(began_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(began_, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 SqliteConnection::countRows(const QString& countSql, const QVariantList& parameters) {
  int schemaVersion = -1;
  // A count read inside a transaction may be undone with it (see stamp()):
  // it is neither taken from nor kept in the remembered counts.
  const qint64 dataVersion = sqlite3_get_autocommit(db_) ? fileState(&schemaVersion) : -1;
  const qint64 changes = sqlite3_total_changes(db_);
  QString key;
  if (dataVersion >= 0) {
    key = countSql;
    for (const QVariant& p : parameters)
      key += QChar(0) + QString::number(p.typeId()) + QChar(1) + p.toString();
    if (auto it = counts_.constFind(key); it != counts_.constEnd() && it->reading == reading_ &&
                                          it->dataVersion == dataVersion && it->changes == changes &&
                                          it->schemaVersion == schemaVersion) {
      return it->rows;
    }
  }
  // Kept for reuse: a writer's duplicate check asks the same count for each row.
  const std::unique_ptr<Statement> count = prepare(countSql);
  if (!count->ok()) return -1;
  for (int i = 0; i < parameters.size(); ++i) count->bindVariant(i + 1, parameters[i]);
  if (const int rc = count->step(); rc != SQLITE_ROW) {
    count->failStep(rc);
    return kCountFailed;
  }
  const qint64 rows = sqlite3_column_int64(count->get(), 0);
  if (counts_.size() > 64) counts_.clear();
  if (dataVersion >= 0) counts_.insert(key, {reading_, rows, dataVersion, changes, schemaVersion});
  return rows;
}

bool ConnectionCache::probe(SqliteConnection& connection, int* code, qint64* tables, quint64* texts) {
  // The schema's texts are read whole, with the pages they run over onto: a
  // kept connection goes on with the schema it read before, where a new open
  // reads it from the file.
  if (!connection.probe_ && sqlite3_prepare_v2(connection.db_, "SELECT sql FROM sqlite_master", -1,
                                               &connection.probe_, nullptr) != SQLITE_OK) {
    *code = sqlite3_errcode(connection.db_);
    return false;
  }
  qint64 rows = 0;
  quint64 digest = 14695981039346656037ull;  // FNV-1a over the texts and their ends
  int rc;
  while ((rc = sqlite3_step(connection.probe_)) == SQLITE_ROW) {
    const auto* text = static_cast<const unsigned char*>(sqlite3_column_blob(connection.probe_, 0));
    const int size = sqlite3_column_bytes(connection.probe_, 0);
    for (int i = 0; i < size; ++i) digest = (digest ^ text[i]) * 1099511628211ull;
    digest = (digest ^ 0x100) * 1099511628211ull;
    ++rows;
  }
  sqlite3_reset(connection.probe_);
  if (rc == SQLITE_DONE && tables) *tables = rows;
  if (rc == SQLITE_DONE && texts) *texts = digest;
  *code = rc == SQLITE_DONE ? SQLITE_OK : rc;
  return rc == SQLITE_DONE;
}

OpenResult ConnectionCache::finishOpen(std::shared_ptr<SqliteConnection> connection, bool keyed,
                                       bool created) {
  sqlite3_busy_timeout(connection->db_, engineLimits().busyMilliseconds);
  sqlite3_set_authorizer(connection->db_, &SqliteConnection::authorize, connection.get());
  sqlite3_progress_handler(connection->db_, kEngineCheckInstructions, &checkEngineLimits, connection->db_);
  int code = SQLITE_OK;
  qint64 tables = 0;
  if (!probe(*connection, &code, &tables, &connection->schemaTexts_)) {
    if (code == SQLITE_NOTADB && keyed) {
      return failure(error::kWrongPassword, QStringLiteral("Not a valid password."));
    }
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
      return failure(error::kLocked, QStringLiteral("The file '%1' is locked.").arg(connection->path_));
    }
    return failure(error::kUnrecognizedFormat,
                   QStringLiteral("Unrecognized database format '%1'.").arg(connection->path_));
  }
  if (tables == 0 && !created) {
    return failure(error::kUnrecognizedFormat,
                   QStringLiteral("Unrecognized database format '%1'.").arg(connection->path_));
  }
  if (!registerJetFunctions(connection->db_)) {
    return failure(error::kCannotOpen, QStringLiteral("The engine's functions cannot be registered."));
  }
  connection->fileState(&connection->schemaTextsVersion_);
  OpenResult result;
  result.connection = std::move(connection);
  return result;
}

OpenResult ConnectionCache::open(const QString& path, const QString& password) {
  struct stat info {};
  const QByteArray nativePath = QFile::encodeName(path);
  if (::stat(nativePath.constData(), &info) != 0) {
    return failure(error::kFileMissing, QStringLiteral("Could not find file '%1'.").arg(path));
  }
  if (!S_ISREG(info.st_mode)) {
    return failure(error::kInvalidPath, QStringLiteral("'%1' is not a valid path.").arg(path));
  }
  const QString canonical = canonicalPath(path, info);
  const QByteArray key = cacheKeyOf(canonical, password);

  // A kept connection of this key whose key no longer decrypts the file: held
  // until the file is opened anew, so that its first bytes are read through it.
  std::shared_ptr<SqliteConnection> outdated;
  if (auto cached = cache().find(key)) {
    // The same file (not one put in its place) that still opens with the key:
    // unwritten since this connection last read it soundly, or read soundly now.
    if (cached->device_ == info.st_dev && cached->inode_ == info.st_ino) {
      // Written since: the file is checked as a new open checks it (the
      // database library takes a file cut short, or emptied, for one it may
      // write a new database into).
      int code = SQLITE_OK;
      qint64 tables = 0;
      const bool unwritten = cached->readSoundly_ == timesOf(info);
      // The pages the connection keeps were read before the write. The
      // library reads the file anew only when the change counter of its first
      // page moved, which a write past the library (a page damaged or wiped
      // in place) leaves as it was: the kept pages are let go, so that every
      // page is read (and checked) from the file as it is now.
      if (!unwritten) {
        sqlite3_db_release_memory(cached->db_);
        ++cached->reading_;
      }
      // The schema's texts changed under the same schema version were
      // changed past the library: the connection's parsed schema is not the
      // file's, and a new open tells what the file's texts give.
      const auto readsSoundly = [&] {
        quint64 texts = 0;
        int version = -1;
        // Another salt (the key's) is another file, even where the key
        // derived from the salt the file had still reads its pages.
        const QByteArray head = headThrough(cached->db_, info.st_size);
        if (!looksLikeDatabase(head, info.st_size, password) ||
            head.left(kSqlCipherSaltSize) != cached->head_.left(kSqlCipherSaltSize) ||
            !probe(*cached, &code, &tables, &texts) || tables == 0)
          return false;
        cached->fileState(&version);
        if (texts != cached->schemaTexts_ && version == cached->schemaTextsVersion_) return false;
        cached->schemaTexts_ = texts;
        cached->schemaTextsVersion_ = version;
        return true;
      };
      if (unwritten || readsSoundly()) {
        cached->readSoundly_ = soundTimes(info);
        OpenResult result;
        result.connection = cached;
        return result;
      }
      cache().remove(cached);
      if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        return failure(error::kLocked, QStringLiteral("The file '%1' is locked.").arg(path));
      }
      // The key was derived from the salt the file had when it was opened. A
      // file rewritten in place with another one of the same password has
      // another salt: whether the file opens with the password, and how it
      // fails, is told by a new open.
      outdated = std::move(cached);
    } else {
      cache().remove(cached);
    }
  }

  // What the file holds, read without the database library, so that a file
  // that is no database is never handed to it.
  // Closing a descriptor of a file drops every lock of the process on it, the
  // locks of the database library included: while a connection of this
  // process has the file open, its first bytes are taken from there.
  // The file may have been rewritten in place since that connection opened
  // it (another salt): the bytes are read through its own file handle.
  QByteArray head;
  std::shared_ptr<SqliteConnection> sibling = cache().findFile(info.st_dev, info.st_ino);
  if (!sibling) sibling = outdated;
  if (sibling) {
    head = headThrough(sibling->db_, info.st_size);
    if (head.isEmpty()) head = sibling->head_;
  } else {
    QFile file;
    if (!files::openRegularFile(file, path)) {
      return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be opened.").arg(path));
    }
    head = file.read(1024);
    file.close();
  }
  const bool plain = head.startsWith(kPlainHeader);
  if (!looksLikeDatabase(head, info.st_size, password)) {
    return failure(error::kUnrecognizedFormat,
                   QStringLiteral("Unrecognized database format '%1'.").arg(path));
  }
  if (!plain && password.isEmpty())
    return failure(error::kWrongPassword, QStringLiteral("Not a valid password."));

  auto connection = std::make_shared<SqliteConnection>();
  connection->path_ = canonical;
  connection->cacheKey_ = key;
  connection->device_ = info.st_dev;
  connection->inode_ = info.st_ino;
  connection->writable_ = ::access(nativePath.constData(), W_OK) == 0;
  connection->head_ = head;
  const int flags =
      (connection->writable_ ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  // The path was a regular file when it was checked above; what the library
  // opens is checked again through its own descriptor.
  guardEngineOpens();
  if (sqlite3_open_v2(nativePath.constData(), &connection->db_, flags, nullptr) != SQLITE_OK) {
    return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be opened.").arg(path));
  }
  if (!plain) {
    // The derived key of this password and the file's salt, so that SQLCipher
    // does not derive it again for every file.
    const QByteArray derived = cachedSqlCipherKey(password.toUtf8(), head.left(kSqlCipherSaltSize));
    const QByteArray secret = rawKeyText(derived);
    if (derived.isEmpty() ||
        sqlite3_key(connection->db_, secret.constData(), static_cast<int>(secret.size())) != SQLITE_OK) {
      return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be opened.").arg(path));
    }
  }
  OpenResult result = finishOpen(std::move(connection), !plain, false);
  if (result.connection) {
    result.connection->readSoundly_ = soundTimes(info);
    cache().add(result.connection);
  }
  return result;
}

OpenResult ConnectionCache::create(const QString& path, const QString& password,
                                   const QByteArray& givenSalt) {
  const QByteArray nativePath = QFile::encodeName(path);
  if (QFileInfo::exists(path)) {
    return failure(error::kObjectExists, QStringLiteral("Database '%1' already exists.").arg(path));
  }
  auto connection = std::make_shared<SqliteConnection>();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  guardEngineOpens();
  if (sqlite3_open_v2(nativePath.constData(), &connection->db_, flags, nullptr) != SQLITE_OK) {
    return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be created.").arg(path));
  }
  if (!password.isEmpty()) {
    QByteArray salt = givenSalt;
    if (salt.size() != kSqlCipherSaltSize) {
      salt = QByteArray(kSqlCipherSaltSize, '\0');
      for (char& byte : salt) byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    const QByteArray derived = cachedSqlCipherKey(password.toUtf8(), salt);
    const QByteArray secret = rawKeyText(derived, salt);
    if (derived.isEmpty() ||
        sqlite3_key(connection->db_, secret.constData(), static_cast<int>(secret.size())) != SQLITE_OK) {
      return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be created.").arg(path));
    }
  }
  // Write the first page now, so that the file exists and identifies itself.
  if (sqlite3_exec(connection->db_, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failure(error::kCannotOpen, QStringLiteral("The file '%1' cannot be created.").arg(path));
  }
  struct stat info {};
  ::stat(nativePath.constData(), &info);
  {
    // No lock is held between statements, so the file can be read here.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) connection->head_ = file.read(1024);
  }
  connection->path_ = QFileInfo(path).canonicalFilePath();
  connection->cacheKey_ = cacheKeyOf(connection->path_, password);
  connection->device_ = info.st_dev;
  connection->inode_ = info.st_ino;
  connection->writable_ = true;
  OpenResult result = finishOpen(std::move(connection), !password.isEmpty(), true);
  if (result.connection) cache().add(result.connection);
  return result;
}

OpenResult openConnection(const QString& path, const QString& password) {
  return ConnectionCache::open(path, password);
}

OpenResult createConnection(const QString& path, const QString& password, const QByteArray& salt) {
  return ConnectionCache::create(path, password, salt);
}

void dropUnusedConnections() {
  auto& entries = cache().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    it = it->use_count() == 1 ? entries.erase(it) : std::next(it);
  }
}

void mapSqliteError(sqlite3* db, int code, long* number, QString* text) {
  // Stopped beyond the engine's limits.
  if (stoppedByEngineLimits(db, code, number, text)) return;
  // Refused by the connection's check: "not authorized" is the library's
  // own text for it, whatever code the statement gives back.
  if (lastRefusal().db == db &&
      ((code & 0xff) == SQLITE_AUTH || qstrncmp(sqlite3_errmsg(db), "not authorized", 14) == 0)) {
    *number = lastRefusal().number;
    *text = lastRefusal().text;
    return;
  }
  const QString message = QString::fromUtf8(sqlite3_errmsg(db));
  *text = message;
  // Errors of the engine's own functions carry their number.
  static const QRegularExpression own(QStringLiteral("^#(\\d+)#(.*)$"));
  if (const auto m = own.match(message); m.hasMatch()) {
    *number = m.captured(1).toLong();
    *text = m.captured(2);
    return;
  }
  if (message.contains(QLatin1String("too large")) || message.contains(QLatin1String("too many")) ||
      message.contains(QLatin1String("stack overflow")) || (code & 0xff) == SQLITE_TOOBIG) {
    *number = error::kQueryTooComplex;
    return;
  }
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      *number = error::kUnrecognizedFormat;
      return;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      *number = error::kLocked;
      return;
    case SQLITE_READONLY:
      *number = error::kReadOnly;
      return;
    case SQLITE_CONSTRAINT:
      *number = error::kDuplicateKey;
      return;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
      *number = error::kCannotOpen;
      return;
    case SQLITE_MISMATCH:
      *number = error::kDataConversion;
      return;
    default:
      break;
  }
  if (message.startsWith(QLatin1String("no such table")) ||
      message.startsWith(QLatin1String("no such view"))) {
    *number = error::kTableNotFound;
  } else if (message.startsWith(QLatin1String("no such column"))) {
    *number = error::kTooFewParameters;
  } else if (message.startsWith(QLatin1String("no such function")) ||
             message.startsWith(QLatin1String("wrong number of arguments"))) {
    *number = error::kUndefinedFunction;
  } else if (message.contains(QLatin1String("has no column named"))) {
    *number = error::kUnknownInsertField;
  } else if (message.contains(QLatin1String("already exists"))) {
    *number = error::kObjectExists;
  } else {
    *number = error::kSyntaxError;
  }
}

}  // namespace zevaro::jet
