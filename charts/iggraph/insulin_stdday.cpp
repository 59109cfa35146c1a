// The insulin graph's day charts: the standard day (hourly insulin and bread
// units per day, averaged over the period) on the screen and on paper, and the
// insulin pump's basal profile with its boluses.
#include <algorithm>
#include <cmath>

#include "charts/framework/series_query.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/language_text.h"
#include "database/connection.h"
#include "database/sql_days.h"
#include "drawing/grid_params.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr int kInsulinText = 1023;
constexpr double kSecondsPerDay = 86400;
// An hour's slot: the insulin box from 10 to 50 minutes past the hour, the
// bread-unit dot at half past.
constexpr double kBoxOffset = 10;
constexpr double kBoxWidth = 40;
constexpr double kDotOffset = 20;  // from the box's left edge
constexpr double kDotRadius = 10;  // minutes
constexpr int kDotLineWidth = 2;
// The basal step is a bar 1.5 chart units high.
constexpr double kStepHeight = 1.5;
// The day grid's plot stands 200 chart units high whatever its scale.
constexpr double kDayPlotTop = 200;
// Sums of single-precision figures (3,3 + 6,7) miss a whole number by a hair;
// that hair is no unit above the scale.
constexpr double kSingleSlack = 1e-4;

int hourOf(automation::OleDate time) {
  const double fraction = time - std::floor(time);
  return canvas::clampedInt(std::floor(fraction * 24 + 1e-9), 0, 23, 0);
}

// Whether hour h lies in the daily window, each hour taken whole. A window
// whose end lies before its start runs over midnight (22:00 to 06:00 holds
// hours 22, 23 and 0 to 6), as the queries of every other view read it.
bool hourInWindow(int h, automation::OleDate from, automation::OleDate until) {
  const int first = hourOf(from);
  const int last = hourOf(until);
  if (until >= from) return h >= first && h <= last;
  return h >= first || h <= last;
}

}  // namespace

bool InsulinGraph::gatherHourStats() {
  setProgressText(kInsulinText);
  HourStats_.fill(database::PeriodStats{});
  setBusy(true);
  for (int h = 0; h < 24; ++h) {
    if (!hourInWindow(h, TimeFrom_, TimeUntil_)) continue;
    const automation::OleDate from = h / 24.0;
    if (database::db_GetIGStats(DatabaseName_, 0, datefrom_, DateUntil_, from, from + 3599 / kSecondsPerDay,
                                Criteria_, Days_, HourStats_[h]) != 0)
      noteReadFailed();
  }
  automation::errorState().clear();

  // The scale holds the whole box of each hour, its rapid part included.
  double top = 0;
  for (int h = 0; h < 24; ++h) {
    const database::PeriodStats& s = HourStats_[h];
    top = std::max(
        {top, double(s.sBasalPerDay) + double(s.sBolusPerDay) + double(s.sRapidPerDay), double(s.sBUPerDay)});
  }
  if (top == 0) top = 50;
  qint32 m = canvas::clampedInt(automation::roundHalfEven(top), INT_MIN, 32760, 50);
  while (m % 10 != 0) ++m;
  if (m < 1) m = 2;
  // A largest value rounded down (10,4 to 10) would stand above the frame:
  // the scale then takes the next multiple of 10 above it.
  while (m < top - kSingleSlack && m < 32760) m += 10;
  gridParams_.scalemax = qint16(std::min(m, 32767));
  return true;
}

double InsulinGraph::bolusPerDay(const database::PeriodStats& s) const {
  // Rapid units drawn as boluses stand in the bolus part of the box.
  const bool rapidAsBolus = rapidInBolus() && !ShowInsulinRapid_ && s.sRapidPerDay > 0;
  return double(s.sBolusPerDay) + (rapidAsBolus ? double(s.sRapidPerDay) : 0.0);
}

void InsulinGraph::DrawStdDayStats(canvas::Canvas& target) {
  if (!gatherHourStats()) return;
  drawing::GridMode mode = drawing::gridDay;
  drawing::draw_grid(gridParams_, target, mode, true);
  const double yf = gridParams_.yfactor;
  std::optional<QPointF> previous;
  for (int h = 0; h < 24; ++h) {
    const database::PeriodStats& s = HourStats_[h];
    const double x = 60.0 * h + kBoxOffset;
    double basal = 0;
    if (ShowInsulin2_ && s.sBasalPerDay > 0) {
      basal = s.sBasalPerDay * yf;
      target.Line(x, 0, x + kBoxWidth, basal, colorInsulin2_, canvas::LineShape::FilledBox);
    }
    double top = basal;
    const double bolus = bolusPerDay(s);
    if (ShowInsulin1_ && bolus > 0) {
      top = basal + bolus * yf;
      target.Line(x, basal, x + kBoxWidth, top, colorInsulin1_, canvas::LineShape::FilledBox);
    }
    if (ShowInsulinRapid_ && s.sRapidPerDay > 0) {
      const double rapidTop = top + s.sRapidPerDay * yf;
      target.Line(x, top, x + kBoxWidth, rapidTop, colorInsulin1_, canvas::LineShape::FilledBox);
      // The bolus colour shows between the lines of the rapid hatch.
      target.setFillStyle(canvas::kFillDiagonalCross);
      target.setFillColor(colorInsulinRapid_);
      target.Line(x, top, x + kBoxWidth, rapidTop, colorInsulinRapid_, canvas::LineShape::Box);
      target.setFillStyle(canvas::kFillTransparent);
    }
    if (!ShowIntakes_) continue;
    const QPointF centre(x + kDotOffset, s.sBUPerDay * yf);
    if (s.sBUPerDay > 0) {
      target.setFillStyle(canvas::kFillSolid);
      target.setFillColor(colorIntakes_);
      target.Circle(centre.x(), centre.y(), kDotRadius, colorIntakes_);
      target.setFillStyle(canvas::kFillTransparent);
      if (previous && previous->y() > 0) {
        target.setDrawWidth(kDotLineWidth);
        target.Line(previous->x(), previous->y(), centre.x(), centre.y(), colorIntakes_);
        target.setDrawWidth(1);
      }
    }
    previous = centre;
  }
  setBusy(false);
}

void InsulinGraph::PrintStdDayStats(printer::Printer& vsp) {
  if (!gatherHourStats()) return;
  drawing::GridMode mode = drawing::gridDay;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  // Values go to ty unscaled.
  drawing::CurrentGridParams().yfactor = 1;
  gridParams_.yfactor = 1;
  const auto box = [&vsp](double x, double bottom, double top) {
    vsp.DrawRectangle(drawing::tx(x), drawing::tyValue(bottom), drawing::tx(x + kBoxWidth),
                      drawing::tyValue(top));
  };
  std::optional<QPointF> previous;
  for (int h = 0; h < 24; ++h) {
    const database::PeriodStats& s = HourStats_[h];
    const double x = 60.0 * h + kBoxOffset;
    vsp.setPenColor(0);
    vsp.setBrushStyle(printer::kBrushSolid);
    double basal = 0;
    if (ShowInsulin2_ && s.sBasalPerDay > 0) {
      basal = s.sBasalPerDay;
      vsp.setBrushColor(colorInsulin2_);
      box(x, 0, basal);
    }
    double top = basal;
    const double bolus = bolusPerDay(s);
    if (ShowInsulin1_ && bolus > 0) {
      top = basal + bolus;
      vsp.setBrushColor(colorInsulin1_);
      box(x, basal, top);
    }
    if (ShowInsulinRapid_ && s.sRapidPerDay > 0) {
      vsp.setBrushColor(colorInsulin1_);
      vsp.setPenColor(colorInsulinRapid_);
      vsp.setBrushStyle(printer::kBrushSolid);
      box(x, top, top + s.sRapidPerDay);
      vsp.setBrushColor(colorInsulinRapid_);
      vsp.setBrushStyle(printer::kBrushDiagonalCross);
      box(x, top, top + s.sRapidPerDay);
    }
    if (!ShowIntakes_) continue;
    const double v = s.sBUPerDay;
    const QPointF centre(x + kDotOffset, v);
    if (v > 0) {
      vsp.setPenWidth(QStringLiteral("0.3mm"));
      vsp.setBrushColor(colorIntakes_);
      vsp.setBrushStyle(printer::kBrushSolid);
      vsp.setPenColor(0);
      const qint32 cx = drawing::tx(centre.x());
      const qint32 cy = drawing::tyValue(v);
      vsp.DrawCircle(cx, cy, QStringLiteral("0.5mm"));
      if (previous && previous->y() > 0) {
        // The following dots of a run are ringed in the intake colour.
        vsp.setPenColor(colorIntakes_);
        vsp.DrawCircle(cx, cy, QStringLiteral("0.5mm"));
        vsp.DrawLine(drawing::tx(previous->x()), drawing::tyValue(previous->y()), cx, cy);
        vsp.setPenWidth(QStringLiteral("0.1mm"));
        vsp.setPenColor(0);
      }
    }
    previous = centre;
  }
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setPenColor(0);
  setBusy(false);
}

QString InsulinGraph::pumpProfileQuery(bool basal) const {
  return database::SQL_PumpProfile(0, basal ? 1 : 0, basal ? PumpProfileNo_ : PumpBolusType_, datefrom_,
                                   DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
}

void InsulinGraph::DrawPumpProfile(canvas::Canvas& target) {
  setProgressText(kInsulinText);
  HourStats_.fill(database::PeriodStats{});
  setBusy(true);
  for (const bool basal : {true, false}) {
    SeriesQuery query(*this, DatabaseName_, pumpProfileQuery(basal));
    if (!query.isOpen()) continue;
    const int hourColumn = query.column(QStringLiteral("ihour"));
    const int average = query.column(QStringLiteral("iAVGValue"));
    for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
      const automation::Conversion<std::int16_t> hour = automation::cInt(query.value(hourColumn));
      if (!hour || hour.value() < 0 || hour.value() > 23) continue;
      database::PeriodStats& s = HourStats_[hour.value()];
      (basal ? s.sBasalTotal : s.sBolusTotal) = float(query.number(average));
    }
  }
  automation::errorState().clear();

  double top = 0;
  double basalTop = 0;
  for (int h = 0; h < 24; ++h) {
    top = std::max({top, double(HourStats_[h].sBasalTotal), double(HourStats_[h].sBolusTotal)});
    basalTop = std::max(basalTop, double(HourStats_[h].sBasalTotal));
  }
  if (top == 0) top = 2;
  // A largest average up to one half would round to a scale of 0, which has no
  // value axis: the scale then stands at 1. One rounded down (4,5 to 4) would
  // stand above the frame: the scale then is the next whole unit above it.
  qint32 m = std::max<qint32>(1, canvas::clampedInt(automation::roundHalfEven(top), INT_MIN, 32767, 2));
  if (m < top - kSingleSlack) m = canvas::clampedInt(std::ceil(top - kSingleSlack), INT_MIN, 32767, 2);
  // The basal step is a bar above its level: the scale holds the bar's top
  // too, so that a flat profile at a whole unit (1,0 U/h) stands inside the
  // plot rather than on or above its upper edge.
  while (m < 32767 && basalTop * (kDayPlotTop / m) + kStepHeight > kDayPlotTop + kSingleSlack) ++m;
  gridParams_.scalemax = qint16(std::min(m, 32767));
  gridParams_.unit = drawing::kUnitInsulin;
  gridParams_.AxisTitleLeft = QStringLiteral("Insulin");
  drawing::GridMode mode = drawing::gridDay;
  drawing::draw_grid(gridParams_, target, mode, true);

  const double yf = gridParams_.yfactor;
  const double hourWidth = gridParams_.xextent / 24.0;
  double level = 0;
  for (int h = 0; h < 24; ++h) {
    const double y = HourStats_[h].sBasalTotal * yf;
    if (y > 0) {
      target.Line(60.0 * h, level, 60.0 * h, y, colorInsulin2_);
      target.Line(60.0 * h, y, 60.0 * h + hourWidth, y + kStepHeight, colorInsulin2_,
                  canvas::LineShape::FilledBox);
    }
    level = y;
  }
  const double quarter = gridParams_.xextent / 96.0;
  for (int h = 0; h < 24; ++h) {
    const double y = HourStats_[h].sBolusTotal * yf;
    if (y > 0)
      target.Line(60.0 * h + kBoxOffset, 0, 60.0 * h + kBoxOffset + quarter, y, colorInsulin1_,
                  canvas::LineShape::FilledBox);
  }
  setBusy(false);
}

}  // namespace zevaro::charts
