#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

// Deletes diary entries of one kind (0 glucose, 1 pressure, 2 insulin,
// 3 meals, 4 sport, 5 medication, 10 doctor visits): the entry with the
// record id, or with id 0 every entry of the period, time window, value
// condition and weekdays. Meals go with their food items. Everything is
// deleted in one transaction, or nothing. True when every step succeeded.
// The tenth argument that callers pass has no effect.
bool db_DeleteData(const QString& path, std::int16_t kind, std::int32_t id, automation::OleDate dateFrom,
                   automation::OleDate dateUntil, automation::OleDate timeFrom, automation::OleDate timeUntil,
                   const QString& criteria, const QString& days, const QVariant& unused = QVariant());

}  // namespace zevaro::database
