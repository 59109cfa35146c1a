#pragma once

#include <QString>
#include <cstdint>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// A quarter's figures for the diabetes pass. -1 marks a value the quarter does
// not give; truth values are -1 (true) and 0. The counts of readings are 32-bit:
// a quarter of a one-minute sensor holds some 130 000 glucose readings.
struct DiabetesPassSummary {
  float sWeightLast = -1;
  int16_t nWeightDays = 0;
  int16_t iPassSysAvg = -1;
  int16_t iPassDiaAvg = -1;
  int32_t nPassBP = 0;
  int16_t iGlucoseFasting = -1;
  int32_t nGlucoseFasting = 0;
  int16_t iGlucosePP = -1;
  int32_t nGlucose = 0;
  float sGlucosePerDay = 0;
  float sPassBPPerDay = 0;
  int32_t nHypos = 0;
  float sHbA1 = -1;
  float sHbA1c = -1;
  int16_t iChol = -1;
  int16_t iHDL = -1;
  int16_t iLDL = -1;
  int16_t iTri = -1;
  float sCreatinin = -1;
  int16_t iAlbu = -1;
  int16_t nIllnessDays = 0;
  int16_t nHospitalDays = 0;
  int16_t nVisits1 = 0;
  int16_t bVisitOk1 = 0;
  OleDate dtVisit1 = 0;
  int16_t nVisits2 = 0;
  int16_t bVisitOk2 = 0;
  OleDate dtVisit2 = 0;
  int16_t nVisits3 = 0;
  int16_t bVisitOk3 = 0;
  OleDate dtVisit3 = 0;
  int16_t nVisits4 = 0;
  int16_t bVisitOk4 = 0;
  OleDate dtVisit4 = 0;
  int16_t nVisits7 = 0;
  int16_t bVisitOk7 = 0;
  OleDate dtVisit7 = 0;
  int16_t bFastingFromDiary = 0;
  int16_t bPPFromDiary = 0;

  bool operator==(const DiabetesPassSummary&) const = default;
};

// The targets agreed for one quarter (the Healthpass row); every target holds
// -1 when none is known.
struct HealthPassTargets {
  int16_t quarter = 0;
  int16_t year = 0;
  float iWeight = -1;
  int16_t iPressureSys = -1;
  int16_t iPressureDia = -1;
  int16_t iGlucoseMax_sober = -1;
  int16_t iGlucoseMin_sober = -1;
  int16_t iGlucoseMax = -1;
  int16_t iGlucoseMin = -1;
  int16_t iHypos = -1;
  float dHba = -1;
  float dHbac = -1;
  int16_t nBGMeasures = -1;
  int16_t nBPMeasures = -1;
  int16_t iCholesterol = -1;
  int16_t ihdl = -1;
  int16_t ildl = -1;
  int16_t iTriglycerids = -1;
  float iCreatinin = -1;
  int16_t iAlbuminury = -1;

  bool operator==(const HealthPassTargets&) const = default;
};

// Collects the quarter's figures; with UseDiary the fasting and after-meal
// glucose fall back on the diary when the laboratory gives none. Returns 0.
int16_t db_GetDiabetesPass(const QString& DatabaseName, int16_t quarter, int16_t year,
                           DiabetesPassSummary& summary, bool UseDiary);

// Reads the targets of the quarter (Before: the newest quarter before it).
// Returns -1 when a Healthpass row was found, else 0. Note: year before quarter.
int16_t db_GetHealthPassSettings(const QString& DatabaseName, int16_t year, int16_t quarter,
                                 HealthPassTargets& targets, bool Before);

namespace diabetes_pass {

// First and last day of a quarter and its number of days (90, 91 or 92).
struct QuarterSpan {
  OleDate first = 0;
  OleDate last = 0;
  int days = 0;
};
QuarterSpan quarterSpan(int quarter, int year);

}  // namespace diabetes_pass

}  // namespace zevaro::database
