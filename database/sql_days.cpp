/*
 * Builds the SELECT texts that find the days with entries in a table, mostly with a count per day,
 * and the texts for pump profiles and rates. Each builder records its name with fragments::enter,
 * then joins a head naming table and columns to the conditions. Selection::after writes these for
 * the day queries, pumpCondition for the pump queries. The functions return Jet SQL and run
 * nothing; an invalid criterion or weekday list still gives a statement, but one that matches no
 * row.
 */
#include "database/sql_days.h"

#include <QStringList>

#include "database/insulin_groups.h"
#include "database/pressure_measured.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

namespace {

// The selection shared by the days-with-data builders, appended to `head`:
// patient condition (one blank after a head that does not end in one), date
// range, time window, value condition (where the table has a `value` column),
// bloodtype condition (glucose) and weekday condition.
struct Selection {
  // 0 stands for no patient condition.
  qint16 patientId;
  OleDate dateFrom, dateUntil, timeFrom, timeUntil;
  QString criteria, days;

  // The head must end where a condition may follow, after WHERE or AND. For patient 3 a head
  // ending in "WHERE" continues as " PAT_ID=3 AND (vdate BETWEEN ...) AND(vtime BETWEEN ...) ".
  // For patient 0 the period follows directly, and its opening parenthesis separates it from the
  // keyword. Pass hasValue as false for a table without a value column, or the engine would be
  // asked for a column it lacks.
  QString after(const QString& head, bool hasValue, const QString& bloodTypes = QString()) const {
    QString text = head;
    if (patientId != 0) {
      if (!text.isEmpty() && !text.endsWith(u' ')) text += u' ';
      text += u"PAT_ID="_s + fragments::number(patientId) + u" AND "_s;
    }
    text += fragments::period(dateFrom, dateUntil) + u" AND"_s + fragments::timeWindow(timeFrom, timeUntil);
    text += hasValue ? valueClause(criteria) : valueClauseWithoutValueColumn(criteria);
    // Only glucose has a bloodtype column, so the other builders leave the default, which adds no
    // clause.
    text += bloodTypeClause(bloodTypes);
    // The text ends in a blank or, with a weekday condition, in a parenthesis. Either way the
    // callers can append GROUP BY without a blank of its own.
    return text + weekdayClause(days);
  }
};

}  // namespace

QString SQL_DaysWithData(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                         OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithData");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  struct Member {
    const char* table;
    bool hasValue;
  };
  // hasValue follows the schema: pressure has BPSys and BPDia, insulin has bolusie and basalie,
  // and patdat_doctor has no amount at all. A valid criterion such as "> 180" therefore narrows
  // glucose, intakes and activities and leaves the other three as they are.
  static constexpr Member kMembers[] = {{"glucose", true}, {"pressure", false},  {"insulin", false},
                                        {"intakes", true}, {"activities", true}, {"patdat_doctor", false}};
  QStringList selects;
  for (const Member& member : kMembers) {
    // The selection is built from the empty text, then follows the head.
    selects << u"SELECT DISTINCT vDate From "_s + QString::fromLatin1(member.table) + u" WHERE "_s +
                   selection.after(QString(), member.hasValue);
  }
  // UNION drops repeated rows, so a day with both a glucose reading and a meal appears once.
  return selects.join(QStringLiteral(" UNION "));
}

QString SQL_DaysWithPressure(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithPressure");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  // Grouping by day gives one row per date: three readings on one day make one row with
  // MeasuresPerDay 3. Days without a reading give no row.
  return selection.after(
             QStringLiteral("SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From pressure WHERE"),
             false) +
         u"GROUP BY pressure.vDate"_s;
}

QString SQL_DaysWithMeasuredPressure(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                     OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithMeasuredPressure");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  // The reading condition stands in the head, so a day whose rows all fail it drops out and
  // MeasuresPerDay counts only rows that pass.
  return selection.after(
             u"SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From pressure WHERE "_s +
                 pressureReadingCondition() + u" AND"_s,
             false) +
         u"GROUP BY pressure.vDate"_s;
}

QString SQL_DaysWithMedicaldata(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                                OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithMedicaldata");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  return selection.after(
             QStringLiteral("SELECT DISTINCTROW vDate , count (vdate) AS MedsPerDay From Medicaldata WHERE"),
             true) +
         u"GROUP BY Medicaldata.vDate"_s;
}

QString SQL_DaysWithActivities(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                               OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithActivities");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  // The criterion applies to the value column here: "> 30" adds " AND (value > 30) ", and
  // SportsPerDay counts just the entries that meet it.
  return selection.after(
             QStringLiteral("SELECT DISTINCTROW vDate , count (vdate) AS SportsPerDay From activities WHERE"),
             true) +
         u"GROUP BY activities.vDate"_s;
}

QString SQL_DaysWithGlucose(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                            OleDate timeUntil, const QString& criteria, const QString& days,
                            const QString& bloodTypes) {
  fragments::enter("SQL_DaysWithGlucose");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  // With bloodTypes "0" the rows stored without a blood type are counted too, as the clause reads
  // NULL as 0.
  return selection.after(
             QStringLiteral("SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From glucose WHERE"),
             true, bloodTypes) +
         u"GROUP BY glucose.vDate"_s;
}

QString SQL_DaysWithDoctor(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                           OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithDoctor");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  return selection.after(
             QStringLiteral(
                 "SELECT DISTINCTROW vDate , count (vdate) AS MeasuresPerDay From patdat_doctor WHERE"),
             false) +
         u"GROUP BY patdat_doctor.vDate"_s;
}

QString SQL_DaysWithIntakes(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                            OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DaysWithIntakes");
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  // The test in the head also removes rows whose value is NULL, so IntakesPerDay and BUPerDay come
  // out equal.
  return selection.after(
             // The days with a meal of an amount given: a negative amount (an
             // older file, an import) is no meal's bread units.
             QStringLiteral("SELECT DISTINCTROW vDate , count (vdate) AS IntakesPerDay, count(value) as "
                            "BUPerDay From intakes WHERE intakes.value>=0 AND "),
             true) +
         u"GROUP BY vDate"_s;
}

QString SQL_DaysWithInsulin(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                            OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                            const QString& days) {
  fragments::enter("SQL_DaysWithInsulin");
  QString head;
  // Mode 0 takes each insulin row and counts the two dose columns separately. Modes 1 to 3 and 11
  // keep only rows whose dose in the chosen group is above 0, so InjectionsPerDay leaves out empty
  // and zero doses.
  switch (mode) {
    case 0:
      // count() of a column skips NULL but counts a stored 0, so these are numbers of entries and
      // not sums of units.
      head = QStringLiteral(
          "SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay, count (bolusie) as "
          "InsulinPerDay, count(basalie) as InsulinBasalPerDay From insulin WHERE ");
      break;
    case 1:
    case 2:
    case 3:
      // The days on which a dose of the group was given, with their number
      // of doses.
      head = u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
             QString::fromLatin1(insulin_sql::forMode(mode)) + u">0 AND "_s;
      break;
    case 11:
      head = u"SELECT DISTINCTROW vDate , count (vdate) AS InjectionsPerDay From insulin WHERE "_s +
             QString::fromLatin1(insulin_sql::kBolusAndRapid) + u">0 AND "_s;
      break;
    default:
      break;  // no head: the engine refuses the text and the caller gets no rows
  }
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  return selection.after(head, false) + u"GROUP BY vDate"_s;
}

QString SQL_DaysWithInsulinDoses(qint16 patientId, qint16 mode, OleDate dateFrom, OleDate dateUntil,
                                 OleDate timeFrom, OleDate timeUntil, const QString& criteria,
                                 const QString& days) {
  fragments::enter("SQL_DaysWithInsulinDoses");
  const QString units = QString::fromLatin1(insulin_sql::forMode(mode));
  const Selection selection{patientId, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days};
  QString text = u"SELECT DISTINCT vDate From insulin WHERE "_s + units + u">0 AND "_s +
                 selection.after(QString(), false);
  // A null pointer means the mode has no counterpart in the pump table, and the insulin table
  // alone answers.
  const char* pump = insulin_sql::pumpForMode(mode);
  if (!pump) return text;
  // The pump table has no patient column: a patient condition there would
  // make the whole query fail. UNION: a day of both tables is one day.
  Selection pumpSelection = selection;
  // Changes a copy, so the period, time window, criterion and weekdays stay the same for both
  // halves. An invalid criterion thus empties the pump half as well.
  pumpSelection.patientId = 0;
  const QString pumpUnits = QString::fromLatin1(pump);
  return text + u" UNION SELECT DISTINCT vDate From insulinpump WHERE "_s + pumpUnits + u">0 AND "_s +
         pumpSelection.after(QString(), false);
}

namespace {

// Pump entries are not rapid; an entry stored without the mark is not rapid
// either, as the insulin groups count it.
const QString kNotRapid = QStringLiteral(" (rapid=false OR rapid IS NULL) AND ");

// Condition text of the pump queries, from the patient condition to the pump
// event.
QString pumpCondition(qint16 patientId, qint16 mode, qint16 number, OleDate dateFrom, OleDate dateUntil,
                      OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days,
                      bool rates) {
  QString text = patientId != 0 ? u"PAT_ID="_s + fragments::number(patientId) + u" AND "_s : QString();
  text += u' ' + fragments::period(dateFrom, dateUntil) + u" AND "_s +
          fragments::timeWindow(timeFrom, timeUntil) + valueClauseWithoutValueColumn(criteria) +
          weekdayClause(days);
  // The event code is the number plus a base set by the mode: number 1 gives 111 in mode 0 and 115
  // in mode 1. Mode 2 narrows the events only for SQL_PumpRates, which passes rates as true; other
  // modes add no event condition.
  if (mode == 0) text += u" AND event ="_s + fragments::number(number + 110);
  if (mode == 1) text += u" AND event ="_s + fragments::number(number + 114);
  if (mode == 2 && rates) text += u" AND (event=77 or event>=114)"_s;
  return text;
}

}  // namespace

QString SQL_PumpProfile(qint16 patientId, qint16 mode, qint16 number, OleDate dateFrom, OleDate dateUntil,
                        OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PumpProfile");
  QString head = QStringLiteral(
      "SELECT hour(vtime) as iHour, Sum(insulin.value) as iSUMValue,Avg(insulin.value) as iAVGValue, "
      "Count(insulin.value) AS [Values] From insulin WHERE ");
  // The insulin table has no value column, so the three aggregates are pointed at bolusie. The
  // search includes the table name, which leaves iSUMValue, iAVGValue and [Values] untouched.
  head.replace(u"insulin.value"_s, u"insulin.bolusie"_s, Qt::CaseInsensitive);
  // Rows are grouped by hour across the whole period, not per day. Entries of 1.0 at 08:10 and 2.0
  // at 08:40, even on different days, give hour 8 with sum 3.0, average 1.5 and count 2.
  return head + kNotRapid +
         pumpCondition(patientId, mode, number, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days,
                       false) +
         u" GROUP BY hour(vtime)"_s;
}

QString SQL_PumpRates(qint16 patientId, qint16 mode, qint16 number, OleDate dateFrom, OleDate dateUntil,
                      OleDate timeFrom, OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PumpRates");
  // Returns single entries in order of time instead of totals per hour. kNotRapid ends in AND, so
  // the condition text can follow at once.
  return u"SELECT * From insulin WHERE "_s + kNotRapid +
         pumpCondition(patientId, mode, number, dateFrom, dateUntil, timeFrom, timeUntil, criteria, days,
                       true) +
         u" ORDER BY vdate, vtime"_s;
}

}  // namespace zevaro::database
