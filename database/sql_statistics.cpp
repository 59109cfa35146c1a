#include "database/sql_statistics.h"

#include "database/insulin_groups.h"
#include "database/pressure_measured.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

using fragments::number;

namespace {

QString patientCondition(qint32 patientId) {
  return patientId != 0 ? u"PAT_ID="_s + number(patientId) + u" AND "_s : QString();
}

// " (vdate BETWEEN ...) AND " and the time window, as the statistics builders
// join them.
QString statsPeriod(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil) {
  return u' ' + fragments::period(dateFrom, dateUntil) + u" AND "_s +
         fragments::timeWindow(timeFrom, timeUntil);
}

// The units of an insulin group (mode 1 bolus, 2 basal, 3 rapid, any other
// every unit) and the condition after "WHERE " that keeps the rows holding a
// dose of it: a row with no units of the group is no dose of the group and
// enters none of its counts or means.
struct InsulinGroup {
  QString column;
  QString given;
};

InsulinGroup insulinGroup(qint16 mode) {
  const QString units = QString::fromLatin1(insulin_sql::forMode(mode));
  return {units, u' ' + units + u">0 AND "_s};
}

// The condition after "WHERE " that keeps the meals of an amount given: a
// negative amount (an older file, an import; the grids refuse one) is no
// meal's bread units and enters no sum, count or mean.
QString mealGiven() {
  return QStringLiteral("intakes.value>=0 AND ");
}

}  // namespace

QString SQL_GlucoseStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days,
                         const QString& bloodTypes) {
  fragments::enter("SQL_GlucoseStats");
  return u"SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(glucose.Value) AS [Values], "
         u"Avg(glucose.Value) as iAVGValue , stdev(glucose.value) as iSD  From glucose WHERE "_s +
         patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         bloodTypeClause(bloodTypes) + valueClause(criteria) + weekdayClause(days);
}

QString SQL_Glucose_HiLoAvgSD(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                              OleDate timeUntil, const QString& criteria, const QString& days,
                              const QString& bloodTypes) {
  fragments::enter("SQL_Glucose_HiLoAvgSD");
  return u"SELECT count(value) as nValues ,Min(value) AS MinValue, Max(value) AS MaxValue, int(AVG(value)) "
         u"AS "
         u"iAVGValue, StDev(value) AS SD, hour(vtime) AS iHour From glucose WHERE "_s +
         patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + bloodTypeClause(bloodTypes) + weekdayClause(days) +
         u" GROUP BY hour(vtime)"_s;
}

QString SQL_Glucose_HiLoAvgSD_Weekday(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                      OleDate timeUntil, const QString& criteria, const QString& days,
                                      const QString& bloodTypes) {
  fragments::enter("SQL_Glucose_HiLoAvgSD_Weekday");
  return u"SELECT count(value) as iCount, Min(value) AS MinValue, Max(value) AS MaxValue, int(AVG(value)) AS "
         u"iAVGValue, StDev(value) AS SD, weekday(vdate) AS iWeekDay From glucose WHERE "_s +
         patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days) + bloodTypeClause(bloodTypes) +
         u" GROUP BY weekday(vdate)"_s;
}

QString SQL_Intakes_HiLoAvgSD(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                              OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_Intakes_HiLoAvgSD");
  return u"SELECT count(value) as nValues ,Min(value) AS MinValue, Max(value) AS MaxValue, int(AVG(value)) "
         u"AS "
         u"iAVGValue, StDev(value) AS SD, hour(vtime) AS iHour From intakes WHERE "_s +
         mealGiven() + patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days) + u" GROUP BY hour(vtime)"_s;
}

QString SQL_Insulin_HiLoAvgSD(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                              OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                              const QString& days) {
  fragments::enter("SQL_Insulin_HiLoAvgSD");
  const InsulinGroup group = insulinGroup(mode);
  QString head = QStringLiteral(
      "SELECT count(insulin.value) as nValues ,Min(insulin.value) AS MinValue, Max(insulin.value) AS "
      "MaxValue, "
      "int(AVG(insulin.value)) AS iAVGValue, StDev(insulin.value) AS SD, hour(vtime) AS iHour From insulin ");
  head.replace(u"insulin.value"_s, group.column, Qt::CaseInsensitive);
  return head + u"WHERE "_s + group.given + patientCondition(patientId) +
         statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + valueClauseWithoutValueColumn(criteria) +
         weekdayClause(days) + u" GROUP BY hour(vtime)"_s;
}

QString SQL_IntakesStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_IntakesStats");
  return u"SELECT Min(value) AS MinValue, Max(value) AS MaxValue,sum(intakes.Value) AS "
         u"[Total],Count(intakes.Value) "
         u"AS [Values], Avg(intakes.Value) as iAVGValue , stdev(intakes.value) as iSD  From intakes WHERE "_s +
         mealGiven() + patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days);
}

QString SQL_InsulinStats(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_InsulinStats");
  const InsulinGroup group = insulinGroup(mode);
  QString head = QStringLiteral(
      "SELECT Min(insulin.value) AS MinValue, Max(insulin.value) AS MaxValue, sum(insulin.value) AS "
      "[Total],Count(insulin.value) AS [Values], Avg(insulin.value) as iAVGValue , stdev(insulin.value) as "
      "iSD  "
      "From insulin ");
  head.replace(u"insulin.value"_s, group.column, Qt::CaseInsensitive);
  return head + u"WHERE "_s + group.given + patientCondition(patientId) +
         statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + valueClauseWithoutValueColumn(criteria) +
         weekdayClause(days);
}

QString SQL_PumpInsulinStats(qint16 mode, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PumpInsulinStats");
  const char* pump = insulin_sql::pumpForMode(mode);
  if (!pump) return QString();
  const QString units = QString::fromLatin1(pump);
  return u"SELECT sum("_s + units + u") AS [Total], Count("_s + units +
         u") AS [Values] From insulinpump WHERE "_s + units + u">0 AND "_s +
         statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + valueClauseWithoutValueColumn(criteria) +
         weekdayClause(days);
}

QString SQL_ActivityStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                          OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_ActivityStats");
  return u"SELECT  DISTINCT Min(value) AS MinValue, Max(value) AS MaxValue,Count(activities.Value) AS "
         u"[TotalNumofActivities], Avg(activities.Value) as iAVGValue , Sum(activities.value) as itotal From "
         u"activities WHERE "_s +
         patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days);
}

namespace {

// The measurements of the pressure queries, after "WHERE ".
QString pressureSelection(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                          OleDate timeUntil, const QString& criteria, const QString& days) {
  return patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClauseWithoutValueColumn(criteria) + weekdayClause(days);
}

}  // namespace

QString SQL_PressureStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                          OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PressureStats");
  // Each value counts only where it was measured.
  const QString sys = measuredPressure("BPSYS");
  const QString dia = measuredPressure("BPDIA");
  const QString pulse = measuredPressure("BPPulse");
  return u"SELECT DISTINCT  count("_s + sys + u") as iCountSys, Min("_s + sys + u") AS MinValueSys, Max("_s +
         sys + u") AS MaxValueSYS, int(AVG("_s + sys + u")) AS iAVGValueSYS, StDev("_s + sys +
         u") AS SDSYS,"
         u"count("_s +
         dia + u") as iCountDIa, Min("_s + dia + u") AS MinValueDia, Max("_s + dia +
         u") AS MaxValueDia, int(AVG("_s + dia + u")) AS iAVGValueDia, StDev("_s + dia +
         u") AS SDDia,"
         u"count("_s +
         pulse + u") as iCountPulse, Min("_s + pulse + u") AS MinValuePulse, Max("_s + pulse +
         u") AS MaxValuePulse, int(AVG("_s + pulse + u")) AS iAVGValuePulse, StDev("_s + pulse +
         u") AS SDPulse From pressure WHERE "_s +
         pressureSelection(patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days);
}

QString SQL_PressureReadings(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PressureReadings");
  return u"SELECT count(vdate) as iCountReadings From pressure WHERE "_s + pressureReadingCondition() +
         u" AND "_s + pressureSelection(patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days);
}

QString SQL_PressureAverages(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PressureAverages");
  // A value of 0 was not measured: it does not enter its average.
  return u"SELECT AVG("_s + measuredPressure("BPSYS") + u") AS AvgSys, AVG("_s + measuredPressure("BPDIA") +
         u") AS AvgDia, AVG("_s + measuredPressure("BPPulse") + u") AS AvgPulse From pressure WHERE "_s +
         pressureSelection(patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days);
}

namespace {

// "(vdate BETWEEN ...) AND " and the time window of the daily sums.
QString sumPeriod(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil) {
  return fragments::period(dateFrom, dateUntil) + u" AND "_s + fragments::timeWindow(timeFrom, timeUntil);
}

}  // namespace

QString SQL_Intakes_Sum(qint16 patientId, qint16 unused, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_Intakes_Sum");
  (void)patientId, (void)unused, (void)criteria;
  return u"SELECT SUM(value) as BU,vdate FROM intakes WHERE "_s + mealGiven() +
         sumPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + weekdayClause(days) + u" group BY vdate"_s;
}

QString SQL_Insulin_Sum(qint16 patientId, qint16 unused, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_Insulin_Sum");
  (void)patientId, (void)unused, (void)criteria;
  const QString selection = sumPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + weekdayClause(days);
  // The pump table's boluses and basal rates of a day in a row of their own
  // (RapidIE 0): a day may have a row of each table.
  const QString pumpUnits = u"("_s + insulin_sql::kPumpBolus + u" + "_s + insulin_sql::kPumpBasal + u')';
  return u"SELECT   SUM("_s + insulin_sql::kBolus + u") as BolusIE,SUM("_s + insulin_sql::kBasal +
         u") as BasalIE,SUM("_s + insulin_sql::kRapid + u") as RapidIE,vdate FROM insulin WHERE "_s +
         selection + u" group BY vdate"_s + u" UNION ALL SELECT SUM("_s + insulin_sql::kPumpBolus +
         u") as BolusIE,SUM("_s + insulin_sql::kPumpBasal +
         u") as BasalIE, 0 as RapidIE,vdate FROM insulinpump WHERE "_s + pumpUnits + u">0 AND "_s +
         selection + u" group BY vdate"_s;
}

QString SQL_Insulin_SumRapid(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_Insulin_SumRapid");
  (void)patientId, (void)criteria;
  const QString selection = sumPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + weekdayClause(days);
  // A day's bolus and basal units in one row (rapid 0), the pump table's
  // boluses and basal rates of the day in another (rapid 0), its rapid units
  // in a third (rapid 1). UNION ALL: a day whose rows hold the same figures
  // keeps them all.
  const QString pumpUnits = u"("_s + insulin_sql::kPumpBolus + u" + "_s + insulin_sql::kPumpBasal + u')';
  return u"SELECT SUM("_s + insulin_sql::kBolus + u") as BolusIE,SUM("_s + insulin_sql::kBasal +
         u") as BasalIE, 0 as rapid, vdate FROM insulin WHERE "_s + selection + u" group BY vdate"_s +
         u" UNION ALL SELECT SUM("_s + insulin_sql::kPumpBolus + u") as BolusIE,SUM("_s +
         insulin_sql::kPumpBasal + u") as BasalIE, 0 as rapid, vdate FROM insulinpump WHERE "_s + pumpUnits +
         u">0 AND "_s + selection + u" group BY vdate"_s + u" UNION ALL SELECT SUM("_s + insulin_sql::kRapid +
         u") as BolusIE, 0 as BasalIE, 1 as rapid, vdate FROM insulin WHERE "_s + insulin_sql::kRapid +
         u">0 AND "_s + selection + u" group BY vdate order by vdate"_s;
}

QString SQL_GlucoseValuePerHour(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                OleDate timeUntil, const QString& criteria, const QString& days,
                                const QString& bloodTypes) {
  fragments::enter("SQL_GlucoseValuePerHour");
  return u"SELECT hour(vtime) as iHour, StDev(glucose.value) as iSD, Avg(glucose.Value) as iAVGValue, "
         u"Count(glucose.Value) AS [Values] From glucose WHERE "_s +
         patientCondition(patientId) + statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days) + bloodTypeClause(bloodTypes) +
         u" GROUP BY hour(vtime)"_s;
}

QString SQL_BEValuePerHour(qint32 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                           OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_BEValuePerHour");
  return u"SELECT hour(vtime) as iHour, Sum(intakes.Value) as iSUMValue,Avg(intakes.Value) as iAVGValue, "
         u"Count(intakes.Value) AS [Values] From intakes WHERE "_s +
         mealGiven() + patientCondition(patientId) + sumPeriod(dateFrom, dateUntil, timeFrom, timeUntil) +
         valueClause(criteria) + weekdayClause(days) + u" GROUP BY hour(vtime)"_s;
}

namespace {

// One part of the per-hour insulin query: the template head with its column,
// type tag and table, an extra condition after "WHERE ", and the tail with the
// part's own condition in place of "[CRIT]".
QString insulinHourPart(const QString& column, const QString& tag, const QString& table, const QString& extra,
                        const QString& crit, qint16 patientId, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days) {
  QString head = QStringLiteral(
      "SELECT hour(vtime) as iHour, [type] as type, Sum(insulin.value) as iSUMValue,Avg(insulin.value) as "
      "iAVGValue, Count(insulin.value) AS [Values] From [TABLE] WHERE ");
  head.replace(u"insulin.value"_s, column, Qt::CaseInsensitive);
  head.replace(u"[type]"_s, tag, Qt::CaseInsensitive);
  head += extra;
  head.replace(u"[table]"_s, table, Qt::CaseInsensitive);
  // Only the meals table has a `value` column.
  const QString value =
      table == u"intakes"_s ? valueClause(criteria) : valueClauseWithoutValueColumn(criteria);
  // The pump table has no patient column: a patient condition there would
  // make the whole query fail.
  const bool hasPatient = table.compare(u"insulinpump"_s, Qt::CaseInsensitive) != 0;
  const QString tail = patientCondition(hasPatient ? patientId : 0) +
                       statsPeriod(dateFrom, dateUntil, timeFrom, timeUntil) + value + weekdayClause(days) +
                       u' ' + crit + u' ' + u" GROUP BY hour(vtime)"_s;
  return head + tail;
}

}  // namespace

QString SQL_InsulinValuePerHour(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                                OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                                const QString& days) {
  fragments::enter("SQL_InsulinValuePerHour");
  auto part = [&](const QString& column, const QString& tag, const QString& table, const QString& extra,
                  const QString& crit) {
    return insulinHourPart(column, tag, table, extra, crit, patientId, dateFrom, dateUntil, timeFrom,
                           timeUntil, criteria, days);
  };
  const QString insulin = QStringLiteral("insulin");
  const QString pump = QStringLiteral("insulinpump");
  // Each part counts and averages the doses given: a row without units of
  // its kind is left out.
  const auto injections = [&](qint16 group, const QString& tag) {
    const InsulinGroup units = insulinGroup(group);
    return part(units.column, tag, insulin, units.given, QString());
  };
  const QString pumpGiven = QStringLiteral(" amount>0 AND ");
  switch (mode) {
    case 0:
      return injections(0, QStringLiteral("0")) + u" UNION "_s +
             part(QStringLiteral("cdbl(amount)"), QStringLiteral("5"), pump, pumpGiven, QString());
    case 1:
    case 2:
    case 3:
      return injections(mode, QString::number(mode));
    case 11:
    case 12:
    case 13: {
      // Every unit given in two halves, each unit in one: the bolus column
      // given as bolus (rapid included) with the pump table's boluses, and
      // the basal group with its basal rates; 13 is the bolus half without
      // the rapid group, for a page that shows rapid boluses apart. UNION
      // ALL: an hour of the pump table with the same figures as the
      // injections' is counted too, so an hour may have a row of each part.
      const bool bolus = mode != 12;
      const QString units = QString::fromLatin1(mode == 11   ? insulin_sql::kBolusAndRapid
                                                : mode == 13 ? insulin_sql::kBolus
                                                             : insulin_sql::kBasal);
      const QString pumpUnits =
          QString::fromLatin1(bolus ? insulin_sql::kPumpBolus : insulin_sql::kPumpBasal);
      const QString tag = QString::number(mode);
      return part(units, tag, insulin, u' ' + units + u">0 AND "_s, QString()) + u" UNION ALL "_s +
             part(pumpUnits, tag + u'5', pump, u' ' + pumpUnits + u">0 AND "_s, QString());
    }
    case 5:
      return part(QStringLiteral("amount"), QStringLiteral("6"), pump, pumpGiven,
                  QStringLiteral(" AND  type=1"));
    case 6:
      return part(QStringLiteral("amount"), QStringLiteral("7"), pump, pumpGiven,
                  QStringLiteral(" AND (type=2 or type=3) "));
    case 10:
      return part(QStringLiteral("value"), QStringLiteral("10"), QStringLiteral("intakes"), QString(),
                  QString());
    default:
      return QString();
  }
}

QString SQL_GetHealthPassSettings(qint16 quarter, qint16 year, bool before) {
  fragments::enter("SQL_GetHealthPassSettings");
  QString text = QStringLiteral("SELECT * FROM Healthpass");
  if (quarter != 0 && year != 0) {
    if (before)
      text += u" WHERE dateserial(Year,1+((quarter-1)*3),1) < dateserial ("_s + number(year) + u',' +
              number((quarter - 1) * 3 + 1) + u",1) "_s;
    else
      text += u" WHERE Year="_s + number(year) + u" AND Quarter="_s + number(quarter);
  }
  return text + u" ORDER BY [Year] DESC , [quarter] DESC"_s;
}

}  // namespace zevaro::database
