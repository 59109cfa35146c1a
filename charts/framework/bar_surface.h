#pragma once

#include "charts/framework/data_point.h"
#include "platform/automation/ole_date.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

class DrawnMarks;

// The light grey of the unit separators inside bars.
constexpr canvas::OleColor kSeparatorGrey = 15000804;  // E4E4E4

// Where the bar series (insulin, bread units) draw: the screen picture in
// chart units, or a printed box through tx and ty. One algorithm per series
// draws on either.
class BarSurface {
 public:
  virtual ~BarSurface() = default;

  // Called before each bar, with the record id of the entry it stands for,
  // or 0 and the day for a bar of a whole day's entries.
  virtual void startRow(qint32 id = 0, automation::OleDate day = 0) {
    Q_UNUSED(id);
    Q_UNUSED(day);
  }
  // Called before a bar that stands for several entries (of `day`): its
  // parts stand for no one entry, and `slice` tells which stretch of a part
  // stands for which entry.
  virtual void startSharedRow(automation::OleDate day) { Q_UNUSED(day); }
  // The stretch of a part of a shared bar that stands for the entry with a
  // record id; nothing is drawn.
  virtual void slice(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series,
                     qint32 id) {
    Q_UNUSED(x1);
    Q_UNUSED(y1);
    Q_UNUSED(x2);
    Q_UNUSED(y2);
    Q_UNUSED(color);
    Q_UNUSED(series);
    Q_UNUSED(id);
  }
  // A filled rectangle between two corners, a part of `series`.
  virtual void fill(double x1, double y1, double x2, double y2, canvas::OleColor color,
                    qint16 series = kSeriesNone) = 0;
  // The outline of a rectangle; `filled` tells whether its part was drawn.
  virtual void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled,
                       qint16 series = kSeriesNone) = 0;
  // A separator line from (x1, y) to (x2, y).
  virtual void separator(double x1, double y, double x2) = 0;
  // After the last row.
  virtual void finish() {}

  // The value at the top of the value axis in the surface's y units.
  virtual double top() const = 0;
};

// Bars on a screen picture, in chart units (one pixel wide pens). With
// `marks` every part of a series is kept there with its entry.
class ScreenBars : public BarSurface {
 public:
  explicit ScreenBars(canvas::Canvas& picture, double topValue = 200, DrawnMarks* marks = nullptr)
      : picture_(picture), top_(topValue), marks_(marks) {}
  void startRow(qint32 id, automation::OleDate day) override;
  void startSharedRow(automation::OleDate day) override;
  void slice(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series,
             qint32 id) override;
  void fill(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series) override;
  void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled,
               qint16 series) override;
  void separator(double x1, double y, double x2) override;
  double top() const override { return top_; }

 private:
  void keep(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series, qint32 id);

  canvas::Canvas& picture_;
  double top_;
  DrawnMarks* marks_;
  qint32 id_ = 0;
  automation::OleDate day_ = 0;
  bool shared_ = false;
};

// Bars on the printed page: every corner through tx and ty of the frame the
// chart's printed grid set; each filled part gets a darker outline.
class PaperBars : public BarSurface {
 public:
  // `penWidthEachRow` sets the pen to one twip at every row.
  PaperBars(printer::Printer& vsp, bool penWidthEachRow);
  void startRow(qint32 id, automation::OleDate day) override;
  void fill(double x1, double y1, double x2, double y2, canvas::OleColor color, qint16 series) override;
  void outline(double x1, double y1, double x2, double y2, canvas::OleColor color, bool filled,
               qint16 series) override;
  void separator(double x1, double y, double x2) override;
  void finish() override;
  double top() const override;

 private:
  printer::Printer& vsp_;
  bool penWidthEachRow_;
};

}  // namespace zevaro::charts
