#pragma once

#include <QString>
#include <QtGlobal>
#include <bitset>

namespace zevaro::diary {

// The kinds of entries whose days the calendar marks (MarkDays).
enum MarkKind : qint32 {
  markall = 0,
  markdoctor = 1,
  markglucose = 2,
  markinsulin = 3,
  markIntakes = 4,
  markPressure = 5,
  markmedicaldata = 6,
  markotherdata = 7,
  markActivities = 8,
  marknone = 9,
};

// One flag per day number 0 to 32; days 1 to 31 are used.
using MarkedDays = std::bitset<33>;

// The query text that finds the days of one month holding entries of a kind:
// the whole of each day, every weekday, no patient or value condition, every
// glucose reading and every insulin entry. Kinds without a query of their own
// (other than markdoctor .. markActivities) ask for the days with any data.
QString dayMarkerQuery(qint32 markDays, int year, int month);

// The days of the month (year number as the calendar holds it, read through
// the two-digit-year window) that hold entries of the kind, read from the
// patient database at `databasePath` with the library password. Nothing is
// marked when the database does not open or the query fails.
MarkedDays readMarkedDays(const QString& databasePath, qint32 markDays, int year, int month);

}  // namespace zevaro::diary
