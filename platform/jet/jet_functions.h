#pragma once

struct sqlite3;

namespace zevaro::jet {

// Registers on a connection the functions of the original dialect that the
// query texts use, with that engine's results: weekday (1 = Sunday), hour
// (after rounding to whole seconds), cdate, dateserial (months and days roll
// over), int, cint (halves to even), csng, cdbl, cstr, choose, iif, left,
// stdev (sample deviation, Null below two values), and jet_concat / jet_add,
// the text-aware & and + operators the translation writes.
//
// A function that fails reports its error number in front of the message as
// "#<number>#", which the engine turns into the error state.
bool registerJetFunctions(sqlite3* db);

// Whether a query text may call the function of the name (without regard to
// case): one of those above or one of the database library's functions the
// dialect has (aggregates, abs, round, ...). Every other name is refused as an
// undefined function.
bool isDialectFunction(const char* name);

}  // namespace zevaro::jet
