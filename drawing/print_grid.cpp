/*
 * Prints the frame, axes, labels and target bands of glucose and blood pressure charts.
 * PaperGrid.print settles the horizontal extent and the printer's basic state, then hands over to
 * one of three layouts: time modes, value classes or percent. Each layout computes the box scale
 * and copies the record into CurrentGridParams before its first tx or tyValue call, since those
 * read the shared record and not p_. The caller's record keeps the resulting scale and extent, so
 * series drawn afterwards can use the same mapping.
 */
#include "drawing/print_grid.h"

#include <cmath>

#include "common/trace_log.h"
#include "drawing/grid_dates.h"
#include "drawing/label_formats.h"
#include "drawing/text_routines.h"
#include "platform/printer/printer.h"

namespace zevaro::drawing {

namespace {

using printer::Printer;
namespace fmt = labels;

constexpr quint32 kBlack = 0;
constexpr quint32 kGrey = 0x00A0A0A0;
constexpr quint32 kGlucoseBand = 0x00E0E0E0;
constexpr quint32 kPressureBand = 0x00E4E4E4;

// Lives for one print call and works directly on the caller's record and printer. The pressure
// flag selects the variations between the two kinds of chart.
class PaperGrid {
 public:
  PaperGrid(GridParams& p, Printer& vsp, bool pressure) : p_(p), vsp_(vsp), pressure_(pressure) {}

  // The mode is written back: a period whose extent comes out as 0 is printed as a day of 1440
  // units, and the caller sees gridDay.
  void print(GridMode& mode, qint16 startHour) {
    qint32 ext = 0;
    switch (mode) {
      case gridPeriod:
        ext = periodExtent(p_.datefrom, p_.DateUntil);
        if (ext == 0) {
          mode = gridDay;
          ext = 1440;
        }
        break;
      case gridDay:
      case gridPercent:
        ext = 1440;
        break;
      case gridWeekdays:
        // Seven weekday columns of 30 units.
        ext = 210;
        break;
      default:
        break;
    }
    // Covers day, period and weekdays. The value classes read the extent the caller supplied, and
    // the percent grid sets its own.
    if (mode < gridValueClasses) p_.xextent = ext;

    vsp_.setBrushStyle(printer::kBrushTransparent);
    vsp_.setPenWidth(0);
    objSetFont(&vsp_, QStringLiteral("arial"), 6, false, false);

    switch (mode) {
      case gridDay:
      case gridPeriod:
      case gridWeekdays:
        printTimeModes(mode, ext, startHour);
        break;
      case gridValueClasses:
        printValueClasses();
        break;
      case gridPercent:
        printPercent();
        break;
      default:
        break;
    }
  }

 private:
  // Lines of the grid itself; the glucose grid leaves them out under NoGrid.
  bool gridLines() const { return pressure_ || !p_.NoGrid; }

  void line(double x1, double y1, double x2, double y2) {
    // Shapes sent straight to the printer, such as the outer frame, still appear under NoGrid;
    // only lines drawn through here are left out.
    if (gridLines()) vsp_.DrawLine(x1, y1, x2, y2);
  }

  void text(double x, double y, const QString& value) {
    vsp_.setCurrentX(x);
    vsp_.setCurrentY(y);
    vsp_.setText(value);
  }

  void rotatedText(double x, double y, const QString& value) {
    vsp_.setCurrentX(x);
    vsp_.setTextAngle(900);
    vsp_.setCurrentY(y);
    vsp_.setText(value);
    // Turned back so that texts printed afterwards are level again.
    vsp_.setTextAngle(0);
  }

  double textWidth(const char* measure) const { return vsp_.TextWidth(QString::fromLatin1(measure)); }
  double textWidth(const QString& measure) const { return vsp_.TextWidth(measure); }
  double textHeight(const char* measure) const { return vsp_.TextHeight(QString::fromLatin1(measure)); }

  void timeLine(double x) { line(tx(x), tyValue(-0.1), tx(x), tyValue(p_.scalemax)); }
  void timeLabel(double x, const QString& value) { text(tx(x), tyValue(-0.5), value); }

  void printTimeModes(GridMode mode, qint32 ext, qint16 startHour) {
    const qint32 e = p_.xextent;
    const double s = p_.scalemax;
    // Adds an eighth of the extent on both sides and an eighth of the scale to the height. With
    // scalemax 400 and a box 4500 high, scaleY is 4500 / 450 = 10, so value 400 stands 4000 twips
    // above the bottom edge. As tyValue puts 0 on that edge, axis labels at negative values fall
    // below the box.
    SetupPrintCoords(p_.box, float(-e / 8.0), float(s), float(e + e / 8.0), float(-s / 8.0));
    // Must follow the scale setup and precede the first tx or ty call; otherwise the chart would
    // be mapped through the record of an earlier one.
    CurrentGridParams() = p_;

    if (pressure_) {
      if (p_.bpShowTargetArea) {
        vsp_.setBrushColor(kPressureBand);
        vsp_.setPenColor(kBlack);
        vsp_.setBrushStyle(printer::kBrushSolid);
        // ty is given the fields themselves, so a limit above scalemax is also lowered in the
        // caller's record: with scalemax 200, a limit of 250 becomes 200.
        vsp_.DrawRectangle(tx(0), ty(p_.diatargetmin), tx(ext), ty(p_.diatargetmax));
        vsp_.DrawRectangle(tx(0), ty(p_.systargetmin), tx(ext), ty(p_.systargetmax));
      }
    } else if (p_.ShowTargetArea) {
      vsp_.setBrushColor(kGlucoseBand);
      vsp_.setPenColor(kBlack);
      vsp_.setBrushStyle(printer::kBrushSolid);
      vsp_.DrawRectangle(tx(0), ty(p_.targetmin), tx(ext), ty(p_.targetmax));
    }
    // The bands are filled first and the brush is cleared here, so that the frame does not paint
    // over them.
    vsp_.setBrushStyle(printer::kBrushTransparent);
    vsp_.setPenColor(kBlack);
    vsp_.DrawRectangle(tx(0), tyValue(0), tx(ext), tyValue(s));
    vsp_.setTextAngle(0);

    printValueAxis(ext);
    if (!p_.AxisTitleRight.isEmpty()) printRightAxis(e);
    if (!p_.caption.isEmpty()) text(tx(0), tyValue(0) + 2.3 * textHeight("XXX"), p_.caption);
    if (!p_.AxisTitleLeft.isEmpty()) rotatedText(tx(0) - textWidth("XXXXX"), tyValue(0), p_.AxisTitleLeft);

    switch (mode) {
      case gridDay:
        printDayAxis(startHour);
        break;
      case gridPeriod:
        printPeriodAxis();
        break;
      default:
        printWeekdayAxis();
        break;
    }
  }

  // How many of the labelled value lines, `spacing` chart units apart, share
  // one label (1, 2, 5, 10, ...), so that labels stand at least a text
  // height apart: a short axis (a chart a few centimetres high) labels fewer
  // lines instead of printing its labels over each other.
  int labelEvery(double spacing) const {
    const double needed = textHeight("XXX");
    const double twips = spacing * std::abs(double(p_.box.scaleY));
    // Written as a negation so that a NaN distance is caught along with 0.
    if (!(twips > 0)) return 1;
    for (int m = 1;; m *= 10)
      for (const int factor : {1, 2, 5})
        if (m * factor * twips >= needed || m >= 1000) return m * factor;
  }

  // Value lines and labels. A scale maximum of 0 or less, or a mmol/l step
  // that comes out as 0, gives no value axis.
  void printValueAxis(qint32 ext) {
    const int s = p_.scalemax;
    if (s <= 0) return;
    const bool dense = pressure_ ? s > 160 : (p_.box.scaleY < 10 || s > 160);
    // Larger scales get wider steps. At scalemax 350, n is 3: lines stand 30 apart and every third
    // one may carry a label, at 90, 180 and 270, before labelEvery thins them further.
    const int n = s > 400 ? 4 : s > 300 ? 3 : dense ? 2 : 1;
    // A unit other than mg/dl and mmol/l gets no value lines or labels.
    if (p_.unit == kUnitMgdl) {
      const int step = 10 * n;
      const int every = n * labelEvery(double(step) * n);
      for (int v = 0, k = 0; v <= s; v += step, ++k) {
        line(tx(0), tyValue(v), tx(ext), tyValue(v));
        if (k % every != 0 || v <= 0) continue;
        const QString label = fmt::format00(v);
        text(tx(0) - vsp_.TextWidth(label), tyValue(v), label);
      }
    } else if (p_.unit == kUnitMmol) {
      const int nMmol = s > 400 ? 4 : s > 300 ? 3 : (p_.box.scaleY < 10 || s > 160) ? 2 : 1;
      // The scale maximum is converted to its label text and read back, so the step matches what
      // the labels show. If 180 reads as 10.0, one mmol/l is 18 chart units; nMmol is then 2, and
      // lines fall at 36, 72 and so on up to 180.
      const double perMmol = fmt::number(fmt::mmol(s));
      if (!(perMmol > 0)) return;
      const double step = std::nearbyint(s / perMmol);
      // A step of 0 would keep the loop below from ending.
      if (!(step > 0)) return;
      const int every = labelEvery(step * nMmol);
      for (double v = 0; v <= s; v += step) {
        const long k = std::lround(v / step);
        if (k == 0 || k % nMmol != 0) continue;
        line(tx(0), tyValue(v), tx(ext), tyValue(v));
        if ((k / nMmol) % every != 0) continue;
        const QString label = fmt::mmol(v);
        text(tx(0) - vsp_.TextWidth(label), tyValue(v), label);
      }
    }
  }

  void printRightAxis(qint32 e) {
    if (p_.rightMirrorsLeft) {
      // The labels of the value axis, at the same heights.
      const int s = p_.scalemax;
      const int n = s > 400 ? 4 : s > 300 ? 3 : (p_.box.scaleY < 10 || s > 160) ? 2 : 1;
      // Label candidates are every nth line and lines are 10 x n apart, which makes 10 x n x n
      // units between candidates.
      const int every = n * labelEvery(10.0 * n * n);
      for (int v = 10 * n, k = 1; v <= s && p_.unit == kUnitMgdl; v += 10 * n, ++k) {
        if (k % every != 0) continue;
        text(tx(e + 10), tyValue(v), fmt::format00(v));
        line(tx(e), tyValue(v), tx(e) + textWidth("00"), tyValue(v));
      }
    } else {
      // Every mark labelled on the pressure chart, every second one (50, 100,
      // ...) on the glucose chart; fewer where the axis is short.
      const int spacing = pressure_ ? 25 : 50;
      const int every = labelEvery(spacing);
      // Ticks stand at every 25 units whatever the labels do. A label is the height divided by 5:
      // 50 reads 10 on the glucose chart, and 25 reads 05 on the pressure chart.
      for (int i = 25; i <= p_.scalemax; i += 25) {
        if (i % spacing == 0 && (i / spacing) % every == 0)
          text(tx(e + 10), tyValue(i), fmt::format00(i / 5.0));
        line(tx(e), tyValue(i), tx(e) + textWidth("00"), tyValue(i));
      }
    }
    rotatedText(tx(e + 10) + textWidth("XXX"), tyValue(0), p_.AxisTitleRight);
  }

  void printDayAxis(qint16 startHour) {
    const double below = tyValue(0) + textHeight("XXX");
    if (pressure_) {
      const int n = textWidth("00") > 60 ? 2 : 1;
      for (int h = 0; h <= 23; ++h) {
        timeLine(60 * h);
        if (h % n == 0 && h > 0) text(tx(60 * h), below, fmt::format00(h));
      }
      return;
    }
    // A start hour of 0 or less begins at midnight. With a start of 6, the line at h = 18 is
    // labelled for hour 24, which formatHour wraps to 0.
    const int first = startHour <= 0 ? 0 : startHour % 24;
    for (int h = 0; h <= 23; ++h) {
      timeLine(60 * h);
      text(tx(60 * h), below, fmt::formatHour(first + h));
    }
  }

  void printPeriodAxis() {
    const QDate from = dateOf(p_.datefrom);
    const QDate until = dateOf(p_.DateUntil);
    const qint64 span = dayDifference(from, until);
    switch (periodLayout(span)) {
      case PeriodLayout::Hours: {
        const int n = textWidth("00") > 60 ? 2 : 1;
        for (int h = 0; h <= 23; ++h) {
          timeLine(60 * h);
          if (h > 0 && h % n == 0) timeLabel(60 * h, fmt::format00(h));
        }
        break;
      }
      case PeriodLayout::Days:
      case PeriodLayout::EveryOtherDay: {
        // Every day keeps its line in both layouts; only the dates are thinned, to days 0, 2, 4
        // and so on.
        const bool everyOther = periodLayout(span) == PeriodLayout::EveryOtherDay ||
                                textWidth(fmt::shortDateWidthSample()) > 1440;
        for (qint64 k = 0; k <= span; ++k) {
          timeLine(1440.0 * k);
          if (!everyOther || k % 2 == 0) timeLabel(1440.0 * k, fmt::formatShortDate(from.addDays(k)));
        }
        break;
      }
      case PeriodLayout::Weeks:
        for (qint64 k = 0; k <= span; ++k) {
          // Each day is first drawn in grey, and every seventh day counted from the start date is
          // drawn again in black with its date. The pen must be set on every pass because the
          // black of a week line would otherwise carry over to the next day.
          vsp_.setPenColor(kGrey);
          timeLine(1440.0 * k);
          if (k % 7 != 0) continue;
          vsp_.setPenColor(kBlack);
          timeLine(1440.0 * k);
          timeLabel(1440.0 * k, fmt::formatShortDate(from.addDays(k)));
        }
        vsp_.setPenColor(kBlack);
        break;
      case PeriodLayout::Months: {
        vsp_.setPenColor(kBlack);
        bool first = true;
        // The end date is excluded, so a month starting exactly on it gets neither line nor label.
        // On the pressure chart the first month keeps its label but not its line.
        for (QDate month = firstOfNextMonth(from); month < until; month = month.addMonths(1)) {
          const double x = 1440.0 * dayDifference(from, month);
          if (!(pressure_ && first)) timeLine(x);
          timeLabel(x, fmt::formatMonthYear(month));
          first = false;
        }
        break;
      }
      case PeriodLayout::Quarters: {
        vsp_.setPenColor(kGrey);
        const QDate lastMonth = firstOfMonth(until);
        // The grey month lines go first so that the black quarter lines drawn later cover those at
        // the same place.
        for (QDate month = firstOfNextMonth(from); month <= lastMonth; month = month.addMonths(1))
          timeLine(1440.0 * dayDifference(from, month));
        // The quarter loop starts after the first date, so the month at the left edge is labelled
        // separately.
        text(tx(0), tyValue(-0.5), fmt::formatMonthYear(from));
        vsp_.setPenColor(kBlack);
        const QDate lastQuarter = firstOfQuarter(until);
        for (QDate quarter = firstOfNextQuarter(from); quarter <= lastQuarter;
             quarter = quarter.addMonths(3)) {
          const double x = 1440.0 * dayDifference(from, quarter);
          timeLabel(x, fmt::formatMonthYear(quarter));
          timeLine(x);
        }
        break;
      }
      case PeriodLayout::Invalid:
        break;
    }
  }

  void printWeekdayAxis() {
    const double column = tx(30) - tx(0);
    for (int k = 0; k <= 6; ++k) {
      // Draws the left edge of each column; the right edge of the last one comes from the frame.
      line(tx(30 * k), tyValue(0), tx(30 * k), tyValue(p_.scalemax));
      const QString label = fmt::formatWeekday(k + 1);
      text(tx(30 * k) + (column - vsp_.TextWidth(label)) / 2, tyValue(-0.5), label);
    }
  }

  void printValueClasses() {
    // Here the extent is an input: the highest value on the horizontal axis, with ten chart units
    // to one value. An extent of 400 spans 0 to 4000, plus margins of 20 on the left and 15 on the
    // right.
    const qint32 e = p_.xextent;
    const double s = p_.scalemax;
    SetupPrintCoords(p_.box, -20.0f, float(s + s / 10), float(10.0 * e + 15), float(-(s / 10)));
    CurrentGridParams() = p_;
    objSetFont(&vsp_, QStringLiteral("arial"), 7, false, false);

    line(tx(0), tyValue(0), tx(10.0 * e), tyValue(0));
    const int n = textWidth("XXX") > 10 ? 3 : 1;
    const double tickEnd = pressure_ ? -0.5 : -0.1;
    for (qint64 v = 0; v <= e; v += 10) {
      line(tx(10.0 * v), tyValue(0), tx(10.0 * v), tyValue(tickEnd));
      // As v moves in tens, n = 3 leaves labels at 30, 60, 90 and so on, while each ten keeps its
      // tick.
      if (v % n == 0 && v > 0)
        text(tx(10.0 * v), tyValue(-0.6), p_.unit == kUnitMgdl ? fmt::format00(v) : fmt::mmol(v));
    }
    text(tx(0), tyValue(0) + 2.3 * textHeight("XXX"), p_.caption);
    line(tx(0), tyValue(0), tx(0), tyValue(s));

    // Works on multiples of 10 as above: 3 keeps 30, 60 and 90, and 9 keeps 90, 180 and so on.
    const int c = s > 100 ? 9 : s > 60 ? 3 : s > 40 ? 2 : 1;
    for (int v = 0; v <= s; v += 10) {
      if (v % c != 0) continue;
      if (pressure_) {
        vsp_.setPenColor(kGrey);
        if (v > 0) vsp_.DrawLine(tx(-1), tyValue(v), tx(10.0 * e), tyValue(v));
      }
      // Set back before the label, since the pressure chart has just switched to grey for its
      // line.
      vsp_.setPenColor(kBlack);
      if (v != 0) text(tx(0) - 1.2 * textWidth("XXX"), tyValue(v), fmt::format00(v));
    }
    rotatedText(tx(-1) - textWidth("XXX %"), tyValue(0), p_.AxisTitleLeft);
  }

  void printPercent() {
    // The percent grid has a fixed frame of one day by 100 percent and overwrites the caller's
    // extent and scale maximum with it. The window adds a tenth of the width on each side and 5
    // percent above and below.
    p_.xextent = 1440;
    p_.scalemax = 100;
    SetupPrintCoords(p_.box, -144.0f, 105.0f, 1584.0f, -5.0f);
    CurrentGridParams() = p_;
    const qint32 e = p_.xextent;

    vsp_.DrawRectangle(tx(0), tyValue(0), tx(1440), tyValue(100));
    line(tx(0), tyValue(0), tx(1440), tyValue(0));
    const double perHour = (e - 1) / 24.0;
    // 1439 / 24 is 59.96, which rounds to 60, so lines fall at 0, 60 and so on up to 1380. The
    // label hour is computed back from the position: 1380 gives 23.02, printed as 23.
    const int step = int(std::nearbyint(perHour));
    for (int v = 0; v <= e - 1; v += step) {
      const double hour = v * 24.0 / (e - 1);
      if (hour != 0) text(tx(v), tyValue(0), fmt::format00(hour));
      line(tx(v), tyValue(0), tx(v), tyValue(100));
    }
    if (!p_.caption.isEmpty()) text(tx(0), tyValue(0) + 1.2 * textHeight("XXX"), p_.caption);
    for (int v = 0; v <= 100; v += 10) {
      line(tx(0), tyValue(v), tx(1440), tyValue(v));
      if (v == 0) continue;
      const QString label = fmt::format00(v) + QLatin1Char('%');
      text(tx(0) - vsp_.TextWidth(label), tyValue(v), label);
    }
    if (!p_.AxisTitleLeft.isEmpty()) rotatedText(tx(-1) - textWidth("XX XX %"), tyValue(0), p_.AxisTitleLeft);
  }

  GridParams& p_;
  Printer& vsp_;
  const bool pressure_;
};

}  // namespace

// Both record and mode are updated for the caller, who should use the mode as it stands after the
// call.
void print_grid(GridParams& p, printer::Printer& vsp, GridMode& mode, qint16 StartHour) {
  common::enterProcedure(QStringLiteral("output!print_grid"));
  PaperGrid(p, vsp, false).print(mode, StartHour);
}

void print_bpgrid(GridParams& p, printer::Printer& vsp, GridMode& mode) {
  common::enterProcedure(QStringLiteral("output!print_bpgrid"));
  // The start hour is passed as 0 because the pressure chart's day axis does not read it.
  PaperGrid(p, vsp, true).print(mode, 0);
}

void PrintText(printer::Printer& vsp, const QVariant& x, const QVariant& y, const QString& text) {
  common::enterProcedure(QStringLiteral("output!PrintText"));
  // Coordinates go to the printer as given, without tx or ty.
  vsp.setCurrentX(x);
  vsp.setCurrentY(y);
  vsp.setText(text);
}

}  // namespace zevaro::drawing
