#include "charts/framework/bar_surface.h"

#include "drawing/grid_params.h"
#include "drawing/text_routines.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

using drawing::tx;
using drawing::tyValue;

void ScreenBars::fill(double x1, double y1, double x2, double y2, canvas::OleColor color) {
  picture_.Line(x1, y1, x2, y2, color, canvas::LineShape::FilledBox);
}

void ScreenBars::outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool) {
  const int fillStyle = picture_.FillStyle();
  picture_.setFillStyle(canvas::kFillTransparent);
  picture_.Line(x1, y1, x2, y2, color, canvas::LineShape::Box);
  picture_.setFillStyle(fillStyle);
}

void ScreenBars::separator(double x1, double y, double x2) {
  picture_.Line(x1, y, x2, y, kSeparatorGrey);
}

PaperBars::PaperBars(printer::Printer& vsp, bool penWidthEachRow)
    : vsp_(vsp), penWidthEachRow_(penWidthEachRow) {}

void PaperBars::startRow() {
  if (penWidthEachRow_) vsp_.setPenWidth(1);
}

void PaperBars::fill(double x1, double y1, double x2, double y2, canvas::OleColor color) {
  vsp_.setPenColor(quint32(drawing::ShadeColor(qint32(color))));
  vsp_.setBrushColor(color);
  vsp_.setBrushStyle(printer::kBrushSolid);
  vsp_.DrawRectangle(tx(x1), tyValue(y1), tx(x2), tyValue(y2));
}

void PaperBars::outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled) {
  if (!filled) return;
  vsp_.setPenColor(color);
  vsp_.setBrushColor(color);
  vsp_.setBrushStyle(printer::kBrushTransparent);
  vsp_.DrawRectangle(tx(x1), tyValue(y1), tx(x2), tyValue(y2));
}

void PaperBars::separator(double x1, double y, double x2) {
  vsp_.setBrushStyle(printer::kBrushTransparent);
  vsp_.setPenColor(kSeparatorGrey);
  vsp_.DrawLine(tx(x1), tyValue(y), tx(x2), tyValue(y));
}

void PaperBars::finish() {
  vsp_.setPenColor(0);
  vsp_.setBrushStyle(printer::kBrushTransparent);
  vsp_.setBrushColor(0);
}

double PaperBars::top() const {
  return drawing::CurrentGridParams().scalemax;
}

}  // namespace zevaro::charts
