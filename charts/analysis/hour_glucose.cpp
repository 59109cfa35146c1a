// Analysis 0: every reading of the period at its time of day, with hourly
// bars from the lowest to the highest reading and lines through the hourly
// average, minimum and maximum; on the screen and on the printed page.
#include <QPointer>
#include <cmath>
#include <functional>
#include <vector>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "database/sql_statistics.h"
#include "drawing/print_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/jet/recordset.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// Colours keep blue in the high byte and red in the low one, so 0x00FF0000 is pure blue.
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kBlue = 0x00FF0000;
constexpr double kDotRadius = 5;   // minutes
constexpr double kPaperDot = 25;   // twips
constexpr double kHourWidth = 60;  // minutes
constexpr double kHalfDay = 720;   // minutes

// One reading, copied out of the record set so that drawing can look ahead to the next one. The
// value 0 also stands for a missing number, and the drawing code gives such a reading neither a
// dot nor a joining line.
struct Reading {
  double minute = 0;  // minute of the day
  double value = 0;   // mg/dl
  double day = 0;     // vdate
  int hour = 0;
  qint32 id = 0;
};

// One row of the hourly query. A row of zeros serves walkHourlyLines as the "no next row" marker.
struct HourRow {
  int hour = 0;
  double min = 0;
  double max = 0;
  double average = 0;
};

// Copies the rows from the current position to the end, in query order, which the joining lines
// later follow. Fields that yield no number become 0 instead of stopping the read. The shared
// record set is reset at the end, so callers go on with the returned vector.
std::vector<Reading> readReadings(jet::Recordset& rows, automation::OleDate from) {
  std::vector<Reading> readings;
  const int value = rows.FieldIndex(QStringLiteral("value"));
  const int day = rows.FieldIndex(QStringLiteral("vdate"));
  const int time = rows.FieldIndex(QStringLiteral("vtime"));
  const int id = rows.FieldIndex(QStringLiteral("ID"));
  for (; !rows.isEOF(); rows.MoveNext()) {
    Reading r;
    r.id = canvas::checkedInt(analysis::fieldNumber(rows, id).value_or(0)).value_or(0);
    const double t = analysis::fieldNumber(rows, time).value_or(0);
    r.value = analysis::fieldNumber(rows, value).value_or(0);
    r.day = analysis::fieldNumber(rows, day).value_or(0);
    // The same date goes in for both day arguments because the position depends on the time of
    // day; the date itself is kept in r.day, where the joining lines test for a change of day.
    r.minute = chartMinutes(from, from, t);
    // The hour is kept beside the minute because the axis shifts choose their side by hour and
    // move the minute. Both must come from the same time: 13:30 gives hour 13 and minute 810.
    r.hour = automation::oleToTime(t).hour();
    readings.push_back(r);
  }
  database::objRecordset().reset();
  return readings;
}

// Copies the hourly rows in query order and then resets the shared record set. walkHourlyLines
// compares neighbouring rows, so the order of the rows decides which points are joined.
std::vector<HourRow> readHours(jet::Recordset& rows) {
  std::vector<HourRow> hours;
  const int hour = rows.FieldIndex(QStringLiteral("iHour"));
  const int min = rows.FieldIndex(QStringLiteral("MinValue"));
  const int max = rows.FieldIndex(QStringLiteral("MaxValue"));
  const int average = rows.FieldIndex(QStringLiteral("iAVGValue"));
  for (; !rows.isEOF(); rows.MoveNext())
    hours.push_back(
        {canvas::checkedInt(std::trunc(analysis::fieldNumber(rows, hour).value_or(0))).value_or(0),
         analysis::fieldNumber(rows, min).value_or(0), analysis::fieldNumber(rows, max).value_or(0),
         analysis::fieldNumber(rows, average).value_or(0)});
  database::objRecordset().reset();
  return hours;
}

// The noon axis moves the morning behind the afternoon.
double noonShift(double x, int hour, bool show24) {
  // With the noon axis, 08:00 (minute 480) moves to 1200 and 13:30 (minute 810) moves to 90, so
  // midnight lies in the middle of the chart at 720.
  if (show24) return x;
  return hour < 12 ? x + kHalfDay : x - kHalfDay;
}

// The printed day starts at `start` o'clock.
double paperShift(double minute, int hour, int start) {
  // With a start of 6, 05:00 (minute 300) prints at 300 + 18 * 60 = 1380 and 07:00 (minute 420) at
  // 60. A start of 0 changes nothing.
  return hour < start ? minute + (24 - start) * 60.0 : minute - start * 60.0;
}

// Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
// 4.
double nearestEven(double v) {
  return std::nearbyint(v);
}

// The three hourly lines, walked over the hourly rows as pairs of current and
// next row. `segment` draws one piece of a line in chart units.
struct HourlyLine {
  // Selects which figure of the hourly row this line follows, so one walk can serve all three
  // lines.
  double HourRow::*value;
  bool shown;
  quint32 color;
  // The first non-zero point of the line, kept so that the noon axis can join the last hour back
  // to it. A firstValue of 0 means that none has been found yet.
  double firstX = 0;
  double firstValue = 0;
  // Set once the line has been carried over the left edge, so that this happens once per walk. The
  // walk changes these fields, so each drawing needs a fresh set from hourlyLines.
  bool wrapped = false;
};

// The average line, then the highest and the lowest, each with its switch and
// colour.
std::vector<HourlyLine> hourlyLines(const AnalyzingChart& chart) {
  return {
      {&HourRow::average, chart.ShowGlucoseAVGLine(), kBlue},
      {&HourRow::max, chart.ShowGlucoseMaxLine(), quint32(drawing::ShadeColor(qint32(chart.colorBGHyper())))},
      {&HourRow::min, chart.ShowGlucoseMinLine(), quint32(drawing::ShadeColor(qint32(chart.colorBGHypo())))},
  };
}

// Goes through the rows once and advances all lines together. xOf places a row on the axis, and
// segment receives unscaled values together with the line's index, so that screen and paper can
// apply their own scale and colour. afterRow, when given, runs after each row and ends the walk by
// returning false.
void walkHourlyLines(const std::vector<HourRow>& hours, std::vector<HourlyLine>& lines,
                     const std::function<double(const HourRow&)>& xOf, bool closeAcrossMidnight,
                     const std::function<void(size_t line, double, double, double, double)>& segment,
                     const std::function<bool()>& afterRow = {}) {
  double nextX = 0;
  for (size_t i = 0; i < hours.size(); ++i) {
    const HourRow& current = hours[i];
    const double x = xOf(current);
    const bool last = i + 1 == hours.size();
    // Declared outside the conditional expression because next may refer to it for the rest of the
    // pass.
    const HourRow none{};
    const HourRow& next = last ? none : hours[i + 1];
    // On the last row nextX equals x, so no comparison of positions can mistake it for a step to
    // the right or a wrap.
    nextX = last ? x : xOf(next);
    for (size_t l = 0; l < lines.size(); ++l) {
      HourlyLine& line = lines[l];
      const double v = current.*line.value;
      if (line.firstValue == 0) {
        line.firstValue = v;
        line.firstX = x;
      }
      if (!line.shown) continue;
      const double nextV = last ? 0 : next.*line.value;
      // The last row always comes here, as its nextV is 0. On the noon axis hour 23 sits at 1410 -
      // 720 = 690 and hour 0 at 30 + 720 = 750, so the closing piece bridges midnight in the
      // middle of the chart.
      if (!(nextV > 0)) {
        if (closeAcrossMidnight) segment(l, x, v, line.firstX, line.firstValue);
      } else if (x < nextX) {
        segment(l, x, v, nextX, nextV);
      } else if (x != nextX && next.hour > 12 && !line.wrapped) {
        // The next point lies to the left, so the line re-enters from the left edge at the height
        // of the current value. On the noon axis hour 11 at 1410 followed by hour 13 at 90 gives a
        // piece between 90 and 0.
        segment(l, nextX, nextV, 0, v);
        line.wrapped = true;
      }
    }
    // False: the chart went away while the host's events ran.
    if (afterRow && !afterRow()) return;
  }
}

}  // namespace

// Yields an empty text when no patient is set. The statement is built with patient 0, and
// forPatient then receives it with the real number.
QString AnalyzingChart::readingsQuery(const QString& bloodTypes) const {
  const std::optional<qint16> who = patient();
  if (!who) return {};
  return analysis::forPatient(
      database::SQL_Glucose(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_, bloodTypes),
      *who);
}

// Takes the value condition as an argument instead of reading Criteria_, because the printed high,
// low and average analysis passes an empty one.
QString AnalyzingChart::hourlyQuery(const QString& criteria, const QString& bloodTypes) const {
  const std::optional<qint16> who = patient();
  if (!who) return {};
  return database::SQL_Glucose_HiLoAvgSD(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, criteria, Days_,
                                         bloodTypes);
}

// Lists the statements this analysis draws from: the maximum for automatic scaling first, then for
// each pass the readings and, if needed, the hourly figures. With a patient set, automatic
// scaling, continuous readings and bars switched on, that makes 1 + 2 * 2 = 5 texts.
QStringList AnalyzingChart::hourGlucoseQueries() const {
  QStringList texts;
  if (bgAutoScale_) {
    if (const std::optional<qint16> who = patient())
      texts << database::SQL_GlucoseMax(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_,
                                        QString());
  }
  // The same condition decides in DrawHourGlucose whether the hourly statement runs; the two must
  // change together, or this list no longer matches what is drawn.
  const bool hourly = ShowBars_ || ShowGlucoseAVGLine_ || ShowGlucoseMinLine_ || ShowGlucoseMaxLine_;
  QStringList passes;
  if (ShowGlucoseCont_) passes << QStringLiteral("255");
  passes << QStringLiteral("0,1,2,3");
  for (const QString& list : passes) {
    texts << readingsQuery(list);
    if (hourly) texts << hourlyQuery(Criteria_, list);
  }
  return texts;
}

// Draws in layers: bars first, then the hourly lines, then the dots, so that single readings stay
// visible on top. It adds to the canvas without clearing it, which lets one pass per list of blood
// types build up the same chart.
void AnalyzingChart::DrawHourGlucose(canvas::Canvas& pic, bool show24, const QString& bloodtypes) {
  pic.setFillColor(kWhite);
  pic.setFillStyle(canvas::kFillTransparent);
  pic.setDrawWidth(2);
  jet::Recordset* rows = drawingRows(readingsQuery(bloodtypes));
  if (!rows) return;
  nDays_ = periodDayCount(datefrom_, DateUntil_);
  const std::vector<Reading> readings = readReadings(*rows, datefrom_);
  const double yf = gridParams_.yfactor;

  const bool anyLine = ShowGlucoseAVGLine_ || ShowGlucoseMinLine_ || ShowGlucoseMaxLine_;
  std::vector<HourRow> hours;
  // The hourly statement is run only if something on the chart needs it; dots alone do without it.
  if (ShowBars_ || anyLine) {
    jet::Recordset* hourly = drawingRows(hourlyQuery(Criteria_, bloodtypes));
    if (!hourly) return;
    hours = readHours(*hourly);
  }

  if (ShowBars_) {
    pic.setDrawWidth(1);
    pic.setFillStyle(canvas::kFillSolid);
    for (const HourRow& h : hours) {
      const double x = noonShift(kHourWidth * h.hour, h.hour, show24);
      // The whole bar takes the class of the hour's average, not that of its lowest or highest
      // reading.
      pic.setFillColor(quint32(drawing::ShadeColor(qint32(classColor(h.average)))));
      pic.Line(x, h.min * yf, x + kHourWidth, h.max * yf, kBlue, canvas::LineShape::Box);
    }
  }

  if (anyLine) {
    pic.setDrawWidth(2);
    std::vector<HourlyLine> lines = hourlyLines(*this);
    // Points sit in the middle of their hour. Closing across midnight is asked for only on the
    // noon axis, where hours 23 and 0 are neighbours; on the 0 to 24 axis the closing piece would
    // cross the whole chart.
    walkHourlyLines(
        hours, lines,
        [&](const HourRow& h) { return noonShift(kHourWidth * h.hour + kHourWidth / 2, h.hour, show24); },
        !show24,
        [&](size_t l, double x1, double v1, double x2, double v2) {
          pic.Line(x1, v1 * yf, x2, v2 * yf, lines[l].color);
        });
  }

  if (ShowDots_) {
    setBusy(true);
    pic.setFillStyle(canvas::kFillSolid);
    bool wrapped = false;
    // The system colour is looked up once for all joining lines.
    const quint32 fore = canvas::translateColor(pic.ForeColor());
    for (size_t i = 0; i < readings.size(); ++i) {
      const Reading& r = readings[i];
      const quint32 color = classColor(r.value);
      const double x = noonShift(r.minute, r.hour, show24);
      // Rounding comes before the test for a drawable dot, so a scaled height of 0.4 becomes 0 and
      // gets neither a dot nor a line.
      const double y = nearestEven(r.value * yf);
      pic.setFillColor(color);
      if (y > 0) {
        pic.Circle(x, y, kDotRadius, color);
        // Records the dot with the same position and radius as the circle just drawn, so that the
        // mark on the canvas can be traced back to the reading's ID.
        DrawnMark mark;
        mark.series = kSeriesGlucose;
        mark.id = r.id;
        mark.color = color;
        drawnMarks().addDot(pic, x, y, kDotRadius, mark);
      }
      // The last reading has no successor to join to; leaving here also keeps the access to i + 1
      // within the vector.
      if (!ConnectBG_ || i + 1 >= readings.size()) continue;
      const Reading& n = readings[i + 1];
      const double nx = noonShift(n.minute, n.hour, show24);
      const double ny = nearestEven(n.value * yf);
      if (!(y > 0 && ny > 0)) continue;
      pic.setDrawWidth(1);
      if (r.day != n.day) wrapped = false;
      if (show24) {
        // On the 0 to 24 axis a new day begins again at the left, so readings of different days
        // are not joined.
        if (r.day == n.day) pic.Line(x, y, nx, ny, fore);
      } else if (x < nx) {
        // On the noon axis the day may change between the two: 23:00 at 660 and 01:00 of the next
        // day at 780 are joined through midnight.
        pic.Line(x, y, nx, ny, fore);
      } else if (n.hour > 12) {
        if (!wrapped) {
          // The step passes noon: from 11:00 at 1380 to 14:00 at 120 the line runs from 120 to the
          // left edge, which it meets at the height of the earlier reading.
          pic.Line(nx, ny, 0, y, fore);
          wrapped = true;
        } else {
          pic.Line(x, y, nx, ny, fore);
        }
      }
      pic.setDrawWidth(2);
    }
  }
  // Runs whether or not dots were drawn, and leaves the canvas with a transparent fill and thin
  // lines for whatever is drawn next.
  database::objRecordset().reset();
  setBusy(false);
  pic.setFillColor(0);
  pic.setFillStyle(canvas::kFillTransparent);
  pic.setDrawWidth(1);
}

bool AnalyzingChart::PrintHourGlucose(printer::Printer& vsp, const QString& unit, const QString& smode) {
  using drawing::tx;
  using drawing::ty;
  const int start = StartTime_;
  // Caption and axis title have to be in gridParams_ before print_grid receives it. If a text
  // cannot be loaded, the previous one stays.
  if (const auto text = common::loadres(1014)) gridParams_.caption = *text;
  if (const auto text = common::loadres(1004, {unit})) gridParams_.AxisTitleLeft = *text;
  drawing::GridMode mode = drawing::gridDay;
  drawing::print_grid(gridParams_, vsp, mode, qint16(start));
  std::vector<Reading> readings;
  // Without rows the vector stays empty and the print goes on with the grid; missing hourly rows,
  // in contrast, end it with false.
  if (jet::Recordset* rows = drawingRows(readingsQuery(smode))) readings = readReadings(*rows, datefrom_);
  nDays_ = periodDayCount(datefrom_, DateUntil_);
  // The host's events run between the lines; a host that destroys the chart
  // or the surface there ends the print (OperationEnded).
  const auto pump = [this] {
    letHostEventsRun();
    // Always true, so that the same function can serve as the afterRow callback of
    // walkHourlyLines.
    return true;
  };

  const bool anyLine = ShowGlucoseAVGLine_ || ShowGlucoseMinLine_ || ShowGlucoseMaxLine_;
  std::vector<HourRow> hours;
  if (ShowBars_ || anyLine) {
    jet::Recordset* hourly = drawingRows(hourlyQuery(Criteria_, smode));
    if (!hourly) return false;
    hours = readHours(*hourly);
  }

  if (ShowBars_) {
    vsp.setBrushStyle(0);
    for (const HourRow& h : hours) {
      double x = kHourWidth * h.hour;
      if (start > 0) x = paperShift(x, h.hour, start);
      double low = h.min;
      double high = h.max;
      vsp.setBrushColor(quint32(drawing::ShadeColor(qint32(classColor(h.average)))));
      vsp.setPenColor(0);
      vsp.DrawRectangle(tx(x), ty(low), tx(x + kHourWidth), ty(high));
      if (!pump()) return false;
    }
    vsp.setBrushStyle(1);
  }

  if (ShowDots_) {
    vsp.setBrushStyle(0);
    vsp.setPenColor(0);
    bool wrapped = false;
    // Where the last wrap started: its right-edge piece is still to print.
    struct {
      bool pending = false;
      qint32 x = 0;
      qint32 y = 0;
    } rightEdge;
    // A negative start leaves the minutes unshifted, so the axis then begins at midnight.
    const auto xOf = [&](const Reading& r) {
      return start >= 0 ? paperShift(r.minute, r.hour, start) : r.minute;
    };
    for (size_t i = 0; i < readings.size(); ++i) {
      const Reading& r = readings[i];
      // Past the end an all-zero reading stands in. Its value of 0 keeps the second circle and the
      // joining line from being printed.
      const Reading next = i + 1 < readings.size() ? readings[i + 1] : Reading{};
      double value = r.value;
      double nextValue = next.value;
      const double x = xOf(r);
      const double nx = xOf(next);
      vsp.setBrushColor(classColor(value));
      if (value > 0) vsp.DrawCircle(tx(x), ty(value), kPaperDot);
      vsp.setBrushColor(classColor(nextValue));
      // The next reading's circle is printed before the line that leads to it, and again on the
      // following pass, where it covers the end of that line.
      if (nextValue > 0) vsp.DrawCircle(tx(nx), ty(nextValue), kPaperDot);
      if (ConnectBG_ && value > 0 && nextValue > 0) {
        if (r.day != next.day) wrapped = false;
        if (x < nx) {
          if (r.day == next.day) vsp.DrawLine(tx(x), ty(value), tx(nx), ty(nextValue));
          if (rightEdge.pending) {
            // Finishes a wrap one step later, at the height of the reading that followed it. With
            // a start of 6, 05:00 (value 100, x 1380) and 07:00 (value 140, x 60) first give a
            // piece from 60 to the left edge at 100; this line then runs from 1380 at 100 to the
            // right edge at 140.
            vsp.DrawLine(rightEdge.x, rightEdge.y, tx(1440), ty(value));
            rightEdge.pending = false;
          }
        } else if (next.hour > start) {
          if (!wrapped) {
            vsp.DrawLine(tx(nx), ty(nextValue), tx(0), ty(value));
            // The position is stored already converted by tx and ty, so it goes straight to
            // DrawLine later.
            rightEdge = {true, tx(x), ty(value)};
            wrapped = true;
          } else {
            vsp.DrawLine(tx(x), ty(value), tx(nx), ty(nextValue));
          }
        }
      }
      if (!pump()) return false;
    }
  }

  if (anyLine) {
    vsp.setPenWidth(QStringLiteral("0.5mm"));
    std::vector<HourlyLine> lines = hourlyLines(*this);
    walkHourlyLines(
        hours, lines,
        [&](const HourRow& h) {
          const double x = kHourWidth * h.hour + kHourWidth / 2;
          // The axis choice comes from Show24hMode_ here, and the same switch decides whether the
          // lines close across midnight.
          return Show24hMode_ ? x : paperShift(x, h.hour, start);
        },
        !Show24hMode_,
        [&](size_t l, double x1, double v1, double x2, double v2) {
          vsp.setPenColor(lines[l].color);
          vsp.DrawLine(tx(x1), ty(v1), tx(x2), ty(v2));
        },
        pump);
  }

  database::objRecordset().reset();
  // Draws a limit across the full width of the grid. The limits come last, so they lie over bars,
  // dots and curves.
  const auto limitLine = [&](quint32 color, double value) {
    vsp.setPenColor(color);
    vsp.setPenWidth(QStringLiteral("0.3mm"));
    vsp.DrawLine(tx(0), ty(value), tx(gridParams_.xextent), ty(value));
  };
  if (ShowGlucoseHyperLine_) limitLine(colorBGHyper_, bgHyper_);
  if (ShowGlucoseHypoLine_) limitLine(colorBGHypo_, bgHypo_);
  vsp.setPenWidth(1);
  return true;
}

}  // namespace zevaro::charts
