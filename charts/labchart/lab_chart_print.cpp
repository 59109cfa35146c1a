// The weight chart printed into a box of a page.
#include <QVariant>

#include "charts/labchart/lab_chart.h"
#include "charts/labchart/lab_time_axis.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "drawing/grid_dates.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr canvas::OleColor kGrey = 10526880;  // RGB(160, 160, 160)
constexpr canvas::OleColor kTargetGreen = 65280;

using drawing::tx;
using drawing::tyValue;

// A value that converts to no number counts as 0 mm, so an unusable argument gives the box an edge
// or size of 0 instead of stopping the print.
float boxMillimetres(const QVariant& value) {
  return float(common::mm2twp(automation::cDbl(value).valueOr(0)));
}

// The ends are given in chart units, 0 to 1000 across the plot, and become page positions only
// here; callers must not convert them first.
void drawLine(printer::Printer& vsp, double x1, double y1, double x2, double y2) {
  vsp.DrawLine(tx(x1), tyValue(y1), tx(x2), tyValue(y2));
}

// A line in its own colour; the pen keeps its colour.
void drawLine(printer::Printer& vsp, double x1, double y1, double x2, double y2, quint32 color) {
  const quint32 pen = vsp.PenColor();
  vsp.setPenColor(color);
  drawLine(vsp, x1, y1, x2, y2);
  vsp.setPenColor(pen);
}

}  // namespace

// Fills in everything but the box and scalemax, so the box PrintGraph has just stored survives the
// call. The target area is switched off because this chart prints its target as a single line.
void LabChart::SetGridParams() {
  gridParams_.ShowTargetArea = false;
  gridParams_.targetmin = 0;
  gridParams_.targetmax = 0;
  gridParams_.colorTargetArea = 0;
  gridParams_.datefrom = datefrom_;
  gridParams_.DateUntil = DateUntil_;
  gridParams_.unit = 0;
  gridParams_.BackColorGraph = 0;
}

void LabChart::PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                          const QVariant& lHm, bool NoGrid) {
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    Q_UNUSED(NoGrid);  // the chart is always printed with its grid
    const auto held = holdInputs();
    // Starting from fresh parameters drops what an earlier print left behind. It has to come
    // before the box is filled in, or it would wipe it.
    gridParams_ = drawing::GridParams{};
    gridParams_.box.left = boxMillimetres(lXm);
    gridParams_.box.top = boxMillimetres(lYm);
    gridParams_.box.width = boxMillimetres(lWm);
    gridParams_.box.height = boxMillimetres(lHm);
    SetGridParams();
    // PrintGrid takes no box of its own: it reads gridParams_, so the box and the dates must be in
    // place by now.
    PrintGrid(vsp);
  });
}

void LabChart::PrintGrid(QObject* vspObject) {
  automation::runOperation(this, {vspObject}, automation::Work::paper, [&] {
    auto* page = qobject_cast<printer::Printer*>(vspObject);
    // A null object, or one that is no Printer, prints nothing and leaves the scale fields as they
    // were.
    if (!page) return;
    const auto held = holdInputs();
    printer::Printer& vsp = *page;
    vsp.setFontsize(8);
    vsp.setFontname(QStringLiteral("arial"));

    // The value range comes from a query that does not look at Days_, so the axis stays the same
    // whichever weekdays are chosen for the dots.
    const Weights all = rangeWeights();
    const ValueRange range = valueRange(all);
    const qint64 days = periodDays();
    // The time axis and the dots both multiply minutes by dXFactor_, so it is set before either.
    // Ten days give 1000 / 14400, which puts the end of the tenth day at x = 1000.
    setXFactor(days);

    gridParams_.scalemax = 1000;
    drawing::PrintBox& box = gridParams_.box;
    drawing::SetupPrintCoords(box, -80, 1100, 1100, -100);
    // Copied only after scalemax and the coordinates are set, so that the shared parameters carry
    // them too.
    drawing::CurrentGridParams() = gridParams_;

    drawLine(vsp, 0, 0, 1000, 0);
    drawLine(vsp, 0, 0, 0, 1000);

    vsp.setFontname(QStringLiteral("arial"));
    vsp.setFontBold(false);
    if (const auto title = common::loadres(5810)) {
      // Only the title is turned; the angle goes back to 0 before the date and value labels are
      // printed.
      vsp.setTextAngle(900);
      vsp.setCurrentX(double(tx(-10)) - vsp.TextWidth(QStringLiteral("XXXXX")));
      vsp.setCurrentY(double(tyValue(0)));
      vsp.setText(*title);
      vsp.setTextAngle(0);
    }
    vsp.setFontsize(8);

    const auto width = [&vsp](const QString& text) { return vsp.TextWidth(text); };
    for (const LabAxisItem& item :
         labTimeAxis(datefrom_, DateUntil_, days, dXFactor_, LabAxisSurface::Paper, width)) {
      if (item.kind == LabAxisItem::Kind::Line) {
        if (item.grey)
          drawLine(vsp, item.x, -10, item.x, 1000, kGrey);
        else
          drawLine(vsp, item.x, -10, item.x, 1000);
      } else {
        vsp.setCurrentX(double(tx(item.x)));
        vsp.setCurrentY(double(tyValue(-0.5)));
        vsp.setText(item.text);
      }
    }

    // Weights from 70 to 80 with no target shown give the ends 69500 and 80500, so the range is
    // 11000 and the ten labels run from 70.6 to 80.5. With a range of 0, dYFactor_ keeps its
    // earlier value, so nothing scaled by it may be drawn.
    dYRange_ = double(range.top) - double(range.bottom);
    if (dYRange_ != 0) dYFactor_ = 1000.0 / dYRange_;
    for (int k = 1; k <= 10; ++k) {
      const QString label =
          automation::oleFormat((dYRange_ / 10 * k + range.bottom) / 1000, QStringLiteral("00.0"));
      // Subtracting the label's own width makes it end at the value axis, whatever its number of
      // digits.
      vsp.setCurrentX(double(tx(0)) - vsp.TextWidth(label));
      vsp.setCurrentY(double(tyValue(100.0 * k)));
      vsp.setText(label);
    }

    // No weight in the period gives no value axis: no target line and no dots.
    const bool axis = dYRange_ != 0;
    // Worked out once for both passes of the target line. With a bottom of 69500 and a range of
    // 11000, a target of 75 lies at y = 500.
    const double targetY = (Target_ * 1000 - range.bottom) * dYFactor_;
    if (axis && targetShown()) {
      vsp.setPenWidth(QStringLiteral("0.5mm"));
      vsp.setPenColor(kTargetGreen);
      drawLine(vsp, 0, targetY, 1000, targetY, colorTarget_);
      vsp.setPenWidth(QStringLiteral("0.1mm"));
      vsp.setPenColor(0);
    }
    // The frame is drawn unfilled, so that it leaves the grid and the target
    // line inside it visible whatever brush the caller left.
    const int brush = vsp.BrushStyle();
    vsp.setBrushStyle(printer::kBrushTransparent);
    vsp.DrawRectangle(tx(0), tyValue(0), tx(1000), tyValue(1000));
    vsp.setBrushStyle(brush);

    const std::optional<QString> query = valueQuery();
    // Leaving here keeps the grid, labels and frame already printed, but no dots or note follow.
    if (!query) return;
    const Weights shown = readWeights(*query);
    noteWeightsRead(all, shown);
    vsp.setPenColor(colorLine_);
    vsp.setPenWidth(2);
    if (axis) {
      vsp.setBrushColor(colorLine_);
      vsp.setPenColor(quint32(drawing::ShadeColor(qint32(colorLine_))));
      vsp.setBrushStyle(printer::kBrushSolid);
      const QDate first = drawing::dateOf(datefrom_);
      float previousValue = 0;
      double previousX = 0;
      for (const auto& [date, weight] : shown.days) {
        // The height above the bottom of the axis, in thousandths. It can be negative when the
        // range did not come from these weights: after a failed first read with no target shown,
        // the axis starts at 47.5, and a weight of 45 gives -2500.
        const float v = float(weight * 1000 - range.bottom);
        const QDate day = drawing::dateOf(date);
        // Adding 720 minutes puts the dot in the middle of its day, whatever time the record
        // carries. In a ten-day period the third day gives 3600 minutes, so x = 250.
        const double x = 1440.0 * double(first.daysTo(day)) + 720;
        // Both ends must lie above the bottom of the axis. The first weight has no predecessor and
        // so no line, and a value at or below the bottom breaks the curve on both sides. Days
        // without a weight are not in the list, so the line runs straight across them.
        if (previousValue > 0 && v > 0) {
          vsp.setPenWidth(QStringLiteral("0.5mm"));
          drawLine(vsp, previousX * dXFactor_, previousValue * dYFactor_, x * dXFactor_, v * dYFactor_);
          vsp.setPenWidth(QStringLiteral("0.1mm"));
          // The new line starts at the centre of the previous dot, so that dot is printed again to
          // cover the line's end.
          vsp.DrawCircle(tx(previousX * dXFactor_), tyValue(previousValue * dYFactor_), 30);
        }
        if (v > 0) vsp.DrawCircle(tx(x * dXFactor_), tyValue(v * dYFactor_), 30);
        previousValue = v;
        previousX = x;
      }
    }
    vsp.setBrushColor(0);
    if (readFailed_ || valuesLeftOut_) {
      vsp.setCurrentX(double(tx(20)));
      vsp.setCurrentY(double(tyValue(950)));
      vsp.setText(common::entriesNotRead());
    }

    // The weight curve and its dots were printed over the first target line; this second pass puts
    // the target on top of them.
    if (axis && targetShown()) {
      vsp.setPenWidth(QStringLiteral("0.5mm"));
      vsp.setPenColor(colorTarget_);
      drawLine(vsp, 0, targetY, 1000, targetY);
    }
    // The page is handed back with pen colour 0, pen width 0 and a transparent brush, so the
    // curve's colours and solid fill do not carry over into what is printed next.
    vsp.setPenColor(0);
    vsp.setPenWidth(0);
    vsp.setBrushStyle(printer::kBrushTransparent);
  });
}

}  // namespace zevaro::charts
