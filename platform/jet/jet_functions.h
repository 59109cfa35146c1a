#pragma once

#include <vector>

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
//
// Every other function of the database library (see refusedLibraryFunctions)
// is registered in its place as one that fails with "no such function" (3085):
// a file's own schema (a DEFAULT, a CHECK, a trigger, a view, an index) calls
// none of them, as no query text may.
bool registerJetFunctions(sqlite3* db);

// The functions of the database library, in any of its versions and builds,
// that neither a query text nor a file's schema may call.
std::vector<const char*> refusedLibraryFunctions();

// Whether a query text may call the function of the name (without regard to
// case): one of those above or one of the database library's functions the
// dialect has (aggregates, abs, round, ...). Every other name is refused as an
// undefined function.
bool isDialectFunction(const char* name);

}  // namespace zevaro::jet
