// The diabetes pass of a quarter and the health-pass targets, read from small
// patient databases.
#include <gtest/gtest.h>

#include <QDate>

#include "database/diabetes_pass.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::ReaderDb;

// A second quarter of 2024 with something of every kind, and entries just outside it.
void fillQuarter(ReaderDb& db) {
  db.dayInfo("4/5/2024", 80, true).dayInfo("5/10/2024", 0).dayInfo("6/20/2024", 79.5, false, true);
  db.dayInfo("7/1/2024", 90, true, true);
  db.glucose("4/10/2024", "03:00", 45, 0, 9)
      .glucose("4/11/2024", "07:00", 100, 0, 1)
      .glucose("5/11/2024", "07:00", 121, 0, 1)
      .glucose("6/11/2024", "12:00", 150)
      .glucose("3/31/2024", "12:00", 300, 0, 9);
  db.row("patdat_labs", {{"vdate", day(2024, 5, 10)}, {"dhbac", 7.1}, {"ichol", 210}});
  db.row("patdat_labs", {{"vdate", day(2024, 6, 20)}, {"ichol", 190}, {"GLUC_PP", 140}});
  db.pressure("4/2/2024", "08:00", 120, 80, 60).pressure("5/2/2024", "08:00", 130, 90, 70);
  db.doctor("4/1/2024", "10:00", 2, false)
      .doctor("6/12/2024", "10:00", 2, true)
      .doctor("5/1/2024", "10:00", 2, false);
  db.doctor("5/5/2024", "10:00", 7, false);
}

// Pulse-only entries (stored 0/0) are no pressure readings of the pass: the
// means and the count stay those of the measured pressures.
TEST(DiabetesPassReader, PressureOfZeroIsNotMeasured) {
  ReaderDb db;
  fillQuarter(db);
  db.pressure("4/3/2024", "08:00", 0, 0, 72).pressure("5/3/2024", "08:00", 0, 0, 68);
  DiabetesPassSummary s;
  EXPECT_EQ(db_GetDiabetesPass(db.path(), 2, 2024, s, true), 0);
  EXPECT_EQ(s.iPassSysAvg, 125);
  EXPECT_EQ(s.iPassDiaAvg, 85);
  EXPECT_EQ(s.nPassBP, 2);
  EXPECT_FLOAT_EQ(s.sPassBPPerDay, 2.0f / 91);
}

// A one-minute sensor gives more readings a quarter than 16 bits hold: they
// are all counted, and the diary's mean is named as the diary's. A diastolic
// without a systolic is a pressure reading, as in the period statistics.
TEST(DiabetesPassReader, CountsBeyondSixteenBitsAndEveryMeasuredPressure) {
  ReaderDb db;
  const double first = day(2024, 4, 1);
  db.execute(QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype, event, method) "
                            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
                            "SELECT %1 + i / 1440, (i %% 1440) / 1440.0, 130, 255, 0, 1 FROM n")
                 .arg(first, 0, 'f', 0)
                 .replace(QStringLiteral("%%"), QStringLiteral("%")));
  db.pressure("4/2/2024", "08:00", 0, 80, 0);
  DiabetesPassSummary s;
  EXPECT_EQ(db_GetDiabetesPass(db.path(), 2, 2024, s, true), 0);
  EXPECT_EQ(s.nGlucose, 40000);
  EXPECT_FLOAT_EQ(s.sGlucosePerDay, 40000.0f / 91);
  EXPECT_EQ(s.iGlucosePP, 130);
  EXPECT_EQ(s.bPPFromDiary, -1);
  EXPECT_EQ(s.nPassBP, 1);
  EXPECT_EQ(s.iPassDiaAvg, 80);
}

TEST(DiabetesPassReader, QuarterFigures) {
  ReaderDb db;
  fillQuarter(db);
  DiabetesPassSummary s;
  EXPECT_EQ(db_GetDiabetesPass(db.path(), 2, 2024, s, true), 0);
  EXPECT_EQ(s.nWeightDays, 2);
  EXPECT_FLOAT_EQ(s.sWeightLast, 79.5f);
  EXPECT_EQ(s.nHypos, 1);
  EXPECT_EQ(s.iPassSysAvg, 125);
  EXPECT_EQ(s.iPassDiaAvg, 85);
  EXPECT_EQ(s.nPassBP, 2);
  EXPECT_FLOAT_EQ(s.sPassBPPerDay, 2.0f / 91);
  EXPECT_FLOAT_EQ(s.sHbA1c, 7.1f);  // the newest row has none, the one before has
  EXPECT_FLOAT_EQ(s.sHbA1, -1);
  EXPECT_EQ(s.iChol, 190);
  EXPECT_EQ(s.iGlucosePP, 140);  // from the laboratory
  EXPECT_EQ(s.bPPFromDiary, 0);
  EXPECT_EQ(s.iGlucoseFasting, 110);  // (100 + 121) / 2 = 110.5, to the even neighbour
  EXPECT_EQ(s.nGlucoseFasting, 2);
  EXPECT_EQ(s.bFastingFromDiary, -1);
  EXPECT_EQ(s.nGlucose, 4);
  EXPECT_FLOAT_EQ(s.sGlucosePerDay, 4.0f / 91);
  EXPECT_EQ(s.nIllnessDays, 1);
  EXPECT_EQ(s.nHospitalDays, 1);
  EXPECT_EQ(s.nVisits2, 3);
  EXPECT_EQ(s.dtVisit2, day(2024, 6, 12));
  EXPECT_EQ(s.bVisitOk2, -1);
  EXPECT_EQ(s.nVisits7, 1);
  EXPECT_EQ(s.bVisitOk7, 0);
  EXPECT_EQ(s.nVisits1, 0);
  EXPECT_EQ(s.dtVisit1, 0);
  EXPECT_EQ(s.iTri, -1);
}

TEST(DiabetesPassReader, WithoutTheDiaryOrWithoutADatabase) {
  ReaderDb db;
  fillQuarter(db);
  DiabetesPassSummary s;
  db_GetDiabetesPass(db.path(), 2, 2024, s, false);
  EXPECT_EQ(s.iGlucoseFasting, -1);
  EXPECT_EQ(s.nGlucoseFasting, 0);
  EXPECT_EQ(s.bFastingFromDiary, 0);
  EXPECT_EQ(s.nGlucose, 4);

  DiabetesPassSummary quiet;
  db_GetDiabetesPass(db.path(), 1, 2023, quiet, false);
  EXPECT_EQ(quiet, DiabetesPassSummary{});

  // Asked to fall back on the diary, a quarter without readings says nothing
  // came from the diary.
  DiabetesPassSummary empty;
  db_GetDiabetesPass(db.path(), 1, 2023, empty, true);
  EXPECT_EQ(empty, DiabetesPassSummary{});

  DiabetesPassSummary missing;
  missing.nHypos = 5;
  db_GetDiabetesPass("/nonexistent/patient.mdb", 2, 2024, missing, true);
  EXPECT_EQ(missing, DiabetesPassSummary{});
}

TEST(HealthPassReader, TargetsOfAQuarter) {
  ReaderDb db;
  db.row("Healthpass",
         {{"Year", 2024}, {"Quarter", 3}, {"iWeight", 78.5}, {"iPressureSys", 135}, {"dHbac", 6.5}});
  db.row("Healthpass", {{"Year", 2024}, {"Quarter", 1}, {"iWeight", 82.0}, {"iHypos", 2}});
  db.row("Healthpass", {{"Year", 2023}, {"Quarter", 4}, {"iWeight", 84.0}});

  HealthPassTargets t;
  EXPECT_EQ(db_GetHealthPassSettings(db.path(), 2024, 3, t, false), -1);
  EXPECT_EQ(t.quarter, 3);
  EXPECT_EQ(t.year, 2024);
  EXPECT_FLOAT_EQ(t.iWeight, 78.5f);
  EXPECT_EQ(t.iPressureSys, 135);
  EXPECT_FLOAT_EQ(t.dHbac, 6.5f);
  EXPECT_EQ(t.iHypos, -1);  // an empty column
  EXPECT_EQ(t.iPressureDia, -1);

  // The targets last agreed before a quarter.
  HealthPassTargets before;
  EXPECT_EQ(db_GetHealthPassSettings(db.path(), 2024, 3, before, true), -1);
  EXPECT_EQ(before.quarter, 1);
  EXPECT_EQ(before.iHypos, 2);

  // No row, or no quarter: every target -1 and nothing of the earlier read left.
  EXPECT_EQ(db_GetHealthPassSettings(db.path(), 2024, 2, t, false), 0);
  EXPECT_EQ(t, HealthPassTargets{});
  before.quarter = 4;
  EXPECT_EQ(db_GetHealthPassSettings(db.path(), 0, 2, before, false), 0);
  EXPECT_EQ(before, HealthPassTargets{});
  EXPECT_EQ(db_GetHealthPassSettings("/nonexistent/patient.mdb", 2024, 3, before, false), 0);
  EXPECT_EQ(before, HealthPassTargets{});
}

}  // namespace
}  // namespace zevaro::database
