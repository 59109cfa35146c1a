#include "database/period_stats.h"

#include <algorithm>
#include <cmath>

#include "common/library_state.h"
#include "common/trace_log.h"
#include "database/patient_settings.h"
#include "database/pressure_measured.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_criteria.h"
#include "database/sql_days.h"
#include "database/sql_diary.h"
#include "database/sql_literals.h"
#include "database/sql_statistics.h"
#include "database/stat_figures.h"
#include "database/weekday_days.h"
#include "platform/automation/error_state.h"
#include "platform/jet/jet_errors.h"

namespace zevaro::database {

namespace period_stats {

int periodDays(OleDate dateFrom, OleDate dateUntil) {
  return static_cast<int>(std::floor(dateUntil) - std::floor(dateFrom)) + 1;
}

void MValueSums::add(double value) {
  if (value == 1 || value <= 0) return;
  s80 += std::pow(std::fabs(10.0 * std::log10(value / 80.0)), 3);
  s120 += std::pow(std::fabs(10.0 * std::log10(value / 120.0)), 3);
}

std::optional<double> mValue(double sum, double readings, double range) {
  const auto mean = divide(sum, readings);
  if (!mean) return std::nullopt;
  return *mean + range / 20.0;
}

void fillGlucoseShares(PeriodStats& stats) {
  // Each share is count / (total / 100), in this order.
  const auto share = [&](int16_t& field, int32_t count) {
    if (const auto hundredth = divide(stats.nBG, 100.0))
      if (const auto q = divide(count, *hundredth)) storeNearest(field, *q);
  };
  share(stats.pBGHypo, stats.nBGHypo);
  share(stats.pBGHyper, stats.nBGHyper);
  share(stats.pBGTarget, stats.nBGTarget);
  storeNearest(stats.nBGNormal,
               static_cast<double>(stats.nBG) - (static_cast<double>(stats.nBGHyper) + stats.nBGHypo));
  share(stats.pBGNormal, stats.nBGNormal);
}

}  // namespace period_stats

namespace {

using period_stats::periodDays;

// The selection every query of a period takes, as the caller passed it.
struct Selection {
  OleDate dateFrom, dateUntil, timeFrom, timeUntil;
  QString criteria, days, bloodTypes;
};

// The days with entries of a block: the row count of its days-with query, or
// nothing when the block has no data or the count cannot be read.
std::optional<long> daysWithEntries(ReaderSession& session, const QString& sql) {
  ReaderQuery days = session.open(sql);
  const auto count = days.countRows();
  if (!count || *count <= 0) return std::nullopt;
  return count;
}

QString number(int value) {
  return QString::number(value);
}

void glucoseBlock(ReaderSession& session, const Selection& s, const PatientSettings& limits,
                  PeriodStats& stats) {
  const auto days =
      daysWithEntries(session, SQL_DaysWithGlucose(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil,
                                                   s.criteria, s.days, s.bloodTypes));
  if (!days) return;
  storeNearest(stats.nBGDays, static_cast<double>(*days));

  // The one summary row gives the count, average, deviation and extremes.
  const QString summarySql =
      SQL_GlucoseStats(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days, s.bloodTypes);
  const ReaderQuery summary = session.firstRow(summarySql);
  readInto(stats.nBG, summary.field("Values"));
  readInto(stats.iBGAvg, summary.field("iAVGValue"));
  readInto(stats.iBGSD, summary.field("iSD"));

  // Target, hypo and hyper counts over every reading of the window: the
  // caller's value condition gives way to one built from the limits.
  const auto countWith = [&](int32_t& field, const QString& condition) {
    const ReaderQuery counted = session.firstRow(SQL_GlucoseStats(
        0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, condition, s.days, s.bloodTypes));
    if (counted.isOpen()) readInto(field, counted.field("values"));
  };
  countWith(stats.nBGTarget, " BETWEEN " + number(limits.BGTargetMin) + " AND " + number(limits.BGTargetMax));
  countWith(stats.nBGHypo, " <" + number(limits.BGHypo));
  countWith(stats.nBGHyper, " >" + number(limits.BGHyper));
  period_stats::fillGlucoseShares(stats);

  // M-values over every selected reading, whatever its mark.
  period_stats::MValueSums sums;
  ReaderQuery readings = session.open(
      SQL_Glucose_SpeedQRY(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days, ""));
  if (readings.isOpen() && readings.moveFirst()) {
    for (; !readings.atEnd(); readings.moveNext())
      if (const auto value = cellNumber(readings.field("value"))) sums.add(*value);
  }
  readInto(stats.iBGMin, summary.field("MinValue"));
  readInto(stats.iBGMax, summary.field("MaxValue"));
  const auto max = cellNumber(summary.field("MaxValue"));
  const auto min = cellNumber(summary.field("MinValue"));
  const auto readingsCount = cellNumber(summary.field("values"));
  if (max && min && readingsCount) {
    const double range = *max - *min;
    if (const auto m = period_stats::mValue(sums.s80, *readingsCount, range))
      storeNearest(stats.iMValue80, *m);
    if (const auto m = period_stats::mValue(sums.s120, *readingsCount, range))
      storeNearest(stats.iMValue120, *m);
  }
  if (const auto perDay = divide(stats.nBG, stats.nBGDays)) storeSingle(stats.sBGPerDay, *perDay);
}

// One insulin group: its days with entries and its total. The per-day figure
// divides by the given number of days (the period's or the group's).
struct InsulinGroup {
  int16_t mode;
  float PeriodStats::*total;
  float PeriodStats::*perDay;
  int16_t PeriodStats::*days;
};
constexpr InsulinGroup kInsulinGroups[] = {
    {1, &PeriodStats::sBolusTotal, &PeriodStats::sBolusPerDay, &PeriodStats::nBolusDays},
    {2, &PeriodStats::sBasalTotal, &PeriodStats::sBasalPerDay, &PeriodStats::nBasalDays},
    {3, &PeriodStats::sRapidTotal, &PeriodStats::sRapidPerDay, &PeriodStats::nRapidDays},
};

void insulinBlock(ReaderSession& session, const Selection& s, PeriodStats& stats,
                  std::optional<int> periodDivisor) {
  for (const InsulinGroup& group : kInsulinGroups) {
    // The group's doses of both tables: the insulin table's and the pump
    // table's (its boluses in the bolus group, its basal rates in the basal
    // group), each day once.
    const auto days =
        daysWithEntries(session, SQL_DaysWithInsulinDoses(0, group.mode, s.dateFrom, s.dateUntil, s.timeFrom,
                                                          s.timeUntil, s.criteria, s.days));
    if (!days) continue;
    storeNearest(stats.*group.days, static_cast<double>(*days));
    const ReaderQuery totals = session.firstRow(SQL_InsulinStats(
        0, group.mode, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
    std::optional<double> total = cellNumber(totals.field("Total"));
    const QString pumpSql = SQL_PumpInsulinStats(group.mode, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil,
                                                 s.criteria, s.days);
    if (!pumpSql.isEmpty()) {
      const ReaderQuery pump = session.firstRow(pumpSql);
      if (const auto units = cellNumber(pump.field("Total"))) total = total.value_or(0) + *units;
    }
    if (total) storeSingle(stats.*group.total, *total);
    const double divisor = periodDivisor ? *periodDivisor : stats.*group.days;
    if (const auto perDay = divide(stats.*group.total, divisor)) storeSingle(stats.*group.perDay, *perDay);
  }
}

void mealBlock(ReaderSession& session, const Selection& s, PeriodStats& stats, bool roundToOneDecimal) {
  const auto days = daysWithEntries(
      session, SQL_DaysWithIntakes(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  if (!days) return;
  storeNearest(stats.nBUDays, static_cast<double>(*days));
  const ReaderQuery totals = session.firstRow(
      SQL_IntakesStats(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  const auto total = cellNumber(totals.field("Total"));
  if (!total) return;
  if (!storeSingle(stats.sBUTotal, roundToOneDecimal ? roundHalfAwayDecimal(*total, 1) : *total)) return;
  // The per-day figure starts from the (rounded) total, in single precision.
  if (stats.nBUDays == 0) return;
  const float perDay = stats.sBUTotal / static_cast<float>(stats.nBUDays);
  storeSingle(stats.sBUPerDay, roundToOneDecimal ? roundHalfAwayDecimal(perDay, 1) : perDay);
}

void pressureBlock(ReaderSession& session, const Selection& s, const PatientSettings& t, PeriodStats& stats) {
  const auto days = daysWithEntries(
      session, SQL_DaysWithPressure(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  if (!days) return;
  // The readings counted are the entries with a measured systolic or
  // diastolic pressure, so the days are those holding one: a day with only a
  // pulse (0/0) adds no day.
  const auto measuredDays = daysWithEntries(
      session,
      SQL_DaysWithMeasuredPressure(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  storeNearest(stats.nBPDays, static_cast<double>(measuredDays.value_or(0)));
  const ReaderQuery figures = session.firstRow(
      SQL_PressureStats(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  const ReaderQuery readings = session.firstRow(
      SQL_PressureReadings(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  readInto(stats.nBP, readings.field("iCountReadings"));
  if (const auto perDay = divide(stats.nBP, stats.nBPDays)) storeSingle(stats.sBPPerDay, *perDay);
  readInto(stats.iDiaMax, figures.field("MaxValueDia"));
  readInto(stats.iDiaMin, figures.field("MinValueDia"));
  readInto(stats.iSysMax, figures.field("MaxValueSys"));
  readInto(stats.iSysMin, figures.field("MinValueSys"));
  // The averages rounded to whole mmHg, halves to even, as the glucose
  // average is; the summary row's own averages are cut down.
  const ReaderQuery averages = session.firstRow(
      SQL_PressureAverages(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  readInto(stats.iDiaAvg, averages.field("AvgDia"));
  readInto(stats.iSysAvg, averages.field("AvgSys"));
  readInto(stats.iPulseAvg, averages.field("AvgPulse"));

  // Counts within the targets over the period and window, without the
  // caller's value condition. The weekday list is validated like every other.
  const QString period =
      SQL_DateTimeCriteria(s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, "vdate", "vtime", "");
  QString weekdays;
  if (const auto list = normalizeWeekdays(s.days); !list || !list->isEmpty())
    weekdays = " AND (weekday(vdate) in (" + list.value_or("0") + "))";
  // A pressure not measured (0) is in no target.
  const QString sysRange = "(" + pressureMeasuredCondition("bpsys") + " AND bpsys between " +
                           number(t.BPTargetSysMin) + " AND " + number(t.BPTargetSysMax) + ")";
  const QString diaRange = "(" + pressureMeasuredCondition("bpdia") + " AND bpdia between " +
                           number(t.BPTargetDiaMin) + " AND " + number(t.BPTargetDiaMax) + ")";
  const QString head = "SELECT count(vdate) as iCNT from pressure where ";
  const auto count = [&](int32_t& field, const QString& sql) {
    ReaderQuery counted = session.open(sql);
    if (counted.isOpen() && counted.moveLast()) readInto(field, counted.field("ICNT"));
  };
  count(stats.nBPTarget, head + sysRange + " AND " + diaRange + " AND " + period + weekdays);
  count(stats.nSysTarget, head + sysRange + " AND" + period + weekdays);
  count(stats.nDiaTarget, head + diaRange + " AND" + period + weekdays);
}

void sportBlock(ReaderSession& session, const Selection& s, PeriodStats& stats) {
  const auto days = daysWithEntries(session, SQL_DaysWithActivities(0, s.dateFrom, s.dateUntil, s.timeFrom,
                                                                    s.timeUntil, s.criteria, s.days));
  if (!days) return;
  storeNearest(stats.nSportDays, static_cast<double>(*days));
  const ReaderQuery totals = session.firstRow(
      SQL_ActivityStats(0, s.dateFrom, s.dateUntil, s.timeFrom, s.timeUntil, s.criteria, s.days));
  readInto(stats.iSportTotal, totals.field("itotal"));
  if (const auto perDay = divide(stats.iSportTotal, stats.nSportDays))
    storeNearest(stats.iSportPerDay, *perDay);
}

// The error of a session that could not read every figure: the file did not
// open, or a query was refused or met a damaged page.
long readFailure(const ReaderSession& session) {
  if (!session.isOpen()) return session.openResult() != 0 ? session.openResult() : jet::error::kCannotOpen;
  return session.damage();
}

// Ends a reader: the day count, and no figure of a read that failed (a
// shortened read would pass for the period's figures).
int16_t finish(PeriodStats& stats, int period, long failed) {
  if (failed != 0) stats = PeriodStats{};
  storeNearest(stats.nDays, period);
  return static_cast<int16_t>(std::clamp<long>(failed, INT16_MIN, INT16_MAX));
}

}  // namespace

namespace {

// The figures of the periods read lately, with what the read left in the
// error state and location, while the file stays as it was when they were
// read. A report reads the same hours of a quarter for several of its pages
// (the hourly tables, the standard days, the statistics blocks): each is
// read once for as long as nothing is written. Only sound reads are kept.
struct StatsQuestion {
  QString path;
  OleDate dateFrom, dateUntil, timeFrom, timeUntil;
  QString criteria, days, bloodTypes;
  PatientSettings limits;
  jet::SqliteConnection::Stamp file;
  bool operator==(const StatsQuestion&) const = default;
};
struct StatsAnswer {
  StatsQuestion question;
  PeriodStats stats;
  long errorNumber;
  QString errorText;
  QString errorLocation;
};
std::vector<StatsAnswer>& statsAnswers() {
  static std::vector<StatsAnswer> answers;
  return answers;
}

}  // namespace

int16_t db_GetStats(const QString& DatabaseName, int16_t /*PatientID*/, OleDate DateFrom, OleDate DateUntil,
                    OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                    PeriodStats& Stats, const QString& BloodTypes, const PatientSettings& Limits) {
  common::enterProcedure("sql!db_GetStats");
  Stats = PeriodStats{};
  // The day count and the divisor of the insulin a day are the days the
  // weekday list lets through: units given on Mondays only are units a
  // Monday, not a day of every weekday.
  const int period = daysOfWeekdays(DateFrom, DateUntil, Days);
  const Selection selection{DateFrom, DateUntil, TimeFrom, TimeUntil, Criteria, Days, BloodTypes};
  StatsQuestion question{DatabaseName, DateFrom, DateUntil,  TimeFrom, TimeUntil,
                         Criteria,     Days,     BloodTypes, Limits,   {}};
  const StatsAnswer* known = nullptr;
  long failed = 0;
  {
    ReaderSession session(DatabaseName, true);
    if (session.isOpen()) {
      question.file = session.fileStamp();
      for (const StatsAnswer& answer : statsAnswers())
        if (question.file.known() && answer.question == question) known = &answer;
      if (known) {
        Stats = known->stats;
      } else {
        session.readOneState();
        glucoseBlock(session, selection, Limits, Stats);
        insulinBlock(session, selection, Stats, period);
        // The value condition is one on glucose readings: bread units and
        // minutes of sport are not held against it.
        Selection withoutValueCondition = selection;
        withoutValueCondition.criteria.clear();
        mealBlock(session, withoutValueCondition, Stats, true);
        pressureBlock(session, selection, Limits, Stats);
        sportBlock(session, withoutValueCondition, Stats);
      }
    }
    failed = readFailure(session);
  }
  if (known) {
    automation::errorState().set(known->errorNumber, known->errorText);
    common::setErrorLocation(known->errorLocation);
  } else if (failed == 0 && question.file.known()) {
    constexpr size_t kKeptAnswers = 128;
    std::vector<StatsAnswer>& answers = statsAnswers();
    if (answers.size() >= kKeptAnswers) answers.erase(answers.begin());
    answers.push_back({question, Stats, automation::errorState().number(),
                       automation::errorState().description(), common::library().sErrorLocation});
  }
  return finish(Stats, period, failed);
}

int16_t db_GetIGStats(const QString& DatabaseName, int16_t /*PatientID*/, OleDate DateFrom, OleDate DateUntil,
                      OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                      PeriodStats& Stats) {
  common::enterProcedure("sql!db_GetIGStats");
  Stats = PeriodStats{};
  const int period = periodDays(DateFrom, DateUntil);
  const Selection selection{DateFrom, DateUntil, TimeFrom, TimeUntil, Criteria, Days, QString()};
  long failed = 0;
  {
    ReaderSession session(DatabaseName, true);
    if (session.isOpen()) {
      session.readOneState();
      insulinBlock(session, selection, Stats, std::nullopt);
      mealBlock(session, selection, Stats, false);
    }
    failed = readFailure(session);
  }
  return finish(Stats, period, failed);
}

}  // namespace zevaro::database
