/*
 * Draws the bars of a series on the screen picture or the printed page through one set of calls. A
 * row is started before its parts, since the screen surface attaches the row's id and day to each
 * part it keeps as a mark for the mouse. In a shared row the parts are only drawn, and the slices
 * supply the marks. The paper surface keeps no marks; it converts coordinates through the current
 * grid and resets pen and brush at the end.
 */
#include "charts/framework/bar_surface.h"

#include "charts/framework/drawn_marks.h"
#include "drawing/grid_params.h"
#include "drawing/text_routines.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

using drawing::tx;
using drawing::tyValue;

void ScreenBars::startRow(qint32 id, automation::OleDate day) {
  id_ = id;
  day_ = day;
  shared_ = false;
}

void ScreenBars::startSharedRow(automation::OleDate day) {
  id_ = 0;
  day_ = day;
  shared_ = true;
}

void ScreenBars::slice(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series,
                       qint32 id) {
  keep(x1, y1, x2, y2, color, series, id);
}

void ScreenBars::keep(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series,
                      qint32 id) {
  // A row of no entry (the pump's log: id -1) is drawn and pointed at by no
  // mark: no entry of the chart stands for it.
  if (marks_ == nullptr || series == kSeriesNone || id < 0) return;
  DrawnMark mark;
  mark.series = series;
  mark.id = id;
  // An id above 0 identifies the entry by itself, so the day stays 0; id 0 stands for a whole day
  // and needs the day.
  mark.day = id > 0 ? 0 : day_;
  mark.color = color;
  marks_->addBox(picture_, x1, y1, x2, y2, mark);
}

void ScreenBars::fill(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series) {
  picture_.Line(x1, y1, x2, y2, color, canvas::LineShape::FilledBox);
  if (!shared_) keep(x1, y1, x2, y2, color, series, id_);
}

void ScreenBars::outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool,
                         qint16 series) {
  // The picture's fill style outlives this call, so it is put back for later drawing.
  const int fillStyle = picture_.FillStyle();
  picture_.setFillStyle(canvas::kFillTransparent);
  picture_.Line(x1, y1, x2, y2, color, canvas::LineShape::Box);
  picture_.setFillStyle(fillStyle);
  if (!shared_) keep(x1, y1, x2, y2, color, series, id_);
}

void ScreenBars::separator(double x1, double y, double x2) {
  picture_.Line(x1, y, x2, y, kSeparatorGrey);
}

PaperBars::PaperBars(printer::Printer& vsp, bool penWidthEachRow)
    : vsp_(vsp), penWidthEachRow_(penWidthEachRow) {}

void PaperBars::startRow(qint32, automation::OleDate) {
  if (penWidthEachRow_) vsp_.setPenWidth(1);
}

void PaperBars::fill(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16) {
  vsp_.setPenColor(quint32(drawing::ShadeColor(qint32(color))));
  vsp_.setBrushColor(color);
  vsp_.setBrushStyle(printer::kBrushSolid);
  vsp_.DrawRectangle(tx(x1), tyValue(y1), tx(x2), tyValue(y2));
}

void PaperBars::outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled,
                        qint16) {
  // Only on paper does an unfilled part go without its outline; the screen ignores the flag.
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

// Leaves no bar colour or solid brush behind for what is printed next.
void PaperBars::finish() {
  vsp_.setPenColor(0);
  vsp_.setBrushStyle(printer::kBrushTransparent);
  vsp_.setBrushColor(0);
}

// Read from the current grid at each call, so the grid must be set first.
double PaperBars::top() const {
  return drawing::CurrentGridParams().scalemax;
}

}  // namespace zevaro::charts
