#pragma once

#include <QString>
#include <QVariant>
#include <optional>

#include "platform/automation/ole_date.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::charts {

class BarSurface;
class SeriesQuery;

constexpr double kUnitHeight = 5;         // chart units per insulin or bread unit
constexpr double kScreenInsulinCap = 40;  // units of one insulin part on the screen
// Unit separators are drawn only while the period is shorter than this.
constexpr qint16 kSeparatorDayLimit = 20;

// Where a bar stands beside its entry's minute, and how wide it is.
struct BarGeometry {
  double left;   // offset of the bar's left edge from the entry's minute
  double width;  // minutes
};
// Single entries stand 10 minutes wide, beginning 5 minutes after the entry.
constexpr BarGeometry kEntryBar{5, 10};

// The single insulin entries of a period with the units of `series` (0 bolus
// and basal, 1 bolus, 2 basal) by their insulin group: the bolus column
// "bolusie" holds the bolus and rapid groups, the basal column "basalie" the
// basal group with the pump rates; of the patient (0: every patient), in the
// period, time window and weekdays, with the pump log's doses (its boluses
// in bolusie, its basal rates in basalie; ID -1: no entry of the chart), in
// the order of their moments; empty for a patient that is no number.
QString insulinEntriesQuery(qint16 series, const QVariant& patient, automation::OleDate dateFrom,
                            automation::OleDate dateUntil, automation::OleDate timeFrom,
                            automation::OleDate timeUntil, const QString& days);

// How the insulin bars of a chart look.
struct InsulinBarStyle {
  BarGeometry bar = kEntryBar;
  bool flip = false;  // bars hang from the top of the value area
  bool outlineRapid = false;
  bool separators = false;         // a line at every whole unit
  double cap = kScreenInsulinCap;  // the largest part in units
  canvas::OleColor bolus = 0;
  canvas::OleColor basal = 0;
  canvas::OleColor rapid = 0;
};

// Where a bar of an entry stands along x: at the entry's moment (a period
// axis), at its day's start (daily sums) or at its time of day alone (an axis
// of one standard day, every day laid over the others).
enum class BarPlacement { Moment, DayStart, TimeOfDay };

// Draws the insulin rows of `query` (columns vdate, vtime, bolusie, basalie,
// rapid; a missing column counts 0) as stacked basal and bolus bars. Entries
// closer than half a bar width make one bar at the last entry's minute from
// the sums of all of them; each bar is drawn once, when the next entry starts
// a new one, so nothing beneath it is painted over. `timeless` places every
// row at its day's start (daily sums).
void drawInsulinBars(SeriesQuery& query, BarSurface& bars, const InsulinBarStyle& style,
                     automation::OleDate from, BarPlacement placement);
inline void drawInsulinBars(SeriesQuery& query, BarSurface& bars, const InsulinBarStyle& style,
                            automation::OleDate from, bool timeless = false) {
  drawInsulinBars(query, bars, style, from, timeless ? BarPlacement::DayStart : BarPlacement::Moment);
}

// Draws the meal rows of `query` (vdate, vtime, value in bread units) as bars
// 10 minutes wide from the entry's minute, 5 units high per bread unit.
void drawIntakeBars(SeriesQuery& query, BarSurface& bars, canvas::OleColor color, bool separators,
                    automation::OleDate from, BarPlacement placement = BarPlacement::Moment);

}  // namespace zevaro::charts
