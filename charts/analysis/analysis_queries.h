#pragma once

#include <QString>
#include <optional>

#include "database/hourly_stats.h"

namespace zevaro::jet {
class Recordset;
}

namespace zevaro::charts::analysis {

// The analysis chart's queries run on the patient database that its drawing,
// printing or statistics step opened, in the library-wide recordset.

// Restricts a glucose query to one patient ("PAT_ID=n AND " after its
// WHERE); patient 0 leaves the text as it is.
QString forPatient(QString sql, qint16 patient);

// Adds a further value condition (operator and number, as the builders take
// it) to a grouped query, before its GROUP BY; an empty condition adds none.
QString withValueCondition(QString sql, const QString& condition);

// Opens a query in the library-wide recordset of the open database; null when
// the text is empty or the query does not open.
jet::Recordset* openRows(const QString& sql);

// The number in a column of a one-row query opened by openRows; none when
// the query did not open (null) or the value is empty.
std::optional<double> singleNumber(jet::Recordset* rows, const QString& column);

// The hours of an hourly query (columns iHour, nValues or Values, iAVGValue,
// MaxValue, MinValue), opened by openRows; an empty record when it did not
// open (null). The recordset is released afterwards.
database::HourlyStats hourlyStats(jet::Recordset* rows);

// The share of `part` in `whole` in percent, as 100 / (whole / part) in
// double precision; 0 when either is 0.
inline double percentOf(double whole, double part) {
  if (whole == 0 || part == 0) return 0;
  return 100.0 / (whole / part);
}

// A column's value of the current row as a number; none when it is empty or
// the row lacks the column.
std::optional<double> fieldNumber(const jet::Recordset& rows, int column);

}  // namespace zevaro::charts::analysis
