#pragma once

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database {

// Day records and one field per day of the day records or the laboratory
// results. The value condition names a column `value`, which neither table
// has: a valid condition adds nothing, an invalid one matches no row. The
// weekday list is validated.
QString SQL_GetDayInfo(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                       const QString& days);

// `field` and `table` must name a column of day_info or patdat_labs; any other
// name gives the empty text (no statement).
QString SQL_GetDayInfoFld(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                          const QString& days, const QString& field, const QString& table);
QString SQL_MinMaxDayInfoFld(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                             const QString& days, const QString& field, const QString& table);

}  // namespace zevaro::database
