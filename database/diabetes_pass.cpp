/*
 * Gathers the figures of one calendar quarter for the diabetes pass from several tables of the
 * diary file, and reads the agreed targets of a quarter. The quarter is first turned into a span
 * of dates, which then limits every query of the pass and also serves as divisor for the per-day
 * rates. Laboratory values come before the diary averages, because those fill in only for what the
 * laboratory left at -1. Both result records start from their defaults, and a column without a
 * value leaves its default standing.
 */
#include "database/diabetes_pass.h"

#include <QDate>

#include "common/trace_log.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_literals.h"
#include "database/sql_statistics.h"
#include "database/stat_figures.h"

namespace zevaro::database {

namespace diabetes_pass {

// The last day is found by stepping to the start of the next quarter and one day back, which takes
// care of month lengths and leap years. Quarter 1 of 2024 runs from 1 January to 31 March: daysTo
// gives 90, and the added 1 counts both end days, making 91.
QuarterSpan quarterSpan(int quarter, int year) {
  const QDate first = QDate(year, 1, 1).addMonths(3 * (quarter - 1));
  const QDate last = first.addMonths(3).addDays(-1);
  QuarterSpan span;
  span.first = automation::toOleDate(first);
  span.last = automation::toOleDate(last);
  span.days = static_cast<int>(first.daysTo(last)) + 1;
  return span;
}

}  // namespace diabetes_pass

namespace {

// The latest value of a laboratory column: the first non-empty one, newest first.
template <typename Field>
void latestLabValue(ReaderQuery& labs, const QString& column, Field& field) {
  // The -1 is both the result for "none" and the signal to go on searching, so a stored -1 is
  // passed over like an empty cell.
  field = -1;
  // The same query serves one column after another, so each search has to go back to the first
  // row.
  if (!labs.isOpen() || !labs.moveFirst()) return;
  for (; !labs.atEnd() && field == -1; labs.moveNext()) readInto(field, labs.field(column));
}

// Ties a visit type to the three summary fields it fills, through member pointers, so that one
// loop can serve every type. A further type needs its fields in the summary and a row in the table
// below.
struct VisitFields {
  int kind;
  int16_t DiabetesPassSummary::*count;
  int16_t DiabetesPassSummary::*ok;
  OleDate DiabetesPassSummary::*date;
};
constexpr VisitFields kVisits[] = {
    {1, &DiabetesPassSummary::nVisits1, &DiabetesPassSummary::bVisitOk1, &DiabetesPassSummary::dtVisit1},
    {2, &DiabetesPassSummary::nVisits2, &DiabetesPassSummary::bVisitOk2, &DiabetesPassSummary::dtVisit2},
    {3, &DiabetesPassSummary::nVisits3, &DiabetesPassSummary::bVisitOk3, &DiabetesPassSummary::dtVisit3},
    {4, &DiabetesPassSummary::nVisits4, &DiabetesPassSummary::bVisitOk4, &DiabetesPassSummary::dtVisit4},
    {7, &DiabetesPassSummary::nVisits7, &DiabetesPassSummary::bVisitOk7, &DiabetesPassSummary::dtVisit7},
};

void readPass(ReaderSession& session, const diabetes_pass::QuarterSpan& span, bool useDiary,
              DiabetesPassSummary& r) {
  // The text begins with a blank and is placed directly behind WHERE or between other conditions;
  // BETWEEN includes both end days.
  const QString quarter =
      " vdate BETWEEN " + SQL_FormatDate(span.first) + " AND " + SQL_FormatDate(span.last);
  constexpr auto dynaset = RecordsetType::Dynaset;
  constexpr auto snapshot = RecordsetType::Snapshot;

  readInto(
      r.nWeightDays,
      session
          .firstRow(
              " SELECT count(iweight) as iNum, avg(iweight) as AvgWeight FROM day_info WHERE iWeight>0 AND " +
                  quarter,
              dynaset)
          .field("iNum"));
  // Newest first and only weights above 0, so the first row is the last real weighing, not a later
  // day without one.
  readInto(r.sWeightLast, session
                              .firstRow(" SELECT vdate, iweight FROM day_info WHERE " + quarter +
                                            " AND iWeight> 0 ORDER BY vdate DESC",
                                        dynaset)
                              .field("iweight"));
  readInto(
      r.nHypos,
      session
          .firstRow("SELECT count(value) as iCount FROM glucose WHERE " + quarter + " AND event=9", dynaset)
          .field("iCount"));

  // Time of day as a fraction of a day: 82800 + 3540 + 59 = 86399 seconds, divided by 86400, is
  // just under 1, so the window from 0 covers the whole day up to its last second.
  const OleDate endOfDay = (23 * 3600.0 + 59 * 60.0 + 59) / 86400.0;
  // The readings counted are those with a measured systolic or diastolic
  // pressure, as the period statistics count them.
  readInto(r.nPassBP,
           session.firstRow(SQL_PressureReadings(0, span.first, span.last, 0, endOfDay, "", ""), snapshot)
               .field("iCountReadings"));
  // The means rounded to whole mmHg, halves to even, as the period
  // statistics round them, so that the pass and the statistics agree.
  const ReaderQuery means =
      session.firstRow(SQL_PressureAverages(0, span.first, span.last, 0, endOfDay, "", ""), snapshot);
  readInto(r.iPassSysAvg, means.field("AvgSys"));
  readInto(r.iPassDiaAvg, means.field("AvgDia"));
  // The divisor is the length of the whole quarter, not the number of days with readings: 180
  // readings in a quarter of 90 days give 2 per day.
  if (const auto perDay = divide(r.nPassBP, span.days)) storeSingle(r.sPassBPPerDay, *perDay);

  // Descending dates are what makes the first value found in a column the latest one. Since the
  // columns are searched separately, the values may come from different laboratory rows.
  ReaderQuery labs =
      session.open("SELECT * FROM patdat_labs WHERE " + quarter + " ORDER BY vdate DESC", snapshot);
  latestLabValue(labs, "dhba", r.sHbA1);
  latestLabValue(labs, "dhbac", r.sHbA1c);
  latestLabValue(labs, "ichol", r.iChol);
  latestLabValue(labs, "ialbu", r.iAlbu);
  latestLabValue(labs, "ihdl", r.iHDL);
  latestLabValue(labs, "ildl", r.iLDL);
  latestLabValue(labs, "GLUC_NUE", r.iGlucoseFasting);
  latestLabValue(labs, "GLUC_PP", r.iGlucosePP);
  latestLabValue(labs, "itri", r.iTri);
  latestLabValue(labs, "icreatinin", r.sCreatinin);

  // Must follow the laboratory search, as the -1 it leaves behind is the condition for using the
  // diary.
  if (useDiary && r.iGlucoseFasting == -1) {
    const ReaderQuery fasting =
        session.firstRow("SELECT avg(value) as iGlucose, count(value) as iCount FROM glucose WHERE " +
                             quarter + " AND event=1",
                         snapshot);
    readInto(r.nGlucoseFasting, fasting.field("iCount"));
    readInto(r.iGlucoseFasting, fasting.field("iGlucose"));
    // The figure comes from the diary only when the diary holds a reading.
    if (r.nGlucoseFasting > 0) r.bFastingFromDiary = -1;
  }
  // Runs even without useDiary, because the count is needed for the readings per day; the average
  // is used only as a fallback. It covers all glucose readings of the quarter, with no condition
  // on the event.
  const ReaderQuery all = session.firstRow(
      "SELECT avg(value) as iGlucose, count(value) as iCount FROM glucose WHERE " + quarter, snapshot);
  readInto(r.nGlucose, all.field("iCount"));
  if (useDiary && r.iGlucosePP == -1) {
    readInto(r.iGlucosePP, all.field("iGlucose"));
    // An average over no rows is Null and leaves the -1 in place, so the mark is tied to the
    // count.
    if (r.nGlucose > 0) r.bPPFromDiary = -1;
  }
  if (const auto perDay = divide(r.nGlucose, span.days)) storeSingle(r.sGlucosePerDay, *perDay);

  readInto(r.nHospitalDays, session
                                .firstRow("SELECT count(bHospital) as iCount FROM day_info WHERE " + quarter +
                                              " AND bHospital=true",
                                          snapshot)
                                .field("iCount"));
  readInto(r.nIllnessDays, session
                               .firstRow("SELECT count(bIllness) as iCount FROM day_info WHERE " + quarter +
                                             " AND bIllness=true",
                                         snapshot)
                               .field("iCount"));

  for (const VisitFields& visit : kVisits) {
    ReaderQuery visits = session.open("SELECT * FROM patdat_doctor WHERE " + quarter +
                                          " AND typ=" + QString::number(visit.kind) + " ORDER BY vdate DESC",
                                      snapshot);
    const auto count = visits.countRows();
    // A type without visits keeps count 0, date 0 and mark 0, and the loop goes on with the next
    // type.
    if (!count || !visits.moveFirst()) continue;
    storeNearest(r.*visit.count, static_cast<double>(*count));
    // After moveFirst the query stands on the newest visit, so the date and the mark both describe
    // that one, while the count covers the quarter.
    readInto(r.*visit.date, visits.field("vdate"));
    readInto(r.*visit.ok, visits.field("bIsOk"));
  }
}

}  // namespace

int16_t db_GetDiabetesPass(const QString& DatabaseName, int16_t quarter, int16_t year,
                           DiabetesPassSummary& summary, bool UseDiary) {
  common::enterProcedure("sql!db_GetDiabetesPass");
  const auto span = diabetes_pass::quarterSpan(quarter, year);
  // The caller's summary is replaced as a whole, so no figure of an earlier quarter remains where
  // this one has none.
  DiabetesPassSummary assembled;
  {
    ReaderSession session(DatabaseName, true);
    readPass(session, span, UseDiary, assembled);
  }
  summary = assembled;
  return 0;
}

int16_t db_GetHealthPassSettings(const QString& DatabaseName, int16_t year, int16_t quarter,
                                 HealthPassTargets& targets, bool Before) {
  common::enterProcedure("sql!db_GetHealthPassSettings");
  // Every target -1, and no quarter of an earlier read left behind.
  targets = HealthPassTargets{};
  // A year or quarter of 0 names no quarter; the file is not opened and the targets stay at -1.
  if (year == 0 || quarter == 0) return 0;

  ReaderSession session(DatabaseName, true);
  ReaderQuery row = session.open(SQL_GetHealthPassSettings(quarter, year, Before));
  const bool found = row.isOpen() && row.moveFirst() && !row.atEnd();
  if (!found) return 0;
  // Quarter and year are taken from the row, not from the arguments: with Before set the row
  // belongs to an earlier quarter, and the caller learns here which one.
  readInto(targets.quarter, row.field("quarter"));
  readInto(targets.year, row.field("year"));
  readInto(targets.iWeight, row.field("iWeight"));
  readInto(targets.iPressureSys, row.field("iPressureSys"));
  readInto(targets.iPressureDia, row.field("iPressureDia"));
  readInto(targets.iGlucoseMax_sober, row.field("iGlucoseMax_sober"));
  readInto(targets.iGlucoseMin_sober, row.field("iGlucoseMin_sober"));
  readInto(targets.iGlucoseMax, row.field("iGlucoseMax"));
  readInto(targets.iGlucoseMin, row.field("iGlucoseMin"));
  readInto(targets.dHba, row.field("dHba"));
  readInto(targets.dHbac, row.field("dHbac"));
  readInto(targets.nBGMeasures, row.field("nBGMeasures"));
  readInto(targets.nBPMeasures, row.field("nBPMeasures"));
  readInto(targets.iCholesterol, row.field("iCholesterol"));
  readInto(targets.ihdl, row.field("ihdl"));
  readInto(targets.ildl, row.field("ildl"));
  readInto(targets.iTriglycerids, row.field("iTriglycerids"));
  readInto(targets.iCreatinin, row.field("iCreatinin"));
  readInto(targets.iAlbuminury, row.field("iAlbuminury"));
  readInto(targets.iHypos, row.field("iHypos"));
  return -1;
}

}  // namespace zevaro::database
