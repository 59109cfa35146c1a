// Analyses by value and by weekday: the pie of readings below, above and
// within the limits (6), the histogram of value classes (7), the weekday
// averages (8) and the weekday profiles by time of day (13).
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/sql_diary.h"
#include "database/sql_statistics.h"
#include "drawing/pie.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/jet/recordset.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// Classes run from 0 to 100, and class k stands for readings around 10 * k mg/dl.
constexpr int kClasses = 101;
// The largest reading the stored value column holds.
constexpr double kColumnTop = 32767;
// Ceiling for counts, used both to stop an increment before it overflows and to limit a double
// before it is cast to 32 bits.
constexpr qint32 kLargestCount = std::numeric_limits<qint32>::max();
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr double kEndOfDay = 0.999988425925926;  // 23:59:59
// A weekday column is 30 grid units wide and holds 1440 minutes, so noon (720) lies 15 units into
// its column.
constexpr float kMinutesToColumn = 30.0f / 1440.0f;

// The readings of a value histogram: classes 10 mg/dl wide, counted in 32 bits.
struct Histogram {
  std::array<qint32, kClasses> counts{};
  int highest = 0;
  // Reads the highest count, not the highest class; that one is kept in highest and sets the width
  // of the axis.
  qint32 largest() const { return std::max<qint32>(0, *std::max_element(counts.begin(), counts.end())); }
};

// Consumes the rows and releases the shared recordset. Without rows the histogram is empty, so the
// callers still draw their grid. A reading of 126 gives 12.6 and lands in class 13; a row without
// a value is skipped.
Histogram countClasses(jet::Recordset* rows) {
  Histogram h;
  if (!rows) return h;
  const int value = rows->FieldIndex(QStringLiteral("value"));
  for (; !rows->isEOF(); rows->MoveNext()) {
    const std::optional<double> v = analysis::fieldNumber(*rows, value);
    if (!v) continue;
    // A reading beyond what the column holds (a damaged or foreign file) is
    // counted in the top class, so that it neither vanishes nor stretches the
    // value axis.
    const double k = *v > kColumnTop ? kClasses - 1 : std::nearbyint(*v / 10.0);
    // The range test stands before the indexing, so a negative class never reaches the array, and
    // a count at its ceiling stays there.
    if (k >= 0 && k <= 100 && h.counts[size_t(k)] < kLargestCount) ++h.counts[size_t(k)];
    if (k > h.highest) h.highest = int(k);
  }
  database::objRecordset().reset();
  return h;
}

// The weekday averages of a weekday query, indexed 1 (Sunday) to 7.
std::array<qint16, 8> weekdayAverages(jet::Recordset* rows) {
  // Weekdays for which the query returns no row keep an average of 0 and so get a bar of no
  // height.
  std::array<qint16, 8> averages{};
  if (!rows) return averages;
  const int day = rows->FieldIndex(QStringLiteral("iWeekday"));
  const int average = rows->FieldIndex(QStringLiteral("iAVGValue"));
  for (; !rows->isEOF(); rows->MoveNext()) {
    const std::optional<double> d = analysis::fieldNumber(*rows, day);
    const std::optional<double> a = analysis::fieldNumber(*rows, average);
    // Written as a negated range so that a value that is not a number is rejected too, before it
    // is used as an index.
    if (!d || !a || !(*d >= 0 && *d <= 7)) continue;
    averages[size_t(*d)] = canvas::truncatedShort(std::nearbyint(*a));
  }
  database::objRecordset().reset();
  return averages;
}

// The figures of one statistics row; none where the row has no value.
struct StatsRow {
  // Each figure is optional because a period without readings has a row but no minimum, maximum or
  // average; 0 would be drawn as a real value.
  std::optional<double> min;
  std::optional<double> max;
  std::optional<double> average;
  std::optional<double> count;
};

// None when the query did not open (null).
std::optional<StatsRow> statsRow(jet::Recordset* rows) {
  StatsRow row;
  if (!rows) return std::nullopt;
  // A query that opened but has no row yields a record with empty figures, not none.
  // DrawGlucoseWeekDay depends on the difference: it leaves out an empty figure but stops drawing
  // on none.
  if (rows->isEOF()) return row;
  row.min = analysis::fieldNumber(*rows, rows->FieldIndex(QStringLiteral("MinValue")));
  row.max = analysis::fieldNumber(*rows, rows->FieldIndex(QStringLiteral("MaxValue")));
  row.average = analysis::fieldNumber(*rows, rows->FieldIndex(QStringLiteral("iAVGValue")));
  row.count = analysis::fieldNumber(*rows, rows->FieldIndex(QStringLiteral("Values")));
  database::objRecordset().reset();
  return row;
}

}  // namespace

// Returns the counts below, above and within the limits, in that order, which DrawGlucosePie
// repeats for its labels and colours. BETWEEN includes both ends: with limits 70 and 180, readings
// of 70 and 180 count as within, 69 as below and 181 as above. A query that fails leaves its slot
// at 0 and the others still run.
QList<qint32> AnalyzingChart::rangeCounts(const QString& bloodTypes) const {
  QList<qint32> counts{0, 0, 0};
  const std::optional<qint16> who = patient();
  if (!who) return counts;
  const QString conditions[] = {QStringLiteral("<%1").arg(bgHypo_), QStringLiteral(">%1").arg(bgHyper_),
                                QStringLiteral("BETWEEN %1 AND %2").arg(bgHypo_).arg(bgHyper_)};
  for (int slot = 0; slot < 3; ++slot) {
    const std::optional<StatsRow> row = statsRow(drawingRows(database::SQL_GlucoseStats(
        *who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, conditions[slot], Days_, bloodTypes)));
    // The limit is applied while the number is still a double, since casting one beyond 32 bits is
    // undefined.
    if (row && row->count) counts[slot] = qint32(std::min<double>(*row->count, kLargestCount));
  }
  return counts;
}

void AnalyzingChart::DrawGlucosePie(canvas::Canvas& pic) {
  setBusy(true);
  const QList<qint32> counts = rangeCounts(QString());
  QStringList labels;
  // A text that cannot be loaded becomes an empty label, which keeps the three labels in step with
  // their counts and colours.
  for (int text : {1012, 1011, 1013}) labels << common::loadres(text).value_or(QString());
  drawing::draw_pie(pic, 2, counts, labels, {colorBGHypo_, colorBGHyper_, colorBGTarget_}, 0);
  pic.setDrawWidth(1);
  database::objRecordset().reset();
  setBusy(false);
}

// The vertical axis here counts readings, so the value scale is replaced by the largest class
// count. The counting must come before the grid, because both extents of the grid are taken from
// it.
void AnalyzingChart::DrawGlucoseHistograph(canvas::Canvas& pic) {
  setBusy(true);
  const Histogram h = countClasses(drawingRows(readingsQuery(QString())));
  // The scale is at least 10, so a few readings do not fill the whole height, and at most what 16
  // bits hold: a largest count of 4 gives 10, one of 40000 gives 32767.
  gridParams_.scalemax = qint16(std::clamp<qint32>(h.largest(), 10, 32767));
  // One class is added so that the last box fits: highest class 18 gives an extent of 190. With no
  // readings, or only class 0, the result is 10 and the next line widens it to 250.
  gridParams_.xextent = (h.highest + 1) * 10;
  if (gridParams_.xextent <= 10) gridParams_.xextent = 250;
  // Replaces the title that dispatchRenderer set; if this text cannot be loaded, the earlier title
  // stays.
  if (const auto text = common::loadres(5650)) gridParams_.AxisTitleLeft = *text;
  const QString unit = QLatin1Char(' ') + common::cvUnit(-1, qint16(gridParams_.unit), true, -1);
  if (const auto text = common::loadres(5651, {unit})) gridParams_.caption = *text;
  drawing::GridMode mode = drawing::gridValueClasses;
  drawing::draw_grid(gridParams_, pic, mode, true);
  pic.setFillStyle(canvas::kFillSolid);
  for (int k = 0; k < kClasses; ++k) {
    if (h.counts[size_t(k)] < 1) continue;
    pic.setFillColor(quint32(getBGColor(short(10 * k))));
    // Class 13 is drawn from 130 to 140, as high as its count.
    pic.Line(10 * k, 0, 10 * k + 10, h.counts[size_t(k)], 0, canvas::LineShape::Box);
  }
  pic.setFillStyle(canvas::kFillTransparent);
  setBusy(false);
}

void AnalyzingChart::PrintGlucoseHistograph(printer::Printer& vsp, const QString& unit,
                                            const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1018)) gridParams_.AxisTitleLeft = *text;
  if (const auto text = common::loadres(1004, {unit})) gridParams_.caption = *text;
  // The printed histogram applies no value condition.
  const std::optional<qint16> who = patient();
  // Without a patient the text stays empty, and drawingRows then returns null without reporting
  // again what patient() has already noted.
  QString sql;
  if (who)
    sql = analysis::forPatient(
        database::SQL_Glucose(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_, smode),
        *who);
  const Histogram h = countClasses(drawingRows(sql));
  gridParams_.scalemax = qint16(std::clamp<qint32>(h.largest(), 10, 32767));
  gridParams_.xextent = (h.highest + 1) * 10;
  drawing::GridMode mode = drawing::gridValueClasses;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  vsp.setBrushStyle(0);
  vsp.setFontsize(4);
  for (int k = 0; k < kClasses; ++k) {
    double count = h.counts[size_t(k)];
    if (count < 1) continue;
    vsp.setBrushColor(quint32(getBGColor(short(10 * k))));
    // Horizontal positions on paper are ten times those on the screen: class 13 spans 1300 to 1400
    // here.
    vsp.DrawRectangle(tx(100 * k), ty(0), tx(100 * k + 100), ty(count));
    const QString label = QString::number(h.counts[size_t(k)]) + QLatin1Char('x');
    vsp.setCurrentX(tx(100 * k + 20));
    // Raised by its own height, the label stands on top of the bar. The position must be set
    // before the text, which is printed where it points.
    vsp.setCurrentY(ty(count) - vsp.TextHeight(label));
    vsp.setText(label);
  }
}

void AnalyzingChart::DrawGlucoseWeekdayBar(canvas::Canvas& pic) {
  setBusy(true);
  const std::optional<qint16> who = patient();
  QString sql;
  if (who)
    sql = database::SQL_Glucose_HiLoAvgSD_Weekday(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                  Criteria_, Days_, QString());
  const std::array<qint16, 8> averages = weekdayAverages(drawingRows(sql));
  // The highest weekday average becomes the top of the scale, so the tallest bar reaches it.
  gridParams_.scalemax = std::max<qint16>(0, *std::max_element(averages.begin(), averages.end()));
  if (const auto text = common::loadres(5652)) gridParams_.AxisTitleLeft = *text;
  // Cleared before the grid is drawn; the bar heights below use the factor found there afterwards,
  // so the bars must follow draw_grid.
  gridParams_.yfactor = 0;
  drawing::GridMode mode = drawing::gridWeekdays;
  drawing::draw_grid(gridParams_, pic, mode, true);
  for (int c = 0; c < 7; ++c) {
    const double v = averages[size_t(c + 1)];
    const double h = v * gridParams_.yfactor;
    // Each weekday takes 30 units and its bar 24 of them, which leaves a gap. For c = 3
    // (Wednesday, averages[4]) the bar runs from 92 to 116. The outline is drawn second so that
    // the fill does not cover it.
    pic.Line(30 * c + 2, 0, 30 * c + 26, h, classColor(v), canvas::LineShape::FilledBox);
    pic.Line(30 * c + 2, 0, 30 * c + 26, h, 0, canvas::LineShape::Box);
  }
  setBusy(false);
}

// Unlike the bars on the screen, this query leaves out the value condition Criteria_ and passes
// smode on to the query builder.
void AnalyzingChart::PrintGlucoseWeekdayBar(printer::Printer& vsp, const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  if (const auto text = common::loadres(1020)) gridParams_.caption = *text;
  gridParams_.AxisTitleLeft = QStringLiteral("Glukosemittelwert");
  const std::optional<qint16> who = patient();
  QString sql;
  if (who)
    sql = database::SQL_Glucose_HiLoAvgSD_Weekday(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                  QString(), Days_, smode);
  const std::array<qint16, 8> averages = weekdayAverages(drawingRows(sql));
  gridParams_.scalemax = std::max<qint16>(0, *std::max_element(averages.begin(), averages.end()));
  drawing::GridMode mode = drawing::gridWeekdays;
  drawing::print_grid(gridParams_, vsp, mode, 0);
  vsp.setBrushStyle(0);
  for (int c = 0; c < 7; ++c) {
    double v = averages[size_t(c + 1)];
    vsp.setBrushColor(classColor(v));
    // The average goes to ty as it is, without the yfactor that the screen bars are multiplied by.
    vsp.DrawRectangle(tx(30 * c + 2), ty(0), tx(30 * c + 26), ty(v));
  }
}

// Draws one column per weekday: first the bar from lowest to highest reading, then the dots and
// their connections, and after all columns the statistic lines, which therefore lie on top. The
// grid must already be drawn, as dispatchRenderer does, because its vertical factor is read once
// at the start. The queries share one recordset, so each result is copied and released before the
// next is opened.
void AnalyzingChart::DrawGlucoseWeekDay(canvas::Canvas& pic) {
  setBusy(true);
  const std::optional<qint16> who = patient();
  const double yf = gridParams_.yfactor;
  nDays_ = periodDayCount(datefrom_, DateUntil_);
  const auto columnShown = [&](int d) {
    const QString days = Days_.trimmed();
    // An empty text or "0" shows each weekday; otherwise the digit must occur in it, so "17" shows
    // Sunday and Saturday.
    return days.isEmpty() || days == QLatin1String("0") || days.contains(QString::number(d));
  };
  const auto statsFor = [&](int d, automation::OleDate from,
                            automation::OleDate until) -> std::optional<StatsRow> {
    if (!who) return std::nullopt;
    return statsRow(drawingRows(database::SQL_GlucoseStats(*who, datefrom_, DateUntil_, from, until,
                                                           Criteria_, QString::number(d), QString())));
  };
  // Used on each early exit so that the chart does not stay busy; columns drawn before the failure
  // remain on the canvas.
  const auto stop = [&] { setBusy(false); };
  const quint32 fore = canvas::translateColor(pic.ForeColor());

  for (int i = 0; i < 7; ++i) {
    const int d = i + 1;
    if (!columnShown(d)) continue;
    if (ShowBars_) {
      pic.setDrawWidth(1);
      pic.setFillStyle(canvas::kFillSolid);
      const std::optional<StatsRow> stats = statsFor(d, TimeFrom_, TimeUntil_);
      if (!stats) return stop();
      if (stats->min && stats->max && stats->average) {
        // The colour follows the average, while the ends of the bar follow the extremes.
        pic.setFillColor(quint32(drawing::ShadeColor(qint32(classColor(std::nearbyint(*stats->average))))));
        pic.Line(30 * i, *stats->min * yf, 30 * i + 30, *stats->max * yf, kBlue, canvas::LineShape::Box);
      }
    }
    QString sql;
    if (who)
      sql = analysis::forPatient(database::SQL_Glucose(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                       Criteria_, QString::number(d), QString()),
                                 *who);
    jet::Recordset* rows = drawingRows(sql);
    if (!rows) return stop();
    struct Dot {
      double x;
      double y;
      double day;
      quint32 color;
    };
    // The dots are collected first because drawing looks ahead to the next one, and so that the
    // recordset is free before anything is drawn.
    std::vector<Dot> dots;
    const int value = rows->FieldIndex(QStringLiteral("value"));
    const int date = rows->FieldIndex(QStringLiteral("vdate"));
    const int time = rows->FieldIndex(QStringLiteral("vtime"));
    for (; !rows->isEOF(); rows->MoveNext()) {
      // A missing value becomes 0 and so a height of 0, which the tests below leave undrawn and
      // unconnected.
      const double v = analysis::fieldNumber(*rows, value).value_or(0);
      const double t = analysis::fieldNumber(*rows, time).value_or(0);
      // The start date is passed for both dates, so the reading's own date does not affect its
      // position and the same weekday of different weeks shares one column.
      double m = chartMinutes(datefrom_, datefrom_, t);
      // Without the 24-hour mode the column starts at noon: 08:00 moves from 480 to 1200 minutes,
      // 15:00 from 900 to 180.
      if (!Show24hMode_) m += automation::oleToTime(t).hour() < 12 ? 720 : -720;
      // Rounding to whole units gives 48-minute steps. A reading at minute 720 in the third column
      // (i = 2) lands at 60 + 15 = 75.
      dots.push_back({std::nearbyint(30 * i + m * double(kMinutesToColumn)), std::nearbyint(v * yf),
                      analysis::fieldNumber(*rows, date).value_or(0), classColor(v)});
    }
    database::objRecordset().reset();
    pic.setDrawWidth(2);
    pic.setFillStyle(canvas::kFillSolid);
    for (size_t k = 0; k < dots.size(); ++k) {
      const Dot& dot = dots[k];
      pic.setFillColor(dot.color);
      if (ShowDots_ && dot.y > 0) pic.Circle(dot.x, dot.y, 0.5, dot.color);
      if (k + 1 >= dots.size() || !ShowDots_ || !ConnectBG_) continue;
      const Dot& next = dots[k + 1];
      // Only readings of the same date are joined, since neighbours in the list may belong to
      // different weeks.
      if (dot.y > 0 && next.y > 0 && dot.day == next.day) {
        pic.setDrawWidth(1);
        pic.Line(dot.x, dot.y, next.x, next.y, fore);
        // Back to the wider pen, which the circle of the next dot expects.
        pic.setDrawWidth(2);
      }
    }
  }
  pic.setFillColor(kWhite);
  pic.setFillStyle(canvas::kFillTransparent);
  pic.setDrawWidth(2);

  if (ShowGlucoseAVGLine_ || ShowGlucoseMaxLine_ || ShowGlucoseMinLine_) {
    for (int i = 0; i < 7; ++i) {
      const int d = i + 1;
      if (!columnShown(d)) continue;
      // The statistic lines cover the whole day.
      const std::optional<StatsRow> stats = statsFor(d, 0, kEndOfDay);
      if (!stats) return stop();
      const auto line = [&](const std::optional<double>& v, quint32 color) {
        // A figure without a value draws no line, where a 0 would put one on the base of the grid.
        if (v) pic.Line(30 * i, *v * yf, 30 * i + 30, *v * yf, color);
      };
      if (ShowGlucoseAVGLine_) line(stats->average, kWhite);
      if (ShowGlucoseMaxLine_) line(stats->max, quint32(drawing::ShadeColor(qint32(colorBGHyper_))));
      if (ShowGlucoseMinLine_) line(stats->min, quint32(drawing::ShadeColor(qint32(colorBGHypo_))));
    }
  }
  database::objRecordset().reset();
  setBusy(false);
  // Leaves the canvas with a transparent fill and a pen width of 1, so that later drawing does not
  // inherit the settings of the dots.
  pic.setFillColor(0);
  pic.setFillStyle(canvas::kFillTransparent);
  pic.setDrawWidth(1);
}

}  // namespace zevaro::charts
