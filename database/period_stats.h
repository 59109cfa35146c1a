#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "database/patient_settings.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// Statistics of a period of the diary: glucose, insulin in three groups, meals
// in bread units, sport and blood pressure. Glucose in mg/dl, pressure in mmHg.
struct PeriodStats {
  int16_t nDays = 0;
  int32_t nBG = 0;
  int16_t nBGDays = 0;
  int16_t iBGMax = 0;
  int16_t iBGMin = 0;
  int16_t iBGAvg = 0;
  int32_t nBGHyper = 0;
  int32_t nBGHypo = 0;
  int32_t nBGNormal = 0;
  int32_t nBGTarget = 0;
  int16_t pBGHypo = 0;
  int16_t pBGHyper = 0;
  int16_t pBGNormal = 0;
  int16_t pBGTarget = 0;
  float sBGPerDay = 0;
  int16_t iMValue80 = 0;
  int16_t iMValue120 = 0;
  int16_t iBGSD = 0;
  float sBolusTotal = 0;
  float sBolusPerDay = 0;
  int16_t nBolusDays = 0;
  float sBasalTotal = 0;
  float sBasalPerDay = 0;
  int16_t nBasalDays = 0;
  float sRapidTotal = 0;
  float sRapidPerDay = 0;
  int16_t nRapidDays = 0;
  float sBUTotal = 0;
  float sBUPerDay = 0;
  int16_t nBUDays = 0;
  int16_t iSportTotal = 0;
  int16_t iSportPerDay = 0;
  int16_t nSportDays = 0;
  int32_t nBP = 0;
  int16_t nBPDays = 0;
  float sBPPerDay = 0;
  int16_t iSysMin = 0;
  int16_t iDiaMin = 0;
  int16_t iSysMax = 0;
  int16_t iDiaMax = 0;
  int16_t iSysAvg = 0;
  int16_t iDiaAvg = 0;
  int16_t iPulseAvg = 0;
  int32_t nBPTarget = 0;
  int32_t nSysTarget = 0;
  int32_t nDiaTarget = 0;

  bool operator==(const PeriodStats&) const = default;
};

// Fills the whole record for a period of the patient database, counting the
// glucose readings and pressures against the given limits and targets (the
// caller's: a report run's are those it read at its start). Returns 0, or the error
// number when the file does not open or a query cannot be read (a missing
// table, a damaged page): the record then holds the day count only, and the
// error state keeps the error.
int16_t db_GetStats(const QString& DatabaseName, int16_t PatientID, OleDate DateFrom, OleDate DateUntil,
                    OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                    PeriodStats& Stats, const QString& BloodTypes, const PatientSettings& Limits);

// Fills the day count and the insulin and meal groups, each per day with
// entries; every other field is 0. Returns 0 or an error number, as above.
int16_t db_GetIGStats(const QString& DatabaseName, int16_t PatientID, OleDate DateFrom, OleDate DateUntil,
                      OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                      PeriodStats& Stats);

// Steps of the computation, shared by both readers and open to tests.
namespace period_stats {

// Calendar days from the first to the last day, both counted.
int periodDays(OleDate dateFrom, OleDate dateUntil);

// The running sums of the M-value over the selected readings.
struct MValueSums {
  double s80 = 0;
  double s120 = 0;
  // Adds one reading; a reading of exactly 1 and one of 0 or below add nothing.
  void add(double value);
};

// M-value for one reference: the mean cubed log deviation plus a twentieth of
// the range. Nothing when there are no readings.
std::optional<double> mValue(double sum, double readings, double range);

// Shares of the hypo, hyper, normal and target counts and nBGNormal, from the
// counts already in the record.
void fillGlucoseShares(PeriodStats& stats);

}  // namespace period_stats

}  // namespace zevaro::database
