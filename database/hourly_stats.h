#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "database/connection.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// A day profile of readings by hour of the day. The slots run from 0 to 24 so
// that callers can loop over 0..24; the database's hours are 0 to 23, so slot
// 24 always reads 0.
struct HourlyStats {
  static constexpr int kSlots = 25;
  int32_t nTotal = 0;
  std::array<int32_t, kSlots> nHourCount{};
  std::array<int16_t, kSlots> pHourShare{};
  std::array<int32_t, kSlots> lHourMax{};
  std::array<int32_t, kSlots> lHourMin{};
  std::array<int16_t, kSlots> iHourAvg{};

  bool operator==(const HourlyStats&) const = default;
};

// Runs the hourly glucose query and fills Stats (cleared first, also when the
// query cannot be run or its rows meet a damaged page; the error state then
// holds the error). The patient number is accepted and not applied: one
// file holds one patient. Always returns 0.
int16_t db_GetBGStats(const QString& DatabaseName, int16_t PatientID, OleDate DateFrom, OleDate DateUntil,
                      OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                      HourlyStats& Stats, const QString& BloodTypes);

// Fills Stats (cleared first) from a recordset the caller opened on an hourly
// query and releases the recordset; the database stays open. Always returns 0.
int16_t db_GetStatsFromRS(HourlyStats& Stats, RecordsetSlot& Recordset);

namespace hourly_stats {

// One row of an hourly query: the columns "iHour", "nValues", "iAVGvalue",
// "MaxValue" and "MinValue", each empty when the row lacks it.
struct HourRow {
  std::optional<double> hour;
  std::optional<double> count;
  std::optional<double> average;
  std::optional<double> max;
  std::optional<double> min;
};

// The profile of a set of hourly rows.
HourlyStats compute(const std::vector<HourRow>& rows);

}  // namespace hourly_stats

}  // namespace zevaro::database
