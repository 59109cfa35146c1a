#pragma once

#include "platform/canvas/ole_color.h"

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

// The light grey of the unit separators inside bars.
constexpr canvas::OleColor kSeparatorGrey = 15000804;  // E4E4E4

// Where the bar series (insulin, bread units) draw: the screen picture in
// chart units, or a printed box through tx and ty. One algorithm per series
// draws on either.
class BarSurface {
 public:
  virtual ~BarSurface() = default;

  // Called before each entry's bar.
  virtual void startRow() {}
  // A filled rectangle between two corners.
  virtual void fill(double x1, double y1, double x2, double y2, canvas::OleColor color) = 0;
  // The outline of a rectangle; `filled` tells whether its part was drawn.
  virtual void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled) = 0;
  // A separator line from (x1, y) to (x2, y).
  virtual void separator(double x1, double y, double x2) = 0;
  // After the last row.
  virtual void finish() {}

  // The value at the top of the value axis in the surface's y units.
  virtual double top() const = 0;
};

// Bars on a screen picture, in chart units (one pixel wide pens).
class ScreenBars : public BarSurface {
 public:
  explicit ScreenBars(canvas::Canvas& picture, double topValue = 200) : picture_(picture), top_(topValue) {}
  void fill(double x1, double y1, double x2, double y2, canvas::OleColor color) override;
  void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled) override;
  void separator(double x1, double y, double x2) override;
  double top() const override { return top_; }

 private:
  canvas::Canvas& picture_;
  double top_;
};

// Bars on the printed page: every corner through tx and ty of the frame the
// chart's printed grid set; each filled part gets a darker outline.
class PaperBars : public BarSurface {
 public:
  // `penWidthEachRow` sets the pen to one twip at every row.
  PaperBars(printer::Printer& vsp, bool penWidthEachRow);
  void startRow() override;
  void fill(double x1, double y1, double x2, double y2, canvas::OleColor color) override;
  void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled) override;
  void separator(double x1, double y, double x2) override;
  void finish() override;
  double top() const override;

 private:
  printer::Printer& vsp_;
  bool penWidthEachRow_;
};

}  // namespace zevaro::charts
