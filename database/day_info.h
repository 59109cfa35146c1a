#pragma once

#include <QString>
#include <cstdint>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// One day's record: weight, body fat, marks and the note of the day.
struct DayInfo {
  OleDate vdate = 0;
  bool bHospital = false;
  bool bIllness = false;
  bool bMenstruation = false;
  float iWeight = 0;
  float dBodyFat = 0;
  bool bPumpBatteryChanged = false;
  bool bPumpInsulinChanged = false;
  bool bPumpNeedleChanged = false;
  QString memo;

  // The day has information: a note, a weight or body fat above 0, or a mark.
  bool hasInformation() const;
  bool operator==(const DayInfo&) const = default;
};

// The nutrient amounts of one meal or food item, or their sums over a period
// (a row record of the common layer).
using NutrientRow = common::NutrientRow;

// Reads the earliest day record of the period into info (cleared first);
// returns whether that day has information.
bool db_GetDayInfo(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, const QString& criteria,
                   const QString& days, DayInfo& info);

// Sums the food items of the period's meals into the eight amounts of sums
// (lID and desc stay); the meal excludeid (when above 0) is left out. False
// when the file could not be read (it does not open, a refused query, a
// damaged page): the sums are then 0 and no total of the period.
bool db_GetIntakeInfo(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, OleDate TimeFrom,
                      OleDate TimeUntil, const QString& criteria, const QString& days, NutrientRow& sums,
                      int32_t excludeid);

// Sums the positive bread units of the period's meals into be; every other
// field of sums is cleared. False when the file could not be read.
bool db_GetIntakeInfo2(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, OleDate TimeFrom,
                       OleDate TimeUntil, const QString& criteria, const QString& days, NutrientRow& sums);

}  // namespace zevaro::database
