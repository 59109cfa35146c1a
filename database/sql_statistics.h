#pragma once

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database {

// Aggregate queries over the diary tables for a period, a daily time window,
// weekdays, a value condition and bloodtypes. A patient number other than 0
// adds "PAT_ID=n AND ". Conditions from outside are validated; an invalid one
// makes the query match no row. Tables without a `value` column (pressure,
// insulin, insulinpump) leave a value condition out.

QString SQL_GlucoseStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days,
                         const QString& bloodTypes);
QString SQL_Glucose_HiLoAvgSD(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                              OleDate timeUntil, const QString& criteria, const QString& days,
                              const QString& bloodTypes);
QString SQL_Glucose_HiLoAvgSD_Weekday(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                      OleDate timeUntil, const QString& criteria, const QString& days,
                                      const QString& bloodTypes);
QString SQL_Intakes_HiLoAvgSD(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                              OleDate timeUntil, const QString& criteria, const QString& days);
// The insulin statistics take the groups of database/insulin_groups.h: mode 1
// bolus, 2 basal (pump rates included), 3 rapid bolus, 0 and any other every
// unit of an entry. Counts, means, minima and deviations are over the doses
// given: an entry without units of the group is left out.
QString SQL_Insulin_HiLoAvgSD(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                              OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                              const QString& days);
QString SQL_IntakesStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_InsulinStats(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days);
// The total (column "Total") of the pump table's units of a statistics mode:
// 1 and 11 its boluses (types 2 and 3), 2 its basal rates (type 1); over the
// rows holding such units. Any other mode gives the empty text. The pump
// table has no patient column: the patient is not asked for.
QString SQL_PumpInsulinStats(qint16 mode, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_ActivityStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                          OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_PressureStats(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                          OleDate timeUntil, const QString& criteria, const QString& days);
// The number of pressure readings (column iCountReadings): the entries with a
// measured systolic or diastolic pressure, over the selection of
// SQL_PressureStats.
QString SQL_PressureReadings(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days);
// The same measurements' systolic, diastolic and pulse averages as the
// database computes them, not cut to whole numbers (AvgSys, AvgDia, AvgPulse).
QString SQL_PressureAverages(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days);

// Daily sums; the patient numbers and the value condition are not used.
QString SQL_Intakes_Sum(qint16 patientId, qint16 unused, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days);
// Per day the sums of the insulin groups: BolusIE, BasalIE and RapidIE; on
// days with pump-table doses a second row with their boluses and basal rates
// (BolusIE, BasalIE; RapidIE 0).
QString SQL_Insulin_Sum(qint16 patientId, qint16 unused, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days);
// Per day: the bolus and basal group sums (BolusIE, BasalIE; rapid 0), on
// days with pump-table doses their boluses and basal rates (BolusIE, BasalIE;
// rapid 0) and, on days with rapid boluses, the rapid group's sum (BolusIE;
// rapid 1), ordered by day: a day may have two rows of rapid 0.
QString SQL_Insulin_SumRapid(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days);

// Per-hour aggregates of glucose, bread units and insulin.
QString SQL_GlucoseValuePerHour(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                OleDate timeUntil, const QString& criteria, const QString& days,
                                const QString& bloodTypes);
QString SQL_BEValuePerHour(qint32 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                           OleDate timeUntil, const QString& criteria, const QString& days);
// Mode 0 injections (every unit) and pump doses, 1 bolus, 2 basal, 3 rapid
// bolus group, 5 all pump entries, 6 pump type 1, 7... (see the type column),
// 10 meals, 11 the bolus column given as bolus (rapid included) with the pump
// table's boluses (types 2 and 3), 12 the basal group with the pump table's
// basal rates (type 1): 11 and 12 hold every unit once; 13 the bolus group
// (rapid left out) with the pump table's boluses; any other mode gives the
// empty text. The insulin parts count and average the doses given only.
// Modes 11 to 13 give up to two rows an hour, one of each table.
QString SQL_InsulinValuePerHour(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                                OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                                const QString& days);

// The health-pass targets of one quarter, or (before) of every earlier
// quarter, newest first; no condition when quarter or year is 0.
QString SQL_GetHealthPassSettings(qint16 quarter, qint16 year, bool before);

}  // namespace zevaro::database
