// The insulin and meal bars laid over the blood-pressure chart, on the screen
// picture or the printed page, at the minute of each entry.
#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/bar_surface.h"
#include "charts/framework/series_query.h"
#include "charts/framework/therapy_bars.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

bool PressureChart::overlaysShown() const {
  // The histogram has no time axis to place an entry on.
  return ChartTypeBP_ != bpChartHistoGraph;
}

BarPlacement PressureChart::overlayPlacement() const {
  // The standard day lays every day over one axis of 24 hours.
  return ChartTypeBP_ == bpChartStdDay ? BarPlacement::TimeOfDay : BarPlacement::Moment;
}

void PressureChart::drawInsulinBars(qint16 series, BarSurface& bars, double cap) {
  setProgressText(1023);
  SeriesQuery query(
      *this, DatabaseName_,
      insulinEntriesQuery(series, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_));
  if (!query.isOpen()) return;
  InsulinBarStyle style;
  style.flip = FlipInsulin_;
  style.outlineRapid = ShowInsulinRapid_;
  style.separators = nDays_ < kSeparatorDayLimit;
  style.cap = cap;
  style.bolus = colorInsulin1_;
  style.basal = colorInsulin2_;
  style.rapid = colorInsulinRapid_;
  charts::drawInsulinBars(query, bars, style, datefrom_, overlayPlacement());
}

void PressureChart::DrawInsulin(qint16 series, canvas::Canvas& target) {
  ScreenBars bars(target, gridParams_.scalemax, &drawnMarks());
  drawInsulinBars(series, bars, kScreenInsulinCap);
}

void PressureChart::PrintInsulin(qint16 series, printer::Printer& vsp) {
  PaperBars bars(vsp, true);
  drawInsulinBars(series, bars, gridParams_.scalemax / kUnitHeight);
}

QString PressureChart::intakesQuery() const {
  return database::SQL_intakes(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_, QString());
}

void PressureChart::drawIntakeBars(BarSurface& bars) {
  setProgressText(1022);
  SeriesQuery query(*this, DatabaseName_, intakesQuery());
  if (!query.isOpen()) return;
  charts::drawIntakeBars(query, bars, colorIntakes_, nDays_ < kSeparatorDayLimit, datefrom_,
                         overlayPlacement());
}

void PressureChart::DrawIntakes(canvas::Canvas& target) {
  ScreenBars bars(target, 200, &drawnMarks());
  drawIntakeBars(bars);
}

void PressureChart::PrintIntakes(printer::Printer& vsp) {
  PaperBars bars(vsp, false);
  drawIntakeBars(bars);
}

}  // namespace zevaro::charts
