#pragma once

#include <QString>
#include <QVariant>

#include "database/sql_literals.h"

namespace zevaro::database {

// The insulin bit of the protocol's kind mask, and the bit that adds the pump
// log's doses (type 1 basal rates, types 2 and 3 boluses, above 0 units) to
// the insulin lines: the report's protocol page lists every dose its
// statistics count. The on-screen protocol lists the entries it opens and
// deletes by their ids; the pump log's rows have none.
inline constexpr qint32 kProtocolInsulin = 1 << 1;
inline constexpr qint32 kProtocolPumpLog = 1 << 9;

// The chronological protocol: one SELECT per diary table whose bit is set in
// the kind mask (bit 0 glucose, 1 insulin, 4 meals, 5 sport, 6 doctor visits,
// 7 blood pressure, 8 medication), joined with " UNION "; empty when no bit is
// set. With bits 1 and 9, the pump log's doses follow as insulin rows of id
// -1, not typed by hand. Columns id, vdate, vtime, event, ivalue, sDesc,
// iType, comment, method.
QString SQL_ChronoProtocol(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                           const QString& days, qint32 kindMask);

// The entries of glucose, pressure, insulin, intakes, activities and EventProt
// that carry the filtered events: 0 codes 70 to 140, 1 codes 70 to 85, 2 codes
// 86 to 99, any other number that code, or a range text " BETWEEN n and m".
// `unitText` (language text 5412) is written inside the insulin rows' comment
// as a text value.
QString SQL_Events(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& days, const QVariant& eventFilter, const QString& unitText);

// The same with language text 5412 of the library's language component (empty
// without one).
QString SQL_Events(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& days, const QVariant& eventFilter);

// The form of the report's event page, with two arguments that add nothing.
QString SQL_Events(qint16 unused, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                   const QString& unusedText, const QString& days, const QVariant& eventFilter);

}  // namespace zevaro::database
