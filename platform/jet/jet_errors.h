#pragma once

#include <QString>

namespace zevaro::jet {

// Error numbers the engine sets in the library-wide error state. Where the
// callers test a number, it is the one the original engine used for the same
// failure, so that code written against that engine keeps its meaning.
namespace error {
constexpr long kOverflow = 6;                // value outside the range of the column's type
constexpr long kTypeMismatch = 13;           // a value that cannot take part in an expression
constexpr long kFileNotFound = 53;           // db_init: empty path or missing file
constexpr long kCannotCreateObject = 429;    // engine class not available
constexpr long kUpdateWithoutAddNew = 3020;  // Update without AddNew or Edit
constexpr long kNoCurrentRecord = 3021;      // no current row (empty result, at EOF)
constexpr long kDuplicateKey = 3022;         // a key that already exists
constexpr long kCommitWithoutBegin = 3034;   // CommitTrans or Rollback without BeginTrans
constexpr long kFileMissing = 3024;          // OpenDatabase: the file does not exist
constexpr long kReadOnly = 3027;             // write on a read-only database or recordset
constexpr long kWrongPassword = 3031;        // the password does not open the file
constexpr long kInvalidPath = 3044;          // the path is no file
constexpr long kCannotOpen = 3051;           // the file cannot be read or is locked
constexpr long kTooFewParameters = 3061;     // an unknown column name in a query
constexpr long kCannotExecuteSelect = 3065;  // Execute of a SELECT
constexpr long kSyntaxError = 3075;          // the query text is refused
constexpr long kTableNotFound = 3078;        // unknown table or stored query
constexpr long kUndefinedFunction = 3085;    // unknown function in an expression
constexpr long kObjectExists = 3012;         // a stored query of that name exists
constexpr long kInvalidSqlStatement = 3129;  // empty text or no statement
constexpr long kUnknownInsertField = 3127;   // INSERT INTO names a column the table lacks
constexpr long kTextAfterStatement = 3142;   // characters after the end of the statement
constexpr long kFieldTooSmall = 3163;        // a text longer than its column allows
constexpr long kInvalidOperation = 3219;     // OpenRecordset of an action statement
constexpr long kLocked = 3260;               // the file is locked by another program
constexpr long kItemNotFound = 3265;         // no field or stored query of that name
constexpr long kObjectClosed = 3420;         // the object is closed
constexpr long kDataConversion = 3421;       // the value cannot be stored in the column
constexpr long kUnrecognizedFormat = 3343;
constexpr long kQueryTooComplex =
    3360;  // a statement beyond the engine's limits   // not a patient database: foreign, empty, damaged
constexpr long kCriteriaMismatch = 3464;  // data type mismatch in an expression
}  // namespace error

// Errors that mean the file itself cannot be read as it is: a damaged page
// or schema, a file that is no database, a read of the disk that failed.
inline bool isDamage(long number) {
  return number == error::kUnrecognizedFormat || number == error::kCannotOpen;
}

// Sets the library-wide error state to number and text; returns false so that
// a failing operation can end with "return fail(...)".
bool fail(long number, const QString& description);

// The reads that failed in the engine: an open of the file that failed (a
// missing file, a wrong password, a file that is no database), a query it
// refused to open (a missing table, a text it cannot run, a damaged schema)
// and a step that failed while rows were read (a damaged page ends the rows
// there). The error state of such
// a read is often cleared or overwritten by the steps that follow; this record
// is not, so that an operation of many reads (a report, a reader's session)
// can tell afterwards that one of them failed, and why.
struct ReadFailure {
  quint64 count = 0;    // failed reads since the process started
  long number = 0;      // the last one's error number
  QString description;  // its text
  QString tables;       // the tables its rows came from, when they are known
};
// The failed reads of every file, or of the database file at a path.
const ReadFailure& readFailures();
ReadFailure readFailuresOf(const QString& file);
// Records a failed read of the file from the error state as it stands.
void noteReadFailure(const QString& file, const QString& tables = QString());
// While one stands, failed reads are not recorded: an attempt whose failure
// the engine answers with another (which is recorded when it fails too).
class UnrecordedReads {
 public:
  UnrecordedReads();
  ~UnrecordedReads();
  UnrecordedReads(const UnrecordedReads&) = delete;
  UnrecordedReads& operator=(const UnrecordedReads&) = delete;
};

}  // namespace zevaro::jet
