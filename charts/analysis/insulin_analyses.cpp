// Insulin and meals by hour of the day: the hourly shares of each series
// (10, 11) and the pie of the hourly averages (12).
#include <algorithm>
#include <climits>
#include <cmath>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "database/connection.h"
#include "database/sql_statistics.h"
#include "drawing/label_formats.h"
#include "drawing/pie.h"
#include "drawing/print_grid.h"
#include "platform/canvas/canvas.h"
#include "platform/jet/recordset.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

using database::HourlyStats;

constexpr int kSlots = HourlyStats::kSlots;
constexpr qint16 kPercentTop = 90;

double seriesShare(const HourlyStats& stats, qint64 total, int h) {
  return analysis::percentOf(double(total), stats.nHourCount[h]);
}

qint64 seriesTotal(const HourlyStats& stats) {
  qint64 total = 0;
  for (int h = 0; h < kSlots; ++h) total += stats.nHourCount[h];
  return total;
}

}  // namespace

std::vector<AnalyzingChart::HourSeries> AnalyzingChart::hourSeries() const {
  // The same series on the screen and the page: bolus without rapid (with
  // it where rapid units are drawn as boluses), basal, rapid bolus, meals.
  std::vector<HourSeries> series;
  if (ShowInsulin1_)
    series.push_back({rapidInBolus() && !ShowInsulinRapid_ ? qint16(11) : qint16(1), colorInsulin1_});
  if (ShowInsulin2_) series.push_back({2, colorInsulin2_});
  if (ShowInsulinRapid_) series.push_back({3, colorInsulinRapid_});
  if (ShowIntakes_) series.push_back({-1, colorIntakes_});
  return series;
}

database::HourlyStats AnalyzingChart::hourSeriesStats(const HourSeries& series) const {
  const std::optional<qint16> who = patient();
  if (!who) return {};
  // A glucose value condition does not apply to insulin or meals.
  const QString sql = series.insulinMode < 0
                          ? database::SQL_Intakes_HiLoAvgSD(*who, datefrom_, DateUntil_, TimeFrom_,
                                                            TimeUntil_, QString(), Days_)
                          : database::SQL_Insulin_HiLoAvgSD(*who, series.insulinMode, datefrom_, DateUntil_,
                                                            TimeFrom_, TimeUntil_, QString(), Days_);
  HourlyStats stats = hourlyFromQuery(sql);
  // The pump table's doses are doses of the series too: its boluses (types 2
  // and 3) of the bolus series, its basal rates (type 1) of the basal series.
  // The shares are those of the doses an hour, so its counts are added.
  const qint16 pumpMode = series.insulinMode == 1 || series.insulinMode == 11 ? 6
                          : series.insulinMode == 2                           ? 5
                                                                              : 0;
  if (pumpMode == 0) return stats;
  const HourlyStats pump = hourlyFromQuery(database::SQL_InsulinValuePerHour(
      *who, pumpMode, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_));
  for (int h = 0; h < kSlots; ++h) stats.nHourCount[h] += pump.nHourCount[h];
  stats.nTotal += pump.nTotal;
  return stats;
}

void AnalyzingChart::DrawHourInsulinBars(canvas::Canvas& pic) {
  gridParams_.AxisTitleLeft.clear();
  if (const auto text = common::loadres(100)) gridParams_.caption = *text;
  gridParams_.scalemax = 100;
  DrawHourAxis(pic, kPercentTop);
  const std::vector<HourSeries> series = hourSeries();
  if (series.empty()) return;
  const double w = float(gridParams_.xextent) / 24.0f;
  const double b = w / double(series.size());
  setBusy(true);
  pic.setFillStyle(canvas::kFillSolid);
  double offset = 0;
  for (const HourSeries& s : series) {
    pic.setFillColor(s.color);
    const HourlyStats stats = hourSeriesStats(s);
    const qint64 total = seriesTotal(stats);
    for (int h = 0; h < kSlots; ++h) {
      const double share = seriesShare(stats, total, h);
      if (share <= 0) continue;
      const double x = h * w + offset;
      pic.Line(x, 0, x + b, share, 0, canvas::LineShape::Box);
    }
    pic.setDrawWidth(1);
    offset += b;
  }
  pic.setFillStyle(canvas::kFillTransparent);
  database::objRecordset().reset();
  setBusy(false);
}

void AnalyzingChart::PrintHourInsulinStats(printer::Printer& vsp) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(354)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  gridParams_.scalemax = 100;
  drawing::GridMode mode = drawing::gridPercent;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  vsp.setBrushStyle(0);
  const std::vector<HourSeries> series = hourSeries();
  if (series.empty()) return;
  const double w = float(gridParams_.xextent) / 24.0f;
  const double b = w / double(series.size());
  setBusy(true);
  for (size_t j = 0; j < series.size(); ++j) {
    vsp.setBrushColor(series[j].color);
    const HourlyStats stats = hourSeriesStats(series[j]);
    const qint64 total = seriesTotal(stats);
    for (int h = 0; h < kSlots; ++h) {
      double share = seriesShare(stats, total, h);
      if (share <= 0) continue;
      const double x = h * w + double(j) * b;
      vsp.DrawRectangle(tx(x), ty(0), tx(x + b), ty(share));
    }
  }
  database::objRecordset().reset();
  setBusy(false);
}

void AnalyzingChart::DrawInsulinPie(canvas::Canvas& pic) {
  setBusy(true);
  // Each slice is its series' units (or bread units) a day of the days
  // counted (the days of the period the weekday list lets through) within the
  // time window, so that the insulin slices hold every unit given once. The
  // shares are those of the units given, not of rounded figures.
  const double days = std::max<qint32>(daysOfWeekdays(datefrom_, DateUntil_, Days_), 1);
  const std::optional<qint16> who = patient();
  QList<double> values;
  QStringList labels;
  QList<quint32> colors;
  bool failed = false;
  // The sum of a query's hourly sums a day; 0 when a sum is empty. A query
  // that does not open fails the whole pie: the shares of the other series
  // alone would misstate every slice.
  const auto perDay = [&](const QString& sql) -> double {
    if (sql.isEmpty()) return 0;
    jet::Recordset* rows = analysis::openRows(sql);
    if (!rows) {
      failed = true;
      return 0;
    }
    const int total = rows->FieldIndex(QStringLiteral("iSUMValue"));
    double sum = 0;
    bool empty = false;
    for (; !rows->isEOF(); rows->MoveNext()) {
      const std::optional<double> v = analysis::fieldNumber(*rows, total);
      if (!v) empty = true;
      sum += v.value_or(0);
    }
    database::objRecordset().reset();
    if (empty || !std::isfinite(sum)) return 0;
    // Sums beyond any dose (a damaged file) stay within the range of a count.
    return std::clamp(sum / days, double(INT_MIN), double(INT_MAX));
  };
  const auto add = [&](const QString& sql, const QString& label, quint32 color) {
    values << perDay(sql);
    labels << label;
    colors << color;
  };
  const auto insulin = [&](qint16 kind) {
    return who ? database::SQL_InsulinValuePerHour(*who, kind, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                   QString(), Days_)
               : QString();
  };
  // The bolus colour's slice holds the bolus column given as bolus, rapid
  // boluses included, with the pump table's boluses; the basal colour's
  // slice the basal group with the pump table's basal rates.
  if (ShowInsulin1_) add(insulin(11), QStringLiteral("Insulin1"), colorInsulin1_);
  if (ShowInsulin2_) add(insulin(12), QStringLiteral("Insulin2"), colorInsulin2_);
  if (ShowIntakes_) {
    // The meals of the chart's patient, like the insulin.
    const QString sql = who ? database::SQL_BEValuePerHour(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                           QString(), Days_)
                            : QString();
    add(sql, common::loadres(5653).value_or(QString()), colorIntakes_);
  }
  if (failed) {
    // The picture stays empty and the status text tells why.
    values.clear();
    noteReadFailed();
  }
  // The legend shows the units a day with one decimal.
  QStringList amounts;
  for (const double value : values) amounts << drawing::labels::format0_0(value);
  drawing::draw_pie(pic, qint16(values.size() - 1), values, amounts, labels, colors, 0);
  pic.setDrawWidth(1);
  database::objRecordset().reset();
  setBusy(false);
}

}  // namespace zevaro::charts
