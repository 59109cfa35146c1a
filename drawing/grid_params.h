#pragma once

#include <QString>
#include <QtGlobal>
#include <type_traits>

#include "platform/automation/ole_date.h"

namespace zevaro::drawing {

// The chart's rectangle on a printed page (twips) and the scale that maps its
// value window onto it. Single precision throughout.
struct PrintBox {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  float scaleX = 0;   // twips per chart unit along x
  float scaleY = 0;   // twips per chart unit along y
  float originX = 0;  // chart x at the box's left edge
  float originY = 0;  // the window's bottom value (kept, not used by ty)
};

// The five grid layouts shared by the screen and paper grids.
enum GridMode : qint16 {
  gridDay = 0,
  gridPeriod = 1,
  gridWeekdays = 2,
  gridValueClasses = 3,
  gridPercent = 4,
};

// Units of the value-axis labels.
enum GridUnit : qint16 { kUnitMgdl = 0, kUnitMmol = 1, kUnitInsulin = 2 };

// The drawing frame of one chart: what the grid routines draw and complete, and
// what the series drawers read afterwards.
struct GridParams {
  qint16 unit = kUnitMgdl;
  automation::OleDate datefrom = 0;
  automation::OleDate DateUntil = 0;
  qint32 xextent = 0;
  qint16 scalemax = 0;
  bool ShowTargetArea = false;
  qint16 targetmin = 0;
  qint16 targetmax = 0;
  bool bpShowTargetArea = false;
  qint16 systargetmin = 0;
  qint16 systargetmax = 0;
  qint16 diatargetmin = 0;
  qint16 diatargetmax = 0;
  quint32 colorTargetArea = 0;
  quint32 BackColorGraph = 0x00FFFFFF;
  QString caption;
  QString AxisTitleLeft;
  QString AxisTitleRight;
  // The right axis repeats the labels of the value axis (a chart whose right
  // title names the units of its left axis); otherwise it is the therapy scale
  // of 5 chart units per unit.
  bool rightMirrorsLeft = false;
  PrintBox box;
  float yfactor = 0;
  bool NoGrid = false;
};

// The record of the chart printed last (or whose percent grid was drawn last);
// tx and ty map through it. One copy in the process, used on the UI thread.
GridParams& CurrentGridParams();

// Derives the box's scale from the value window (x1, y1)-(x2, y2): x1 at the left
// edge, x2 at the right, y1 at the top, y2 at the bottom.
void SetupPrintCoords(PrintBox& box, float x1, float y1, float x2, float y2);

// Page x in twips of chart x: left + scaleX x (x - originX), halves to even.
qint32 tx(double x);

// Page y in twips of value y, measured up from the box's bottom edge; a value
// above scalemax is drawn at scalemax and never above the box's top.
qint32 tyValue(double y);

// ty of a variable: like tyValue, and a value above scalemax also lowers the
// caller's variable to scalemax.
template <typename T>
qint32 ty(T&& y) {
  using Value = std::remove_cvref_t<T>;
  static_assert(std::is_arithmetic_v<Value>, "ty takes a number");
  if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>) {
    const qint16 top = CurrentGridParams().scalemax;
    if (static_cast<double>(y) > top) y = static_cast<Value>(top);
  }
  return tyValue(static_cast<double>(y));
}

}  // namespace zevaro::drawing
