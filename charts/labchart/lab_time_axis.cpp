/*
 * Turns a period into a flat list of lines and labels, which the screen and paper drawings then
 * render in list order. labTimeAxis picks one layout by the day count, from hours up to years, and
 * that layout appends its items to an AxisBuilder, whose list is handed out at the end. Positions
 * are minutes since the start of the first day times dXFactor, so the factor must belong to the
 * same period. Order matters: where two lines share an x, the later one is drawn over the earlier.
 */
#include "charts/labchart/lab_time_axis.h"

#include <cmath>

#include "drawing/grid_dates.h"
#include "drawing/label_formats.h"
#include "platform/automation/ole_format.h"

namespace zevaro::charts {

namespace {

using drawing::dateOf;

class AxisBuilder {
 public:
  // Only the calendar date of datefrom is kept, so x = 0 is the start of the first day even when
  // datefrom carries a time.
  AxisBuilder(automation::OleDate datefrom, double dXFactor) : from_(dateOf(datefrom)), factor_(dXFactor) {}

  // Chart x of the start of a day.
  double xOf(const QDate& day) const { return factor_ * 1440.0 * double(from_.daysTo(day)); }

  void line(double x, bool grey = false) { items_.append({LabAxisItem::Kind::Line, x, grey, {}}); }
  void label(double x, const QString& text) { items_.append({LabAxisItem::Kind::Label, x, false, text}); }
  void monthLabel(const QDate& day) { label(xOf(day), drawing::labels::formatMonthYear(day)); }

  // Empties the builder, so it is called once, after the last item.
  QList<LabAxisItem> take() { return std::move(items_); }

 private:
  QDate from_;
  double factor_;
  QList<LabAxisItem> items_;
};

// The default date text of a day of the period: the short date, with the
// time of day when the first day carries one.
QString dayText(automation::OleDate datefrom, qint64 offset) {
  return automation::oleFormat(datefrom + double(offset), QStringLiteral("General Date"));
}

// Labels begin at the step, so midnight has a line but no label. Narrow digits give 01 to 23, wide
// ones 02, 04 and so on to 22. With a factor of 1000 / 1440, noon falls at x = 500.
void hours(AxisBuilder& axis, double dXFactor, const std::function<double(const QString&)>& textWidth) {
  const int step = textWidth(QStringLiteral("00")) > 60 ? 2 : 1;
  for (int i = 0; i <= 23; ++i) axis.line(60.0 * i * dXFactor);
  for (int i = step; i <= 23; i += step) axis.label(60.0 * i * dXFactor, drawing::labels::format00(i));
}

void days(AxisBuilder& axis, automation::OleDate datefrom, qint64 n, double dXFactor, int step,
          LabAxisSurface surface) {
  // There is one line more than there are days: the line for i = n closes the last day, at x =
  // 1000 when the factor fits the period.
  for (qint64 i = 0; i <= n; ++i) axis.line(1440.0 * double(i) * dXFactor);
  if (surface == LabAxisSurface::Screen) {
    for (qint64 i = 0; i <= n; i += step) axis.label(1440.0 * double(i) * dXFactor, dayText(datefrom, i));
  } else {
    // On paper the label stands in the middle of its day; the last line has none.
    for (qint64 i = 0; i < n; i += step)
      axis.label((1440.0 * double(i) + 720) * dXFactor, dayText(datefrom, i));
  }
}

void weeks(AxisBuilder& axis, automation::OleDate datefrom, qint64 n, double dXFactor,
           LabAxisSurface surface) {
  for (qint64 i = 0; i <= n; ++i) {
    const double x = 1440.0 * double(i) * dXFactor;
    // Each day gets a grey line first; every seventh, counted from the first day and not from a
    // fixed weekday, is then overdrawn in the current pen. Swapping the two would leave the week
    // lines grey.
    axis.line(x, true);
    if (i % 7 != 0) continue;
    axis.line(x);
    if (surface == LabAxisSurface::Screen || i < n) axis.label(x, dayText(datefrom, i));
  }
}

void months(AxisBuilder& axis, const QDate& from, const QDate& until,
            const std::function<double(const QString&)>& textWidth) {
  const QDate first = drawing::firstOfNextMonth(from);
  axis.monthLabel(first);
  // The month the period starts in is labelled at the left edge only if the first month boundary
  // lies far enough to the right; otherwise the two labels would run into each other.
  if (axis.xOf(first) > textWidth(QStringLiteral("XXX 00")))
    axis.label(0, drawing::labels::formatMonthYear(first.addMonths(-1)));
  axis.line(axis.xOf(first));
  const int count = drawing::monthDifference(first, until);
  for (int i = 0; i < count; ++i) {
    const QDate day = first.addMonths(i + 1);
    // A month starting on the last day itself is skipped too: with a period ending on 1 May, April
    // is the last month marked.
    if (day >= until) continue;
    axis.monthLabel(day);
    axis.line(axis.xOf(day));
  }
}

void quarters(AxisBuilder& axis, const QDate& from, const QDate& until, LabAxisSurface surface) {
  const QDate first = drawing::firstOfNextMonth(from);
  // The added 1 includes the first boundary itself. From 10 January to 15 December, the lines run
  // from 1 February to 1 December, 11 in all.
  const int monthCount = drawing::monthDifference(first, until) + 1;
  for (int i = 1; i <= monthCount; ++i)
    axis.line(axis.xOf(drawing::firstOfMonth(from).addMonths(i)), surface == LabAxisSurface::Screen);
  const QDate quarter = drawing::firstOfNextQuarter(from);
  if (surface == LabAxisSurface::Paper) {
    axis.monthLabel(quarter);
    axis.line(axis.xOf(quarter));
  }
  // Quarter starts are marked up to the one that the last day falls in: for 10 January to 15
  // December these are April, July and October.
  const int quarterCount = drawing::quarterDifference(quarter, until);
  for (int i = 0; i <= quarterCount; ++i) {
    const QDate day = quarter.addMonths(3 * i);
    axis.monthLabel(day);
    axis.line(axis.xOf(day), true);
  }
}

void years(AxisBuilder& axis, const QDate& from, const QDate& until) {
  // Marks begin at the next 1 January, so the starting year has none. A period from March 2020 to
  // June 2023 gets 2021, 2022 and 2023; the last can never lie past the end, since it opens the
  // end date's own year.
  const QDate first(from.year() + 1, 1, 1);
  const int count = until.year() - first.year();
  for (int i = 0; i <= count; ++i) {
    const QDate day = first.addYears(i);
    axis.monthLabel(day);
    axis.line(axis.xOf(day));
  }
}

}  // namespace

QList<LabAxisItem> labTimeAxis(automation::OleDate datefrom, automation::OleDate DateUntil, qint64 n,
                               double dXFactor, LabAxisSurface surface,
                               const std::function<double(const QString&)>& textWidth) {
  AxisBuilder axis(datefrom, dXFactor);
  const QDate from = dateOf(datefrom);
  const QDate until = dateOf(DateUntil);
  // A reversed period or an unusable date gives an empty list, so the chart is drawn without a
  // time axis.
  if (n < 0 || !from.isValid() || !until.isValid()) return {};
  // Both ends are counted, so a single day has n = 1 and takes the day axis; 0 means that
  // DateUntil is the day before datefrom.
  if (n == 0) {
    hours(axis, dXFactor, textWidth);
  } else if (n <= 7) {
    // On paper 1440 twips are an inch: if a short date is wider than that, only every second day
    // is labelled.
    days(axis, datefrom, n, dXFactor, textWidth(drawing::labels::shortDateWidthSample()) > 1440 ? 2 : 1,
         surface);
  } else if (n <= 14) {
    days(axis, datefrom, n, dXFactor, 2, surface);
  } else if (n <= 60) {
    weeks(axis, datefrom, n, dXFactor, surface);
  } else if (n <= 269) {
    months(axis, from, until, textWidth);
  } else if (n <= 730) {
    // A period of exactly 270 days takes the quarter axis, as its neighbour above.
    quarters(axis, from, until, surface);
  } else {
    years(axis, from, until);
  }
  return axis.take();
}

}  // namespace zevaro::charts
