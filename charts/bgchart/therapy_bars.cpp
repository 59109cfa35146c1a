// The insulin and bread-unit bars over the glucose chart, drawn by the shared
// bar algorithms on the screen picture or the printed page.
#include "charts/framework/therapy_bars.h"

#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/bar_surface.h"
#include "charts/framework/series_query.h"
#include "database/insulin_groups.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// Daily sums fill their day, just after its start (the screen's twips per pixel).
constexpr BarGeometry kDayBar{canvas::Canvas::kTwipsPerPixel, 1440};

}  // namespace

QString GlucoseChart::insulinQuery(qint16 series) const {
  using database::SQL_FormatDate;
  if (IGBUAvg_) {
    // The day's sums by insulin group, the rapid boluses with the boluses.
    return QStringLiteral("SELECT SUM(") + database::insulin_sql::kBolusAndRapid +
           QStringLiteral(") as BolusIE,SUM(") + database::insulin_sql::kBasal +
           QStringLiteral(") as BasalIE,vdate FROM insulin WHERE (vdate BETWEEN ") +
           SQL_FormatDate(datefrom_) + QStringLiteral(" AND ") + SQL_FormatDate(DateUntil_) +
           QStringLiteral(")") + database::weekdayClause(Days_) + QStringLiteral(" group BY vdate");
  }
  return insulinEntriesQuery(series, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
}

QString GlucoseChart::intakesQuery() const {
  return database::SQL_intakes(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_, QString());
}

void GlucoseChart::drawInsulinBars(qint16 series, BarSurface& bars, double cap) {
  setProgressText(1023);
  SeriesQuery query(*this, DatabaseName_, insulinQuery(series));
  if (!query.isOpen()) return;
  InsulinBarStyle style;
  style.bar = IGBUAvg_ ? kDayBar : kEntryBar;
  style.flip = FlipInsulin_;
  style.outlineRapid = !IGBUAvg_ && ShowInsulinRapid_;
  style.separators = nDays_ < kSeparatorDayLimit;
  style.cap = cap;
  style.bolus = colorInsulin1_;
  style.basal = colorInsulin2_;
  style.rapid = colorInsulinRapid_;
  charts::drawInsulinBars(query, bars, style, datefrom_, IGBUAvg_);
}

void GlucoseChart::DrawInsulin(qint16 series, canvas::Canvas& target) {
  ScreenBars bars(target, gridParams_.scalemax * gridParams_.yfactor, &drawnMarks());
  drawInsulinBars(series, bars, kScreenInsulinCap);
}

void GlucoseChart::PrintInsulin(qint16 series, printer::Printer& vsp) {
  PaperBars bars(vsp, true);
  drawInsulinBars(series, bars, drawing::CurrentGridParams().scalemax / kUnitHeight);
}

void GlucoseChart::drawIntakeBars(BarSurface& bars) {
  setProgressText(1022);
  // The daily mode has no meal bars: the daily average of a meal has no time of day.
  if (IGBUAvg_) return;
  SeriesQuery query(*this, DatabaseName_, intakesQuery());
  if (!query.isOpen()) return;
  charts::drawIntakeBars(query, bars, colorIntakes_, nDays_ < kSeparatorDayLimit, datefrom_);
}

void GlucoseChart::DrawIntakes(canvas::Canvas& target) {
  ScreenBars bars(target, 200, &drawnMarks());
  drawIntakeBars(bars);
}

void GlucoseChart::PrintIntakes(printer::Printer& vsp) {
  PaperBars bars(vsp, false);
  drawIntakeBars(bars);
}

}  // namespace zevaro::charts
