/*
 * Draws the growth chart of one record into an image. Render_Chart settles the value range and age
 * window first, then lets ChartPainter draw the axes and, over them, the data. The coordinate
 * helpers divide by the spans of both ranges, so these must be set and not empty before drawing.
 * The record is also an output: the value range and the tick fields are written back into it.
 */
#include "densimap/chart_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

#include "densimap/quantile_tables.h"

namespace densimap {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kYellow(255, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

constexpr double kStepCandidates[] = {0.1, 0.5, 1, 2, 5, 10, 15, 20, 25, 30, 40, 50};

// Real coordinates become pixels by cutting toward zero; values far outside
// the picture are held at a bound that still lies outside it.
int trunc(double v) {
  // NaN is caught first, because clamp would let it through and converting it to int is undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -1.0e6, 1.0e6));
}

// Texts of the input file are 8-bit; a file written as UTF-8 is read as such.
QString decodeText(const QByteArray& bytes) {
  QByteArray text = bytes;
  const qsizetype nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  // Stateless makes a sequence cut off at the end count as an error instead of being held for a
  // next call, so such text falls back to Latin-1, where each byte is a character.
  auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString utf8 = decoder(text);
  if (!decoder.hasError()) return utf8;
  return QString::fromLatin1(text);
}

// Holds references to the record and paints on the image, so both must outlive it. setWindow must
// come before either drawing call, and setRows before Draw_Plot when a reference set is used. The
// margins are whole-pixel tenths of the size, cut by integer division.
class ChartPainter {
 public:
  ChartPainter(Chart_Record& record, QImage& image)
      : r_(record), painter_(&image), w_(record.width), h_(record.height) {
    w10_ = w_ / 10;
    w5_ = w_ / 5;
    h10_ = h_ / 10;
    // Exact pixels and colours: the bitmap has 16 colours.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    font_ = QFont(QStringLiteral("Liberation Sans"));
    font_.setStyleHint(QFont::SansSerif);
    font_.setStyleStrategy(QFont::NoAntialias);
    font_.setPointSize(8);
    painter_.setFont(font_);
    painter_.setPen(QPen(kBlack, 1));
    painter_.setBrush(kWhite);
  }

  void fillBackground() { painter_.fillRect(0, 0, w_, h_, kWhite); }

  void setWindow(const Age_Window& window) {
    window_ = window;
    d0_ = window.firstDay();
    d1_ = window.lastDay();
  }
  void setRows(const Quantile_Range& rows) { rows_ = rows; }

  void Draw_Axes();
  void Draw_Plot();

 private:
  // Maps the first day to the left margin and the last day to the right one. tenthsX does the same
  // with uncut tenths: at width 609 the first day lies at 60.9 instead of 60.
  double X(double t) const { return w10_ + static_cast<double>(w_ - w5_) * (t - d0_) / (d1_ - d0_); }
  double tenthsX(double t) const { return 0.1 * w_ + 0.8 * w_ * (t - d0_) / (d1_ - d0_); }
  // Height above the bottom edge: y_min lies at 1.5 and y_max at 8.5 tenths. At height 400 these
  // are 60 and 340, which row turns into pixel rows 340 and 60.
  double Y(double v) const {
    return 7.0 * h10_ * (v - r_.y_min) / (static_cast<double>(r_.y_max) - r_.y_min) + 1.5 * h10_;
  }
  int row(double v) const { return h_ - trunc(Y(v)); }

  void line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }
  void ellipse(int left, int top, int right, int bottom) {
    painter_.drawEllipse(QRectF(left, top, right - left, bottom - top));
  }
  // Text with its top left corner at (x, y).
  void text(int x, int y, const QString& s) {
    painter_.drawText(x, y + QFontMetrics(painter_.font()).ascent(), s);
  }

  void yearTicks(int axis_row);
  void valueTicks();

  Chart_Record& r_;
  QPainter painter_;
  QFont font_;
  int w_, h_, w10_ = 0, w5_ = 0, h10_ = 0;
  Age_Window window_;
  double d0_ = 0, d1_ = 1;
  Quantile_Range rows_;
};

void ChartPainter::yearTicks(int a) {
  const double year_width = 0.8 * w_ / window_.years();
  int label = window_.start_year;
  int k = 0;
  // A small allowance keeps the last tick that lands on the axis end exactly.
  for (double x = w10_; x <= w_ - w10_ + 1e-6; x += year_width, ++label, ++k) {
    const int px = trunc(x);
    // From 15 years on, only each fourth year gets a label and the even years between get a short
    // mark. k counts from the start of the window, so a start at year 2 labels 2, 6, 10.
    if (window_.years() < 15 || k % 4 == 0) {
      line(px, a - 5, px, a + 5);
      text(px - 5, a + 10, QString::number(label));
    } else if (k % 2 == 0) {
      line(px, a - 1, px, a + 3);
    }
  }
}

void ChartPainter::valueTicks() {
  const Value_Ticks ticks = Y_Ticks(r_, h_);
  const double first = ticks.first;
  const double step = ticks.step;
  const double end = first + static_cast<double>(ticks.count) * step;
  // The end is exclusive, and the fixed limit stops the loop even when the step is too small to
  // matter. Each value is computed from i, so rounding errors do not add up.
  for (int i = 0; i < 1000; ++i) {
    const double v = first + i * step;
    if (!(v < end)) break;
    const QString label = QString::asprintf(ticks.two_decimals ? "%.2f" : "%.0f", v);
    const double p = h_ - Y(v);
    // Ticks that would run into the arrow head at the top of the axis, or lie above it, are left
    // out.
    if (p > h10_ + 7) {
      line(w10_ - 3, trunc(p), w10_ + 3, trunc(p));
      text(w10_ - 33, trunc(p - 6), label);
    }
  }
}

void ChartPainter::Draw_Axes() {
  // The row where Y places y_min, so the age axis crosses the value axis at the lower end of the
  // range.
  const int a = trunc(h_ - 1.5 * h10_);
  line(w10_ - 3, a, w_ - w10_ + 8, a);
  line(w_ - w10_ + 8, a, w_ - w10_ + 4, a - 4);
  line(w_ - w10_ + 8, a, w_ - w10_ + 4, a + 4);
  yearTicks(a);
  text(w_ - 2 * w10_, r_.height <= 200 ? a - 18 : a - 25, decodeText(r_.x_caption));
  line(w10_, a + 7, w10_, h10_);
  line(w10_, h10_, w10_ - 4, h10_ + 5);
  line(w10_, h10_, w10_ + 4, h10_ + 5);
  valueTicks();
  const QString title = decodeText(r_.title);
  const int length = static_cast<int>(title.size());
  // Longer titles start further left: 20 characters shift by 3 * (10 + 3) = 39 pixels, but not
  // past the left edge.
  text(std::max(0, w10_ - 3 * (length / 2 + 3)), r_.height <= 200 ? h_ / 45 : h_ / 30, title);
}

// Later layers cover earlier ones: data circles, reference curves, reference line, events, then
// the smoothed curve. The white filling of the circles is the brush set in the constructor, so the
// blue brush may only be set after them.
void ChartPainter::Draw_Plot() {
  // Data circles: red outline, white inside.
  painter_.setPen(QPen(kRed, 2));
  for (int i = 0; i < r_.point_count; ++i) {
    const Chart_Point& p = r_.points[i];
    const int x = trunc(tenthsX(p.age));
    const int y = row(p.value);
    ellipse(x - 4, y - 4, x + 4, y + 4);
  }
  // Reference curves: small green dots.
  if (r_.quantile_set != 0) {
    const Quantile_Table& table = Load_Quantiles(r_);
    painter_.setPen(QPen(kGreen, 2));
    const int curves = r_.fourth_curve != 0 ? 4 : 3;
    for (int row_index = rows_.first_row; row_index <= rows_.last_row; ++row_index) {
      const int x = trunc(X(table.ages[row_index]));
      for (int c = 0; c < curves; ++c) {
        const int y = row(table.curves[c][row_index]);
        ellipse(x - 1, y - 1, x + 1, y + 1);
      }
    }
  }
  if (r_.reference_line > 0) {
    painter_.setPen(QPen(kRed, 2));
    const int y = row(r_.reference_line);
    line(w10_ - 1, y, trunc(0.9 * w_), y);
  }
  if (r_.event_count != 0) {
    painter_.setPen(QPen(kYellow, 2));
    QFont small = painter_.font();
    for (int k = 0; k < r_.event_count; ++k) {
      const Chart_Event& e = r_.events[k];
      // Events are stacked downward, 8 pixels apart: at height 400 the bars lie at rows 48, 56,
      // 64.
      const int bar = trunc(1.2 * h10_) + 8 * k;
      double xs = X(e.start_day);
      // An event that began before the window starts a little right of the value axis, and the
      // missing end mark shows that it reaches further back. The right end is held at the margin
      // and marked in the same way.
      if (xs < w10_) xs = 1.2 * w10_;
      if (e.start_day > d0_) line(trunc(xs), bar - 4, trunc(xs), bar + 4);
      double xe = X(e.end_day);
      if (xe > w_ - w10_) xe = w_ - w10_;
      line(trunc(xs), bar, trunc(xe), bar);
      if (e.end_day < d1_) line(trunc(xe), bar - 4, trunc(xe), bar + 4);
      small.setPointSize(4);
      painter_.setFont(small);
      text(trunc(xs) + 20, trunc(1.2 * h10_ - 15) + 8 * k, decodeText(e.label));
    }
  }
  // Smoothed curve: a line for two points, blue dots for a smoothed curve.
  painter_.setPen(QPen(kBlue, 2));
  painter_.setBrush(kBlue);
  if (r_.point_count == 2) {
    const Chart_Point& p = r_.points[0];
    const Chart_Point& q = r_.points[1];
    line(trunc(X(p.age)), row(p.value), trunc(X(q.age)), row(q.value));
  } else if (r_.point_count > 2) {
    for (int i = 0; i < r_.curve_count; ++i) {
      const Chart_Point& p = r_.curve[i];
      const int x = trunc(X(p.age));
      const int y = row(p.value);
      ellipse(x - 1, y - 1, x + 1, y + 1);
    }
  }
}

}  // namespace

void Compute_Ranges(Chart_Record& r) {
  // One or two points set the range from scratch; a single value of 50 gives 50 to 60. For more
  // points the loop below only widens the range already in the record.
  if (r.point_count == 1) {
    r.y_min = r.points[0].value;
    r.y_max = static_cast<float>(1.2 * r.points[0].value);
    r.x_first = r.x_last = r.points[0].age;
  } else if (r.point_count == 2) {
    r.y_min = r.points[0].value;
    r.y_max = r.points[1].value;
    r.x_first = r.points[0].age;
    r.x_last = r.points[1].age;
  }
  // Also puts the two-point case in order when the second value is the smaller one.
  for (int i = 0; i < r.point_count; ++i) {
    r.y_min = std::min(r.y_min, r.points[i].value);
    r.y_max = std::max(r.y_max, r.points[i].value);
  }
  if (r.reference_line != 0) {
    r.y_max = std::max(r.y_max, r.reference_line);
    r.y_min = std::min(r.y_min, r.reference_line);
  }
  // The bound can only lower y_min; it does not cut off values beneath it.
  if (r.lower_bound != 0 && r.y_min > r.lower_bound) r.y_min = r.lower_bound;
}

// Picks the step that gives the fewest ticks within 4 to 11. A range of 45 gives 10 ticks for step
// 5, 5 for step 10 and 4 for step 15, so 15 wins; from y_min 50 the first tick is 60. Ranges under
// 1 are worked out in hundredths and scaled back.
Value_Ticks Y_Ticks(Chart_Record& r, int height) {
  const float range = r.y_max - r.y_min;
  int count = 99;
  float step = 1;
  const bool hundredths = range < 1;
  const float scaled = hundredths ? 100 * range : range;
  const int scale = hundredths ? 100 : 1;
  for (const double candidate : kStepCandidates) {
    const float c = static_cast<float>(candidate);
    const float quotient = scaled / c;
    // The limit keeps the conversion to int from overflowing; such a count is rejected by the next
    // test anyway.
    const int n = quotient < 1.0e6f ? static_cast<int>(quotient) + 1 : 1000000;
    if (n >= 4 && n <= 11 && n < count) {
      count = n;
      // Candidates rise, and only a smaller count replaces the choice, so equal counts keep the
      // finer step.
      step = c;
    }
  }
  Value_Ticks ticks;
  if (count != 99) {
    ticks.count = static_cast<float>(count);
    ticks.step = step / scale;
    // The first multiple of the step not below y_min, found on whole numbers.
    const int tenths = step < 1 ? 10 : 1;
    // Steps below 1 are counted in tenths to make them whole: step 0.5 becomes 5, and y_min 3.2
    // leads to 35 tenths, a first tick of 3.5.
    const long long divisor = std::llround(static_cast<double>(step) * tenths);
    const double units = static_cast<double>(r.y_min) * scale * tenths;
    // Values too large for a whole-number search start from 0. The doubled remainder in the loop
    // keeps it right below zero: with divisor 5, -7 moves up to -5.
    long long m = std::abs(units) < 1.0e15 ? static_cast<long long>(std::ceil(units)) : 0;
    while (((m % divisor) + divisor) % divisor != 0) ++m;
    ticks.first = static_cast<float>(static_cast<double>(m) / (static_cast<double>(scale) * tenths));
    ticks.two_decimals = hundredths || step < 1;
  } else {
    // No candidate fits, as with a range of 600, where even step 50 gives 13: ten even parts from
    // y_min are used, with decimals because they are rarely round.
    ticks.count = 10;
    ticks.first = r.y_min;
    ticks.step = range / 10;
    ticks.two_decimals = true;
  }
  // A low picture has no room for more than five labels, so round values are given up for five
  // even parts.
  if (height < 150 && ticks.count >= 5) {
    ticks.count = 5;
    ticks.first = r.y_min;
    ticks.step = range / 5;
    ticks.two_decimals = true;
  }
  r.y_tick_count = ticks.count;
  r.y_tick_step = ticks.step;
  r.y_first_tick = ticks.first;
  return ticks;
}

QImage Render_Chart(Chart_Record& record) {
  QImage image(record.width, record.height, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dots per inch: 8-point text about 11 pixels high
  image.setDotsPerMeterY(3780);
  ChartPainter chart(record, image);
  chart.fillBackground();
  Compute_Ranges(record);
  if (record.quantile_set != 0) chart.setRows(Quantile_Rows(record));
  // Must precede the drawing, since Y divides by y_max - y_min. The negated test also catches NaN.
  if (!(record.y_max > record.y_min)) {
    // All values alike and nothing else widens the range: show it as one
    // point is shown, from the value up to a fifth above it.
    record.y_max = record.y_min > 0 ? 1.2f * record.y_min : record.y_min + 1;
  }
  chart.setWindow(Chart_Age_Window(record));
  chart.Draw_Axes();
  chart.Draw_Plot();
  return image;
}

}  // namespace densimap
