#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/automation/ole_date.h"

// Day templates: named sets of diary rows without a date (insulin, meals with
// their food items, sport, medication), listed for a grid's insert menu,
// applied to the diary of a period and deleted row by row.
namespace zevaro::database {

// Fills the parallel lists with the active templates of the kind's type that
// apply on `day` (0: any day) and have rows of the kind (2 insulin, 3 meal,
// 4 sport, 5 medication, 0 all four; from 100 pump templates, 100 every pump
// type, 101 type 1 ..). True when at least one active template applies.
// The lists are left as passed when nothing is listed.
bool db_GetTemplatesAvailable(const QString& DatabaseName, QStringList& descriptions,
                              std::vector<std::int32_t>& ids, std::int16_t kind, automation::OleDate day);

// Copies the rows of the template `templateid` (0: of every active template of
// `type`) of the kind (0: all four) into the diary of every day of the period
// on which the template applies; a row already in the diary of the day is not
// copied again. All rows of the call are written in one transaction; true
// when they were written (false: nothing was).
bool db_AddTemplate(const QString& DatabaseName, automation::OleDate datefrom, automation::OleDate DateUntil,
                    std::int16_t kind, std::int32_t templateid, std::int16_t type);

// Deletes one template row of the kind (2 to 5), or with row id 0 every row
// of the template in the kind's table; meals with their food items. True when
// no step failed; otherwise the error state holds the failed step's error.
bool db_DeleteTemplateEntry(const QString& DatabaseName, std::int16_t kind, std::int32_t rowid,
                            std::int32_t templateid);

}  // namespace zevaro::database
