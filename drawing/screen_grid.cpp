/*
 * Draws the grid behind a screen chart for glucose or pressure values and completes the chart's
 * parameters on the way. Both public functions build a ScreenGrid for a single call, and its draw
 * method first settles mode and extent, then hands over to the time, value-class or percent
 * drawing. Each of these sets the picture's scale before it draws, because every later line, label
 * and text width is in those units. Filled areas come before lines so that they cannot cover them.
 * Changes to xextent, yfactor, scalemax and mode go back to the caller through references.
 */
#include "drawing/screen_grid.h"

#include <cmath>

#include "common/trace_log.h"
#include "drawing/grid_dates.h"
#include "drawing/label_formats.h"
#include "drawing/text_routines.h"
#include "platform/canvas/canvas.h"

namespace zevaro::drawing {

namespace {

using canvas::Canvas;
using canvas::LineShape;
namespace fmt = labels;

// Used for the minor lines, days in the weekly layout and months in the quarterly one, beneath the
// labelled lines in the foreground colour.
constexpr quint32 kGrey = 0x00A0A0A0;

// Pixel positions handed to Draw_Text are whole numbers, halves to even.
qint32 wholePixels(double value) {
  // Infinity and NaN give 0, because converting them to an integer is undefined in C++.
  return std::isfinite(value) ? qint32(std::nearbyint(value)) : 0;
}

// Holds references only, so it must not outlive the parameters and the picture. The pressure flag
// selects the coordinate system: raw values up to scalemax, or values stretched to a fixed height
// of 200.
class ScreenGrid {
 public:
  ScreenGrid(GridParams& p, Canvas& pic, bool pressure, bool overlay)
      : p_(p), pic_(pic), pressure_(pressure), overlay_(overlay) {}

  void draw(GridMode& mode, bool fromMidnight) {
    pic_.setDrawWidth(1);
    qint32 e = 0;
    switch (mode) {
      case gridPeriod:
        // The time axis counts minutes, 1440 to a day. An extent of 0 turns the period into a day
        // before the second switch runs, so the day axis is then drawn.
        e = periodExtent(p_.datefrom, p_.DateUntil);
        if (e == 0) {
          mode = gridDay;
          e = 1440;
        }
        break;
      case gridDay:
      case gridPercent:
        e = 1440;
        break;
      case gridWeekdays:
        // Seven weekday columns of 30 units each; drawWeekdayAxis relies on the same 30.
        e = 210;
        break;
      default:
        break;
    }
    // This test depends on the numeric order of GridMode: a mode inside the range without a case
    // above would have its xextent overwritten with 0.
    if (mode >= gridDay && mode <= gridWeekdays) p_.xextent = e;
    objSetFont(&pic_, QStringLiteral("arial"), 8, false, false);

    switch (mode) {
      case gridDay:
      case gridPeriod:
      case gridWeekdays:
        drawTimeModes(mode, e, fromMidnight);
        break;
      case gridValueClasses:
        drawValueClasses();
        break;
      case gridPercent:
        drawPercent();
        break;
      default:
        break;
    }
  }

 private:
  // Vertical offsets below the axis scale with yfactor on the glucose grid and
  // are plain values on the pressure grid.
  double offset(double v) const { return pressure_ ? v : v * p_.yfactor; }
  // On the glucose grid a value v stands at v * yfactor. With scalemax 400 the factor is 0.5, so
  // 180 is drawn at 90 and 400 at the top, 200.
  double plotTop() const { return pressure_ ? double(p_.scalemax) : 200.0; }

  void print(double x, double y, const QString& text) {
    pic_.setCurrentX(x);
    pic_.setCurrentY(y);
    pic_.Print(text);
  }

  void timeLine(double x, quint32 color) { pic_.Line(x, offset(-0.1), x, plotTop(), color); }
  void timeLabel(double x, const QString& text) { print(x, offset(-0.5), text); }

  void drawTimeModes(GridMode mode, qint32 e, bool fromMidnight) {
    const double s = p_.scalemax;
    if (pressure_) {
      pic_.Scale(-e / 8.0, s, e + e / 8.0, -30);
    } else {
      // An eighth of the extent stays free on both sides for labels and titles: a day runs from
      // -180 to 1620. The strip down to -30 takes the time labels.
      pic_.Scale(-e / 8.0, 200, e + e / 8.0, -30);
      // Has to precede the target band and the value axis, which both multiply by yfactor. With a
      // scalemax of 0 the factor keeps the value it came with.
      if (p_.scalemax != 0) p_.yfactor = 200.0f / float(p_.scalemax);
    }
    if (!overlay_) drawPlotArea(e);
    if (pressure_)
      drawPressureAxis(e);
    else
      drawValueAxis(e);
    if (!pressure_ && !p_.AxisTitleRight.isEmpty()) drawRightScale(e);
    // Draw_Text expects device pixels, unlike the lines and labels, so the height is converted
    // from chart units first.
    Draw_Text(&pic_, 0, wholePixels(pic_.ScaleY(plotTop(), canvas::kUser, canvas::kPixels)), 90, 10,
              p_.AxisTitleLeft);
    const double rightEdge =
        pressure_ ? pic_.ScaleWidth() - pic_.TextWidth(QStringLiteral("XXXX")) : pic_.ScaleWidth();
    Draw_Text(&pic_, wholePixels(pic_.ScaleX(rightEdge, canvas::kUser, canvas::kPixels)), 0, 270, 10,
              p_.AxisTitleRight);
    switch (mode) {
      case gridDay:
        drawDayAxis(fromMidnight);
        break;
      case gridPeriod:
        drawPeriodAxis();
        break;
      default:
        drawWeekdayAxis();
        break;
    }
  }

  void drawPlotArea(qint32 e) {
    const double top = plotTop();
    pic_.Line(0, 0, e, top, p_.BackColorGraph, LineShape::FilledBox);
    if (pressure_) {
      if (p_.bpShowTargetArea) {
        pic_.Line(0, p_.diatargetmin, e, p_.diatargetmax, p_.colorTargetArea, LineShape::FilledBox);
        pic_.Line(0, p_.systargetmin, e, p_.systargetmax, p_.colorTargetArea, LineShape::FilledBox);
      }
    } else if (p_.ShowTargetArea) {
      pic_.Line(0, p_.targetmin * p_.yfactor, e, p_.targetmax * p_.yfactor, p_.colorTargetArea,
                LineShape::FilledBox);
    }
    // The frame comes last, since the filled background and target bands would paint over its
    // edges.
    pic_.Line(0, 0, e, top, LineShape::Box);
  }

  // Glucose value axis. A scale maximum of 0 or less has no labels to give.
  void drawValueAxis(qint32 e) {
    const int s = p_.scalemax;
    if (s <= 0) return;
    const float yf = p_.yfactor;
    // n widens the line spacing and also thins the labels. A maximum of 400 gives n = 3: lines
    // every 30, labels at 90, 180, 270 and 360.
    const int n = s > 400 ? 4 : s > 300 ? 3 : s > 160 ? 2 : 1;
    switch (p_.unit) {
      case kUnitMgdl: {
        const int d = 10 * n;
        for (int v = 0, k = 0; v <= s; v += d, ++k) {
          pic_.Line(0, v * yf, e, v * yf);
          if (k % n == 0 && v > 0) {
            const QString text = fmt::format00(v);
            print(-pic_.TextWidth(text), v * yf, text);
          }
        }
        break;
      }
      case kUnitMmol: {
        // The step is derived from the displayed text of the maximum: if 360 is shown as 20, it is
        // 360 / 20 = 18 chart units for one unit of the label.
        const double perMmol = fmt::number(fmt::mmol(s));
        if (!(perMmol > 0)) return;
        const double d = std::nearbyint(s / perMmol);
        // A step of 0 would keep the loop below from ending; the negated comparison also stops
        // NaN.
        if (!(d > 0)) return;
        for (double v = 0; v <= s; v += d) {
          const long k = std::lround(v / d);
          // Here n drops the line together with its label, whereas the mg/dl branch keeps the
          // unlabelled lines.
          if (k % n != 0 || k == 0) continue;
          pic_.Line(0, v * yf, e, v * yf);
          print(-pic_.TextWidth(QStringLiteral("XXX")), v * yf, fmt::mmol(v));
        }
        break;
      }
      case kUnitInsulin: {
        // All four steps are exact in binary, so repeated addition does not drift. A maximum of 20
        // takes 1.5, with lines from 1.5 to 19.5.
        const double d = s > 20 ? 2.5 : s > 10 ? 1.5 : s > 5 ? 0.75 : 0.5;
        for (double v = d; v <= s; v += d) {
          pic_.Line(0, v * yf, e, v * yf);
          print(-pic_.TextWidth(QStringLiteral("XXX")), v * yf, fmt::format0_0(v));
        }
        break;
      }
      default:
        break;
    }
  }

  void drawPressureAxis(qint32 e) {
    const int s = p_.scalemax;
    if (s <= 0) return;
    for (int v = 0; v <= s; v += 20) {
      pic_.Line(0, v, e, v);
      if (v >= 20) print(-pic_.TextWidth(QStringLiteral("XXX")), v, fmt::format00(v));
    }
  }

  // Right-hand scale: one mark every 5 units of the right axis, 5 chart units each.
  void drawRightScale(qint32 e) {
    if (p_.rightMirrorsLeft) {
      drawMirroredRightScale(e);
      return;
    }
    for (int k = 5; k <= 70; k += 5) {
      print(e + 10, 5 * k, fmt::format00(k));
      pic_.Line(e, 5 * k, e + pic_.TextWidth(QStringLiteral("00")), 5 * k);
    }
  }

  // The value axis's labels again on the right, at the same heights.
  void drawMirroredRightScale(qint32 e) {
    const int s = p_.scalemax;
    if (s <= 0 || p_.unit != kUnitMgdl) return;
    // These thresholds repeat those of drawValueAxis and must change with them, or the two sides
    // would carry different labels.
    const int n = s > 400 ? 4 : s > 300 ? 3 : s > 160 ? 2 : 1;
    for (int v = 10 * n, k = 1; v <= s; v += 10 * n, ++k) {
      if (k % n != 0) continue;
      print(e + 10, v * p_.yfactor, fmt::format00(v));
      pic_.Line(e, v * p_.yfactor, e + pic_.TextWidth(QStringLiteral("00")), v * p_.yfactor);
    }
  }

  // Labels the first line and then every n-th.
  struct Thinning {
    int n;
    int counter;
    // Starting the counter at n makes the first call return true. With n = 7, calls 1, 8 and 15
    // get a label, provided next() is called exactly once per line.
    explicit Thinning(int every) : n(every), counter(every) {}
    bool next() {
      const bool label = counter == n;
      if (label) counter = 0;
      ++counter;
      return label;
    }
  };

  void drawDayAxis(bool fromMidnight) {
    // An hour is 60 units wide, so if two digits need more than that, only every second hour is
    // labelled.
    Thinning thin(pic_.TextWidth(QStringLiteral("00")) > 60 ? 2 : 1);
    const int h0 = fromMidnight ? 0 : 12;
    for (int h = 0; h <= 23; ++h) {
      timeLine(60 * h, pic_.ForeColor());
      if (!thin.next()) continue;
      // Starting from noon, the labels run from 12 to 23, then wrap to 0 at h = 12 and end at 11.
      // The pressure grid ignores h0.
      const QString text = pressure_ ? fmt::format00(h) : fmt::formatHour((h0 + h) % 24);
      print(60 * h, pic_.TextHeight(QStringLiteral("XXX")), text);
    }
  }

  void drawPeriodAxis() {
    const QDate from = dateOf(p_.datefrom);
    const QDate until = dateOf(p_.DateUntil);
    const qint64 span = dayDifference(from, until);
    const quint32 fore = pic_.ForeColor();
    switch (periodLayout(span)) {
      case PeriodLayout::Hours: {
        Thinning thin(pic_.TextWidth(QStringLiteral("00")) > 60 ? 2 : 1);
        for (int h = 0; h <= 23; ++h) {
          timeLine(60 * h, fore);
          // next() must stay on the left of the test so that hour 0 is counted even where it gets
          // no label. Otherwise, thinning by 2 would label the odd hours.
          if (thin.next() && (h > 0 || pressure_)) timeLabel(60 * h, fmt::format00(h));
        }
        break;
      }
      case PeriodLayout::Days:
      case PeriodLayout::EveryOtherDay: {
        const bool wide = pic_.TextWidth(fmt::shortDateWidthSample()) > 1440;
        Thinning thin(periodLayout(span) == PeriodLayout::EveryOtherDay || wide ? 2 : 1);
        for (qint64 d = 0; d <= span; ++d) {
          timeLine(1440.0 * d, fore);
          if (!thin.next()) continue;
          const QDate day = from.addDays(d);
          timeLabel(1440.0 * d, pressure_ ? fmt::formatShortDate(day) : fmt::formatDayMonth(day));
        }
        break;
      }
      case PeriodLayout::Weeks: {
        Thinning thin(7);
        for (qint64 d = 0; d <= span; ++d) {
          // Each day gets a grey line first; every seventh, from day 0 on, is then drawn over in
          // the foreground colour.
          timeLine(1440.0 * d, kGrey);
          if (!thin.next()) continue;
          timeLabel(1440.0 * d, fmt::formatShortDate(from.addDays(d)));
          timeLine(1440.0 * d, fore);
        }
        break;
      }
      case PeriodLayout::Months:
        drawMonths(from, until, fore);
        break;
      case PeriodLayout::Quarters:
        drawQuarters(from, until, fore);
        break;
      case PeriodLayout::Invalid:
        break;
    }
  }

  void drawMonths(const QDate& from, const QDate& until, quint32 fore) {
    const QDate first = firstOfNextMonth(from);
    const double xFirst = 1440.0 * dayDifference(from, first);
    timeLabel(xFirst, fmt::formatMonthYear(first));
    // The month in which the period begins is named at the left edge only if its label fits before
    // the first month line. From 10 March to 1 April there are 22 * 1440 = 31680 units.
    if (pic_.TextWidth(QStringLiteral("XXX 00")) < xFirst)
      timeLabel(0, fmt::formatMonthYear(first.addMonths(-1)));
    timeLine(xFirst, fore);
    const int m = monthDifference(first, until);
    for (int k = 0; k <= m - 1; ++k) {
      const QDate month = first.addMonths(k + 1);
      if (month >= until) continue;
      const double x = 1440.0 * dayDifference(from, month);
      timeLabel(x, fmt::formatMonthYear(month));
      timeLine(x, fore);
    }
  }

  void drawQuarters(const QDate& from, const QDate& until, quint32 fore) {
    const QDate first = firstOfNextMonth(from);
    const int months = monthDifference(first, until) + 1;
    // The grey month lines go first, so the quarter lines drawn below stay visible where both fall
    // on the same day.
    for (int k = 1; k <= months; ++k)
      timeLine(1440.0 * dayDifference(from, firstOfMonth(from).addMonths(k)), kGrey);
    const QDate quarter = firstOfNextQuarter(from);
    const int quarters = quarterDifference(quarter, until);
    for (int k = 0; k <= quarters; ++k) {
      const QDate day = quarter.addMonths(3 * k);
      const double x = 1440.0 * dayDifference(from, day);
      timeLabel(x, fmt::formatMonthYear(day));
      timeLine(x, fore);
    }
  }

  void drawWeekdayAxis() {
    for (int d = 0; d <= 6; ++d) {
      pic_.Line(30 * d, 0, 30 * d, plotTop());
      const QString label = fmt::formatWeekday(d + 1);
      // Centres the label in its column: a text 12 units wide starts 9 units in.
      print(30 * d + (30 - pic_.TextWidth(label)) / 2, offset(-0.5), label);
    }
  }

  void drawValueClasses() {
    const double s = p_.scalemax;
    const qint32 e = p_.xextent;
    pic_.Scale(pressure_ ? -20 : -40, s + s / 10, e + 15, -(s / 10));
    objSetFont(&pic_, QStringLiteral("arial"), 7, false, false);
    pic_.Line(0, 0, e, 0);
    // The classes are 10 wide. Because i moves in tens, a remainder test with 3 leaves labels at
    // multiples of 30.
    const int n = pic_.TextWidth(QStringLiteral("XXX")) > 10 ? 3 : 1;
    const double tickEnd = pressure_ ? std::nearbyint(pic_.TextHeight(QStringLiteral("XXX"))) : -0.1;
    for (qint64 i = 0; i <= e; i += 10) {
      pic_.Line(i, 0, i, tickEnd);
      if (i % n != 0 || (i < 1 && !pressure_)) continue;
      print(i + (10 - pic_.TextWidth(QStringLiteral("000"))) / 2, 0,
            p_.unit != kUnitMgdl ? fmt::mmol(i) : fmt::format00(i));
    }
    pic_.Line(0, 0, 0, s);
    // c is tested against y itself, not a line count: 3 labels 30, 60 and 90, while 9 labels 90
    // and 180.
    const int c = s > 100 ? 9 : s > 60 ? 3 : s > 40 ? 2 : 1;
    for (int y = 0; y <= s; y += 10) {
      pic_.Line(-1, y, 0, y);
      if (y % c != 0 || (y < 1 && !pressure_)) continue;
      print(-pic_.TextWidth(QStringLiteral("00")), y, fmt::format00(y));
    }
    if (!pressure_ && !p_.caption.isEmpty()) {
      pic_.setCurrentY(pic_.TextHeight(p_.caption));
      pic_.Print(p_.caption);
    }
    Draw_Text(&pic_, pressure_ ? 0 : -2, wholePixels(pic_.ScaleY(s, canvas::kUser, canvas::kPixels)), 90, 11,
              p_.AxisTitleLeft);
  }

  void drawPercent() {
    p_.xextent = 1440;
    p_.scalemax = 100;
    const qint32 e = p_.xextent;
    pic_.Scale(-e / 10.0, 105, e + e / 10.0, -5);
    // Assigned only after xextent and scalemax are set, so the shared record receives this mode's
    // values.
    CurrentGridParams() = p_;
    pic_.Line(0, 0, e, 100, LineShape::Box);
    pic_.Line(0, 0, e, 0);
    // w is 1439 / 24, about 59.96, and the step rounds to 60. The last x is 1380, giving 24 lines
    // for hours 0 to 23 and none at the right edge.
    const double w = (e - 1) / 24.0;
    const int step = int(std::nearbyint(w));
    for (int x = 0; x <= e - 1; x += step) {
      print(x, 0, fmt::format00(x / w));
      pic_.Line(x, 0, x, 100);
    }
    if (!p_.caption.isEmpty()) print(0, 1.2 * pic_.TextHeight(QStringLiteral("XXX")), p_.caption);
    for (int y = 0; y <= 100; y += 10) {
      pic_.Line(0, y, e, y);
      if (y > 0 || pressure_)
        print(-pic_.TextWidth(QStringLiteral("00 %")), y, fmt::format00(y) + QLatin1Char('%'));
    }
    Draw_Text(&pic_, 0, wholePixels(pic_.ScaleY(100, canvas::kUser, canvas::kPixels)), 90, 11,
              p_.AxisTitleLeft);
  }

  GridParams& p_;
  Canvas& pic_;
  const bool pressure_;
  const bool overlay_;
};

}  // namespace

void draw_grid(GridParams& params, canvas::Canvas& picture, GridMode& mode, bool FromMidnight) {
  common::enterProcedure(QStringLiteral("graph!draw_grid"));
  ScreenGrid(params, picture, false, false).draw(mode, FromMidnight);
}

void draw_bpgrid(GridParams& params, canvas::Canvas& picture, GridMode& mode, bool Overlay) {
  common::enterProcedure(QStringLiteral("graph!draw_bpgrid"));
  // The midnight argument makes no difference here, as the pressure grid prints its hours directly
  // from 0.
  ScreenGrid(params, picture, true, Overlay).draw(mode, true);
}

}  // namespace zevaro::drawing
