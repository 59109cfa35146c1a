// The daily insulin bars and the daily bread-unit marks of the insulin graph.
#include <vector>

#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "charts/framework/therapy_bars.h"
#include "charts/iggraph/insulin_graph.h"
#include "database/sql_literals.h"
#include "database/sql_statistics.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"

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

enum RapidCode { kNotRapid = 0, kRapid = 1 };

struct InsulinDayTotals {
  QVariant day;
  double bolus = 0;       // non-rapid bolus units
  double basal = 0;       // basal units, with and without the rapid mark
  double rapidBolus = 0;  // bolus units with the rapid mark
};

}  // namespace

QString InsulinGraph::insulinQuery(qint16 kind) const {
  if (kind == igBarSum)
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
  std::vector<InsulinDayTotals> days;
  {
    SeriesQuery query(*this, DatabaseName_, insulinQuery(kind));
    if (!query.isOpen()) return;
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
  }

  const double yf = gridParams_.yfactor;
  for (const InsulinDayTotals& totals : days) {
    if (!database::IsValidDate(totals.day)) continue;
    const automation::OleDate day = automation::cDate(totals.day).valueOr(0);
    const double left = chartMinutes(datefrom_, day, 0) + kBarStart;
    const double right = left + kBarWidth;
    double bottom = 0;
    if (ShowInsulin2_ && totals.basal > 0) {
      bottom = totals.basal * yf;
      target.Line(left, 0, right, bottom, colorInsulin2_, canvas::LineShape::FilledBox);
    }
    if (ShowInsulin1_ && totals.bolus > 0) {
      const double top = bottom + totals.bolus * yf;
      target.Line(left, bottom, right, top, colorInsulin1_, canvas::LineShape::FilledBox);
      bottom = top;
    }
    if (ShowInsulinRapid_ && totals.rapidBolus > 0) {
      // The bolus colour shows between the lines of the rapid hatch.
      const double top = bottom + totals.rapidBolus * yf;
      target.Line(left, bottom, right, top, colorInsulin1_, canvas::LineShape::FilledBox);
      target.setFillStyle(canvas::kFillDiagonalCross);
      target.setFillColor(colorInsulinRapid_);
      target.Line(left, bottom, right, top, colorInsulinRapid_, canvas::LineShape::Box);
      target.setFillStyle(canvas::kFillTransparent);
    }
  }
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
    const double x = chartMinutes(datefrom_, automation::cDate(day).valueOr(0), 0) + kMarkOffset;
    if (previous && previous->y() > 0 && y > 0)
      target.Line(previous->x(), previous->y(), x, y, colorIntakes_);
    target.Line(x, y, x + kMarkWidth, y + kMarkHeight, colorIntakes_, canvas::LineShape::FilledBox);
    previous = QPointF(x, y);
  }
  target.setDrawWidth(1);
}

}  // namespace zevaro::charts
