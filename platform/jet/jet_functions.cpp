#include "platform/jet/jet_functions.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QLocale>
#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/automation/ole_date.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/jet_values.h"

namespace zevaro::jet {
namespace {

using automation::OleDate;

void resultError(sqlite3_context* ctx, long number, const QString& text) {
  const QByteArray message = QStringLiteral("#%1#%2").arg(number).arg(text).toUtf8();
  sqlite3_result_error(ctx, message.constData(), static_cast<int>(message.size()));
}

void resultError(sqlite3_context* ctx, long number, const char* text) {
  resultError(ctx, number, QString::fromLatin1(text));
}

QString valueText(sqlite3_value* v) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return storedText(text, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

// A number of an argument: integers and reals as they are, texts that read as
// a number in the user's locale or with a decimal point. Infinities are no
// numbers of the engine.
std::optional<double> argNumber(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: {
      const double value = sqlite3_value_double(v);
      return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    case SQLITE_TEXT:
      return textToNumber(valueText(v));
    default:
      return std::nullopt;
  }
}

// A date argument: a number is an OLE date, a text is read as a date.
std::optional<OleDate> argDate(sqlite3_value* v) {
  if (sqlite3_value_type(v) == SQLITE_TEXT) {
    const QString text = valueText(v);
    if (auto number = textToNumber(text)) return number;
    return textToOleDate(text);
  }
  return argNumber(v);
}

// A date argument within the dates the engine knows; the error of the
// function is set when it is none.
std::optional<OleDate> argDateInRange(sqlite3_context* ctx, sqlite3_value* v, const char* function) {
  const auto date = argDate(v);
  if (!date) {
    resultError(ctx, error::kTypeMismatch,
                QStringLiteral("Type mismatch in %1.").arg(QLatin1String(function)));
    return std::nullopt;
  }
  if (!automation::isOleDateInRange(*date)) {
    resultError(ctx, error::kOverflow, QStringLiteral("Overflow in %1.").arg(QLatin1String(function)));
    return std::nullopt;
  }
  return date;
}

// The text of an argument as the & operator and cstr give it.
QString argText(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
      return numberToText(sqlite3_value_double(v));
    case SQLITE_NULL:
      return {};
    default:
      return valueText(v);
  }
}

void jetWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto date = argDateInRange(ctx, argv[0], "weekday");
  if (!date) return;
  int firstDay = 1;
  if (argc > 1 && !isNull(argv[1])) firstDay = sqlite3_value_int(argv[1]);
  if (firstDay == 0) firstDay = 1;
  if (firstDay < 1 || firstDay > 7) return resultError(ctx, 5, "Invalid first day of the week.");
  const int sundayFirst = automation::oleToDate(*date).dayOfWeek() % 7 + 1;  // 1 = Sunday
  sqlite3_result_int(ctx, (sundayFirst - firstDay + 7) % 7 + 1);
}

void jetHour(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto date = argDateInRange(ctx, argv[0], "hour");
  if (!date) return;
  sqlite3_result_int(ctx, automation::oleToTime(*date).hour());
}

void jetCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto date = argDateInRange(ctx, argv[0], "cdate");
  if (!date) return;
  sqlite3_result_double(ctx, *date);
}

void jetDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
  const auto y = argNumber(argv[0]);
  const auto m = argNumber(argv[1]);
  const auto d = argNumber(argv[2]);
  if (!y || !m || !d) return resultError(ctx, error::kTypeMismatch, "Type mismatch in dateserial.");
  // Year, month and day are 16-bit numbers of the engine.
  const double parts[] = {roundHalfEven(*y), roundHalfEven(*m), roundHalfEven(*d)};
  for (const double part : parts) {
    if (part < -32768 || part > 32767) return resultError(ctx, error::kOverflow, "Overflow in dateserial.");
  }
  const int year = automation::windowedYear(static_cast<int>(parts[0]));
  const QDate date =
      QDate(year, 1, 1).addMonths(static_cast<int>(parts[1]) - 1).addDays(static_cast<qint64>(parts[2]) - 1);
  if (!date.isValid() || date.year() < 100 || date.year() > 9999) {
    return resultError(ctx, 5, "Invalid date in dateserial.");
  }
  sqlite3_result_double(ctx, automation::toOleDate(date));
}

void jetInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
      return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    default:
      break;
  }
  const auto number = argNumber(argv[0]);
  if (!number) return resultError(ctx, error::kTypeMismatch, "Type mismatch in int.");
  const double whole = std::floor(*number);
  if (std::fabs(whole) < 9.0e15) return sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(whole));
  sqlite3_result_double(ctx, whole);
}

void jetCInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto number = argNumber(argv[0]);
  if (!number) return resultError(ctx, error::kTypeMismatch, "Type mismatch in cint.");
  const double rounded = roundHalfEven(*number);
  if (rounded < -32768 || rounded > 32767) return resultError(ctx, error::kOverflow, "Overflow in cint.");
  sqlite3_result_int(ctx, static_cast<int>(rounded));
}

void jetCSng(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto number = argNumber(argv[0]);
  if (!number) return resultError(ctx, error::kTypeMismatch, "Type mismatch in csng.");
  if (std::fabs(*number) > std::numeric_limits<float>::max()) {
    return resultError(ctx, error::kOverflow, "Overflow in csng.");
  }
  sqlite3_result_double(ctx, static_cast<double>(static_cast<float>(*number)));
}

void jetCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto number = argNumber(argv[0]);
  if (!number) return resultError(ctx, error::kTypeMismatch, "Type mismatch in cdbl.");
  sqlite3_result_double(ctx, *number);
}

void jetCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  resultText(ctx, argText(argv[0]));
}

void jetChoose(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto index = argNumber(argv[0]);
  if (!index) return resultError(ctx, error::kTypeMismatch, "Type mismatch in choose.");
  const double i = roundHalfEven(*index);
  if (i < 1 || i > argc - 1) return sqlite3_result_null(ctx);
  sqlite3_result_value(ctx, argv[static_cast<int>(i)]);
}

void jetIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
  bool condition = false;
  if (!isNull(argv[0])) {
    const auto number = argNumber(argv[0]);
    if (!number) return resultError(ctx, error::kTypeMismatch, "Type mismatch in iif.");
    condition = *number != 0;
  }
  sqlite3_result_value(ctx, argv[condition ? 1 : 2]);
}

void leftOrRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto count = argNumber(argv[1]);
  if (!count || *count < 0) return resultError(ctx, 5, "Invalid length.");
  const QString text = argText(argv[0]);
  const auto n =
      static_cast<qsizetype>(std::min<double>(roundHalfEven(*count), static_cast<double>(text.size())));
  resultText(ctx, left ? text.left(n) : text.right(n));
}

void jetLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  leftOrRight(ctx, argv, true);
}

void jetRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  leftOrRight(ctx, argv, false);
}

// a & b & c ...: & counts a Null as the empty text; only Nulls give Null.
void jetConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  bool allNull = true;
  QString text;
  for (int i = 0; i < argc; ++i) {
    allNull = allNull && isNull(argv[i]);
    text += argText(argv[i]);
  }
  if (allNull) return sqlite3_result_null(ctx);
  resultText(ctx, text);
}

// One operand of a + b + c ..., and the sum so far.
struct Addend {
  int type = SQLITE_NULL;
  sqlite3_int64 whole = 0;
  double real = 0;
  QString text;

  std::optional<double> number() const {
    if (type == SQLITE_INTEGER) return static_cast<double>(whole);
    if (type == SQLITE_FLOAT) return real;
    if (type == SQLITE_TEXT) return textToNumber(text);
    return std::nullopt;
  }
};

// a + b + c ... from the left: a Null gives Null, two texts are joined,
// anything else is added as numbers.
void jetAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto addend = [](sqlite3_value* v) {
    Addend a;
    a.type = sqlite3_value_type(v);
    if (a.type == SQLITE_INTEGER) a.whole = sqlite3_value_int64(v);
    if (a.type == SQLITE_FLOAT) a.real = sqlite3_value_double(v);
    if (a.type == SQLITE_TEXT || a.type == SQLITE_BLOB) {
      a.type = SQLITE_TEXT;
      a.text = valueText(v);
    }
    return a;
  };
  if (argc == 0) return sqlite3_result_null(ctx);
  for (int i = 0; i < argc; ++i) {
    if (isNull(argv[i])) return sqlite3_result_null(ctx);
  }
  Addend sum = addend(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const Addend next = addend(argv[i]);
    if (sum.type == SQLITE_TEXT && next.type == SQLITE_TEXT) {
      sum.text += next.text;
      continue;
    }
    sqlite3_int64 whole = 0;
    if (sum.type == SQLITE_INTEGER && next.type == SQLITE_INTEGER &&
        !__builtin_add_overflow(sum.whole, next.whole, &whole)) {
      sum.whole = whole;
      continue;
    }
    const auto x = sum.number();
    const auto y = next.number();
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
      return resultError(ctx, error::kCriteriaMismatch, "Data type mismatch in expression.");
    }
    sum.type = SQLITE_FLOAT;
    sum.real = *x + *y;
    if (!std::isfinite(sum.real)) return resultError(ctx, error::kOverflow, "Overflow.");
  }
  switch (sum.type) {
    case SQLITE_INTEGER:
      return sqlite3_result_int64(ctx, sum.whole);
    case SQLITE_FLOAT:
      return sqlite3_result_double(ctx, sum.real);
    default:
      return resultText(ctx, sum.text);
  }
}

// Sample standard deviation; Null values are left out.
struct StDevState {
  qint64 count;
  double mean;
  double m2;
};

void stdevStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return;
  const auto number = argNumber(argv[0]);
  if (!number) return resultError(ctx, error::kCriteriaMismatch, "Data type mismatch in stdev.");
  auto* s = static_cast<StDevState*>(sqlite3_aggregate_context(ctx, sizeof(StDevState)));
  if (!s) return sqlite3_result_error_nomem(ctx);
  ++s->count;
  const double delta = *number - s->mean;
  s->mean += delta / static_cast<double>(s->count);
  s->m2 += delta * (*number - s->mean);
}

void stdevFinal(sqlite3_context* ctx) {
  auto* s = static_cast<StDevState*>(sqlite3_aggregate_context(ctx, 0));
  if (!s || s->count < 2) return sqlite3_result_null(ctx);
  sqlite3_result_double(ctx, std::sqrt(s->m2 / static_cast<double>(s->count - 1)));
}

struct Scalar {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
};
const Scalar kScalars[] = {
    {"weekday", 1, jetWeekday},
    {"weekday", 2, jetWeekday},
    {"hour", 1, jetHour},
    {"cdate", 1, jetCDate},
    {"dateserial", 3, jetDateSerial},
    {"int", 1, jetInt},
    {"cint", 1, jetCInt},
    {"csng", 1, jetCSng},
    {"cdbl", 1, jetCDbl},
    {"cstr", 1, jetCStr},
    {"choose", -1, jetChoose},
    {"iif", 3, jetIIf},
    {"jet_left", 2, jetLeft},
    {"jet_right", 2, jetRight},
    {"jet_concat", -1, jetConcat},
    {"jet_add", -1, jetAdd},
};

// The database library's own functions a query text may name: the
// aggregates and the plain functions of values, with the operators LIKE and
// GLOB, and those the dialect's texts ran as the library's own from the
// first: Trim, LTrim, RTrim, Replace, InStr, Hex, Date and Time (with the
// library's answers). substr and the sqlite_rename_* functions are named by
// the library's own statements of an ALTER TABLE. Every other function it has
// (those that load code, read or write files, export a database or hand out
// addresses) is left out.
const char* const kLibraryFunctions[] = {
    "count",
    "sum",
    "avg",
    "min",
    "max",
    "abs",
    "round",
    "lower",
    "upper",
    "length",
    "ifnull",
    "coalesce",
    "like",
    "glob",
    "trim",
    "ltrim",
    "rtrim",
    "replace",
    "instr",
    "hex",
    "date",
    "time",
    "substr",
    "sqlite_rename_table",
    "sqlite_rename_trigger",
    "sqlite_rename_parent",
};

// Every other function the database library has or has had in any of its
// versions and builds (with its extensions: full-text search, R-trees, JSON,
// the key extension, ICU, the math functions), whether or not this build has
// it. A function named by a file's own schema (a column's DEFAULT, a CHECK,
// a trigger, a view, an index) is looked up among those the connection
// registered before those the library carries: each of these names is
// registered on every connection as a function that fails as an unknown one
// does, so that a schema calls none of them either.
const char* const kRefusedLibraryFunctions[] = {
    // The core functions.
    "changes", "char", "current_date", "current_time", "current_timestamp", "datetime", "group_concat",
    "julianday", "last_insert_rowid", "likelihood", "likely", "load_extension", "match", "nullif", "printf",
    "format", "quote", "random", "randomblob", "soundex", "sqlite_compileoption_get",
    "sqlite_compileoption_used", "sqlite_log", "sqlite_source_id", "sqlite_version", "strftime", "total",
    "total_changes", "typeof", "unicode", "unlikely", "zeroblob", "concat", "concat_ws", "octet_length",
    "unhex", "string_agg", "timediff", "unixepoch", "sign", "sqlite_offset", "subtype",
    // The math functions.
    "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees",
    "exp", "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sinh",
    "sqrt", "tan", "tanh", "trunc",
    // Full-text search, R-trees and geometry.
    "fts3_tokenizer", "matchinfo", "offsets", "optimize", "snippet", "highlight", "bm25", "fts5",
    "fts5_source_id", "rtreenode", "rtreedepth", "rtreecheck", "geopoly_area", "geopoly_blob", "geopoly_bbox",
    "geopoly_ccw", "geopoly_contains_point", "geopoly_group_bbox", "geopoly_json", "geopoly_overlap",
    "geopoly_regular", "geopoly_svg", "geopoly_within", "geopoly_xform",
    // JSON.
    "json", "json_array", "json_array_length", "json_error_position", "json_extract", "json_insert",
    "json_object", "json_patch", "json_pretty", "json_quote", "json_remove", "json_replace", "json_set",
    "json_type", "json_valid", "json_group_array", "json_group_object", "jsonb", "jsonb_array",
    "jsonb_extract", "jsonb_insert", "jsonb_object", "jsonb_patch", "jsonb_remove", "jsonb_replace",
    "jsonb_set", "jsonb_group_array", "jsonb_group_object",
    // The key extension, ICU and the command shell's.
    "sqlcipher_export", "regexp", "icu_load_collation", "readfile", "writefile", "edit", "sha3", "sha3_query",
    "shell_add_schema", "shell_escape_crnl", "shell_module_schema", "shell_putsnl"};

// The most arguments an extension registers one of those functions with for
// a fixed count (the core's are found by name whatever their count).
constexpr int kMostFixedArguments = 8;

void refusedFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  const auto* name = static_cast<const char*>(sqlite3_user_data(ctx));
  resultError(ctx, error::kUndefinedFunction,
              QStringLiteral("no such function: %1").arg(QLatin1String(name)));
}

}  // namespace

bool isDialectFunction(const char* name) {
  if (!name) return false;
  for (const Scalar& s : kScalars)
    if (qstricmp(name, s.name) == 0) return true;
  if (qstricmp(name, "stdev") == 0) return true;
  for (const char* library : kLibraryFunctions)
    if (qstricmp(name, library) == 0) return true;
  return false;
}

bool registerJetFunctions(sqlite3* db) {
  // cstr formats numbers in the user's locale: not deterministic for SQLite's
  // purposes (no index may use it), the rest are.
  for (const Scalar& s : kScalars) {
    const bool localeDependent = s.fn == jetCStr || s.fn == jetConcat || s.fn == jetAdd || s.fn == jetLeft ||
                                 s.fn == jetRight || s.fn == jetCDate || s.fn == jetWeekday ||
                                 s.fn == jetHour || s.fn == jetInt || s.fn == jetCInt;
    const int flags = SQLITE_UTF8 | (localeDependent ? 0 : SQLITE_DETERMINISTIC);
    if (sqlite3_create_function_v2(db, s.name, s.args, flags, nullptr, s.fn, nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
      return false;
    }
  }
  if (sqlite3_create_function_v2(db, "stdev", 1, SQLITE_UTF8, nullptr, nullptr, stdevStep, stdevFinal,
                                 nullptr) != SQLITE_OK)
    return false;
  // Deterministic, so that an index of the file names it as it names one of
  // the library's and is refused as it is used, as every other call is.
  for (const char* name : kRefusedLibraryFunctions) {
    for (int arguments = -1; arguments <= kMostFixedArguments; ++arguments) {
      if (sqlite3_create_function_v2(db, name, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                     const_cast<char*>(name), refusedFunction, nullptr, nullptr,
                                     nullptr) != SQLITE_OK)
        return false;
    }
  }
  return true;
}

std::vector<const char*> refusedLibraryFunctions() {
  return {std::begin(kRefusedLibraryFunctions), std::end(kRefusedLibraryFunctions)};
}

}  // namespace zevaro::jet
