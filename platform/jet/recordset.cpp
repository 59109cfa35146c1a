/*
 * Walks the rows of an SQLite query by a current position and writes single rows back to one
 * table. Rows come from a live statement stepped on demand, or from cells held in memory, which
 * are filled from a waiting statement when first needed. Moves mostly change only the position,
 * and a read then fetches the value there. A write begins with AddNew or Edit, gathers converted
 * values in the pending list through SetField, and ends with Update or CancelUpdate. Update runs
 * the SQL and then copies the pending values into the held cells, so the recordset shows them
 * without a new query.
 */
#include "platform/jet/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/database.h"
#include "platform/jet/engine_limits.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/jet_values.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/jet/sqlite_statement.h"

namespace zevaro::jet {
namespace {

// A value of the statement's current row as the recordset hands it out;
// texts come back as such, other types as numbers or Null.
QVariant fromSqlite(sqlite3_value* value, bool yesNo) {
  // The storage class of the value decides, not the declared column type: SQLite may hold a text
  // in a number column.
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
      const qint64 i = sqlite3_value_int64(value);
      // Any nonzero number reads as True, so both -1 and 1 do.
      if (yesNo) return QVariant(i != 0);
      // Numbers that fit are handed out as int and larger ones as 64 bits: 2147483647 is an int,
      // 2147483648 a qint64.
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
        return QVariant(static_cast<int>(i));
      }
      return QVariant(i);
    }
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
      return jetNull();
    default:
      // Blobs take this path too and come out as texts.
      return QVariant(
          storedText(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
  }
}

bool conversionError(const QString& column) {
  return fail(error::kDataConversion,
              QStringLiteral("Data type conversion error in field '%1'.").arg(column));
}

// A number of a value written to a numeric column.
std::optional<double> numberOf(const QVariant& value) {
  // Each direct read through constData depends on the exact type named by its case; a pointer cast
  // under another type would read foreign bytes.
  switch (value.typeId()) {
    // The types the writers give, read without a conversion.
    case QMetaType::Int:
      return *static_cast<const int*>(value.constData());
    case QMetaType::Short:
      return *static_cast<const short*>(value.constData());
    case QMetaType::Double:
      return *static_cast<const double*>(value.constData());
    case QMetaType::Bool:
      // True counts as -1, the same number a yes/no column stores.
      return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
      return textToNumber(value.toString());
    }
    case QMetaType::QDate:
      return automation::toOleDate(value.toDate());
    case QMetaType::QTime:
      return automation::toOleTime(value.toTime());
    case QMetaType::QDateTime:
      return automation::toOleDateTime(value.toDateTime());
    // Other types, such as 64-bit integers, go through Qt's conversion; what it refuses is a
    // conversion error for the caller to report.
    default: {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (ok) return number;
      return std::nullopt;
    }
  }
}

// The value a column of the given type stores for a written value, or
// nullopt with the error state set.
std::optional<QVariant> valueForColumn(const TableColumn& column, const QVariant& value) {
  // An empty QVariant inside the optional means Null and is a success; only an empty optional
  // means failure. Null is accepted here for each column type.
  if (!value.isValid() || value.isNull()) return QVariant();
  switch (column.type) {
    case ColumnType::Short:
    case ColumnType::Long: {
      const auto number = numberOf(value);
      if (!number || !std::isfinite(*number)) {
        conversionError(column.name);
        return std::nullopt;
      }
      // The range is tested after rounding. For a Short, 32767.4 becomes 32767 and fits, while
      // 32767.5 goes to the even 32768 and overflows; -32768.5 goes to -32768 and still fits.
      const double whole = roundHalfEven(*number);
      const double limit = column.type == ColumnType::Short ? 32768.0 : 2147483648.0;
      if (whole < -limit || whole > limit - 1) {
        fail(error::kOverflow, QStringLiteral("Overflow in field '%1'.").arg(column.name));
        return std::nullopt;
      }
      // Kept as qint64 because Update recognises whole numbers by that type when it fills the held
      // cells.
      return std::optional<QVariant>(std::in_place, static_cast<qint64>(whole));
    }
    case ColumnType::Single:
    case ColumnType::Double: {
      const auto number = numberOf(value);
      if (!number || !std::isfinite(*number)) {
        conversionError(column.name);
        return std::nullopt;
      }
      if (column.type == ColumnType::Single) {
        // Tested before the cast below, since converting a double beyond float's range is
        // undefined in C++.
        if (std::fabs(*number) > std::numeric_limits<float>::max()) {
          fail(error::kOverflow, QStringLiteral("Overflow in field '%1'.").arg(column.name));
          return std::nullopt;
        }
        // The way through float drops the digits a Single cannot hold, so 0.1 is stored as about
        // 0.100000001490116.
        return QVariant(static_cast<double>(static_cast<float>(*number)));
      }
      return QVariant(*number);
    }
    case ColumnType::Date: {
      std::optional<double> ole;
      // A text that reads as a number is taken as a day count; only when that fails is it parsed
      // as a date.
      if (value.typeId() == QMetaType::QString) {
        ole = textToNumber(value.toString());
        if (!ole) ole = textToOleDate(value.toString());
      } else {
        ole = numberOf(value);
      }
      if (!ole || !std::isfinite(*ole)) {
        conversionError(column.name);
        return std::nullopt;
      }
      // Whole seconds, so that equality with the literals is exact.
      const double day = std::trunc(*ole);
      // The time is the size of the fraction, whatever the sign of the day: 1.5 gives day 1 and
      // 43200 seconds, -1.25 gives day -1 and 21600 seconds.
      const double seconds = std::round(std::fabs(*ole - day) * 86400.0);
      // OLE dates before day zero carry their time away from zero, so -1.25 is rebuilt as -1 -
      // 0.25. Day 0 has no sign of its own after trunc is compared with zero, hence the separate
      // look at the original value for times such as -0.5.
      return std::optional<QVariant>(std::in_place, day < 0 || (day == 0 && *ole < 0)
                                                        ? day - seconds / 86400.0
                                                        : day + seconds / 86400.0);
    }
    case ColumnType::YesNo: {
      const auto number = numberOf(value);
      if (!number) {
        conversionError(column.name);
        return std::nullopt;
      }
      // Every nonzero number is stored as -1, so that comparisons with True in SQL find one value.
      return QVariant(static_cast<qint64>(*number != 0 ? -1 : 0));
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
      QString text;
      // Doubles and booleans get their own texts here; the remaining types use Qt's string form.
      if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        text = numberToText(value.toDouble());
      } else if (value.typeId() == QMetaType::Bool) {
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      } else {
        text = value.toString();
      }
      // A text that is too long is refused, not cut. The length counts UTF-16 units, a declared
      // length of 0 sets no limit, and a Memo is not checked.
      if (column.type == ColumnType::Text && column.textLength > 0 && text.size() > column.textLength) {
        fail(error::kFieldTooSmall,
             QStringLiteral("The field '%1' is too small to accept the amount of data.").arg(column.name));
        return std::nullopt;
      }
      return std::optional<QVariant>(std::in_place, std::move(text));
    }
    case ColumnType::Other:
      break;
  }
  // A column of type Other takes the value as given, without conversion or range check.
  return value;
}

}  // namespace

// Defined here, where Statement is a complete type, as deleting the owned statements requires.
Recordset::~Recordset() = default;

// Closing the database also ends its recordsets: each public call that needs rows or writes asks
// here first. The order of the tests keeps a null database_ from being used.
bool Recordset::checkOpen() const {
  if (open_ && database_ && database_->isOpen()) return true;
  return fail(error::kObjectClosed, QStringLiteral("Object invalid or no longer set."));
}

// Asking isEOF may first read the waiting rows into memory, so this check can be the one that runs
// the query.
bool Recordset::checkCurrent() const {
  if (!checkOpen()) return false;
  if (!beforeFirst_ && !isEOF()) return true;
  return fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
}

// Brings the live statement to the zero-based row, where streamRow_ is the row it stands on and -1
// means before the first. False means that the rows ended or that reading failed; streamFailed_
// tells the two apart.
bool Recordset::seek(qsizetype row) const {
  // SQLite steps forwards only, so one row back costs a walk from the start: from row 5 to row 4
  // takes five steps after the rewind.
  if (row < streamRow_) {
    stream_->rewind();
    streamRow_ = -1;
  }
  streamFailed_ = false;
  while (streamRow_ < row) {
    const int rc = stream_->step();
    if (rc == SQLITE_ROW) {
      ++streamRow_;
      continue;
    }
    if (rc != SQLITE_DONE) {
      // A damaged page ends the rows with an error, never as their end.
      stream_->failStep(rc);
      streamFailed_ = true;
      // The first failure is kept; later ones do not replace it.
      if (failure_ == 0) failure_ = automation::errorState().number();
      noteReadFailure(database_->Name(), sourceTables());
    }
    // At the end the count is known, and the file is no longer read-locked.
    rows_ = streamRow_ + 1;
    stream_->rewind();
    // With the statement rewound, the next seek starts again at the first row, even for a row
    // already seen.
    streamRow_ = -1;
    return false;
  }
  return true;
}

// Moves all rows of the waiting statement into memory: cells_ holds them row after row, text_ the
// bytes of all texts, and rowIds_ one row ID per row where the query has them. Without a waiting
// statement there is nothing to do and it succeeds.
bool Recordset::readRows() const {
  if (!rowsStatement_) return true;
  // Taken out of the member before the first step, so the rows count as read from here on, and the
  // statement is released on every way out.
  const std::unique_ptr<Statement> statement = std::move(rowsStatement_);
  sqlite3_stmt* stmt = statement->get();
  // Where the query carries the row ID it is the first result column, and each field lies one
  // place further right.
  const int offset = rowIdColumn_ ? 1 : 0;
  const int columnCount = FieldCount();
  rows_ = 0;
  // When readWhole hands over a statement already standing on its first row, another step here
  // would lose that row.
  int rc = rowsStatementOnFirstRow_ ? SQLITE_ROW : statement->step();
  rowsStatementOnFirstRow_ = false;
  // The rows held are bounded: rows without end (a view of a hostile file)
  // are no result.
  const qint64 mostBytes = engineLimits().heldBytes;
  bool tooMany = false;
  for (; rc == SQLITE_ROW; rc = statement->step()) {
    // Checked before a row is added, so the total may pass the bound by one row. The sum counts
    // the bytes in use, not the capacity reserved.
    if (qint64(text_.size() + cells_.size() * sizeof(Cell) + rowIds_.size() * sizeof(qint64)) > mostBytes) {
      tooMany = true;
      break;
    }
    if (offset) rowIds_.push_back(sqlite3_column_int64(stmt, 0));
    for (int c = 0; c < columnCount; ++c) {
      // The column's value is taken once and read for its type and content.
      sqlite3_value* value = sqlite3_column_value(stmt, c + offset);
      Cell cell;
      cell.type = sqlite3_value_type(value);
      switch (cell.type) {
        case SQLITE_INTEGER:
          cell.i = sqlite3_value_int64(value);
          break;
        case SQLITE_FLOAT:
          cell.d = sqlite3_value_double(value);
          break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
          // An offset instead of a pointer, because text_ moves its bytes when it grows.
          cell.offset = static_cast<qsizetype>(text_.size());
          cell.length = sqlite3_value_bytes(value);
          // SQLite gives a null pointer for a blob of no bytes; the empty literal stands in for it
          // with length 0.
          text_.append(bytes ? bytes : "", static_cast<size_t>(cell.length));
          // Blobs are marked as text, so the readers of cells have one case for both.
          cell.type = SQLITE_TEXT;
          break;
        }
        default:
          cell.i = 0;
          break;
      }
      cells_.push_back(cell);
    }
    ++rows_;
  }
  // Stopping at the memory bound leaves rc at SQLITE_ROW, so this one test catches both that and a
  // failed step.
  if (rc != SQLITE_DONE) {
    // The rows read so far are no result: none are kept.
    if (tooMany) {
      fail(error::kQueryTooComplex,
           QStringLiteral("The query's rows needed more than %1 MB of memory and were not read.")
               .arg(megabytes(mostBytes)));
    } else {
      statement->failStep(rc);
    }
    failure_ = automation::errorState().number();
    noteReadFailure(database_->Name(), sourceTables());
    cells_.clear();
    text_.clear();
    rowIds_.clear();
    rows_ = 0;
    return false;
  }
  // A table opened by name knows its size at once; a query counts the rows
  // reached, as before.
  reached_ = tableType_ ? rows_ : (rows_ > 0 ? 1 : 0);
  return true;
}

// Turns a recordset that streams into one that holds its rows, placed on the first row again and
// with any unfinished edit dropped. One that does not stream keeps its position.
bool Recordset::readWhole() {
  if (!checkOpen()) return false;
  if (streaming()) {
    // The rows go into the recordset from the first. The open stepped to the
    // first row (or found none): that step, which may have sorted or grouped
    // every row, is not done again.
    const bool endKnown = rows_ >= 0 && streamRow_ < 0;
    const bool onFirstRow = streamRow_ == 0;
    // A walk already past the first row has to start over. Where the end is known, seek has
    // rewound the statement itself.
    if (!endKnown && !onFirstRow) stream_->rewind();
    streamRow_ = -1;
    current_ = 0;
    beforeFirst_ = false;
    mode_ = EditMode::None;
    // A result known to be empty needs no second run. A damaged page at the first step also leaves
    // rows_ at 0, hence the look at failure_.
    if (endKnown && rows_ == 0) {
      stream_.reset();
      reached_ = 0;
      return failure_ == 0;
    }
    rowsStatement_ = std::move(stream_);
    rowsStatementOnFirstRow_ = onFirstRow;
    // The count is unknown until readRows has been through the statement.
    rows_ = -1;
  }
  return needRows() && failure_ == 0;
}

// Names each base table once, ignoring case and in the order of the columns, for the notes on
// failed reads. Columns without a base table, such as computed ones, add nothing.
QString Recordset::sourceTables() const {
  QStringList tables;
  for (const Column& column : columns_) {
    if (!column.baseTable.isEmpty() && !tables.contains(column.baseTable, Qt::CaseInsensitive))
      tables << column.baseTable;
  }
  return tables.join(QStringLiteral(", "));
}

// Finds the number of rows of a streaming recordset, by a count(*) around the query without its
// ordering where that works, which spares the sort, and otherwise by stepping to the end.
bool Recordset::countRows() const {
  const SqliteConnection::ReadingOnly reading(database_->connection(), database_->readOnly());
  const qint64 counted =
      grouped_
          ? -1
          : database_->connection().countRows(
                QStringLiteral("SELECT count(*) FROM (") + unorderedSql_ + QLatin1Char(')'), parameters_);
  if (counted >= 0) {
    rows_ = counted;
    return true;
  }
  if (counted == SqliteConnection::kCountFailed) {
    // The count met a damaged page: so would the walk.
    failure_ = automation::errorState().number();
    noteReadFailure(database_->Name(), sourceTables());
    return false;
  }
  // Count by walking to the end.
  qsizetype row = std::max<qsizetype>(streamRow_, 0);
  while (seek(row)) ++row;
  // The seek that ended the loop has set rows_, but it does so on a damaged page too, so failure_
  // decides whether the count holds.
  return rows_ >= 0 && failure_ == 0;
}

// While a stream's count is unknown it is not at its end; MoveNext finds the end. Rows that cannot
// be read count as the end, so that a loop until EOF stops.
bool Recordset::isEOF() const {
  if (open_ && !needRows()) return true;
  return !open_ || (rows_ >= 0 && current_ >= rows_);
}

// An empty recordset is at both ends at once: rows_ is 0 here, and in isEOF the position 0 is not
// below it.
bool Recordset::isBOF() const {
  if (open_ && !needRows()) return true;
  return !open_ || rows_ == 0 || beforeFirst_;
}

bool Recordset::MoveFirst() {
  if (!checkOpen() || !needRows()) return false;
  // A move gives up an unfinished AddNew or Edit without storing it, here as in the other moves.
  mode_ = EditMode::None;
  if (rows_ == 0) return fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
  current_ = 0;  // a streaming recordset has seen its first row when it opened
  beforeFirst_ = false;
  return true;
}

bool Recordset::MoveLast() {
  if (!checkOpen() || !needRows()) return false;
  mode_ = EditMode::None;
  // Only a streaming recordset can have an unknown count at this point, and finding it may run a
  // second query or walk every row.
  if (rows_ < 0 && !countRows()) return false;
  if (rows_ == 0) return fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
  // A stream is not moved here; the next read seeks to this row.
  current_ = rows_ - 1;
  beforeFirst_ = false;
  reached_ = rows_;
  return true;
}

bool Recordset::MoveNext() {
  if (!checkOpen() || !needRows()) return false;
  mode_ = EditMode::None;
  if (isEOF()) return fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
  if (beforeFirst_) {
    // MovePrevious left current_ at 0, so clearing the flag is enough to stand on the first row.
    beforeFirst_ = false;
  } else if (!streaming() || (rows_ >= 0 && current_ + 1 >= rows_)) {
    // Covers held rows and the step off the last row of a stream whose count is known. Seeking
    // there would walk all rows again only to find the same end.
    ++current_;
  } else if (seek(current_ + 1)) {
    ++current_;
  } else {
    if (streamFailed_ && rows_ < 0) rows_ = current_ + 1;
    // The failed seek has set rows_, so this position is just past the last row and isEOF holds.
    current_ = rows_;
    if (streamFailed_) return false;  // the error state tells why
  }
  // Grows but never shrinks: after three moves from the first row it is 4, and stays 4 when the
  // caller goes back.
  if (!isEOF() && current_ + 1 > reached_) reached_ = current_ + 1;
  return true;
}

// From the end this reaches the last row, since current_ equals rows_ there. From the first row it
// goes before the first, and one more call is an error.
bool Recordset::MovePrevious() {
  if (!checkOpen() || !needRows()) return false;
  mode_ = EditMode::None;
  if (beforeFirst_ || rows_ == 0) return fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
  if (current_ == 0) {
    beforeFirst_ = true;
  } else {
    --current_;
  }
  return true;
}

// For a query this is the number of rows reached so far, not the total; MoveLast makes it the
// total. A closed recordset gives 0 without an error.
long Recordset::RecordCount() const {
  if (!open_ || !needRows()) return 0;
  return static_cast<long>(reached_);
}

QString Recordset::FieldName(int index) const {
  if (index < 0 || index >= FieldCount()) return {};
  return columns_[index].jetName;
}

int Recordset::FieldType(const QString& name) const {
  const int index = FieldIndex(name);
  // An unknown name and a column with no declared type, such as an expression, give 0, as does the
  // type Other below. No error is set.
  if (index < 0 || columns_[index].declared.isEmpty()) return 0;
  switch (columnTypeOf(columns_[index].declared)) {
    case ColumnType::YesNo:
      return 1;
    case ColumnType::Short:
      return 3;
    case ColumnType::Long:
      return 4;
    case ColumnType::Single:
      return 6;
    case ColumnType::Double:
      return 7;
    case ColumnType::Date:
      return 8;
    case ColumnType::Text:
      return 10;
    case ColumnType::Memo:
      return 12;
    case ColumnType::Other:
      break;
  }
  return 0;
}

// Fills the map from lower-case names to column indexes. The first entry for a name wins, so the
// order of the loops is the order of precedence: aliases, shown names, names with a table, then
// bare names.
void Recordset::buildNames() {
  names_.clear();
  const int n = FieldCount();
  auto add = [this](const QString& name, int index) {
    const QString key = name.toLower();
    if (!names_.contains(key)) names_.insert(key, index);
  };
  // Jet's names: an alias as written; a column whose bare name another
  // table's column shares is table.column, any other its bare name.
  for (int i = 0; i < n; ++i) {
    Column& c = columns_[i];
    if (c.alias) continue;
    for (int j = 0; j < n; ++j) {
      const Column& o = columns_[j];
      if (j != i && !o.alias && o.bare.compare(c.bare, Qt::CaseInsensitive) == 0 &&
          o.qualifier.compare(c.qualifier, Qt::CaseInsensitive) != 0) {
        // With ID shown from both T1 and T2, the fields are named T1.ID and T2.ID.
        c.jetName = c.qualifier + QLatin1Char('.') + c.bare;
        break;
      }
    }
    // A name that holds a point, whether from the loop above or from before, is left as it is.
    if (!c.jetName.contains(QLatin1Char('.'))) c.jetName = c.bare;
  }
  for (int i = 0; i < n; ++i) {
    // An alias wins over a column of the same name, wherever the two stand in the query.
    if (columns_[i].alias) add(columns_[i].jetName, i);
  }
  for (int i = 0; i < n; ++i) add(columns_[i].jetName, i);
  for (int i = 0; i < n; ++i) {
    const Column& c = columns_[i];
    if (c.alias) continue;
    // For Orders AS o the column answers to both o.ID and Orders.ID.
    add(c.qualifier + QLatin1Char('.') + c.bare, i);
    if (!c.baseTable.isEmpty()) add(c.baseTable + QLatin1Char('.') + c.bare, i);
  }
  // A bare name of a column shown twice from the same table reaches the first.
  for (int i = 0; i < n; ++i) {
    const Column& c = columns_[i];
    if (c.alias) continue;
    // The bare name is entered only if every unaliased column of that name has the same base table
    // and origin. For T1.ID and T2.ID a plain ID is therefore not found, unless an alias claimed
    // it, while a table joined to itself gives its first ID.
    bool sameEverywhere = true;
    for (int j = 0; j < n; ++j) {
      const Column& o = columns_[j];
      if (!o.alias && o.bare.compare(c.bare, Qt::CaseInsensitive) == 0 &&
          (o.baseTable.compare(c.baseTable, Qt::CaseInsensitive) != 0 ||
           o.origin.compare(c.origin, Qt::CaseInsensitive) != 0)) {
        sameEverywhere = false;
      }
    }
    if (sameEverywhere) add(c.bare, i);
  }
}

// The map serves as index and cache at once: besides the lower-case names it gathers the spellings
// asked for. Misses are kept too, as -1, until buildNames clears the map.
int Recordset::lookup(const QString& name) const {
  if (auto it = names_.constFind(name); it != names_.constEnd()) return it.value();
  const int index = names_.value(name.toLower(), -1);
  names_.insert(name, index);  // this spelling is found at once next time
  return index;
}

int Recordset::lookup(const char* name) const {
  // The same address with the same text (a buffer may be reused for another
  // name). A writer sets the same columns in the same order row after row, so
  // the search starts after the name found last.
  const size_t count = literalNames_.size();
  // Goes once round the list from nextLiteralName_, which may equal the count after a hit on the
  // last name; the wrap at the top of the loop then leads to entry 0.
  for (size_t k = 0, at = nextLiteralName_; k < count; ++k, ++at) {
    if (at == count) at = 0;
    const LiteralName& known = literalNames_[at];
    // The address is compared first because it is cheap; the text then confirms it.
    if (known.address != name || std::strcmp(known.text.c_str(), name) != 0) continue;
    nextLiteralName_ = at + 1;
    return known.index;
  }
  const int index = lookup(QString::fromUtf8(name));
  // The list is bounded because it is searched in order. Names beyond it still resolve through the
  // map.
  if (literalNames_.size() < 64) {
    literalNames_.push_back({name, name, index});
    nextLiteralName_ = literalNames_.size();
  }
  return index;
}

int Recordset::FieldIndex(const QString& name) const {
  return lookup(name);
}

// The column must be in range and, for held rows, the row as well: callers check both.
QVariant Recordset::cellValue(qsizetype row, int column) const {
  if (streaming()) {
    if (!seek(row)) {
      // After a failed read the error state already holds the cause and must not be overwritten.
      if (!streamFailed_) fail(error::kNoCurrentRecord, QStringLiteral("No current record."));
      return {};
    }
    return fromSqlite(sqlite3_column_value(stream_->get(), column), columns_[column].yesNo);
  }
  // Cells lie row by row: with 3 fields, column 1 of row 2 is cell 7.
  const Cell& cell = cells_[static_cast<size_t>(row * FieldCount() + column)];
  switch (cell.type) {
    case SQLITE_INTEGER:
      if (columns_[column].yesNo) return QVariant(cell.i != 0);
      if (cell.i >= std::numeric_limits<int>::min() && cell.i <= std::numeric_limits<int>::max()) {
        return QVariant(static_cast<int>(cell.i));
      }
      return QVariant(cell.i);
    case SQLITE_FLOAT:
      return QVariant(cell.d);
    case SQLITE_TEXT:
      return QVariant(storedText(text_.data() + cell.offset, cell.length));
    default:
      return jetNull();  // Null
  }
}

// The two quick paths carry their own checks and set no error. Whatever they turn away goes
// through the full checks below, which name the error and see the values of an unfinished write.
QVariant Recordset::Value(int index) const {
  // The common case first: a field of the row a read-only walk stands on.
  if (stream_ && open_ && current_ == streamRow_ && !beforeFirst_ && index >= 0 && index < FieldCount() &&
      database_->isOpen()) {
    return fromSqlite(sqlite3_column_value(stream_->get(), index), columns_[index].yesNo);
  }
  // And of a row of the rows held in memory.
  if (heldField(index)) return cellValue(current_, index);
  if (!checkOpen()) return {};
  if (index < 0 || index >= FieldCount()) {
    fail(error::kItemNotFound, QStringLiteral("Item not found in this collection."));
    return {};
  }
  if (mode_ == EditMode::AddNew || mode_ == EditMode::Edit) {
    const Column& c = columns_[index];
    if (!c.alias) {
      if (const QVariant* pending = pendingValue(c.originLower)) {
        // A pending yes/no value is kept as -1 or 0, and is shown as a boolean like a stored one.
        if (c.yesNo && !pending->isNull()) return QVariant(pending->toLongLong() != 0);
        return pending->isNull() ? jetNull() : *pending;
      }
    }
    // A field not yet set in a new row is Null, not the value of the current row. In an Edit it
    // falls through to the stored one.
    if (mode_ == EditMode::AddNew) return jetNull();
  }
  if (!checkCurrent()) return {};
  return cellValue(current_, index);
}

// True only when cells_ can be indexed for the current row with no further check. An open edit is
// excluded, since pending values come before stored ones, and so are rows still waiting to be
// read.
bool Recordset::heldField(int index) const {
  return !streaming() && !rowsStatement_ && open_ && mode_ == EditMode::None && !beforeFirst_ && rows_ >= 0 &&
         current_ < rows_ && index >= 0 && index < FieldCount() && database_ && database_->isOpen();
}

// Gives a held number without building a QVariant. For Null and Other the output is left
// untouched; Other sends the caller to Value, for a text as well as for a field that is not held.
Recordset::Stored Recordset::storedNumber(int index, double& number) const {
  if (!heldField(index)) return Stored::Other;
  const Cell& cell = cells_[static_cast<size_t>(current_ * FieldCount() + index)];
  switch (cell.type) {
    case SQLITE_INTEGER:
      // A yes/no field is True (-1) or False as a number.
      number = columns_[index].yesNo ? (cell.i != 0 ? -1.0 : 0.0) : static_cast<double>(cell.i);
      return Stored::Number;
    case SQLITE_FLOAT:
      number = cell.d;
      return Stored::Number;
    case SQLITE_TEXT:
      return Stored::Other;
    default:
      return Stored::Null;
  }
}

QVariant Recordset::Fields(const char* name) const {
  if (!checkOpen()) return {};
  const int index = lookup(name);
  // The overload for QString handles a name that is no field: it knows the pending columns and
  // sets the error.
  if (index < 0) return Fields(QString::fromUtf8(name));
  return Value(index);
}

QVariant Recordset::Fields(const QString& name) const {
  if (!checkOpen()) return {};
  const int index = lookup(name);
  if (index < 0) {
    // A column of the table that the query does not show, while a row is written.
    if (mode_ == EditMode::AddNew) {
      if (const QVariant* pending = pendingValue(name.toLower()))
        return pending->isNull() ? jetNull() : *pending;
    }
    fail(error::kItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name));
    return {};
  }
  return Value(index);
}

// An empty table_ means there is no table to write a row to, so such a recordset is read-only even
// in a writable database.
bool Recordset::Updatable() const {
  return open_ && database_ && database_->isOpen() && !database_->readOnly() && !table_.isEmpty();
}

bool Recordset::AddNew() {
  if (!checkOpen()) return false;
  if (!Updatable())
    return fail(error::kReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
  SqliteConnection& connection = database_->connection();
  // The table of the row before while neither another connection (the
  // version) nor this one (the epoch) may have changed the schema since: the
  // one the connection would give.
  const int version = connection.schemaVersion();
  // A negative version never matches, so the connection is asked each time the version is not
  // known.
  if (!rowTable_ || version < 0 || version != rowTableVersion_ ||
      rowTableEpoch_ != connection.schemaEpoch()) {
    if (tableLower_.isEmpty()) tableLower_ = table_.toLower();
    rowTable_ = connection.sharedTable(table_, tableLower_);
    rowTableEpoch_ = connection.schemaEpoch();
    rowTableVersion_ = version;
  }
  const TableInfo* table = rowTable_.get();
  if (!table)
    return fail(error::kTableNotFound, QStringLiteral("The table '%1' cannot be found.").arg(table_));
  // Values of an earlier AddNew or Edit that was never stored are dropped here.
  pending_.clear();
  pendingTable_ = rowTable_;
  newId_ = 0;
  // The new row's ID is known at once, as the original engine assigned it.
  if (table->autoIncrementColumn >= 0) {
    newId_ = database_->connection().reserveId(*table);
    if (newId_ <= 0) return false;  // the error state tells why
    // As a pending value the ID can be read before Update, and the INSERT then writes this very
    // number.
    setPending(rowTable_, table->autoIncrementColumn, QVariant(newId_));
  }
  mode_ = EditMode::AddNew;
  return true;
}

bool Recordset::Edit() {
  if (!needRows() || !checkCurrent()) return false;
  if (!Updatable())
    return fail(error::kReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
  pending_.clear();
  // The table's description is fetched again by the first SetField or by Update.
  rowTable_.reset();
  pendingTable_.reset();
  mode_ = EditMode::Edit;
  return true;
}

bool Recordset::SetField(const QString& name, const QVariant& value) {
  if (!checkOpen()) return false;
  if (mode_ == EditMode::None) {
    return fail(error::kUpdateWithoutAddNew,
                QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  }
  // The name is passed as a function, so that the overload below builds a QString only for an
  // error or for a column the query does not show.
  return setColumn(
      lookup(name), [&] { return name; }, value);
}

bool Recordset::SetField(const char* name, const QVariant& value) {
  if (!checkOpen()) return false;
  if (mode_ == EditMode::None) {
    return fail(error::kUpdateWithoutAddNew,
                QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  }
  return setColumn(
      lookup(name), [&] { return QString::fromUtf8(name); }, value);
}

// Finds the table's column for a field, converts the value to its type and puts it in the pending
// list. Nothing reaches the database before Update.
template <typename Name>
bool Recordset::setColumn(int index, const Name& name, const QVariant& value) {
  const std::shared_ptr<const TableInfo>& shared = rowTable();
  const TableInfo* table = shared.get();
  if (!table)
    return fail(error::kTableNotFound, QStringLiteral("The table '%1' cannot be found.").arg(table_));
  // The recordset's column of that name, or a column of the table.
  int tableColumn = -1;
  if (index >= 0) {
    if (columns_[index].alias) {
      return fail(error::kReadOnly, QStringLiteral("Field '%1' cannot be updated.").arg(name()));
    }
    // The indexes found are good for one description of the table only; a new one starts the list
    // over. In it -2 means not looked up yet and -1 not in the table.
    if (tableColumnsOf_ != shared) {
      tableColumnsOf_ = shared;
      tableColumns_.assign(columns_.size(), -2);
    }
    int& known = tableColumns_[static_cast<size_t>(index)];
    if (known == -2) known = table->indexOf(columns_[index].origin);
    tableColumn = known;
  } else {
    // A column of the table can be written even if the query does not show it.
    tableColumn = table->indexOf(name());
  }
  if (tableColumn < 0) {
    return fail(error::kItemNotFound, QStringLiteral("Item '%1' not found in this collection.").arg(name()));
  }
  // Converted now, so that a wrong value is reported by the SetField that gave it; the pending
  // list is then unchanged.
  auto stored = valueForColumn(table->columns[tableColumn], value);
  if (!stored) return false;
  setPending(shared, tableColumn, std::move(*stored));
  return true;
}

// Stores the pending values by an INSERT or an UPDATE, then brings the held rows in line. When it
// fails, the edit stays open with its values, so the caller can change them and try again or
// cancel.
bool Recordset::Update() {
  if (!checkOpen()) return false;
  if (mode_ == EditMode::None) {
    return fail(error::kUpdateWithoutAddNew,
                QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  }
  if (!database_->checkWritable()) return false;
  SqliteConnection& connection = database_->connection();
  // A copy, not a reference: it keeps the description alive even if rowTable_ is replaced during
  // the call.
  const auto shared = rowTable();
  const TableInfo* table = shared.get();
  if (!table)
    return fail(error::kTableNotFound, QStringLiteral("The table '%1' cannot be found.").arg(table_));
  // The schema changed after the values were set, so their column indexes are found again by name.
  if (shared != pendingTable_) remapPending(shared);

  // The table columns written, in the order of the table (in a list kept
  // for the next row, so that adding rows allocates none).
  std::vector<int>& columns = rowColumns_;
  columns.clear();
  for (const auto& entry : pending_) {
    // An index of -1 marks a column the table no longer has. The loop that binds the values must
    // skip the same entries, or marks and values would not match.
    if (entry.column >= 0) columns.push_back(entry.column);
  }
  const EditMode mode = mode_;
  // An Edit that set nothing succeeds without any SQL. A new row with nothing set is still
  // inserted, with DEFAULT VALUES.
  if (mode == EditMode::Edit && columns.empty()) {
    mode_ = EditMode::None;
    return true;
  }
  // Rows added one after the other with the same columns reuse one prepared
  // insert; its text is made only when the columns change.
  const bool sameInsert = mode == EditMode::AddNew && insert_ && insertTable_ == table &&
                          insertEpoch_ == connection.schemaEpoch() && insertColumns_ == columns;
  QString sql;
  if (sameInsert) {
    sql = insertSql_;
  } else if (mode == EditMode::AddNew) {
    QStringList names, marks;
    for (const int c : columns) {
      names << quoteIdentifier(table->columns[static_cast<size_t>(c)].name);
      marks << QStringLiteral("?");
    }
    // For ID and Name of T this makes INSERT INTO "T" ("ID","Name") VALUES (?,?). All texts go
    // into one arg call, which does not look for place marks inside the inserted names.
    sql = columns.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteIdentifier(table->name))
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quoteIdentifier(table->name), names.join(','), marks.join(','));
  } else {
    QStringList sets;
    for (const int c : columns)
      sets << quoteIdentifier(table->columns[static_cast<size_t>(c)].name) + QStringLiteral("=?");
    sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(quoteIdentifier(table->name), sets.join(','));
  }
  // A newly prepared insert is kept for the next row only after it has run successfully.
  std::unique_ptr<Statement> prepared;
  Statement* stmt = nullptr;
  if (mode == EditMode::AddNew && insert_ && (sameInsert || insertSql_ == sql)) {
    // Its text has a mark for each column written, and each is bound below:
    // no binding of the last row is left to clear.
    stmt = insert_.get();
    stmt->rewind();
  } else {
    prepared = connection.prepare(sql);
    if (!prepared->ok()) return prepared->fail();
    stmt = prepared.get();
  }
  // SQLite numbers its parameters from 1. The pending list is sorted by column, as the list that
  // made the SQL text was.
  int i = 1;
  for (const auto& entry : pending_) {
    if (entry.column >= 0) stmt->bindStored(i++, entry.value);
  }
  // The row ID takes the mark after the last value: with two columns set it is parameter 3.
  if (mode == EditMode::Edit) sqlite3_bind_int64(stmt->get(), i, rowIds_[static_cast<size_t>(current_)]);
  const int rc = stmt->step();
  if (rc != SQLITE_DONE) {
    const bool result = stmt->fail(rc);
    stmt->rewind();
    return result;
  }
  stmt->rewind();
  if (mode == EditMode::AddNew && prepared) {
    insert_ = std::move(prepared);
    insertSql_ = sql;
  }
  if (mode == EditMode::AddNew) {
    connection.noteStored(*table, sqlite3_last_insert_rowid(connection.handle()));
    insertTable_ = table;
    insertEpoch_ = connection.schemaEpoch();
    // The swap keeps the memory of both lists for the next row. From here columns holds the old
    // list and is not to be read.
    insertColumns_.swap(columns);
  }

  // Show the stored values in the recordset: the edited row changes, a new
  // row is added at the end.
  const int n = FieldCount();
  qsizetype row = current_;
  if (mode == EditMode::AddNew && rowsStatement_) {
    // The rows are not read yet: when they are, they hold the new one.
    pending_.clear();
    mode_ = EditMode::None;
    return true;
  }
  if (mode == EditMode::AddNew) {
    // Asked before the row is added, because the larger count would change the answer.
    const bool atEnd = isEOF();
    // Kept beside the cells, so that the new row can be edited later like the others.
    rowIds_.push_back(sqlite3_last_insert_rowid(connection.handle()));
    cells_.resize(cells_.size() + static_cast<size_t>(n));
    row = rows_++;
    // A recordset at its end stays there: with 3 rows and position 3, the new row has index 3 and
    // the position becomes 4.
    if (atEnd) current_ = rows_;
    // The new row counts as reached only if all rows before it were.
    if (reached_ == row) reached_ = rows_;
    // Columns that were not set show Null; defaults filled in by the database are not read back.
    for (int c = 0; c < n; ++c) cells_[static_cast<size_t>(row * n + c)].type = SQLITE_NULL;
  }
  for (int c = 0; c < n; ++c) {
    const Column& column = columns_[c];
    if (column.alias) continue;
    const QVariant* pending = pendingValue(column.originLower);
    if (!pending) continue;
    Cell& cell = cells_[static_cast<size_t>(row * n + c)];
    const QVariant& v = *pending;
    if (v.isNull()) {
      cell.type = SQLITE_NULL;
    } else if (v.typeId() == QMetaType::LongLong) {
      cell.type = SQLITE_INTEGER;
      cell.i = v.toLongLong();
    } else if (v.typeId() == QMetaType::Double) {
      cell.type = SQLITE_FLOAT;
      cell.d = v.toDouble();
    } else {
      const QByteArray utf8 = v.toString().toUtf8();
      cell.type = SQLITE_TEXT;
      // The new text goes to the end of the buffer, so the offsets of other cells stay valid. An
      // edited field's old bytes remain there unused.
      cell.offset = static_cast<qsizetype>(text_.size());
      cell.length = utf8.size();
      text_.append(utf8.constData(), static_cast<size_t>(utf8.size()));
    }
  }
  pending_.clear();
  mode_ = EditMode::None;
  return true;
}

bool Recordset::CancelUpdate() {
  if (!checkOpen()) return false;
  if (mode_ == EditMode::None) {
    return fail(error::kUpdateWithoutAddNew,
                QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
  }
  // The held cells do not change before Update, so forgetting the pending values undoes the edit.
  pending_.clear();
  mode_ = EditMode::None;
  return true;
}

// Expects the name in lower case. The pointer is good only until the pending list changes.
QVariant* Recordset::pendingValue(const QString& lowerName) {
  for (auto& entry : pending_) {
    if (entry.lowerName == lowerName) return &entry.value;
  }
  return nullptr;
}

const QVariant* Recordset::pendingValue(const QString& lowerName) const {
  return const_cast<Recordset*>(this)->pendingValue(lowerName);
}

// Keeps the list sorted by column with one entry for each, so setting a column twice leaves the
// last value. Both Update and the search below rely on that order.
void Recordset::setPending(const std::shared_ptr<const TableInfo>& table, int column, QVariant value) {
  if (table != pendingTable_) remapPending(table);
  // Columns are mostly set in the order of the table: the new one goes last.
  if (pending_.empty() || pending_.back().column < column) {
    pending_.emplace_back(column, table->lowerNames[static_cast<size_t>(column)], std::move(value));
    return;
  }
  auto it = std::lower_bound(pending_.begin(), pending_.end(), column,
                             [](const Pending& entry, int c) { return entry.column < c; });
  if (it != pending_.end() && it->column == column) {
    it->value = std::move(value);
  } else {
    // Goes between its neighbours: column 2 lands between entries for 1 and 4.
    pending_.insert(it, {column, table->lowerNames[static_cast<size_t>(column)], std::move(value)});
  }
}

// Moves the pending values to another description of the table by their names. Columns not found
// there get -1 and sort to the front, and without a table all of them do.
void Recordset::remapPending(const std::shared_ptr<const TableInfo>& table) {
  pendingTable_ = table;
  for (Pending& entry : pending_) entry.column = table ? table->indexOfLower(entry.lowerName) : -1;
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.column < b.column; });
}

// Gives the table's description for the row being written, fetched anew after this connection
// changed the schema. It is null if the table is not found, which callers check.
const std::shared_ptr<const TableInfo>& Recordset::rowTable() {
  SqliteConnection& connection = database_->connection();
  if (!rowTable_ || rowTableEpoch_ != connection.schemaEpoch()) {
    rowTable_ = connection.sharedTable(table_);
    rowTableEpoch_ = connection.schemaEpoch();
    rowTableVersion_ = -1;  // AddNew asks the connection again
  }
  return rowTable_;
}

// Releases the statements and the held rows and drops an unfinished edit unsaved. From then on
// isEOF and isBOF are true, and calls that need an open recordset fail in checkOpen.
void Recordset::Close() {
  open_ = false;
  stream_.reset();
  mode_ = EditMode::None;
  insert_.reset();
  pending_.clear();
  tableColumnsOf_.reset();
  cells_.clear();
  // clear alone would keep the memory of the cells for as long as the object lives.
  cells_.shrink_to_fit();
  text_.clear();
  rowIds_.clear();
  rowsStatement_.reset();
  rows_ = 0;
  current_ = 0;
}

}  // namespace zevaro::jet
