#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zevaro::jet {

class Database;
class Statement;
struct TableInfo;

// The Null of an empty column: valid, and isNull() is true.
inline QVariant jetNull() {
  return QVariant::fromValue(nullptr);
}

// The rows of one query, walked with the Move operations and read by field
// name. A recordset whose rows can be written reads all its rows when it
// opens; a read-only one reads them as it is walked, and only the fields
// asked for (the charts walk thousands of rows and read a few fields), and
// counts its rows for MoveLast with a count of the same query. While such a
// recordset stands inside its rows, the file is read-locked; walking to the
// end or closing it ends that. Field names match without regard to case; a column that occurs
// under the same bare name from two tables is named table.column, an alias
// is named by its alias and wins over a table column of the same name.
//
// Values: numbers as int or double, texts as QString, yes/no columns as bool,
// dates and times as OLE dates (double), an empty column as a null QVariant.
//
// Every failing operation sets the library-wide error state and reports false
// (or an invalid QVariant); nothing throws.
class Recordset {
 public:
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  bool isEOF() const;  // EOF: past the last row, or no rows
  bool isBOF() const;
  bool MoveFirst();  // error 3021 on an empty result
  bool MoveLast();   // error 3021 on an empty result
  bool MoveNext();   // error 3021 when already at EOF
  bool MovePrevious();
  // The rows reached so far: all of them after MoveLast.
  long RecordCount() const;

  // Reads a field of the current row (of the new row after AddNew, with its
  // ID already assigned). Error 3265 for an unknown name, 3021 at EOF.
  QVariant Fields(const QString& name) const;
  // The same for a name written in the code: found without building a text.
  QVariant Fields(const char* name) const;
  // Writes a field of the row started by AddNew or Edit: error 3265 for a
  // column the table lacks, 6 for a number outside a 16- or 32-bit column,
  // 3421 for a value the column cannot hold, 3163 for a text too long.
  bool SetField(const QString& name, const QVariant& value);
  // The same for a name written in the code: found without building a text.
  bool SetField(const char* name, const QVariant& value);

  // Column access by position, for loops over many rows.
  int FieldCount() const { return static_cast<int>(columns_.size()); }
  QString FieldName(int index) const;
  int FieldIndex(const QString& name) const;  // -1 when there is none
  // The data type of a field as the engine's type codes give it (1 yes/no,
  // 3 16-bit integer, 4 32-bit integer, 6 single, 7 double, 8 date, 10 text,
  // 12 memo); 0 for a computed column of no declared type or an unknown name.
  int FieldType(const QString& name) const;
  QVariant Value(int index) const;
  // What Value would give for a field of the current row, read straight from
  // the rows held in memory for the stored numbers and Null, which loops over
  // thousands of rows read: Number with `number` set for a whole or decimal
  // number (a yes/no field as -1 or 0), Null for an empty field, and Other
  // when Value must answer (a text, rows being read as they are walked, no
  // current row, a row being written, an unknown column).
  enum class Stored { Number, Null, Other };
  Stored storedNumber(int index, double& number) const;

  // True when rows can be added (and the current row edited).
  bool Updatable() const;
  bool AddNew();
  bool Edit();
  bool Update();
  bool CancelUpdate();

  void Close();
  bool isOpen() const { return open_; }

  // The error number of a step that failed while the rows were read (a
  // damaged page of the file), 0 while every step succeeded. The rows end
  // there, so a reader that sees it has a shortened result.
  long failedStep() const { return failure_; }
  // Reads every row of the query before any of them is used, and stands on
  // the first again: true when the walk reached the end of the rows; false
  // when a step failed on the way, and then the rows are empty, so that none
  // read before the failure stands for the result.
  bool readWhole();

 private:
  friend class Database;
  Recordset() = default;

  struct Cell {
    int type = 0;  // SQLite storage class; 5 = NULL
    union {
      qint64 i;
      double d;
    };
    qsizetype offset = 0;  // text: position in text_
    qsizetype length = 0;
  };
  struct Column {
    QString jetName;    // the name Jet gives the column
    QString bare;       // column name without table
    QString qualifier;  // table as written (or the base table)
    QString baseTable;
    QString origin;  // column of the base table, empty for expressions
    QString originLower;
    bool alias = false;
    bool yesNo = false;
    QString declared;  // the column's declared type; empty for expressions
  };
  enum class EditMode { None, AddNew, Edit };

  bool checkOpen() const;
  bool checkCurrent() const;
  bool streaming() const { return stream_ != nullptr; }
  // Streaming: puts the statement on a row; false when there is no such row
  // (the count of rows is then known) or the engine fails (error state set).
  bool seek(qsizetype row) const;
  bool countRows() const;
  // The tables the columns come from, for the record of a failed read.
  QString sourceTables() const;
  // Rows that can be written: reads them all when they are first needed.
  bool readRows() const;
  bool needRows() const { return !rowsStatement_ || readRows(); }
  QVariant cellValue(qsizetype row, int column) const;
  // A field of the current row of rows held in memory, read as it is stored:
  // the rows are read, no row is being written, and the row and the column exist.
  bool heldField(int index) const;
  void buildNames();
  int lookup(const QString& name) const;
  int lookup(const char* name) const;

  std::shared_ptr<Database> database_;
  bool open_ = true;
  int type_ = 2;
  std::vector<Column> columns_;
  mutable std::vector<Cell> cells_;  // row-major
  mutable std::string text_;
  mutable std::vector<qint64> rowIds_;                // rowid of each row when the rows can be written
  mutable std::unique_ptr<Statement> rowsStatement_;  // the rows not read yet
  // The statement of the rows not read yet stands on its first row already
  // (a walked query read whole after its open stepped to that row).
  mutable bool rowsStatementOnFirstRow_ = false;
  bool rowIdColumn_ = false;
  bool tableType_ = false;
  mutable qsizetype rows_ = 0;  // streaming: -1 while the count is not known
  qsizetype current_ = 0;       // == rows_ at EOF
  bool beforeFirst_ = false;
  mutable qsizetype reached_ = 0;
  QString table_;                      // table that takes new and edited rows; empty when none
  QString tableLower_;                 // the same in lower case, once a row was added
  mutable QHash<QString, int> names_;  // spelling -> column, including memoized misses (-1)
  // Names written in the code, by the address of their text.
  struct LiteralName {
    const char* address;
    std::string text;
    int index;
  };
  mutable std::vector<LiteralName> literalNames_;
  mutable size_t nextLiteralName_ = 0;  // where the next search starts
  EditMode mode_ = EditMode::None;
  // The values written to the row, in the order of the columns of
  // pendingTable_: the column's index there (-1 when it has no such column),
  // its lower-case name and the value.
  struct Pending {
    int column;
    QString lowerName;
    QVariant value;
  };
  std::vector<Pending> pending_;
  std::shared_ptr<const TableInfo> pendingTable_;
  QVariant* pendingValue(const QString& lowerName);
  const QVariant* pendingValue(const QString& lowerName) const;
  void setPending(const std::shared_ptr<const TableInfo>& table, int column, QVariant value);
  // SetField on the recordset's column `index` (-1: none, the name is a
  // column of the table only); `name` gives the name for the errors.
  template <typename Name>
  bool setColumn(int index, const Name& name, const QVariant& value);
  // The table column of each recordset column in tableColumnsOf_ (-2: not
  // looked up yet).
  std::vector<int> tableColumns_;
  std::shared_ptr<const TableInfo> tableColumnsOf_;
  // Finds the columns of the pending values in another description of the table.
  void remapPending(const std::shared_ptr<const TableInfo>& table);
  // The table of the row being written, as AddNew or Edit found it; asked
  // again when the connection may have seen a change of the schema since.
  const std::shared_ptr<const TableInfo>& rowTable();
  std::shared_ptr<const TableInfo> rowTable_;
  quint64 rowTableEpoch_ = 0;
  int rowTableVersion_ = -1;  // the schema version AddNew found rowTable_ for
  qint64 newId_ = 0;
  // The insert of the last added row, kept prepared for the next one with the same columns.
  std::unique_ptr<Statement> insert_;
  QString insertSql_;
  std::vector<int> insertColumns_;  // its table columns
  std::vector<int> rowColumns_;     // the table columns of the row being stored
  const TableInfo* insertTable_ = nullptr;
  quint64 insertEpoch_ = 0;

  // Streaming: the query's statement, the row it stands on, and the text
  // and parameters that count the rows.
  std::unique_ptr<Statement> stream_;
  mutable qsizetype streamRow_ = -1;
  mutable bool streamFailed_ = false;  // the last seek failed in the engine
  mutable long failure_ = 0;           // the first failed step, see failedStep()
  QString unorderedSql_;               // the query without its closing ORDER BY
  // GROUP BY or DISTINCT: the first step has read every row of the source,
  // and walking the rest is cheaper than running the query again to count.
  bool grouped_ = false;
  QVariantList parameters_;
};

}  // namespace zevaro::jet
