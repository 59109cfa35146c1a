#pragma once

#include <QWidget>

#include "platform/automation/event_guard.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::charts {

class PictureView;

// A line laid over a chart picture (the limit lines): its ends are chart
// units of the picture, it keeps its place until it is moved, and showing or
// hiding it does not touch the picture beneath.
class ChartLine : public automation::GuardedEvents<QWidget> {
  Q_OBJECT

 public:
  ChartLine(PictureView* view, canvas::OleColor color, int widthPixels);

  // Moves the line to (x1, y1)-(x2, y2) in the picture's current scale.
  void place(double x1, double y1, double x2, double y2);
  void setColor(canvas::OleColor color);

  canvas::OleColor color() const { return color_; }
  int lineWidth() const { return width_; }
  double x1() const { return x1_; }
  double y1() const { return y1_; }
  double x2() const { return x2_; }
  double y2() const { return y2_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureView* view_;
  canvas::OleColor color_;
  int width_;
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  QPointF from_, to_;  // in the widget's own pixels
};

}  // namespace zevaro::charts
