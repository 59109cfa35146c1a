#pragma once

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database {

// Reads of the day-template tables: every row of the template, or with an id
// other than 0 the one row with that ID; ordered by time.
QString SQL_Insulin_Template(qint32 id, qint32 templateId);
QString SQL_Intakes_Template(qint32 id, qint32 templateId);
QString SQL_medicaldata_Template(qint32 id, qint32 templateId);
QString SQL_Activities_Template(qint32 id, qint32 templateId);

// Copies of the template rows into the diary on `day`; a row id other than 0
// copies that row only. The meal, medication and sport builders take a further
// leading id that adds a second ID condition when not 0.
QString SQL_AddInsulin_Template(qint32 templateId, OleDate day, qint32 rowId);
QString SQL_AddInsulinPump_Template(qint32 templateId, OleDate day, qint32 rowId);
QString SQL_AddIntakes_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId);
QString SQL_AddMedicalData_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId);
QString SQL_AddActivities_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId);
// The food items of a template meal, copied under the diary meal `mealId`.
QString SQL_AddIntakesDetail_Template(qint32 mealId, qint32 templateMealId);

// Deletion of a template's rows of one table (id 0) or of one row.
QString SQL_DeleteInsulin_TemplateEntries(qint32 id, qint32 templateId);
QString SQL_DeleteIntakes_TemplateEntries(qint32 id, qint32 templateId);
QString SQL_DeleteActivities_TemplateEntries(qint32 id, qint32 templateId);
QString SQL_Deletemedicaldata_TemplateEntries(qint32 id, qint32 templateId);

}  // namespace zevaro::database
