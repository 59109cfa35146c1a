#pragma once

#include <QImage>
#include <QLabel>
#include <QWidget>

#include "platform/automation/event_guard.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::charts {

class PictureView;

// Elements laid over a chart picture and placed in its chart units: the day
// highlight and the zoom rectangle (shapes), the data tool tip and the zoom
// dates (labels) and the entry icons. Left and Top are the element's top-left
// corner in the picture's current scale; they keep their chart position until
// they are placed again. None of them is painted into the picture.

// The object name of the day highlight, which goes with the picture it was
// placed over (ChartControl::beginScreenPicture).
inline constexpr const char* kDayMarquee = "marquee";

// A rectangle: an outline, a hatched fill, or both.
class ChartShape : public automation::GuardedEvents<QWidget> {
  Q_OBJECT

 public:
  struct Style {
    bool outline = true;
    canvas::OleColor borderColor = 0;
    bool hatched = false;
    canvas::OleColor fillColor = 0;
  };
  ChartShape(PictureView* view, const Style& style);

  // Left, Top, Width and Height in chart units; the height extends downwards
  // on the screen whichever way the scale's y axis grows.
  void place(double left, double top, double width, double height);
  void setLeft(double left) { place(left, top_, width_, height_); }
  void setWidth(double width) { place(left_, top_, width, height_); }
  double left() const { return left_; }
  double top() const { return top_; }
  double chartWidth() const { return width_; }
  double chartHeight() const { return height_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureView* view_;
  Style style_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A label sized to its text (the data tool tip, the zoom dates). Mouse presses
// on it are handed on in the picture's chart units.
class ChartLabel : public automation::GuardedEvents<QLabel> {
  Q_OBJECT

 public:
  explicit ChartLabel(PictureView* view);

  void setText(const QString& text);
  // A tool tip's look: a single border, the back colour and the text colour.
  void setBoxStyle(canvas::OleColor back, canvas::OleColor text);
  void move(double left, double top);
  void setLeft(double left) { move(left, top_); }
  double left() const { return left_; }
  double top() const { return top_; }
  // The label's width and height in chart units (positive).
  double chartWidth() const;
  double chartHeight() const;
  // Moves the label up or down as far as needed to lie within the picture's
  // upper and lower edges, the upper one first when it is taller than the
  // picture; its left edge stays.
  void keepInsideVertically();

 signals:
  void mouseDown(int button, int shift, double x, double y);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  PictureView* view_;
  double left_ = 0, top_ = 0;
};

// One element of an icon set: a picture stretched to the element's size,
// carrying its entry's record id in Tag.
class ChartIcon : public automation::GuardedEvents<QLabel> {
  Q_OBJECT

 public:
  ChartIcon(PictureView* view, int index, const QImage& picture, QSize sizePixels);

  int index() const { return index_; }
  void move(double left, double top);
  double left() const { return left_; }
  double top() const { return top_; }
  QString tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

 signals:
  void mouseDown(int index, int button, int shift);
  void mouseMove(int index, int button, int shift);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  PictureView* view_;
  int index_;
  double left_ = 0, top_ = 0;
  QString tag_;
};

}  // namespace zevaro::charts
