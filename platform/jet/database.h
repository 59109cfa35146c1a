#pragma once

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace zevaro::jet {

class Recordset;
class SqliteConnection;
struct TranslatedSql;

enum RecordsetTypeEnum { dbOpenTable = 1, dbOpenDynaset = 2, dbOpenSnapshot = 4 };

// An open database file. Every failing operation sets the library-wide error
// state (number and text) and reports false or nullptr; nothing throws.
class Database : public std::enable_shared_from_this<Database> {
 public:
  Database(std::shared_ptr<SqliteConnection> connection, const QString& name, bool readOnly);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs a query (or opens a table or stored query by its bare name) and
  // returns its rows positioned on the first. type: dbOpenTable, dbOpenDynaset
  // (rows can be added and edited when they come from one table) or
  // dbOpenSnapshot (read only). parameters fill the "?" of the text in order.
  std::shared_ptr<Recordset> OpenRecordset(const QString& source, int type = dbOpenDynaset,
                                           const QVariantList& parameters = {});

  // The number of rows a SELECT returns, walked without a recordset (a
  // writer's duplicate check per row); parameters fill its "?" in order.
  // -1 with the error state set when the text is refused or a step fails.
  qint64 CountRows(const QString& source, const QVariantList& parameters = {});

  // Carries out one action statement: INSERT (also INSERT INTO t SELECT ...,
  // columns mapped by name), DELETE (also DELETE * FROM), UPDATE.
  bool Execute(const QString& sql);
  // Rows changed by the last Execute.
  qint64 RecordsAffected() const { return recordsAffected_; }

  // Stores a query under a name; it can then be used as a table.
  bool CreateQueryDef(const QString& name, const QString& sql);

  // The stored queries: QueryDefs().Delete(name) removes one (error 3265 when
  // there is none).
  class QueryDefCollection {
   public:
    explicit QueryDefCollection(Database& db) : db_(db) {}
    bool Delete(const QString& name);
    bool contains(const QString& name) const;

   private:
    Database& db_;
  };
  QueryDefCollection QueryDefs() { return QueryDefCollection(*this); }

  // Transactions for the writers that replace a set of rows: all or nothing.
  // They nest; closing the database rolls back what is not committed.
  bool BeginTrans();
  bool CommitTrans();
  bool Rollback();

  void Close();
  bool isOpen() const { return open_; }
  bool readOnly() const { return readOnly_; }
  const QString& Name() const { return name_; }

  // Inside of the engine: for the recordsets of this database.
  SqliteConnection& connection() { return *connection_; }
  bool checkOpen() const;
  bool checkWritable() const;

 private:
  bool run(const QString& sqliteText, qint64* changes = nullptr);
  // Opens the rows of a translated SELECT (parameterized: one whose literals
  // are bound as parameters; the caller tries the text as written when it fails).
  std::shared_ptr<Recordset> openRecordset(const TranslatedSql& sql, int type, const QVariantList& parameters,
                                           bool parameterized);
  void keep(const std::shared_ptr<Recordset>& rs);

  std::shared_ptr<SqliteConnection> connection_;
  QString name_;
  bool readOnly_;
  bool open_ = true;
  int ownTransactions_ = 0;
  qint64 recordsAffected_ = 0;
  std::vector<std::weak_ptr<Recordset>> recordsets_;
  // The texts CountRows counted last, with their statements, the newest last.
  struct KeptCount;
  static constexpr size_t kKeptCounts = 4;
  std::vector<std::unique_ptr<KeptCount>> counts_;
};

}  // namespace zevaro::jet
