// Period statistics on small patient databases, figures worked out by hand.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "database/patient_settings.h"
#include "database/period_stats.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::ReaderDb;

// Puts the patient's limits in place for one test.
class Limits {
 public:
  explicit Limits(const PatientSettings& limits) : previous_(udtPatientSettings()) {
    udtPatientSettings() = limits;
  }
  ~Limits() { udtPatientSettings() = previous_; }

 private:
  PatientSettings previous_;
};

PatientSettings usualLimits() {
  PatientSettings s;
  s.BGHypo = 50;
  s.BGHyper = 160;
  s.BGTargetMin = 70;
  s.BGTargetMax = 140;
  s.BPTargetSysMin = 105;
  s.BPTargetSysMax = 140;
  s.BPTargetDiaMin = 70;
  s.BPTargetDiaMax = 95;
  return s;
}

PeriodStats stats(const QString& path, OleDate from, OleDate until, const QString& criteria = "",
                  const QString& days = "") {
  PeriodStats result;
  db_GetStats(path, 0, from, until, at(0, 0), at(23, 59, 59), criteria, days, result, "",
              udtPatientSettings());
  return result;
}

PeriodStats igStats(const QString& path, OleDate from, OleDate until) {
  PeriodStats result;
  db_GetIGStats(path, 0, from, until, at(0, 0), at(23, 59, 59), "", "", result);
  return result;
}

TEST(PeriodStatistics, ThreeReadingsAgainstTheLimits) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 70).glucose("3/1/2024", "12:00", 100).glucose("3/1/2024", "18:00", 250);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 31));
  EXPECT_EQ(s.nDays, 31);
  EXPECT_EQ(s.nBG, 3);
  EXPECT_EQ(s.nBGDays, 1);
  EXPECT_EQ(s.iBGMax, 250);
  EXPECT_EQ(s.iBGMin, 70);
  EXPECT_EQ(s.iBGAvg, 140);
  EXPECT_EQ(s.iBGSD, 96);     // sample deviation 96.44
  EXPECT_EQ(s.nBGTarget, 2);  // 70 counts: the range is inclusive
  EXPECT_EQ(s.nBGHypo, 0);
  EXPECT_EQ(s.nBGHyper, 1);
  EXPECT_EQ(s.nBGNormal, 2);
  EXPECT_EQ(s.pBGHypo, 0);
  EXPECT_EQ(s.pBGHyper, 33);
  EXPECT_EQ(s.pBGNormal, 67);
  EXPECT_EQ(s.pBGTarget, 67);
  EXPECT_FLOAT_EQ(s.sBGPerDay, 3);
  EXPECT_EQ(s.iMValue80, 50);   // 122.28 / 3 + 180 / 20 = 49.76
  EXPECT_EQ(s.iMValue120, 24);  // 45.71 / 3 + 9 = 24.24
}

// A pressure entry of 0/0 (a pulse typed alone) measured no pressure: it
// changes no pressure figure, while its pulse counts in the pulse mean.
TEST(PeriodStatistics, PressureOfZeroIsNotMeasured) {
  Limits limits(usualLimits());
  const auto fill = [](ReaderDb& db) {
    db.pressure("3/2/2024", "08:00", 120, 80, 70)
        .pressure("3/3/2024", "08:00", 150, 95, 80)
        .pressure("3/3/2024", "20:00", 110, 65, 60);
  };
  ReaderDb measured;
  fill(measured);
  ReaderDb withPulseOnly;
  fill(withPulseOnly);
  withPulseOnly.pressure("3/3/2024", "21:00", 0, 0, 74).pressure("3/3/2024", "22:00", 0, 0, 0);
  const PeriodStats a = stats(measured.path(), day(2024, 3, 1), day(2024, 3, 10));
  const PeriodStats b = stats(withPulseOnly.path(), day(2024, 3, 1), day(2024, 3, 10));
  EXPECT_EQ(b.nBP, a.nBP);
  EXPECT_EQ(b.iSysMin, a.iSysMin);
  EXPECT_EQ(b.iSysMax, a.iSysMax);
  EXPECT_EQ(b.iDiaMin, a.iDiaMin);
  EXPECT_EQ(b.iDiaMax, a.iDiaMax);
  EXPECT_EQ(b.iSysAvg, a.iSysAvg);
  EXPECT_EQ(b.iDiaAvg, a.iDiaAvg);
  EXPECT_EQ(b.nBPTarget, a.nBPTarget);
  EXPECT_EQ(b.nSysTarget, a.nSysTarget);
  EXPECT_EQ(b.nDiaTarget, a.nDiaTarget);
  EXPECT_EQ(a.iPulseAvg, 70);
  EXPECT_EQ(b.iPulseAvg, 71);  // (70 + 80 + 60 + 74) / 4
}

// A reading is an entry with a measured systolic or diastolic pressure, and
// the days with pressure are the days holding one: a day with only a pulse
// (0/0) adds no reading and no day, a diastolic without a systolic (0/90)
// both, so that the count agrees with the means beside it. Counted by hand.
TEST(PeriodStatistics, DaysWithPressureAreDaysWithAMeasuredReading) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.pressure("3/2/2024", "08:00", 0, 0, 70)  // a day with 0/0 and a reading
      .pressure("3/2/2024", "20:00", 120, 80, 72)
      .pressure("3/3/2024", "08:00", 0, 0, 65)   // a day with a pulse only
      .pressure("3/4/2024", "08:00", 140, 0, 0)  // a systolic without diastolic
      .pressure("3/5/2024", "08:00", 0, 90, 0);  // a diastolic without systolic
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 10));
  EXPECT_EQ(s.nBP, 3);
  EXPECT_EQ(s.nBPDays, 3);
  EXPECT_FLOAT_EQ(s.sBPPerDay, 1.0f);
  EXPECT_EQ(s.iSysMin, 120);
  EXPECT_EQ(s.iSysMax, 140);
  EXPECT_EQ(s.iSysAvg, 130);
  EXPECT_EQ(s.iDiaMin, 80);
  EXPECT_EQ(s.iDiaMax, 90);
  EXPECT_EQ(s.iDiaAvg, 85);
  EXPECT_EQ(s.iPulseAvg, 69);  // (70 + 72 + 65) / 3
  EXPECT_EQ(s.nBPTarget, 1);   // 120/80 only: 140/0 and 0/90 lack one value
  EXPECT_EQ(s.nSysTarget, 2);
  EXPECT_EQ(s.nDiaTarget, 2);

  // Pulses alone: no reading and no day, the pulse mean all the same.
  const PeriodStats pulses = stats(db.path(), day(2024, 3, 3), day(2024, 3, 3));
  EXPECT_EQ(pulses.nBP, 0);
  EXPECT_EQ(pulses.nBPDays, 0);
  EXPECT_FLOAT_EQ(pulses.sBPPerDay, 0.0f);
  EXPECT_EQ(pulses.iPulseAvg, 65);

  // A diastolic alone is one reading of one day, with its mean.
  const PeriodStats diastolic = stats(db.path(), day(2024, 3, 5), day(2024, 3, 5));
  EXPECT_EQ(diastolic.nBP, 1);
  EXPECT_EQ(diastolic.nBPDays, 1);
  EXPECT_EQ(diastolic.iDiaAvg, 90);
  EXPECT_EQ(diastolic.iSysAvg, 0);
}

TEST(PeriodStatistics, OtherBlocksWithoutGlucose) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.insulin("3/2/2024", "08:00", 4, 0)
      .insulin("3/2/2024", "22:00", 0, 10)
      .insulin("3/3/2024", "08:00", 2, 0, true);
  db.meal("3/2/2024", "08:00", 5.0).meal("3/3/2024", "08:00", 5.25);
  db.sport("3/4/2024", "17:00", 30).sport("3/5/2024", "17:00", 45);
  db.pressure("3/2/2024", "08:00", 120, 80, 70)
      .pressure("3/3/2024", "08:00", 150, 95, 80)
      .pressure("3/3/2024", "20:00", 110, 65, 60);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 10));
  EXPECT_EQ(s.nDays, 10);
  EXPECT_EQ(s.nBG, 0);
  EXPECT_EQ(s.iMValue80, 0);
  EXPECT_EQ(s.pBGNormal, 0);
  // Insulin per calendar day of the period.
  EXPECT_EQ(s.nBolusDays, 1);  // days with a non-rapid bolus, like its total
  EXPECT_FLOAT_EQ(s.sBolusTotal, 4);
  EXPECT_FLOAT_EQ(s.sBolusPerDay, 0.4f);
  EXPECT_EQ(s.nBasalDays, 1);
  EXPECT_FLOAT_EQ(s.sBasalTotal, 10);
  EXPECT_FLOAT_EQ(s.sBasalPerDay, 1);
  EXPECT_EQ(s.nRapidDays, 1);
  EXPECT_FLOAT_EQ(s.sRapidTotal, 2);
  EXPECT_FLOAT_EQ(s.sRapidPerDay, 0.2f);
  // Meals to one decimal, halves away from zero: 10.25 -> 10.3, 10.3 / 2 -> 5.2.
  EXPECT_EQ(s.nBUDays, 2);
  EXPECT_FLOAT_EQ(s.sBUTotal, 10.3f);
  EXPECT_FLOAT_EQ(s.sBUPerDay, 5.2f);
  // Sport: 75 minutes on 2 days, 37.5 -> 38.
  EXPECT_EQ(s.nSportDays, 2);
  EXPECT_EQ(s.iSportTotal, 75);
  EXPECT_EQ(s.iSportPerDay, 38);
  // Blood pressure.
  EXPECT_EQ(s.nBP, 3);
  EXPECT_EQ(s.nBPDays, 2);
  EXPECT_FLOAT_EQ(s.sBPPerDay, 1.5f);
  EXPECT_EQ(s.iSysMin, 110);
  EXPECT_EQ(s.iSysMax, 150);
  EXPECT_EQ(s.iDiaMin, 65);
  EXPECT_EQ(s.iDiaMax, 95);
  EXPECT_EQ(s.iSysAvg, 127);  // 126.67 rounded
  EXPECT_EQ(s.iDiaAvg, 80);
  EXPECT_EQ(s.iPulseAvg, 70);
  EXPECT_EQ(s.nBPTarget, 1);
  EXPECT_EQ(s.nSysTarget, 2);
  EXPECT_EQ(s.nDiaTarget, 2);

  // The insulin graph's figures divide by the days with entries and keep the meals unrounded.
  const PeriodStats ig = igStats(db.path(), day(2024, 3, 1), day(2024, 3, 10));
  PeriodStats expected;
  expected.nDays = 10;
  expected.nBolusDays = 1;
  expected.sBolusTotal = 4;
  expected.sBolusPerDay = 4;
  expected.nBasalDays = 1;
  expected.sBasalTotal = 10;
  expected.sBasalPerDay = 10;
  expected.nRapidDays = 1;
  expected.sRapidTotal = 2;
  expected.sRapidPerDay = 2;
  expected.nBUDays = 2;
  expected.sBUTotal = 10.25f;
  expected.sBUPerDay = 5.125f;
  EXPECT_EQ(ig, expected);
}

// The pump's log (a host's import, a pump template's copy) holds doses too:
// type 1 a basal rate, types 2 and 3 boluses, another type or an amount of 0
// no dose. Each of its units counts once in its group, beside the
// injections; a day with doses in both tables is one day, and a day with
// pump-log rows only is a day with entries.
TEST(PeriodStatistics, ThePumpLogCountsInItsGroups) {
  Limits limits(usualLimits());
  ReaderDb db;
  const auto pump = [&](const char* date, const char* time, double amount, int type) {
    db.row("insulinpump", {{"vdate", ReaderDb::date(date)},
                           {"vtime", ReaderDb::time(time)},
                           {"amount", amount},
                           {"type", type},
                           {"profile", 1}});
  };
  db.insulin("3/1/2024", "07:20", 3, 0)
      .insulin("3/1/2024", "07:10", 6, 0, true)
      .insulin("3/1/2024", "22:00", 0, 10);
  pump("3/1/2024", "07:35", 4.5, 2);
  pump("3/1/2024", "09:15", 2, 3);
  pump("3/1/2024", "08:00", 1, 1);
  pump("3/1/2024", "10:00", 5, 4);  // no dose
  pump("3/1/2024", "11:00", 0, 2);  // no dose
  pump("3/2/2024", "07:05", 2.5, 2);
  pump("3/3/2024", "03:00", 0.8, 1);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 4));
  EXPECT_EQ(s.nBolusDays, 2);
  EXPECT_FLOAT_EQ(s.sBolusTotal, 12);  // 3 + 4,5 + 2 + 2,5
  EXPECT_FLOAT_EQ(s.sBolusPerDay, 3);
  EXPECT_EQ(s.nBasalDays, 2);
  EXPECT_FLOAT_EQ(s.sBasalTotal, 11.8f);  // 10 + 1 + 0,8
  EXPECT_EQ(s.nRapidDays, 1);
  EXPECT_FLOAT_EQ(s.sRapidTotal, 6);

  const PeriodStats ig = igStats(db.path(), day(2024, 3, 1), day(2024, 3, 4));
  EXPECT_EQ(ig.nBolusDays, 2);
  EXPECT_FLOAT_EQ(ig.sBolusTotal, 12);
  EXPECT_FLOAT_EQ(ig.sBolusPerDay, 6);
  EXPECT_EQ(ig.nBasalDays, 2);
  EXPECT_FLOAT_EQ(ig.sBasalPerDay, 5.9f);
  EXPECT_FLOAT_EQ(ig.sRapidTotal, 6);

  // One hour's window: the 07 o'clock boluses of both tables on two days.
  PeriodStats hour;
  db_GetIGStats(db.path(), 0, day(2024, 3, 1), day(2024, 3, 4), at(7, 0), at(7, 59, 59), "", "", hour);
  EXPECT_EQ(hour.nBolusDays, 2);
  EXPECT_FLOAT_EQ(hour.sBolusTotal, 10);
  EXPECT_FLOAT_EQ(hour.sBasalTotal, 0);
  // Mondays only (4 March 2024): no dose of either table.
  EXPECT_FLOAT_EQ(stats(db.path(), day(2024, 3, 1), day(2024, 3, 4), "", "2").sBolusTotal, 0);
}

TEST(PeriodStatistics, BasalOfAMonthPerCalendarDayAndPerDayWithEntries) {
  ReaderDb db;
  for (int d = 1; d <= 10; ++d) db.insulin(QString("4/%1/2024").arg(d), "21:00", 0, 20);
  EXPECT_NEAR(stats(db.path(), day(2024, 4, 1), day(2024, 4, 30)).sBasalPerDay, 6.6667, 1e-4);
  EXPECT_FLOAT_EQ(igStats(db.path(), day(2024, 4, 1), day(2024, 4, 30)).sBasalPerDay, 20);
}

TEST(PeriodStatistics, CriteriaNarrowsTheReadingsButNotTheLimitCounts) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 70).glucose("3/1/2024", "12:00", 100).glucose("3/1/2024", "18:00", 250);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 1), ">200");
  EXPECT_EQ(s.nDays, 1);
  EXPECT_EQ(s.nBG, 1);
  EXPECT_EQ(s.iBGAvg, 250);
  EXPECT_EQ(s.iBGMin, 250);
  EXPECT_EQ(s.iMValue80, 121);  // one reading: |10 log10(250/80)|^3 = 121.18, no range
  EXPECT_EQ(s.nBGTarget, 2);
  EXPECT_EQ(s.nBGHyper, 1);
  EXPECT_EQ(s.pBGTarget, 200);
  EXPECT_EQ(s.pBGHyper, 100);
}

TEST(PeriodStatistics, TheGlucoseConditionLeavesMealsAndSportAlone) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 250)
      .glucose("3/1/2024", "12:00", 90)
      .meal("3/1/2024", "07:00", 4.5)
      .meal("3/1/2024", "12:00", 2)
      .sport("3/1/2024", "17:00", 45);
  // Neither 4.5 bread units nor 45 minutes are above 200: counted all the same.
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 1), ">200");
  EXPECT_EQ(s.nBG, 1);
  EXPECT_FLOAT_EQ(s.sBUTotal, 6.5f);
  EXPECT_EQ(s.nBUDays, 1);
  EXPECT_EQ(s.iSportTotal, 45);
  EXPECT_EQ(s.nSportDays, 1);
}

// A meal stored with a negative amount (an older file, an import; the grids
// refuse one) adds no bread units and makes no day with meals.
TEST(PeriodStatistics, AMealOfANegativeAmountIsNoMeal) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.meal("3/1/2024", "07:00", 3).meal("3/1/2024", "12:00", -3).meal("3/2/2024", "12:00", -2);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 2));
  EXPECT_FLOAT_EQ(s.sBUTotal, 3);
  EXPECT_EQ(s.nBUDays, 1);
  EXPECT_FLOAT_EQ(s.sBUPerDay, 3);
}

TEST(PeriodStatistics, MidnightWindow) {
  ReaderDb db;
  db.glucose("3/7/2024", "21:59", 90).glucose("3/7/2024", "22:00", 100).glucose("3/7/2024", "23:59:30", 110);
  db.glucose("3/8/2024", "00:00", 120).glucose("3/8/2024", "06:00", 130).glucose("3/8/2024", "06:01", 140);
  PeriodStats s;
  db_GetStats(db.path(), 0, day(2024, 3, 7), day(2024, 3, 8), at(22, 0), at(6, 0), "", "", s, "",
              udtPatientSettings());
  EXPECT_EQ(s.nBG, 4);  // 22:00, 23:59:30 (the window keeps its last minute), 00:00 and 06:00
  EXPECT_EQ(s.nBGDays, 2);
  EXPECT_EQ(s.iBGAvg, 115);
  EXPECT_EQ(s.iBGMin, 100);
  EXPECT_EQ(s.iBGMax, 130);
  EXPECT_FLOAT_EQ(s.sBGPerDay, 2.0f);
}

TEST(PeriodStatistics, LimitsNothingLoaded) {
  Limits limits(PatientSettings{});
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 70).glucose("3/1/2024", "12:00", 100).glucose("3/1/2024", "18:00", 250);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 1));
  EXPECT_EQ(s.nBGTarget, 0);
  EXPECT_EQ(s.nBGHypo, 0);
  EXPECT_EQ(s.nBGHyper, 3);
}

TEST(PeriodStatistics, ReadingOfOneAndSingleReadingOfEighty) {
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 80);
  const PeriodStats one = stats(db.path(), day(2024, 3, 1), day(2024, 3, 1));
  EXPECT_EQ(one.iMValue80, 0);
  EXPECT_EQ(one.iMValue120, 5);
  db.glucose("3/2/2024", "07:00", 1);
  const PeriodStats two = stats(db.path(), day(2024, 3, 2), day(2024, 3, 2));
  EXPECT_EQ(two.nBG, 1);  // counted, but adds nothing to the sums
  EXPECT_EQ(two.iMValue80, 0);
}

TEST(PeriodStatistics, SportTotalThatDoesNotFitIsNotStored) {
  ReaderDb db;
  db.sport("3/1/2024", "10:00", 20000).sport("3/2/2024", "10:00", 20000);
  const PeriodStats s = stats(db.path(), day(2024, 3, 1), day(2024, 3, 2));
  EXPECT_EQ(s.nSportDays, 2);
  EXPECT_EQ(s.iSportTotal, 0);
  EXPECT_EQ(s.iSportPerDay, 0);
}

TEST(PeriodStatistics, WithoutADatabaseOnlyTheDaysAreCounted) {
  PeriodStats s;
  s.nBG = 99;
  s.iMValue80 = 7;
  s.sBUTotal = 3;
  db_GetStats("/nonexistent/patient.mdb", 0, day(2024, 3, 1), day(2024, 3, 7), at(0, 0), at(23, 59), "", "",
              s, "", udtPatientSettings());
  PeriodStats expected;
  expected.nDays = 7;
  EXPECT_EQ(s, expected);
  s.sBolusTotal = 5;
  db_GetIGStats("", 0, day(2024, 3, 1), day(2024, 3, 7), at(0, 0), at(23, 59), "", "", s);
  EXPECT_EQ(s, expected);
}

TEST(PeriodStatistics, WeekdaysAndInvalidConditions) {
  Limits limits(usualLimits());
  ReaderDb db;
  // 3/4/2024 is a Monday (2), 3/5 a Tuesday (3).
  db.glucose("3/4/2024", "07:00", 100).glucose("3/5/2024", "07:00", 200);
  db.pressure("3/4/2024", "07:00", 120, 80, 60).pressure("3/5/2024", "07:00", 125, 85, 60);
  const PeriodStats monday = stats(db.path(), day(2024, 3, 1), day(2024, 3, 10), "", "2");
  EXPECT_EQ(monday.nBG, 1);
  EXPECT_EQ(monday.iBGAvg, 100);
  EXPECT_EQ(monday.nBPTarget, 1);
  // A weekday list that does not pass validation matches no row, also in the pressure counts.
  const PeriodStats invalid = stats(db.path(), day(2024, 3, 1), day(2024, 3, 10), "", "2) OR (1=1");
  EXPECT_EQ(invalid.nBG, 0);
  EXPECT_EQ(invalid.nBP, 0);
  EXPECT_EQ(invalid.nBPTarget, 0);
  EXPECT_EQ(invalid.nSysTarget, 0);
}

}  // namespace
}  // namespace zevaro::database

namespace zevaro::database {
namespace {

// The figures of a period read again while the file is unchanged are those
// of the first read, with the same error state; any write, by this program's
// connection or by another, any other limits, and a file put in the place of
// the first are read anew.
TEST(PeriodStatistics, AReadAgainGivesTheFiguresOfTheFileAsItIsNow) {
  Limits limits(usualLimits());
  ReaderDb db;
  db.glucose("3/1/2024", "07:00", 70).glucose("3/1/2024", "12:00", 100);
  const auto readings = [&] { return stats(db.path(), day(2024, 3, 1), day(2024, 3, 31)).nBG; };
  const PeriodStats first = stats(db.path(), day(2024, 3, 1), day(2024, 3, 31));
  const long errorAfterFirst = automation::errorState().number();
  automation::errorState().set(9, QStringLiteral("left by the caller"));
  EXPECT_EQ(stats(db.path(), day(2024, 3, 1), day(2024, 3, 31)), first);
  EXPECT_EQ(automation::errorState().number(), errorAfterFirst);
  EXPECT_EQ(first.nBG, 2);

  db.glucose("3/2/2024", "07:00", 180);  // another connection's commit
  EXPECT_EQ(readings(), 3);
  auto own = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"))
                 ->OpenDatabase(db.path(), false, false, QStringLiteral("MS Access;pwd=") + db.password());
  ASSERT_TRUE(own);
  ASSERT_TRUE(own->Execute(QStringLiteral("DELETE FROM glucose WHERE value = 70")));  // this program's
  EXPECT_EQ(readings(), 2);
  EXPECT_EQ(stats(db.path(), day(2024, 3, 1), day(2024, 3, 31)).nBGHyper, 1);
  PatientSettings lower = usualLimits();
  lower.BGHyper = 90;
  udtPatientSettings() = lower;
  EXPECT_EQ(stats(db.path(), day(2024, 3, 1), day(2024, 3, 31)).nBGHyper, 2);

  // A file of the same name and password put in the place of the first.
  ReaderDb other;
  other.glucose("3/1/2024", "07:00", 100);
  own.reset();
  ASSERT_TRUE(QFile::remove(db.path()));
  ASSERT_TRUE(QFile::copy(other.path(), db.path()));
  EXPECT_EQ(readings(), 1);
}

}  // namespace
}  // namespace zevaro::database

namespace zevaro::database {
namespace {

// Figures read inside a transaction of this program's connection hold what
// the transaction wrote; once it is undone (a refused save, a No at the
// question), the file holds the rows of before and a read again counts those,
// whether the whole transaction or an inner level was undone.
TEST(PeriodStatistics, AReadAgainAfterAnUndoneTransactionCountsTheRowsOfBefore) {
  Limits limits(usualLimits());
  for (const int depth : {1, 2}) {
    SCOPED_TRACE(depth);
    ReaderDb db;
    db.glucose("3/1/2024", "07:00", 70).glucose("3/1/2024", "12:00", 100);
    const auto readings = [&] { return stats(db.path(), day(2024, 3, 1), day(2024, 3, 31)).nBG; };
    auto own = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"))
                   ->OpenDatabase(db.path(), false, false, QStringLiteral("MS Access;pwd=") + db.password());
    ASSERT_TRUE(own);
    for (int level = 0; level < depth; ++level) ASSERT_TRUE(own->BeginTrans());
    ASSERT_TRUE(own->Execute(QStringLiteral("DELETE FROM glucose WHERE value = 70")));
    EXPECT_EQ(readings(), 1);
    ASSERT_TRUE(own->Rollback());
    EXPECT_EQ(readings(), 2);
    for (int level = 1; level < depth; ++level) ASSERT_TRUE(own->Rollback());
    EXPECT_EQ(readings(), 2);
  }
}

}  // namespace
}  // namespace zevaro::database
