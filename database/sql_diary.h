#pragma once

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database {

// Query texts over the diary tables. A record id other than 0 selects that one
// record; record id 0 lists the period (both days included) within the time
// window (a window whose end lies before its start wraps over midnight),
// restricted by the value condition, weekday list and bloodtype list, each
// validated first (an invalid one makes the query match no row).

QString SQL_Glucose(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                    const QString& criteria, const QString& days, const QString& bloodTypes);
QString SQL_Glucose_SpeedQRY(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days,
                             const QString& bloodTypes);
// The pressure table has no `value` column: a value condition adds nothing.
QString SQL_Pressure(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                     const QString& criteria, const QString& days);
// `typeSelector` adds nothing to the text. The insulin table has no `value`
// column: a value condition adds nothing. `order` is a column list; empty (or
// not a plain column list) orders by vdate, vtime.
QString SQL_Insulin(qint32 id, qint16 typeSelector, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                    OleDate timeUntil, const QString& criteria, const QString& days, const QString& order);
QString SQL_intakes(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                    const QString& criteria, const QString& days, const QString& order);
QString SQL_medicaldata(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                        const QString& criteria, const QString& days);
QString SQL_activities(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                       const QString& criteria, const QString& days);

// Aggregates per day (`lvalue`, the blood-pressure figures) and the highest
// glucose (`lmax`); a patient number other than 0 adds "PAT_ID=n AND ".
QString SQL_GlucoseAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days,
                       const QString& bloodTypes);
QString SQL_intakesAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_PressureAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                        OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_GlucoseMax(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days,
                       const QString& bloodTypes);

// Laboratory results and doctor visits, newest first, whole days; a date from
// of 0 lists every day. `visitTypes` "" or "0" lists every type.
QString SQL_Labor(qint32 id, OleDate dateFrom, OleDate dateUntil);
QString SQL_Doctor(qint32 id, OleDate dateFrom, OleDate dateUntil, qint32 unused, const QString& visitTypes);

QString SQL_GetPreferredInsulin();

// Count, last and first date of the dated entries of a diary table; a name
// that is not a diary table gives the empty text.
QString SQL_GetDateRange(const QString& table);

// Deletion statement for one entry kind (0 glucose, 1 pressure, 2 insulin,
// 3 intakes, 4 activities, 5 medicaldata, 10 patdat_doctor): the record with
// the id, or exactly the entries the kind's list query returns for the same
// period, window, value condition and weekdays.
QString SQL_DeleteData(qint16 kind, qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days);

// The table of an entry kind, empty for a kind without one.
QString tableOfEntryKind(qint16 kind);

}  // namespace zevaro::database
