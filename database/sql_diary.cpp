/*
 * Builds the SQL texts that list, summarise and delete diary records; each function only returns a
 * string and runs nothing. The list functions, apart from SQL_Glucose_SpeedQRY, hand a SELECT head
 * and their conditions to one helper, which chooses between a single record by id and a period
 * with a time window. The daily averages and the glucose maximum put an optional patient number
 * before the same period and window, while laboratory and doctor texts form their own WHERE part.
 * Pieces are joined by plain concatenation, so the blanks and ANDs at their edges matter.
 */
#include "database/sql_diary.h"

#include "database/pressure_measured.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

using fragments::number;

namespace {

// Begins without a blank, so the text placed before it must end in one, as the time window does.
const QString kOrderByDateTime = QStringLiteral("ORDER BY vdate, vtime");

// "(vdate BETWEEN ...) AND" and the time window, as the list builders join them.
QString periodAndWindow(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil) {
  // For 1 to 31 March 2024, 08:00 to 12:30, this gives "(vdate BETWEEN #3/1/2024# AND #3/31/2024#)
  // AND(vtime BETWEEN #08:00# AND #12:30:59#) ". The window is always present: an end time of 0
  // with a start of 0 keeps only the first minute of the day, it does not mean "no limit".
  return fragments::period(dateFrom, dateUntil) + u" AND"_s + fragments::timeWindow(timeFrom, timeUntil);
}

// The result ends in AND, so it must stand directly after WHERE with another condition behind it.
// Number 0 gives no text, and the query then covers the rows of all patients.
QString patientCondition(qint16 patientId) {
  return patientId != 0 ? u"PAT_ID="_s + number(patientId) + u" AND "_s : QString();
}

// List builder of a table that has a `value` column.
QString listQuery(const QString& head, qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                  OleDate timeUntil, const QString& conditions, const QString& closing) {
  // An id overrides everything else: period, window, conditions and closing are dropped, so a
  // record is found even when it lies outside the dates passed along.
  if (id != 0) return head + u"ID="_s + number(id);
  return head + periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + conditions + closing;
}

// An order text that fails the check and an empty one both fall back to date and time. The
// caller's text enters the statement only in its normalized form.
QString orderClause(const QString& order) {
  const auto normalized = normalizeOrderText(order);
  if (!normalized || normalized->isEmpty()) return kOrderByDateTime;
  return u"ORDER BY "_s + *normalized;
}

}  // namespace

QString SQL_Glucose(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                    const QString& criteria, const QString& days, const QString& bloodTypes) {
  fragments::enter("SQL_Glucose");
  return listQuery(QStringLiteral("SELECT  * FROM glucose WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClause(criteria) + weekdayClause(days) + bloodTypeClause(bloodTypes),
                   kOrderByDateTime);
}

QString SQL_Glucose_SpeedQRY(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                             OleDate timeUntil, const QString& criteria, const QString& days,
                             const QString& bloodTypes) {
  fragments::enter("SQL_Glucose_SpeedQRY");
  const QString head = QStringLiteral("SELECT id, vdate, vtime, value, event, bloodtype FROM glucose WHERE ");
  // Unlike listQuery, this keeps the ordering for a single record too, and the blank separates it
  // from the number: id 5 ends in "ID=5 ORDER BY vdate, vtime".
  if (id != 0) return head + u"ID="_s + number(id) + u' ' + kOrderByDateTime;
  return head + periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + bloodTypeClause(bloodTypes) +
         valueClause(criteria) + weekdayClause(days) + kOrderByDateTime;
}

QString SQL_Pressure(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                     const QString& criteria, const QString& days) {
  fragments::enter("SQL_Pressure");
  return listQuery(QStringLiteral("SELECT  * FROM pressure WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClauseWithoutValueColumn(criteria) + weekdayClause(days),
                   kOrderByDateTime);
}

QString SQL_Insulin(qint32 id, qint16 typeSelector, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                    OleDate timeUntil, const QString& criteria, const QString& days, const QString& order) {
  fragments::enter("SQL_Insulin");
  (void)typeSelector;  // every type is listed
  return listQuery(QStringLiteral("SELECT * FROM insulin WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClauseWithoutValueColumn(criteria) + weekdayClause(days),
                   orderClause(order));
}

QString SQL_intakes(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                    const QString& criteria, const QString& days, const QString& order) {
  fragments::enter("SQL_intakes");
  return listQuery(QStringLiteral("SELECT * FROM intakes WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClause(criteria) + weekdayClause(days), orderClause(order));
}

QString SQL_medicaldata(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                        const QString& criteria, const QString& days) {
  fragments::enter("SQL_medicaldata");
  return listQuery(QStringLiteral("SELECT * FROM medicaldata WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClause(criteria) + weekdayClause(days), kOrderByDateTime);
}

QString SQL_activities(qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                       const QString& criteria, const QString& days) {
  fragments::enter("SQL_activities");
  return listQuery(QStringLiteral("SELECT * FROM activities WHERE "), id, dateFrom, dateUntil, timeFrom,
                   timeUntil, valueClause(criteria) + weekdayClause(days), kOrderByDateTime);
}

QString SQL_GlucoseAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days,
                       const QString& bloodTypes) {
  fragments::enter("SQL_GlucoseAVG");
  return u"SELECT *, avg(value) as lvalue FROM glucose WHERE "_s + patientCondition(patientId) +
         periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + valueClause(criteria) +
         weekdayClause(days) + bloodTypeClause(bloodTypes) + u"group BY vdate"_s;
}

QString SQL_intakesAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_intakesAVG");
  // The average is taken per entry, not per day's total: intakes of 40 and 60 on one day give an
  // lvalue of 50. Entries outside the time window do not count.
  return u"SELECT avg(value) as lvalue,* FROM intakes WHERE "_s + patientCondition(patientId) +
         periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + valueClause(criteria) +
         weekdayClause(days) + u"Group BY vdate"_s;
}

QString SQL_PressureAVG(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                        OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_PressureAVG");
  // A day's ranges of the measured values only.
  const QString sys = measuredPressure("BPSYS");
  const QString dia = measuredPressure("BPDIA");
  // The measured-value expressions stand inside the aggregates and not in the WHERE part, so they
  // do not decide which days appear: a day gets its row as soon as one of its entries meets the
  // other conditions.
  return u"SELECT vdate, avg("_s + dia + u") as avgDIA, max("_s + dia + u") as maxDIA, min("_s + dia +
         u") as minDIA,avg("_s + sys + u") as avgSYS, max("_s + sys + u") as maxSYS, min("_s + sys +
         u") as minSYS FROM pressure WHERE "_s + patientCondition(patientId) +
         periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + valueClauseWithoutValueColumn(criteria) +
         weekdayClause(days) + u"group BY vdate"_s;
}

QString SQL_GlucoseMax(qint16 patientId, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days,
                       const QString& bloodTypes) {
  fragments::enter("SQL_GlucoseMax");
  // Without GROUP BY the aggregate yields exactly one row, even when no entry matches; lmax is
  // then null.
  return u"SELECT Max([value]) as [lmax] FROM glucose WHERE "_s + patientCondition(patientId) +
         periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) + valueClause(criteria) +
         bloodTypeClause(bloodTypes) + weekdayClause(days);
}

namespace {

// Id part and date part of the laboratory and doctor-visit texts.
QString idAndDateParts(qint32 id, OleDate dateFrom, OleDate dateUntil) {
  QString text = id != 0 ? u"WHERE ID="_s + number(id) : QString();
  if (dateFrom != 0.0) text += (id != 0 ? u" AND "_s : u" WHERE "_s) + fragments::period(dateFrom, dateUntil);
  return text;
}

}  // namespace

QString SQL_Labor(qint32 id, OleDate dateFrom, OleDate dateUntil) {
  fragments::enter("SQL_Labor");
  return u"SELECT * FROM patdat_labs "_s + idAndDateParts(id, dateFrom, dateUntil) +
         u" ORDER BY vdate DESC"_s;
}

QString SQL_Doctor(qint32 id, OleDate dateFrom, OleDate dateUntil, qint32 unused, const QString& visitTypes) {
  fragments::enter("SQL_Doctor");
  (void)unused;
  QString text = u"SELECT * FROM patdat_doctor "_s + idAndDateParts(id, dateFrom, dateUntil);
  const auto types = normalizeTypeList(visitTypes);
  // Three outcomes: a valid list such as 1,3 restricts the visits to those types, an empty list
  // adds no condition, and a list that fails the check still adds one, so that it cannot widen the
  // result to every type.
  if (!types || !types->isEmpty()) {
    // Repeats the tests of idAndDateParts to know whether a WHERE is already there; both places
    // must change together.
    const bool joined = id != 0 || dateFrom != 0.0;
    // Type codes are never negative, so an invalid list becomes IN (-1).
    text += (joined ? u" AND "_s : u" WHERE "_s) +
            (u" (typ IN ("_s + types.value_or(QStringLiteral("-1")) + u") )"_s);
  }
  return text + u" ORDER BY vdate DESC"_s;
}

QString SQL_GetPreferredInsulin() {
  fragments::enter("SQL_GetPreferredInsulin");
  return QStringLiteral("SELECT * FROM PreferredInsulin");
}

QString SQL_GetDateRange(const QString& table) {
  fragments::enter("SQL_GetDateRange");
  // The table name is joined into the statement as text, so only names listed here are accepted.
  // Case is ignored, and the caller's spelling is kept in the query.
  static const QStringList kDiaryTables = {
      QStringLiteral("glucose"),   QStringLiteral("pressure"),      QStringLiteral("insulin"),
      QStringLiteral("intakes"),   QStringLiteral("activities"),    QStringLiteral("medicaldata"),
      QStringLiteral("EventProt"), QStringLiteral("patdat_doctor"), QStringLiteral("patdat_labs"),
      QStringLiteral("day_info"),  QStringLiteral("insulinpump"),   QStringLiteral("memos")};
  if (!kDiaryTables.contains(table, Qt::CaseInsensitive)) return QString();
  // Entries with date 0 would otherwise become the minimum. Rows with a null date fail the
  // comparison as well. If nothing remains, ino is 0 and both dates are null.
  return u"SELECT COUNT(vdate) as ino, max(vdate) as vmax, min(vdate) as vmin FROM "_s + table +
         u" WHERE vdate<>cdate(0)"_s;
}

// SQL_DeleteData uses the same codes and keeps its own list of the kinds with a `value` column, so
// a new kind has to be considered in both.
QString tableOfEntryKind(qint16 kind) {
  switch (kind) {
    case 0:
      return QStringLiteral("glucose");
    case 1:
      return QStringLiteral("pressure");
    case 2:
      return QStringLiteral("insulin");
    case 3:
      return QStringLiteral("intakes");
    case 4:
      return QStringLiteral("activities");
    case 5:
      return QStringLiteral("medicaldata");
    case 10:
      return QStringLiteral("patdat_doctor");
    default:
      return QString();
  }
}

QString SQL_DeleteData(qint16 kind, qint32 id, OleDate dateFrom, OleDate dateUntil, OleDate timeFrom,
                       OleDate timeUntil, const QString& criteria, const QString& days) {
  fragments::enter("SQL_DeleteData");
  QString text = u"DELETE * FROM "_s + tableOfEntryKind(kind) + u" WHERE "_s;
  // With an id only that record is deleted, and period, window and conditions are ignored, as in
  // listQuery.
  if (id != 0) return text + u"ID="_s + number(id);
  // Pressure, insulin and doctor visits have no `value` column; their list
  // queries leave a value condition out, and so does the deletion.
  const bool hasValue = kind == 0 || kind == 3 || kind == 4 || kind == 5;
  // There is no bloodtype or patient condition: for glucose, entries of every blood type in the
  // range are deleted.
  return text + u' ' + periodAndWindow(dateFrom, dateUntil, timeFrom, timeUntil) +
         (hasValue ? valueClause(criteria) : valueClauseWithoutValueColumn(criteria)) + weekdayClause(days);
}

}  // namespace zevaro::database
