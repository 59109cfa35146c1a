// Analyses by hour of the day: high, low and average (1), the share of all
// readings (2), the shares below, within and above the limits (3), and the
// hypo and hyper shares (4, 5, 9), with the hourly percent frame.
#include <algorithm>
#include <cmath>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "common/language_text.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_statistics.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "drawing/text_routines.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

using database::HourlyStats;

constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kSilver = 0x00C0C0C0;
constexpr quint32 kBlack = 0;
// Number of entries the percent loops visit. The loops that look one hour ahead stop at h = 23 and
// read entry 24, so the arrays must have at least 25 entries.
constexpr int kSlots = HourlyStats::kSlots;
constexpr qint16 kPercentTop = 90;  // the hourly frame reaches 10 above it
constexpr int kTitlePixels = 11;

// Share of hour h of the selected readings among all readings.
double share(const HourlyStats& all, const HourlyStats& selected, int h) {
  // percentOf takes the whole first and the part second.
  return analysis::percentOf(all.nHourCount[h], selected.nHourCount[h]);
}

// Builds the condition on the value as text: "<" with a limit of 70 gives "<70".
QString limitCondition(const char* op, qint16 limit) {
  return QLatin1String(op) + QString::number(limit);
}

// A bar of an hourly share with its light edges: white along the top,
// silver down the right side.
void shareBar(canvas::Canvas& pic, double x, double width, double share, quint32 color) {
  // The body goes first, because the light edges lie on its border and would otherwise be painted
  // over.
  pic.Line(x, 0, x + width, share, color, canvas::LineShape::FilledBox);
  pic.Line(x, share, x + width, share, kWhite);
  pic.Line(x + width, 0, x + width, share, kSilver);
}

}  // namespace

// Hourly figures under a value condition (criteria) and, if given, a further limit (andLimit) that
// is added to it. Passing the limit as andLimit therefore counts within the chart's own condition,
// while passing it as criteria replaces that condition. Without a patient the result is a default
// record and no query runs.
database::HourlyStats AnalyzingChart::glucoseHours(const QString& criteria, const QString& andLimit,
                                                   const QString& bloodTypes) const {
  const QString sql = hourlyQuery(criteria, bloodTypes);
  if (sql.isEmpty()) return {};
  return analysis::hourlyStats(drawingRows(analysis::withValueCondition(sql, andLimit)));
}

// Runs a finished statement and hands the rows, or the null pointer if there are none, on to
// hourlyStats.
database::HourlyStats AnalyzingChart::hourlyFromQuery(const QString& sql) const {
  return analysis::hourlyStats(drawingRows(sql));
}

namespace {

// The per-hour query of the percent analyses for the chart's period.
QString valuesPerHour(std::optional<qint16> patient, const AnalyzingChart& chart, const QString& criteria,
                      const QString& bloodTypes) {
  // Without a patient the statement is empty, as with hourlyQuery.
  if (!patient) return {};
  return database::SQL_GlucoseValuePerHour(*patient, chart.dateFrom(), chart.dateUntil(), chart.timeFrom(),
                                           chart.timeUntil(), criteria, chart.Days(), bloodTypes);
}

}  // namespace

// Prepares the frame for the limit analyses. It clears the canvas and sets its coordinate system,
// so it has to run before the first bar; afterwards x counts minutes from 0 to 1440 and y counts
// percent upward from 0.
void AnalyzingChart::DrawHourAxis(canvas::Canvas& pic, qint16 top) {
  setBusy(true);
  pic.Cls();
  // A top of 90 gives a scale up to 100. The test keeps the sum within 16 bits (32757 + 10 =
  // 32767); a larger top leaves the previous scale in place.
  if (top <= 32757) ScaleTop_ = top + 10;
  const double scaleTop = ScaleTop_;
  // The margins of 144 on either side are a tenth of the day's 1440 minutes and leave room for the
  // percent labels. The top is given larger than the bottom, which makes y grow upward.
  pic.Scale(-144, scaleTop + 5.0 / 3.0, 1584, -10);
  pic.Line(0, 0, 1440, scaleTop, BackColorGraph_, canvas::LineShape::FilledBox);
  pic.Line(0, 0, 1440, scaleTop, pic.ForeColor(), canvas::LineShape::Box);
  pic.Line(0, 0, 1440, 0, pic.ForeColor());

  const double w = 1439.0 / 24.0;
  // If two digits are wider than one hour's column, the labels alternate between two rows so that
  // neighbours don't overlap.
  const bool alternate = w < pic.TextWidth(QStringLiteral("00"));
  // The absolute value is needed because y runs upward in this scale, so the height may come back
  // negative.
  const double rowHeight = std::abs(pic.TextHeight(QStringLiteral("00")));
  bool lowerRow = false;
  for (int x = 0; x <= 1439; x += 60) {
    double h = x / w;
    while (h > 24) h -= 24;
    if (alternate) lowerRow = !lowerRow;
    pic.setCurrentX(x);
    pic.setCurrentY(lowerRow ? -1 - rowHeight : -1);
    // Dividing by w = 59.96 gives slightly more than the full hour, for example 1380 / 59.96 =
    // 23.02, and rounding restores 23. Midnight at the left edge gets no label.
    if (std::nearbyint(h) != 0) pic.Print(QString::asprintf("%02d", int(std::nearbyint(h))));
    pic.Line(x, -1, x, scaleTop, colorGrid_);
  }
  if (const auto caption = common::loadres(1014)) {
    pic.setCurrentX(0);
    pic.setCurrentY(-5);
    pic.Print(*caption);
  }
  for (int v = 0; v <= ScaleTop_; v += 10) {
    pic.Line(-2, v, 1440, v, colorGrid_);
    if (v == 0) continue;
    const QString label = QString::asprintf("%02d%%", v);
    // Starts the label its own width left of zero, so that it ends at the axis whatever its number
    // of digits.
    pic.setCurrentX(-pic.TextWidth(label));
    pic.setCurrentY(v);
    pic.Print(label);
  }
  if (const auto title = common::loadres(353)) {
    gridParams_.AxisTitleLeft = *title;
    // The title reads upward along the left edge from the height of the x axis.
    const double pixelY = (0 - pic.ScaleTop()) / pic.ScaleHeight() * pic.heightPixels();
    drawing::Draw_Text(&pic, 2, qint32(std::nearbyint(pixelY)), 90, kTitlePixels, *title);
  }
  setBusy(false);
}

// Draws a bar from the lowest to the highest reading of each hour and joins the averages. The
// figures stay in a local record, so HourlyStats_ keeps what an earlier analysis stored there.
void AnalyzingChart::DrawHourGlucoseHiLoAvg(canvas::Canvas& pic) {
  setBusy(true);
  const HourlyStats stats = glucoseHours(Criteria_, QString(), QString());
  const double w = float(gridParams_.xextent) / 24.0f;
  const double yf = gridParams_.yfactor;
  pic.setFillStyle(canvas::kFillSolid);
  pic.setFillColor(kBlue);
  for (int h = 0; h < 24; ++h) {
    // An average of 0 marks an hour without readings, which gets no bar.
    if (stats.iHourAvg[h] <= 0) continue;
    const double x = std::nearbyint(h * w);
    // The bar covers the middle half of its hour: with an extent of 1440 each hour is 60 wide, and
    // hour 8 runs from 495 to 525.
    pic.Line(x + 0.25 * w, stats.lHourMin[h] * yf, x + 0.75 * w, stats.lHourMax[h] * yf, pic.ForeColor(),
             canvas::LineShape::Box);
  }
  pic.setDrawWidth(2);
  for (int h = 0; h < 24; ++h) {
    // Both neighbours need an average, so an hour without readings leaves a gap in the line
    // instead of pulling it down to zero. At h = 23 the test reads entry 24.
    if (stats.iHourAvg[h] <= 0 || stats.iHourAvg[h + 1] <= 0) continue;
    const double x = std::nearbyint(h * w);
    pic.Line(x + 0.5 * w, stats.iHourAvg[h] * yf, x + 1.5 * w, stats.iHourAvg[h + 1] * yf, kBlack);
  }
  pic.setDrawWidth(1);
  pic.setFillStyle(canvas::kFillTransparent);
  setBusy(false);
}

// Draws each hour's share of all readings. The statistics must be read before the grid, because a
// scale of 0 asks for the largest share as the top of the axis; any other scale is used as given.
void AnalyzingChart::DrawHourGlucosePercent(canvas::Canvas& pic, qint16 scale) {
  setBusy(true);
  HourlyStats_ = hourlyFromQuery(valuesPerHour(patient(), *this, Criteria_, QString()));
  if (scale == 0)
    scale = std::max<qint16>(
        0, *std::max_element(HourlyStats_.pHourShare.begin(), HourlyStats_.pHourShare.end()));
  gridParams_.scalemax = scale;
  drawing::GridMode mode = drawing::gridPercent;
  drawing::draw_grid(gridParams_, pic, mode, true);
  const double w = float(gridParams_.xextent) / 24.0f;
  for (int h = 0; h < kSlots; ++h) {
    const double p = HourlyStats_.pHourShare[h];
    if (p <= 0) continue;
    // The height shows how many readings fall into the hour, and the colour shows the class of
    // their average.
    shareBar(pic, h * w + 0.25 * w, 0.5 * w, p, quint32(getBGColor(HourlyStats_.iHourAvg[h])));
  }
  pic.setDrawWidth(1);
  database::objRecordset().reset();
  setBusy(false);
}

void AnalyzingChart::DrawHourGlucoseTherapyPercent(canvas::Canvas& pic) {
  setBusy(true);
  const std::optional<qint16> who = patient();
  // The hypo and hyper counts meet the same value condition as the hour's
  // total, so that no share exceeds the whole.
  const QString all = valuesPerHour(who, *this, Criteria_, QString());
  // The limit is added to the statement that also supplies the totals, so both counts are parts of
  // the same set of readings.
  const HourlyStats hypo = hourlyFromQuery(analysis::withValueCondition(all, limitCondition("<", bgHypo_)));
  const HourlyStats hyper = hourlyFromQuery(analysis::withValueCondition(all, limitCondition(">", bgHyper_)));
  HourlyStats_ = hourlyFromQuery(all);
  drawing::GridMode mode = drawing::gridPercent;
  drawing::draw_grid(gridParams_, pic, mode, true);
  const double w = float(gridParams_.xextent) / 24.0f;
  for (int h = 0; h < kSlots; ++h) {
    if (HourlyStats_.nHourCount[h] <= 0) continue;
    const double x1 = h * w + 0.25 * w;
    const double low = share(HourlyStats_, hypo, h);
    const double high = share(HourlyStats_, hyper, h);
    // The bar is painted in full as "within the limits" and then partly covered: low readings from
    // the bottom, high ones from the top. With 2 low and 3 high out of 10, low fills 0 to 20, high
    // fills 70 to 100, and the 50 percent between keep the base colour.
    pic.Line(x1, 0, x1 + 0.5 * w, 100, quint32(getBGColor(100)), canvas::LineShape::FilledBox);
    if (low > 0) pic.Line(x1, 0, x1 + 0.5 * w, low, quint32(getBGColor(0)), canvas::LineShape::FilledBox);
    if (high > 0)
      pic.Line(x1, 100 - high, x1 + 0.5 * w, 100, quint32(getBGColor(1000)), canvas::LineShape::FilledBox);
  }
  pic.setDrawWidth(1);
  database::objRecordset().reset();
  setBusy(false);
}

void AnalyzingChart::DrawHourGlucoseHypoPercent(canvas::Canvas& pic) {
  DrawHourGlucoseLimitPercent(pic, false);
}

void AnalyzingChart::DrawHourGlucoseHyperPercent(canvas::Canvas& pic) {
  DrawHourGlucoseLimitPercent(pic, true);
}

// Shared by the hypo and hyper analyses, which differ in the limit and in the colour of the bars.
// The counts are read first; DrawHourAxis then clears the canvas and sets the scale the bars rely
// on.
void AnalyzingChart::DrawHourGlucoseLimitPercent(canvas::Canvas& pic, bool hyper) {
  setBusy(true);
  const double hw = float(gridParams_.xextent) / 24.0f;
  const QString limit = hyper ? limitCondition(">", bgHyper_) : limitCondition("<", bgHypo_);
  const HourlyStats selected = glucoseHours(Criteria_, limit, QString());
  HourlyStats_ = glucoseHours(Criteria_, QString(), QString());
  DrawHourAxis(pic, kPercentTop);
  // The values 0 and 1000 are not readings; they only select the colours for below and above the
  // limits.
  const quint32 color = quint32(getBGColor(hyper ? 1000 : 0));
  for (int h = 0; h < kSlots; ++h) {
    const double p = share(HourlyStats_, selected, h);
    if (p <= 0) continue;
    shareBar(pic, h * hw + 0.25 * hw, 0.5 * hw, p, color);
  }
  pic.setDrawWidth(1);
  database::objRecordset().reset();
  setBusy(false);
}

void AnalyzingChart::DrawHourGlucoseHypoHyperPercent(canvas::Canvas& pic) {
  const int n = int(ShowGlucoseHypoLine_) + int(ShowGlucoseHyperLine_);
  // Leaves before anything is cleared, so the canvas keeps its content; it also keeps n from being
  // a divisor of zero below.
  if (n == 0) return;
  const double hw = float(gridParams_.xextent) / 24.0f;
  // The selected kinds share the hour's width: with both shown each bar is 30 of 60 minutes wide,
  // with one it fills the hour.
  const double w = hw / n;
  setBusy(true);
  const HourlyStats hypo = glucoseHours(Criteria_, limitCondition("<", bgHypo_), QString());
  HourlyStats_ = glucoseHours(Criteria_, QString(), QString());
  DrawHourAxis(pic, kPercentTop);
  const auto bars = [&](const HourlyStats& selected, double offset, quint32 color) {
    for (int h = 0; h < kSlots; ++h) {
      const double p = share(HourlyStats_, selected, h);
      if (p <= 0) continue;
      const double x = h * hw + offset;
      pic.Line(x, 0, x + w, p, color, canvas::LineShape::FilledBox);
      // The outline must not be filled, or it would cover the coloured bar just drawn.
      pic.setFillStyle(canvas::kFillTransparent);
      pic.Line(x, 0, x + w, p, kBlack, canvas::LineShape::Box);
    }
    pic.setDrawWidth(1);
  };
  double offset = 0;
  if (ShowGlucoseHypoLine_) {
    bars(hypo, 0, quint32(getBGColor(0)));
    // The hyper bars move to the right only if hypo bars stand beside them; alone they start at
    // the beginning of the hour.
    offset = w;
  }
  if (ShowGlucoseHyperLine_)
    bars(glucoseHours(Criteria_, limitCondition(">", bgHyper_), QString()), offset,
         quint32(getBGColor(1000)));
  database::objRecordset().reset();
  setBusy(false);
}

// Paper.

void AnalyzingChart::PrintHourGlucoseHiLoAvg(printer::Printer& vsp, const QString& unit,
                                             const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1005, {unit})) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  drawing::GridMode mode = drawing::gridDay;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  // The printed analysis applies no value condition.
  // The print's own copy: an off-screen drawing of the host in a pause below
  // reads its own figures into the chart's record.
  const HourlyStats s = hourlyFromQuery(hourlyQuery(QString(), smode));
  // The chart's record is updated as well, but the loop reads from s, which stays unchanged while
  // the host's events run.
  HourlyStats_ = s;
  const double w = float(gridParams_.xextent) / 24.0f;
  for (int h = 0; h < 24; ++h) {
    if (s.iHourAvg[h] > 0) {
      const double x = std::nearbyint(h * w);
      double low = s.lHourMin[h];
      double high = s.lHourMax[h];
      double average = s.iHourAvg[h];
      // Each hour is a vertical line from lowest to highest with a tick at both ends. The ticks
      // take the class colour of their own value, the line and the average dot the target colour.
      vsp.setPenColor(colorBGTarget_);
      vsp.DrawLine(tx(x + w / 2), ty(low), tx(x + w / 2), ty(high));
      vsp.setPenColor(classColor(low));
      vsp.DrawLine(tx(x + 0.25 * w), ty(low), tx(x + 0.75 * w), ty(low));
      vsp.setPenColor(classColor(high));
      vsp.DrawLine(tx(x + 0.25 * w), ty(high), tx(x + 0.75 * w), ty(high));
      vsp.setBrushStyle(0);
      vsp.setBrushColor(colorBGTarget_);
      vsp.setPenColor(0);
      vsp.DrawCircle(tx(x + 0.5 * w), ty(average), 10);
      vsp.setBrushStyle(1);
      // Looks one hour ahead, so the joining line is printed together with the earlier hour; hour
      // 23 tests entry 24.
      if (s.iHourAvg[h + 1] > 0) {
        double next = s.iHourAvg[h + 1];
        vsp.DrawLine(tx(x + 0.5 * w), ty(average), tx(x + 1.5 * w), ty(next));
      }
    }
    // Runs after every hour, including those without readings, so the host gets its turn at an
    // even pace.
    letHostEventsRun();
  }
}

void AnalyzingChart::PrintHourGlucosePercent(printer::Printer& vsp, const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1015)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  // The print's own copy: an off-screen drawing of the host in a pause below
  // reads its own figures into the chart's record.
  const HourlyStats stats = hourlyFromQuery(valuesPerHour(patient(), *this, Criteria_, smode));
  HourlyStats_ = stats;
  // The largest hourly share sets the top of the scale and has to be known before print_grid lays
  // out the axis.
  gridParams_.scalemax =
      std::max<qint16>(0, *std::max_element(stats.pHourShare.begin(), stats.pHourShare.end()));
  drawing::GridMode mode = drawing::gridPercent;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  const double w = float(gridParams_.xextent) / 24.0f;
  vsp.setBrushStyle(0);
  for (int h = 0; h < kSlots; ++h) {
    double p = stats.pHourShare[h];
    if (p > 0) {
      const double x1 = h * w + 0.25 * w;
      vsp.setBrushColor(quint32(getBGColor(stats.iHourAvg[h])));
      vsp.DrawRectangle(tx(x1), ty(0), tx(x1 + 0.5 * w), ty(p));
    }
    letHostEventsRun();
  }
}

void AnalyzingChart::PrintHourGlucoseTherapyPercent(printer::Printer& vsp, const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1017)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  gridParams_.scalemax = 100;
  drawing::GridMode mode = drawing::gridPercent;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  const std::optional<qint16> who = patient();
  // On paper the limit takes the place of the chart's value condition, and the total below is read
  // without one. Part and whole thus both cover all readings of the period.
  const HourlyStats hypo = hourlyFromQuery(valuesPerHour(who, *this, limitCondition("<", bgHypo_), smode));
  const HourlyStats hyper = hourlyFromQuery(valuesPerHour(who, *this, limitCondition(">", bgHyper_), smode));
  const HourlyStats all = hourlyFromQuery(valuesPerHour(who, *this, QString(), smode));
  HourlyStats_ = all;
  const double w = float(gridParams_.xextent) / 24.0f;
  vsp.setBrushStyle(0);
  for (int h = 0; h < kSlots; ++h) {
    if (all.nHourCount[h] > 0) {
      const double x1 = h * w + 0.25 * w;
      double low = share(all, hypo, h);
      double high = share(all, hyper, h);
      vsp.setBrushColor(quint32(getBGColor(100)));
      // The full bar goes first and the low and high parts are printed over it, so what remains
      // visible is the share within the limits.
      vsp.DrawRectangle(tx(x1), ty(0), tx(x1 + 0.5 * w), ty(100));
      if (low > 0) {
        vsp.setBrushColor(quint32(getBGColor(0)));
        vsp.DrawRectangle(tx(x1), ty(0), tx(x1 + 0.5 * w), ty(low));
      }
      if (high > 0) {
        vsp.setBrushColor(quint32(getBGColor(1000)));
        vsp.DrawRectangle(tx(x1), ty(100 - high), tx(x1 + 0.5 * w), ty(100));
      }
    }
    letHostEventsRun();
  }
}

void AnalyzingChart::PrintHourGlucoseLimitPercent(printer::Printer& vsp, bool hyper, const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(hyper ? 1006 : 1017)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  // The extent is fixed at one day in minutes, which makes each hour 60 wide and each bar 30,
  // starting 15 into the hour.
  gridParams_.xextent = 1440;
  gridParams_.scalemax = 100;
  drawing::GridMode mode = drawing::gridPercent;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  const double hw = float(gridParams_.xextent) / 24.0f;
  const std::optional<qint16> who = patient();
  const QString limit = hyper ? limitCondition(">", bgHyper_) : limitCondition("<", bgHypo_);
  const HourlyStats selected = hourlyFromQuery(valuesPerHour(who, *this, limit, smode));
  const HourlyStats all = hourlyFromQuery(valuesPerHour(who, *this, QString(), smode));
  HourlyStats_ = all;
  vsp.setBrushStyle(0);
  // One brush colour serves all bars, so it is set once before the loop.
  vsp.setBrushColor(quint32(getBGColor(hyper ? 1000 : 0)));
  for (int h = 0; h < kSlots; ++h) {
    double p = share(all, selected, h);
    if (p > 0) {
      const double x = h * hw + 0.25 * hw;
      vsp.DrawRectangle(tx(x), ty(0), tx(x + 0.5 * hw), ty(p));
    }
    letHostEventsRun();
  }
  if (hyper) vsp.setBrushStyle(1);
}

void AnalyzingChart::PrintHourGlucoseHypoHyperPercent(printer::Printer& vsp) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1006)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  gridParams_.xextent = 1440;
  gridParams_.scalemax = 100;
  drawing::GridMode mode = drawing::gridPercent;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  const double hw = float(gridParams_.xextent) / 24.0f;
  int n = int(ShowGlucoseHypoLine_) + int(ShowGlucoseHyperLine_);
  if (n == 0) {
    // With neither limit chosen the print shows both. The switches are changed on the chart itself
    // and remain on after the print, whereas the screen drawing shows nothing in that case.
    setShowGlucoseHypoLine(true);
    setShowGlucoseHyperLine(true);
    n = 2;
  }
  // The bars use 80 percent of the hour and begin after a tenth of it. With both kinds each bar is
  // 24 minutes wide, the first from 6 to 30 and the second from 30 to 54.
  const double w = hw * 0.8 / n;
  HourlyStats_ = glucoseHours(Criteria_, QString(), QString());
  double offset = 0;
  const auto bars = [&](const HourlyStats& selected, quint32 color) {
    vsp.setBrushStyle(0);
    vsp.setBrushColor(color);
    for (int h = 0; h < kSlots; ++h) {
      double p = share(HourlyStats_, selected, h);
      if (p <= 0) continue;
      const double x = h * hw + 0.1 * hw;
      vsp.DrawRectangle(tx(x + offset), ty(0), tx(x + offset + w), ty(p));
    }
  };
  // The counts below and above the limits are those of every reading of the
  // period, whatever the value condition.
  HourlyStats hypo;
  // Both records exist even if their bars are switched off, because their totals are handed on at
  // the end; a kind that isn't shown then contributes the total of a default record.
  HourlyStats hyper;
  if (ShowGlucoseHypoLine_) {
    hypo = glucoseHours(limitCondition("<", bgHypo_), QString(), QString());
    // The legend asks for its first colour with the same value 1; the two calls must stay alike
    // for the legend to match the bars.
    bars(hypo, quint32(getBGColor(1)));
    offset = w;
  }
  if (ShowGlucoseHyperLine_) {
    hyper = glucoseHours(limitCondition(">", bgHyper_), QString(), QString());
    bars(hyper, quint32(getBGColor(1000)));
  }
  // Legend under the time axis.
  vsp.setBrushStyle(0);
  // Prints a coloured box between 10 and 15 units below the axis and its text 20 units right of
  // the box. The position is set before the text, which is printed from there. Both entries appear
  // whichever bars are shown.
  const auto legend = [&](quint32 color, double x, int text) {
    vsp.setBrushColor(color);
    vsp.DrawRectangle(tx(x), ty(-10), tx(x + 30), ty(-15));
    vsp.setCurrentY(ty(-10));
    vsp.setCurrentX(tx(x + 50));
    if (const auto label = common::loadres(text)) vsp.setText(*label);
  };
  legend(quint32(getBGColor(1)), 0, 351);
  legend(quint32(getBGColor(1000)), 500, 367);
  vsp.setBrushStyle(1);
  // Hands the totals of the two limit queries to the chart, where they remain available after the
  // print.
  setnBGHypo(hypo.nTotal);
  setnBGHyper(hyper.nTotal);
}

}  // namespace zevaro::charts
