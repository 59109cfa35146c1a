/*
 * Builds the SQL texts that read the day-template tables, copy their rows into the diary and
 * delete them; nothing is run here. The optional ID tests come before a closing test on the
 * template, so they can be left out without breaking the condition. A copy takes its date from the
 * caller, and its time from the template row. A meal needs two statements: the meal first, then
 * its food items under the ID the diary gave it.
 */
#include "database/sql_templates.h"

#include "database/sql_builder_support.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

using fragments::number;

namespace {

// Ends in AND, so another condition has to follow it. With id 7 and template 3 a read asks for
// ID=7 and template_ID=3; with id 0 only the template test is left and every row of the template
// matches.
QString idCondition(qint32 id) {
  return id != 0 ? u"ID="_s + number(id) + u" AND "_s : QString();
}

// Stands beside idCondition in the meal, medication and sport copies. Both test the same ID
// column, so when both numbers are given a row matches only if they are equal; db_AddTemplate
// passes 0 for the first.
QString rowIdCondition(qint32 rowId) {
  return rowId != 0 ? u" ID="_s + number(rowId) + u" AND "_s : QString();
}

// A copied entry is the user's own, as the template row was: the charts, the
// lists and the protocol select on its method and rapid mark, so neither is
// left empty where a template row (of an older file) holds none.
const QString kMethod = QStringLiteral("IIf(method IS NULL, 0, method) as method");
const QString kRapid = QStringLiteral("IIf(rapid IS NULL, false, rapid) as rapid");

}  // namespace

QString SQL_Insulin_Template(qint32 id, qint32 templateId) {
  fragments::enter("SQL_Insulin_Template");
  return u"SELECT * FROM template_insulin WHERE "_s + idCondition(id) + u" template_ID="_s +
         number(templateId) + u" ORDER BY vtime"_s;
}

QString SQL_Intakes_Template(qint32 id, qint32 templateId) {
  fragments::enter("SQL_Intakes_Template");
  return u"SELECT * FROM template_intakes WHERE "_s + idCondition(id) + u" template_ID="_s +
         number(templateId) + u" ORDER BY vtime"_s;
}

QString SQL_medicaldata_Template(qint32 id, qint32 templateId) {
  fragments::enter("SQL_medicaldata_Template");
  return u"SELECT * FROM template_medicaldata WHERE "_s + idCondition(id) + u"template_ID="_s +
         number(templateId) + u" ORDER BY vtime"_s;
}

QString SQL_Activities_Template(qint32 id, qint32 templateId) {
  fragments::enter("SQL_Activities_Template");
  return u"SELECT * FROM template_activities WHERE "_s + idCondition(id) + u"template_ID="_s +
         number(templateId) + u" ORDER BY vtime"_s;
}

// No target columns are listed before SELECT, so the names and order of the select list have to
// suit the diary table.
QString SQL_AddInsulin_Template(qint32 templateId, OleDate day, qint32 rowId) {
  fragments::enter("SQL_AddInsulin_Template");
  return u"INSERT INTO insulin SELECT "_s + SQL_FormatDate(day) +
         u" as vdate, vtime, bolusie, basalie, desc,event,"_s + kMethod + u",comment,"_s + kRapid +
         u"  FROM template_insulin WHERE "_s + rowIdCondition(rowId) + u" template_ID="_s +
         number(templateId);
}

// For the pump, bolusie becomes the amount of an entry of type 1 and the profile is derived from
// the event: event 115 gives profile 2. basalie, method and rapid are not carried over.
QString SQL_AddInsulinPump_Template(qint32 templateId, OleDate day, qint32 rowId) {
  // The one builder without a location step of its own.
  return u"INSERT INTO insulinpump SELECT "_s + SQL_FormatDate(day) +
         u" as vdate, vtime, bolusie as amount, 1 as type, cint(event-113) as profile, event, desc, comment  "
         u"FROM "
         u"template_insulin WHERE "_s +
         rowIdCondition(rowId) + u" template_ID="_s + number(templateId);
}

QString SQL_AddIntakes_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId) {
  fragments::enter("SQL_AddIntakes_Template");
  return u"INSERT INTO intakes SELECT"_s + SQL_FormatDate(day) +
         u" as vdate, vtime, value,desc,event,comment, "_s + kMethod + u"  FROM template_intakes WHERE "_s +
         idCondition(id) + rowIdCondition(rowId) + u" template_ID="_s + number(templateId);
}

QString SQL_AddMedicalData_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId) {
  fragments::enter("SQL_AddMedicalData_Template");
  return u"INSERT INTO medicaldata SELECT"_s + SQL_FormatDate(day) +
         u" as vdate, vtime, value,desc,event,comment, oadtype, "_s + kMethod +
         u"  FROM template_medicaldata WHERE "_s + idCondition(id) + rowIdCondition(rowId) +
         u" template_ID="_s + number(templateId);
}

QString SQL_AddActivities_Template(qint32 id, qint32 templateId, OleDate day, qint32 rowId) {
  fragments::enter("SQL_AddActivities_Template");
  return u"INSERT INTO activities SELECT"_s + SQL_FormatDate(day) +
         u" as vdate, vtime, value,desc,event,comment, "_s + kMethod +
         u"  FROM template_activities WHERE "_s + idCondition(id) + rowIdCondition(rowId) +
         u" template_ID="_s + number(templateId);
}

// mealId is written as a constant lid into each copied item, which ties it to the new diary meal,
// while the lID test selects the items of the template meal.
QString SQL_AddIntakesDetail_Template(qint32 mealId, qint32 templateMealId) {
  fragments::enter("SQL_AddIntakesDetail_Template");
  return u"INSERT INTO detailed_intakes SELECT "_s + number(mealId) +
         u" AS lid, desc, be,ballast,chol, fett, kcal,kh,protein,wasser FROM template_detailed_intakes WHERE  lID="_s +
         number(templateMealId);
}

namespace {

// Keep the upper-case WHERE with a blank on either side: db_DeleteTemplateEntry cuts the meal
// statement there to reuse its condition for the food items.
QString deleteTemplateRows(const char* table, qint32 id, qint32 templateId) {
  return u"DELETE * FROM "_s + QString::fromLatin1(table) + u" WHERE "_s + idCondition(id) +
         u" TEMPLATE_ID="_s + number(templateId);
}

}  // namespace

QString SQL_DeleteInsulin_TemplateEntries(qint32 id, qint32 templateId) {
  fragments::enter("SQL_DeleteInsulin_TemplateEntries");
  return deleteTemplateRows("template_insulin", id, templateId);
}

QString SQL_DeleteIntakes_TemplateEntries(qint32 id, qint32 templateId) {
  fragments::enter("SQL_DeleteIntakes_TemplateEntries");
  return deleteTemplateRows("template_intakes", id, templateId);
}

QString SQL_DeleteActivities_TemplateEntries(qint32 id, qint32 templateId) {
  fragments::enter("SQL_DeleteActivities_TemplateEntries");
  return deleteTemplateRows("template_activities", id, templateId);
}

QString SQL_Deletemedicaldata_TemplateEntries(qint32 id, qint32 templateId) {
  fragments::enter("SQL_Deletemedicaldata_TemplateEntries");
  return deleteTemplateRows("template_medicaldata", id, templateId);
}

}  // namespace zevaro::database
