// The daily insulin bars and the daily bread-unit marks of the insulin graph.
#include <cmath>
#include <vector>

#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "charts/framework/therapy_bars.h"
#include "charts/iggraph/insulin_graph.h"
#include "database/sql_literals.h"
#include "database/sql_statistics.h"
#include "drawing/grid_params.h"
#include "drawing/text_routines.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// Language texts inserted into the progress text: insulin, meals.
constexpr int kInsulinText = 1023;
constexpr int kMealsText = 1022;

// A day's bar stands from 02:00 to 22:00 of its cell.
constexpr double kBarStart = 120;
constexpr double kBarWidth = 1200;
// A bread-unit mark stands at 11:50, 20 minutes wide and 2 units high.
constexpr double kMarkOffset = 710;
constexpr double kMarkWidth = 20;
constexpr double kMarkHeight = 2;
constexpr int kMarkLineWidth = 2;
constexpr double kPaperDotRadius = 20;  // twips

enum RapidCode { kNotRapid = 0, kRapid = 1 };

struct InsulinDayTotals {
  QVariant day;
  double bolus = 0;       // non-rapid bolus units
  double basal = 0;       // basal units, with and without the rapid mark
  double rapidBolus = 0;  // bolus units with the rapid mark
};

// The rows of the insulin query summed per day, in the order of the rows.
std::vector<InsulinDayTotals> readInsulinDays(ChartControl& chart, const QString& databaseName,
                                              const QString& sql) {
  std::vector<InsulinDayTotals> days;
  SeriesQuery query(chart, databaseName, sql);
  if (!query.isOpen()) return days;
  const int vdate = query.column(QStringLiteral("vdate"));
  const int rapid = query.column(QStringLiteral("rapid"));
  const int bolus = query.column(QStringLiteral("bolusie"));
  const int basal = query.column(QStringLiteral("basalie"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    const QVariant day = query.value(vdate);
    if (days.empty() || days.back().day != day) days.push_back({day});
    InsulinDayTotals& totals = days.back();
    const automation::Conversion<std::int16_t> code = automation::cInt(query.value(rapid));
    if (!code) continue;
    if (code.value() == kNotRapid) {
      totals.bolus += query.number(bolus);
      totals.basal += query.number(basal);
    } else if (code.value() == kRapid) {
      totals.rapidBolus += query.number(bolus);
    }
  }
  return days;
}

// Rapid units drawn as boluses: they join the day's bolus part.
void rapidIntoBolus(std::vector<InsulinDayTotals>& days) {
  for (InsulinDayTotals& totals : days) {
    totals.bolus += totals.rapidBolus;
    totals.rapidBolus = 0;
  }
}

struct StackSwitches {
  bool basal;
  bool bolus;
  bool rapidBolus;
};

struct Segment {
  enum Kind { Basal, Bolus, RapidBolus } kind;
  double bottom;
  double top;
};

// The segments of a day's bar from the axis up: basal, bolus, rapid bolus; a
// part switched off or without units takes no height.
std::vector<Segment> stackDay(const InsulinDayTotals& totals, const StackSwitches& shown, double yfactor) {
  std::vector<Segment> parts;
  double bottom = 0;
  const auto add = [&](Segment::Kind kind, bool on, double units) {
    if (!on || units <= 0) return;
    parts.push_back({kind, bottom, bottom + units * yfactor});
    bottom = parts.back().top;
  };
  add(Segment::Basal, shown.basal, totals.basal);
  add(Segment::Bolus, shown.bolus, totals.bolus);
  add(Segment::RapidBolus, shown.rapidBolus, totals.rapidBolus);
  return parts;
}

// Chart x of the midnight that starts a row's day.
double dayStart(automation::OleDate from, const QVariant& day) {
  return chartMinutes(from, automation::cDate(day).valueOr(0), 0);
}

}  // namespace

QString InsulinGraph::insulinQuery(qint16 kind) const {
  // The min/max/average chart shows the daily sums, as its printed form does:
  // a chart type that drew no insulin at all would hide the patient's doses.
  if (kind == igBarSum || kind == igBarMinMaxAVG)
    return database::SQL_Insulin_SumRapid(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
  // The bolus units of the single entries.
  if (kind == igBarAVG)
    return insulinEntriesQuery(1, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
  return {};
}

QString InsulinGraph::intakesQuery(qint16 chartType) const {
  if (chartType != igBarSum) return {};
  return database::SQL_Intakes_Sum(0, 0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_);
}

void InsulinGraph::DrawInsulin(qint16 kind, canvas::Canvas& target) {
  setProgressText(kInsulinText);
  std::vector<InsulinDayTotals> days = readInsulinDays(*this, DatabaseName_, insulinQuery(kind));
  if (rapidInBolus() && !ShowInsulinRapid_) rapidIntoBolus(days);
  const StackSwitches shown{ShowInsulin2_, ShowInsulin1_, ShowInsulinRapid_};
  for (const InsulinDayTotals& totals : days) {
    if (!database::IsValidDate(totals.day)) continue;
    const double left = dayStart(datefrom_, totals.day) + kBarStart;
    const double right = left + kBarWidth;
    // A part stands for the day's entries of its kind.
    DrawnMark mark;
    mark.day = std::floor(automation::cDate(totals.day).valueOr(0));
    const auto keep = [&](const Segment& part, qint16 series, canvas::OleColor color) {
      mark.series = series;
      mark.color = color;
      drawnMarks().addBox(target, left, part.bottom, right, part.top, mark);
    };
    for (const Segment& part : stackDay(totals, shown, gridParams_.yfactor)) {
      if (part.kind == Segment::Basal) {
        target.Line(left, part.bottom, right, part.top, colorInsulin2_, canvas::LineShape::FilledBox);
        keep(part, kSeriesBasal, colorInsulin2_);
        continue;
      }
      target.Line(left, part.bottom, right, part.top, colorInsulin1_, canvas::LineShape::FilledBox);
      keep(part, kSeriesBolus, colorInsulin1_);
      if (part.kind != Segment::RapidBolus) continue;
      keep(part, kSeriesRapid, colorInsulinRapid_);
      // The bolus colour shows between the lines of the rapid hatch.
      target.setFillStyle(canvas::kFillDiagonalCross);
      target.setFillColor(colorInsulinRapid_);
      target.Line(left, part.bottom, right, part.top, colorInsulinRapid_, canvas::LineShape::Box);
      target.setFillStyle(canvas::kFillTransparent);
    }
  }
}

void InsulinGraph::PrintInsulin(qint16 kind, printer::Printer& vsp) {
  setProgressText(kInsulinText);
  std::vector<InsulinDayTotals> days = readInsulinDays(*this, DatabaseName_, insulinQuery(kind));
  if (rapidInBolus() && !ShowInsulinRapid_) rapidIntoBolus(days);
  // Heights in insulin units: ty maps them into the box.
  drawing::CurrentGridParams().yfactor = 1;
  gridParams_.yfactor = 1;
  const StackSwitches shown{ShowInsulin2_, ShowInsulin1_, ShowInsulinRapid_};
  const auto rectangle = [&vsp](double left, double bottom, double top, canvas::OleColor pen,
                                canvas::OleColor brush, int style) {
    vsp.setPenColor(quint32(drawing::ShadeColor(qint32(pen))));
    vsp.setBrushColor(brush);
    vsp.setBrushStyle(style);
    vsp.DrawRectangle(drawing::tx(left), drawing::tyValue(bottom), drawing::tx(left + kBarWidth),
                      drawing::tyValue(top));
  };
  for (const InsulinDayTotals& totals : days) {
    if (!database::IsValidDate(totals.day)) continue;
    const double left = dayStart(datefrom_, totals.day) + kBarStart;
    for (const Segment& part : stackDay(totals, shown, 1)) {
      switch (part.kind) {
        case Segment::Basal:
          rectangle(left, part.bottom, part.top, colorInsulin2_, colorInsulin2_, printer::kBrushSolid);
          break;
        case Segment::Bolus:
          rectangle(left, part.bottom, part.top, colorInsulin1_, colorInsulin1_, printer::kBrushSolid);
          break;
        case Segment::RapidBolus:
          rectangle(left, part.bottom, part.top, colorInsulinRapid_, colorInsulin1_, printer::kBrushSolid);
          rectangle(left, part.bottom, part.top, colorInsulinRapid_, colorInsulinRapid_,
                    printer::kBrushDiagonalCross);
          break;
      }
    }
  }
  vsp.setPenColor(0);
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setBrushColor(0);
}

void InsulinGraph::DrawIntakes(qint16 chartType, canvas::Canvas& target) {
  setProgressText(kMealsText);
  SeriesQuery query(*this, DatabaseName_, intakesQuery(chartType));
  if (!query.isOpen()) return;
  target.setDrawWidth(kMarkLineWidth);
  const int vdate = query.column(QStringLiteral("vdate"));
  const int bu = query.column(QStringLiteral("bu"));
  const double yf = gridParams_.yfactor;
  std::optional<QPointF> previous;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    const QVariant day = query.value(vdate);
    if (!database::IsValidDate(day)) continue;
    const double y = yf * query.number(bu);
    const double x = dayStart(datefrom_, day) + kMarkOffset;
    if (previous && previous->y() > 0 && y > 0)
      target.Line(previous->x(), previous->y(), x, y, colorIntakes_);
    target.Line(x, y, x + kMarkWidth, y + kMarkHeight, colorIntakes_, canvas::LineShape::FilledBox);
    DrawnMark mark;
    mark.series = kSeriesMeal;
    mark.day = std::floor(automation::cDate(day).valueOr(0));
    mark.color = colorIntakes_;
    drawnMarks().addBox(target, x, y, x + kMarkWidth, y + kMarkHeight, mark);
    previous = QPointF(x, y);
  }
  target.setDrawWidth(1);
}

void InsulinGraph::PrintIntakes(printer::Printer& vsp) {
  setProgressText(kMealsText);
  SeriesQuery query(*this, DatabaseName_, intakesQuery(igBarSum));
  if (!query.isOpen()) return;
  // Bread units go to ty unscaled.
  drawing::CurrentGridParams().yfactor = 1;
  gridParams_.yfactor = 1;
  const int vdate = query.column(QStringLiteral("vdate"));
  const int bu = query.column(QStringLiteral("bu"));
  std::optional<QPointF> previous;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    vsp.setPenColor(colorIntakes_);
    vsp.setBrushColor(colorIntakes_);
    vsp.setBrushStyle(printer::kBrushSolid);
    const QVariant day = query.value(vdate);
    if (!database::IsValidDate(day)) continue;
    const double v = query.number(bu);
    const double x = dayStart(datefrom_, day) + kMarkOffset;
    if (previous && previous->y() > 0 && v > 0)
      vsp.DrawLine(drawing::tx(x), drawing::tyValue(v), drawing::tx(previous->x()),
                   drawing::tyValue(previous->y()));
    if (v > 0) vsp.DrawCircle(drawing::tx(x), drawing::tyValue(v), kPaperDotRadius);
    previous = QPointF(x, v);
  }
  vsp.setPenColor(0);
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setBrushColor(0);
}

}  // namespace zevaro::charts
