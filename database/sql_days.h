#pragma once

#include <QString>

#include "database/sql_literals.h"

namespace zevaro::database {

// The days of a period that hold entries of a kind (one row per day, column
// `vDate`, most with the day's count), and the insulin-pump queries. A patient
// number other than 0 adds "PAT_ID=n AND ". Conditions from outside are
// validated; tables without a `value` column leave a value condition out.

QString SQL_DaysWithData(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_DaysWithPressure(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days);
// The days with a measured systolic pressure (above 0), the readings that the
// period statistics count: a day with only a pulse entry (0/0) is left out.
QString SQL_DaysWithMeasuredPressure(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                     OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_DaysWithMedicaldata(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_DaysWithActivities(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                               OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_DaysWithGlucose(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                            OleDate timeUntil, const QString& criteria, const QString& days,
                            const QString& bloodTypes);
QString SQL_DaysWithDoctor(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                           OleDate timeUntil, const QString& criteria, const QString& days);
QString SQL_DaysWithIntakes(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                            OleDate timeUntil, const QString& criteria, const QString& days);
// Mode 0 any insulin entry; 1, 2, 3 a dose of the bolus, basal or rapid group
// (database/insulin_groups.h); 11 a dose of the bolus or the rapid group (the
// bolus column given as bolus); with the day's number of such doses.
QString SQL_DaysWithInsulin(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                            OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                            const QString& days);
// The days with a dose of an insulin group in the insulin table or in the
// pump table, each day once: mode 1 the bolus group with the pump's boluses
// (types 2 and 3), 2 the basal group with the pump's basal rates (type 1), 11
// the bolus and the rapid groups with the pump's boluses, 3 the rapid group
// (the pump table holds no rapid boluses). One row (vDate) per day.
QString SQL_DaysWithInsulinDoses(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                                 OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                                 const QString& days);

// Non-rapid insulin entries with a pump event: mode 0 event 110 + number
// (pump bolus type), mode 1 event 114 + number (basal profile); per hour.
QString SQL_PumpProfile(qint16 patientId, qint16 mode, qint16 number, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days);
// The same entries one by one; mode 2 takes every pump rate entry.
QString SQL_PumpRates(qint16 patientId, qint16 mode, qint16 number, OleDate dateFrom, OleDate dateUntil,
                      OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days);

}  // namespace zevaro::database
