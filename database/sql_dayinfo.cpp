/*
 * Builds the SELECT texts for day records and for a single field per day, from day_info or
 * patdat_labs. The functions only return text and run no query. Field and table names are written
 * into the SQL unquoted, so they pass isSchemaField first, and a refused name gives an empty text.
 * commonTail then supplies the condition, either one record or a period with its weekdays.
 */
#include "database/sql_dayinfo.h"

#include <QRegularExpression>
#include <QStringList>

#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace {

// Condition after "WHERE ": the record, or the period with the weekday list.
QString commonTail(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                   const QString& days) {
  // A record id overrides the rest: period, criteria and weekdays are ignored, even invalid ones.
  // An id of 0 means no record was chosen.
  if (id != 0) return u"ID="_s + fragments::number(id);
  return fragments::period(dateFrom, dateUntil) + u' ' + valueClauseWithoutValueColumn(criteria) +
         weekdayClause(days);
}

// True when `field` is a column of `table` that may be listed per day. The
// laboratory results hold one column per parameter of the laboratory
// definitions, so any plain column name is taken there; the engine refuses a
// name the file lacks.
bool isSchemaField(const QString& field, const QString& table) {
  // The name goes into the statement as it stands, so blanks, commas, quotes and parentheses must
  // be refused before the table is looked at.
  static const QRegularExpression plainName(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));
  if (!plainName.match(field).hasMatch()) return false;
  if (table.compare(u"day_info"_s, Qt::CaseInsensitive) == 0) {
    // These are the columns of day_info in the patient schema except the text column memo. A new
    // column there has to be added here before it can be listed.
    static const QStringList kDayInfoFields = {QStringLiteral("ID"),
                                               QStringLiteral("vdate"),
                                               QStringLiteral("iWeight"),
                                               QStringLiteral("dBodyFat"),
                                               QStringLiteral("bMenstruation"),
                                               QStringLiteral("bIllness"),
                                               QStringLiteral("bHospital"),
                                               QStringLiteral("bPumpInsulinChanged"),
                                               QStringLiteral("bPumpBatteryChanged"),
                                               QStringLiteral("bPumpNeedleChanged")};
    return kDayInfoFields.contains(field, Qt::CaseInsensitive);
  }
  if (table.compare(u"patdat_labs"_s, Qt::CaseInsensitive) == 0) {
    static const QStringList kTextFields = {QStringLiteral("labor_desc")};
    return !kTextFields.contains(field, Qt::CaseInsensitive);
  }
  return false;
}

}  // namespace

QString SQL_GetDayInfo(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                       const QString& days) {
  fragments::enter("SQL_GetDayInfo");
  QString text = u"SELECT  * FROM day_info WHERE "_s + commonTail(id, dateFrom, dateUntil, criteria, days);
  // ID is the primary key, so a query by id gives one row at most and needs no order.
  return id != 0 ? text : text + u" ORDER BY vdate"_s;
}

QString SQL_GetDayInfoFld(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                          const QString& days, const QString& field, const QString& table) {
  fragments::enter("SQL_GetDayInfoFld");
  if (!isSchemaField(field, table)) return QString();
  QString text = u"SELECT vdate, "_s + field + u" FROM "_s + table + u" WHERE "_s +
                 commonTail(id, dateFrom, dateUntil, criteria, days);
  return id != 0 ? text : text + u" ORDER BY vdate"_s;
}

QString SQL_MinMaxDayInfoFld(qint32 id, OleDate dateFrom, OleDate dateUntil, const QString& criteria,
                             const QString& days, const QString& field, const QString& table) {
  fragments::enter("SQL_MinMaxDayInfoFld");
  if (!isSchemaField(field, table)) return QString();
  // Aggregates without GROUP BY give exactly one row, so no ORDER BY follows. When no record
  // matches, iMin and iMax in that row are NULL.
  return u"SELECT MIN("_s + field + u") as iMin, MAX("_s + field + u") as iMax, StDev("_s + field +
         u") as iSD FROM "_s + table + u" WHERE "_s + commonTail(id, dateFrom, dateUntil, criteria, days);
}

}  // namespace zevaro::database
