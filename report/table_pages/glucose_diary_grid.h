#pragma once

#include <QString>
#include <array>
#include <vector>

#include "common/parameter_text.h"
#include "database/time_slots.h"
#include "platform/automation/ole_date.h"

namespace zevaro::report {

class Report;
struct DiaryGridArguments;

// The glucose diary grid: the glucose readings of a period as one table, a
// block of rows per day with readings, one column per time slot of the day,
// optional statistics columns and a closing row with the period's figures.
namespace diary_grid {

constexpr int kSlots = 13;          // 0..8 meal windows and bedtime, 9..12 the user's windows
constexpr int kSlotPositions = 15;  // room per day; only 0..12 receive readings
constexpr int kValuesPerSlot = 31;  // readings listed per slot and day
constexpr int kFirstUserSlot = 9;

using TimeSlots = std::array<database::TimeSlot, kSlots>;

// The options of the grid from the user's settings ("BGDiary").
struct GridOptions {
  bool useEvents = false;
  bool showCount = false;
  bool showAverage = false;
  bool showMinimum = false;
  bool showMaximum = false;
  bool showDeviation = false;
  // The slot indexes of the slot columns, in column order.
  std::vector<int> columns;

  int statisticsColumns() const;
};

// Reads the options; the compact grid always shows the four user windows.
GridOptions readGridOptions(bool compact);

// One day of the grid.
struct GridDay {
  automation::OleDate date = 0;
  qint32 count = 0;
  qint16 average = 0;
  qint16 maximum = 0;
  qint16 minimum = 0;
  qint16 deviation = 0;
  // The values listed per slot in the order of placement; a negative value
  // was placed by its event outside the slot's window.
  std::array<std::vector<qint16>, kSlotPositions> readings;
};

// What the period's closing row shows.
struct PeriodFigures {
  qint32 total = 0;
  qint32 averageSum = 0;
  qint32 days = 0;
  qint16 minimum = 1000;
  qint16 maximum = 0;
  std::array<qint32, kSlotPositions> slotCount{};
  std::array<qint32, kSlotPositions> slotSum{};
};

// Whether the slot's window holds the time of day (seconds since midnight);
// a window whose start lies after its end runs over midnight.
bool windowHolds(const database::TimeSlot& slot, int secondsOfDay);

// Places one reading of the day into its windows: every window holding its time,
// or with useEvents the fixed slot of its meal event (or of its time) and the
// first user slot holding its time.
void placeReading(const TimeSlots& windows, bool useEvents, int secondsOfDay, qint16 value, qint16 event,
                  GridDay& day, PeriodFigures& period);

// The work behind CreateRTFReport (compact false) and CreateRTFReport_Compact.
QString createGrid(Report& report, bool compact, const DiaryGridArguments& arguments);

// The page of report types 8 (compact) and 9 (full grid).
void print_rtf_report(Report& report, common::ReportParams& params);

}  // namespace diary_grid
}  // namespace zevaro::report
