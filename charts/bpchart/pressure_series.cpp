// The blood-pressure series on the screen picture and the printed page: lines,
// bars, daily ranges, the standard day and the histogram, each with its grid.
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "common/language_text.h"
#include "database/pressure_measured.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

using drawing::tx;
using drawing::tyValue;
using Value = std::optional<double>;

constexpr canvas::OleColor kBlack = 0;
constexpr int kPaperDotRadius = 30;  // twips

// A pressure or pulse that was measured: 0 stands for none.
bool positive(const Value& v) {
  return v && database::pressureMeasured(*v);
}

canvas::OleColor shade(canvas::OleColor color) {
  return canvas::OleColor(drawing::ShadeColor(qint32(color)));
}

// A column of the current row as a number; none when empty or no number.
Value cell(const SeriesQuery& query, int column) {
  const QVariant v = query.value(column);
  if (!v.isValid() || v.isNull()) return std::nullopt;
  const auto number = automation::cDbl(v);
  if (!number) return std::nullopt;
  return number.value();
}

// One reading of the period: its chart x and the four series values
// (diastolic, systolic, pulse, mean arterial pressure).
struct Reading {
  // Minutes from the start of the period, so one day is 1440 wide: a reading at 06:00 on the
  // second day stands at 1440 + 360 = 1800. The mouse code divides by the same 1440 to get back to
  // the day.
  qint32 x = 0;
  // Indexed by Series. An empty value means that the row held nothing usable in that column, and
  // it must be tested before it is dereferenced.
  Value value[4];
  qint32 id = 0;
};

// The order is shared by kFields in readReadings, by kMarkSeries and by the shown and colors
// arrays of drawLines and printLines. Moving one enumerator without moving the entries in all of
// them would draw a series with another one's colour, switch or column.
enum Series { kDia = 0, kSys = 1, kPulse = 2, kMap = 3 };

// The hit-test series of the pressure series that carry a reading's mark.
constexpr qint16 kMarkSeries[4] = {kSeriesDiastolic, kSeriesSystolic, kSeriesPulse, kSeriesNone};

// Takes the whole result into memory because the line charts need each reading's successor to draw
// the joining stroke. The query must already be open, which the callers test first. The readings
// keep the order of the rows, and that order decides which points are joined.
std::vector<Reading> readReadings(SeriesQuery& query, automation::OleDate from) {
  static const char* const kFields[] = {"BPDIA", "BPSYS", "BPPulse", "BPMAP"};
  int columns[4];
  for (int i = 0; i < 4; ++i) columns[i] = query.column(QLatin1String(kFields[i]));
  const int day = query.column(QStringLiteral("vdate"));
  const int time = query.column(QStringLiteral("vtime"));
  const int id = query.column(QStringLiteral("ID"));
  std::vector<Reading> readings;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    Reading r;
    r.x = chartMinutes(from, query.number(day), query.number(time));
    // An id that cannot be converted becomes 0, and the reading is still kept and drawn.
    r.id = qint32(automation::cLng(query.value(id)).valueOr(0));
    for (int i = 0; i < 4; ++i) r.value[i] = cell(query, columns[i]);
    readings.push_back(r);
  }
  return readings;
}

}  // namespace

QString PressureChart::pressureQuery() const {
  return database::SQL_Pressure(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
}

QString PressureChart::dailyRangeQuery() const {
  const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
  if (!patient) return {};  // a patient number beyond 16 bits matches no day
  return database::SQL_PressureAVG(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
}

// ---- common set-up ------------------------------------------------------------

void PressureChart::DrawPressure(canvas::Canvas& target) {
  // The drawing methods below return early when their query does not open. They return into this
  // method, so the busy state is still cleared at the end.
  setBusy(true);
  setProgressText(1024);
  graph().setDrawWidth(1);
  // Kept in the member because the insulin and meal bars compare it with kSeparatorDayLimit, and
  // the mouse code reads it when it puts a date into a tool tip or lets a zoom start.
  nDays_ = calendarDays(datefrom_, DateUntil_);
  switch (ChartTypeBP_) {
    case bpChartLine:
    case bpChartLineWrapper:
      drawLines(target);
      break;
    case bpChartBar:
      drawBars(target);
      break;
    case bpChartDailyBar:
      drawDailyBars(target);
      break;
    case bpChartStdDay:
      drawStandardDay(target);
      break;
    case bpChartHistoGraph:
      drawHistogram(target);
      break;
  }
  setBusy(false);
}

void PressureChart::PrintPressure(printer::Printer& vsp) {
  setProgressText(1024);
  graph().setDrawWidth(1);
  nDays_ = calendarDays(datefrom_, DateUntil_);
  switch (ChartTypeBP_) {
    case bpChartLine:
    case bpChartLineWrapper:
      printLines(vsp);
      break;
    case bpChartBar:
      printBars(vsp);
      break;
    case bpChartDailyBar:
      printDailyBars(vsp);
      break;
    case bpChartStdDay:
      printStandardDay(vsp);
      break;
    case bpChartHistoGraph:
      printHistogram(vsp);
      break;
  }
  setBusy(false);
}

// ---- lines --------------------------------------------------------------------

void PressureChart::drawLines(canvas::Canvas& target) {
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::draw_bpgrid(gridParams_, target, mode, false);
  // The grid is already on the picture here, so a query that does not open leaves an empty chart
  // and not a blank one.
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  if (!query.isOpen()) return;
  const std::vector<Reading> readings = readReadings(query, datefrom_);
  const bool shown[4] = {ShowDiastole_, ShowSystole_, ShowPulse_, ShowMAP_};
  const canvas::OleColor colors[4] = {colorBPDia_, colorBPSys_, colorPulse_, colorBPMAP_};
  // A mark keeps a few pixels whatever the period, so that every reading can
  // be seen and found by the mouse over a long period too.
  const double pixel = target.ScaleX(1, canvas::kPixels, canvas::kUser);
  // Takes the larger of a size in chart units and a size in pixels. If one pixel covers 4 minutes,
  // radius(5, 3) is max(5, 12) = 12; if it covers 1 minute, it is max(5, 3) = 5.
  const auto radius = [pixel](double units, double pixels) { return std::max(units, pixels * pixel); };
  for (size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    // The last reading joins itself.
    const Reading& next = i + 1 < readings.size() ? readings[i + 1] : r;
    target.setDrawWidth(2);
    for (int s = kDia; s <= kMap; ++s) {
      const Value& v = r.value[s];
      const Value& nv = next.value[s];
      if (!shown[s] || !v) continue;
      // Dereferences nv without a test, so it may be called only after positive(nv) has held. The
      // stroke takes the shaded colour, while the dots keep the plain series colour.
      const auto join = [&] { target.Line(r.x, *v, next.x, *nv, shade(colors[s])); };
      // The mean arterial pressure is a bare line. A small circle appears only where the next
      // reading has no measured value to join to. It leaves the loop body before a mark is
      // recorded, so the mouse finds no entry on it, which is why its place in kMarkSeries is
      // kSeriesNone.
      if (s == kMap) {
        if (*v == 0) continue;
        if (positive(nv)) {
          join();
        } else {
          target.Circle(r.x, *v, radius(1, 1), colors[s]);
        }
        continue;
      }
      if (!positive(v)) continue;
      // The stroke comes before this reading's dot, and the next reading's dot follows in the next
      // round, so the dots lie over both ends of the line. A gap in the series breaks the line:
      // with values 120, none, 130 nothing is joined across the empty reading.
      if (positive(nv)) join();
      if (s == kPulse) target.Circle(r.x, *v, radius(1, 1), colors[s]);
      target.PSet(r.x, *v, colors[s]);
      target.Circle(r.x, *v, radius(5, 3), colors[s]);
      // The mark is what the mouse handlers look up to find the entry under the pointer. Its
      // centre, radius and colour have to stay equal to those of the circle just drawn, since the
      // colour read from the picture decides between entries that share one spot.
      DrawnMark mark;
      mark.series = kMarkSeries[s];
      mark.id = r.id;
      mark.color = colors[s];
      drawnMarks().addDot(target, r.x, *v, radius(5, 3), mark);
    }
    target.setDrawWidth(1);
  }
  target.setDrawWidth(1);
}

void PressureChart::printLines(printer::Printer& vsp) {
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::print_bpgrid(gridParams_, vsp, mode);
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  if (!query.isOpen()) return;
  const std::vector<Reading> readings = readReadings(query, datefrom_);
  const bool shown[4] = {ShowDiastole_, ShowSystole_, ShowPulse_, ShowMAP_};
  const canvas::OleColor colors[4] = {colorBPDia_, colorBPSys_, colorPulse_, colorBPMAP_};
  const QString joinWidth = QStringLiteral("0.5mm");
  const QString dotWidth = QStringLiteral("0.1mm");
  for (size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    const Reading& next = i + 1 < readings.size() ? readings[i + 1] : r;
    for (int s = kDia; s <= kMap; ++s) {
      const Value& v = r.value[s];
      const Value& nv = next.value[s];
      if (!shown[s] || !v) continue;
      // The mean arterial pressure is left out only when it is exactly 0, while the other three
      // series must count as measured.
      if (s == kMap ? *v == 0 : !positive(v)) continue;
      // This also settles the outline of a mean arterial pressure circle below: after a stroke the
      // pen still has the series colour, and without one it is set to black. The other series set
      // their own black outline in any case.
      if (positive(nv)) {
        vsp.setPenColor(colors[s]);
        vsp.setPenWidth(joinWidth);
        vsp.DrawLine(tx(r.x), tyValue(*v), tx(next.x), tyValue(*nv));
      } else if (s == kMap) {
        vsp.setPenColor(kBlack);
      }
      vsp.setPenWidth(dotWidth);
      if (s == kMap) {
        vsp.setBrushStyle(printer::kBrushTransparent);
      } else {
        vsp.setPenColor(kBlack);
        vsp.setBrushColor(colors[s]);
        vsp.setBrushStyle(printer::kBrushSolid);
      }
      vsp.DrawCircle(tx(r.x), tyValue(*v), kPaperDotRadius);
      vsp.setBrushStyle(printer::kBrushTransparent);
    }
    // Brings the pen back to thin and black before the stroke between systolic and diastolic,
    // which would otherwise take the colour and width of the last series drawn.
    vsp.setPenWidth(1);
    vsp.setPenColor(kBlack);
    // The wrapped line chart joins each reading's pair with a stroke.
    if (ChartTypeBP_ == bpChartLineWrapper && ShowDiastole_ && ShowSystole_ && positive(r.value[kSys]) &&
        positive(r.value[kDia]))
      vsp.DrawLine(tx(r.x), tyValue(*r.value[kSys]), tx(r.x), tyValue(*r.value[kDia]));
  }
}

// ---- bars ---------------------------------------------------------------------

void PressureChart::drawBars(canvas::Canvas& target) {
  // The grid is drawn twice, before and after the bars. The inner block ends the query before the
  // second pass begins.
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::draw_bpgrid(gridParams_, target, mode, false);
  graph().setDrawWidth(2);
  {
    SeriesQuery query(*this, DatabaseName_, pressureQuery());
    if (!query.isOpen()) return;
    for (const Reading& r : readReadings(query, datefrom_)) {
      const Value& dia = r.value[kDia];
      const Value& sys = r.value[kSys];
      if (positive(dia) && positive(sys))
        target.Line(r.x + 11, *dia, r.x + 15, *sys, kBlack, canvas::LineShape::FilledBox);
      // Each reading takes 20 minutes of the axis to the right of its time. One taken at 08:00 on
      // the first day has x = 480: the ticks run from 480 to 500 and the black box between the two
      // pressures from 491 to 495. With only one pressure measured there is a tick and no box.
      if (positive(dia)) target.Line(r.x, *dia, r.x + 20, *dia, colorBPDia_);
      if (positive(sys)) target.Line(r.x, *sys, r.x + 20, *sys, colorBPSys_);
    }
  }
  target.setDrawWidth(1);
  // Set again so that the second pass does not depend on what the first call may have left in the
  // variable.
  mode = drawing::gridPeriod;
  drawing::draw_bpgrid(gridParams_, target, mode, true);
}

void PressureChart::printBars(printer::Printer& vsp) {
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::print_bpgrid(gridParams_, vsp, mode);
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  if (!query.isOpen()) return;
  for (const Reading& r : readReadings(query, datefrom_)) {
    const Value& dia = r.value[kDia];
    const Value& sys = r.value[kSys];
    if (positive(dia) && positive(sys)) {
      vsp.setPenColor(kBlack);
      vsp.setBrushColor(kBlack);
      vsp.setBrushStyle(printer::kBrushSolid);
      vsp.DrawRectangle(tx(r.x + 11), tyValue(*dia), tx(r.x + 15), tyValue(*sys));
    }
    if (positive(dia)) {
      vsp.setPenColor(colorBPDia_);
      vsp.DrawLine(tx(r.x), tyValue(*dia), tx(r.x + 20), tyValue(*dia));
    }
    if (positive(sys)) {
      vsp.setPenColor(colorBPSys_);
      vsp.DrawLine(tx(r.x), tyValue(*sys), tx(r.x + 20), tyValue(*sys));
    }
  }
  // The boxes leave a solid brush and the ticks a coloured pen, so both are put back for whatever
  // is printed next.
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setPenColor(kBlack);
}

// ---- daily ranges -------------------------------------------------------------

namespace {

// One day's boxes: the diastolic range from 06:00 to 10:48, the systolic
// range from 13:12 to 18:00.
struct DayBoxes {
  double x06 = 0;
  double x18 = 0;
  Value minSys, maxSys, minDia, maxDia;
  // The half day from 06:00 to 18:00 is split around noon. On the first day x06 = 360 and x18 =
  // 1080, so this gives 360 + 0.8 * 360 = 648, which is 10:48, and sysLeft gives 360 + 1.2 * 360 =
  // 792, which is 13:12. The gap of 144 minutes keeps the two boxes apart.
  double diaRight() const { return x06 + 0.8 * (x18 - x06) / 2; }
  double sysLeft() const { return x06 + 1.2 * (x18 - x06) / 2; }
};

// Reads one DayBoxes for each row and expects the query to be open already, with the lowest and
// highest pressures worked out by the query itself.
std::vector<DayBoxes> readDays(SeriesQuery& query, automation::OleDate from) {
  const int day = query.column(QStringLiteral("vdate"));
  const int minSys = query.column(QStringLiteral("minSYS"));
  const int maxSys = query.column(QStringLiteral("maxSYS"));
  const int minDia = query.column(QStringLiteral("minDIA"));
  const int maxDia = query.column(QStringLiteral("maxDIA"));
  std::vector<DayBoxes> days;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    DayBoxes d;
    const double date = query.number(day);
    // Times are fractions of a day: 0.25 is 06:00 and 0.75 is 18:00.
    d.x06 = chartMinutes(from, date, 0.25);
    d.x18 = chartMinutes(from, date, 0.75);
    d.minSys = cell(query, minSys);
    d.maxSys = cell(query, maxSys);
    d.minDia = cell(query, minDia);
    d.maxDia = cell(query, maxDia);
    days.push_back(d);
  }
  return days;
}

}  // namespace

void PressureChart::drawDailyBars(canvas::Canvas& target) {
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::draw_bpgrid(gridParams_, target, mode, false);
  graph().setDrawWidth(1);
  {
    SeriesQuery query(*this, DatabaseName_, dailyRangeQuery());
    if (!query.isOpen()) return;
    const auto box = [&target](double x1, const Value& y1, double x2, const Value& y2, canvas::OleColor c) {
      // A range needs both of its ends; with either one empty the day shows no box for that
      // pressure.
      if (!y1 || !y2) return;
      target.Line(x1, *y1, x2, *y2, c, canvas::LineShape::FilledBox);
      // The second Line only adds the edge, so the fill is made transparent for it. The canvas
      // gets its former fill style back, because it is shared with everything drawn afterwards.
      const int fillStyle = target.FillStyle();
      target.setFillStyle(canvas::kFillTransparent);
      target.Line(x1, *y1, x2, *y2, c, canvas::LineShape::Box);
      target.setFillStyle(fillStyle);
    };
    for (const DayBoxes& d : readDays(query, datefrom_)) {
      if (ShowSystole_) box(d.sysLeft(), d.minSys, d.x18, d.maxSys, colorBPSys_);
      if (ShowDiastole_) box(d.x06, d.minDia, d.diaRight(), d.maxDia, colorBPDia_);
    }
  }
  target.setDrawWidth(1);
  mode = drawing::gridPeriod;
  drawing::draw_bpgrid(gridParams_, target, mode, true);
}

void PressureChart::printDailyBars(printer::Printer& vsp) {
  drawing::GridMode mode = drawing::gridPeriod;
  drawing::print_bpgrid(gridParams_, vsp, mode);
  SeriesQuery query(*this, DatabaseName_, dailyRangeQuery());
  if (!query.isOpen()) return;
  const auto box = [&vsp](double x1, const Value& low, double x2, const Value& high, canvas::OleColor c) {
    if (!low || !high) return;
    vsp.setPenColor(c);
    vsp.setBrushColor(c);
    vsp.setBrushStyle(printer::kBrushSolid);
    // Page coordinates grow downwards, so the higher pressure gives the upper edge. The lambda
    // takes low before high, like the screen version, and swaps them here.
    vsp.DrawRectangle(tx(x1), tyValue(*high), tx(x2), tyValue(*low));
  };
  for (const DayBoxes& d : readDays(query, datefrom_)) {
    if (ShowSystole_) box(d.sysLeft(), d.minSys, d.x18, d.maxSys, colorBPSys_);
    if (ShowDiastole_) box(d.x06, d.minDia, d.diaRight(), d.maxDia, colorBPDia_);
  }
  vsp.setPenWidth(1);
  vsp.setPenColor(kBlack);
  vsp.setBrushStyle(printer::kBrushTransparent);
}

// ---- standard day ---------------------------------------------------------------

void PressureChart::drawStandardDay(canvas::Canvas& target) {
  drawing::GridMode mode = drawing::gridDay;
  drawing::draw_bpgrid(gridParams_, target, mode, false);
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  if (!query.isOpen()) return;
  const int time = query.column(QStringLiteral("vtime"));
  const int sysColumn = query.column(QStringLiteral("BPSYS"));
  const int diaColumn = query.column(QStringLiteral("BPDIA"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    // Passing datefrom_ both as the start and as the day makes the day offset zero, so only the
    // time of day counts: a reading at 07:30 lands on 450 whatever its date.
    const qint32 x = chartMinutes(datefrom_, datefrom_, query.number(time));
    const Value sys = cell(query, sysColumn);
    const Value dia = cell(query, diaColumn);
    target.setDrawWidth(3);
    // Without a fill the readings are rings, so many days laid over one another do not hide each
    // other completely.
    target.setFillStyle(canvas::kFillTransparent);
    if (ShowSystole_ && positive(sys)) target.Circle(x, *sys, 2, colorBPSys_);
    if (ShowDiastole_ && positive(dia)) target.Circle(x, *dia, 2, colorBPDia_);
  }
  target.setDrawWidth(1);
}

void PressureChart::printStandardDay(printer::Printer& vsp) {
  // Has to happen before print_bpgrid, which receives gridParams_. The title is cleared in the
  // member itself, so the change outlasts this call.
  gridParams_.AxisTitleRight.clear();
  drawing::GridMode mode = drawing::gridDay;
  drawing::print_bpgrid(gridParams_, vsp, mode);
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  if (!query.isOpen()) return;
  // The solid brush and the black outline hold for all dots; inside the loop only the brush colour
  // changes between systolic and diastolic.
  vsp.setBrushStyle(printer::kBrushSolid);
  vsp.setPenColor(kBlack);
  const int time = query.column(QStringLiteral("vtime"));
  const int sysColumn = query.column(QStringLiteral("BPSYS"));
  const int diaColumn = query.column(QStringLiteral("BPDIA"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    const qint32 x = chartMinutes(datefrom_, datefrom_, query.number(time));
    const Value sys = cell(query, sysColumn);
    const Value dia = cell(query, diaColumn);
    if (ShowSystole_ && positive(sys)) {
      vsp.setBrushColor(colorBPSys_);
      vsp.DrawCircle(tx(x), tyValue(*sys), kPaperDotRadius);
    }
    if (ShowDiastole_ && positive(dia)) {
      vsp.setBrushColor(colorBPDia_);
      vsp.DrawCircle(tx(x), tyValue(*dia), kPaperDotRadius);
    }
  }
  vsp.setPenWidth(1);
  vsp.setPenColor(kBlack);
  vsp.setBrushStyle(printer::kBrushTransparent);
}

// ---- histogram ----------------------------------------------------------------

namespace {

// Counts of readings in classes of 10 mmHg (class k holds 10k to 10k + 9),
// and of all readings read.
struct ClassCounts {
  static constexpr double kHighestClass = 99;  // 990 to 999 mmHg

  // 32-bit counts: a class of years of ambulatory readings may hold more
  // readings than 16 bits count, and its share is that of all it holds.
  std::vector<qint32> count{0};
  qint32 total = 0;

  void add(const Value& v) {
    // A value not measured is no reading of the histogram.
    if (!positive(v)) return;
    ++total;
    // Nor does a value beyond any blood pressure (or not a number).
    const double cls = std::floor(*v / 10);
    // Written as a negated comparison because every comparison with NaN is false: a NaN is turned
    // away here, before the conversion to size_t, which would be undefined for it. A value of 1000
    // gives class 100 and is turned away as well.
    if (!(cls <= kHighestClass)) return;
    const size_t k = size_t(cls);
    // The vector grows only as far as the highest class met. A reading of 128 gives floor(12.8) =
    // 12, so the vector gets 13 entries and entry 12 is raised.
    if (k >= count.size()) count.resize(k + 1, 0);
    ++count[k];
  }
  // The vector starts with one zero entry and never shrinks, so this is at least 0, even when
  // nothing was added.
  int top() const { return int(count.size()) - 1; }
};

// The systolic and diastolic class counts of the period's readings and the
// histogram's top class; none when the query does not open.
struct Histogram {
  ClassCounts sys, dia;
  int topClass() const {
    // Both halves share one scale, so the higher of the two tops counts. A top of 0, as with no
    // readings at all, becomes 10, which gives an axis up to 100 and keeps the plot from having no
    // height.
    const int m = std::max(sys.top(), dia.top());
    return m == 0 ? 10 : m;
  }
};

std::optional<Histogram> readHistogram(SeriesQuery& query) {
  // A closed query gives no histogram and nothing is drawn, while an open one without rows gives
  // empty counts, for which the frame and axes still appear.
  if (!query.isOpen()) return std::nullopt;
  Histogram h;
  const int sysColumn = query.column(QStringLiteral("BPSYS"));
  const int diaColumn = query.column(QStringLiteral("BPDIA"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    h.sys.add(cell(query, sysColumn));
    h.dia.add(cell(query, diaColumn));
  }
  return h;
}

// The share of class k in percent of the readings read.
double share(const ClassCounts& c, int k) {
  // The class k must lie within the vector and the total must be above 0; the bars lambdas test
  // the total before they call this. With 5 of 40 readings in a class the share is 5 / 0.4 = 12.5
  // percent.
  return c.count[size_t(k)] / (c.total / 100.0);
}

const QString kCountCaption = QStringLiteral("Anzahl Messungen");
const QString kSystolicCaption = QStringLiteral("Systolisch");
const QString kDiastolicCaption = QStringLiteral("Diastolisch");

}  // namespace

void PressureChart::drawHistogram(canvas::Canvas& target) {
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  const std::optional<Histogram> histogram = readHistogram(query);
  if (!histogram) return;
  const ClassCounts& sys = histogram->sys;
  const ClassCounts& dia = histogram->dia;
  const int m = histogram->topClass();
  const double top = 10.0 * m;
  // The plot spans x from 0 to 200 with its middle at 100, so one unit is one percent on either
  // side. The rest is margin for labels. The first y is the larger one, so values grow upwards:
  // with m = 10 the window runs from 120 down to about -17.
  target.Scale(-20, top + 20, 220, -(top + 20) / 7);

  const auto bars = [&target](const ClassCounts& c, double direction, canvas::OleColor color) {
    if (c.total <= 0) return;
    for (int k = c.top(); k >= 0; --k) {
      const double p = share(c, k);
      if (p > 0)
        target.Line(100, 10.0 * k, 100 + direction * p, 10.0 * k - 9, color, canvas::LineShape::FilledBox);
    }
  };
  // Diastolic bars grow to the right of the middle and systolic bars to the left. A systolic share
  // of 12.5 percent in class 12 fills x from 100 to 87.5 and y from 120 to 111, hanging below its
  // line with one unit left free before the next class.
  bars(dia, 1, colorBPDia_);
  bars(sys, -1, colorBPSys_);

  target.setFontname(QStringLiteral("arial"));
  target.setFontsize(8);
  target.setFontBold(false);
  for (int v = int(top); v >= 10; v -= 10) {
    target.Line(0, v, 200, v, kBlack);
    // Reserves the width of three characters left of the plot, to match the three digits of the
    // 000 format.
    target.setCurrentX(-target.TextWidth(QStringLiteral("XXX")));
    target.setCurrentY(v);
    target.Print(automation::oleFormat(v, QStringLiteral("000")));
  }
  const int fillStyle = target.FillStyle();
  target.setFillStyle(canvas::kFillTransparent);
  target.Line(0, 0, 200, top, target.ForeColor(), canvas::LineShape::Box);
  target.setFillStyle(fillStyle);
  for (int p = 10; p <= 100; p += 10) {
    target.Line(100 - p, 0, 100 - p, top, kBlack);
    target.Line(100 + p, 0, 100 + p, top, kBlack);
    const QString label = automation::oleFormat(p, QStringLiteral("00")) + QStringLiteral("%");
    // Neighbouring percent labels alternate between two rows so that they do not run into each
    // other: 10, 30 and 50 go to the lower row at -10, and 20, 40 and 60 to the upper one at -2.
    const double row = (p / 10) % 2 == 1 ? -10 : -2;
    for (const double left : {100.0 - p, 100.0 + p}) {
      target.setCurrentX(left);
      target.setCurrentY(row);
      target.Print(label);
    }
  }
  target.setDrawWidth(3);
  target.Line(99.9, -2, 100.1, top, kBlack, canvas::LineShape::FilledBox);
  if (const auto title = common::loadres(3000)) {
    // Only the length matters here, so fabs drops the sign that the upward y axis may give the
    // conversion.
    const int pixelY = canvas::toPixel(std::fabs(target.ScaleY(top, canvas::kUser, canvas::kPixels)));
    drawing::Draw_Text(&target, 0, pixelY, 90, 10, *title);
  }
  target.setDrawWidth(1);

  const double captionTop = top - target.TextHeight(QStringLiteral("XXX"));
  const auto caption = [&](const QString& text, double left, canvas::OleColor color) {
    target.setForeColor(color);
    target.setCurrentX(left);
    target.setCurrentY(captionTop);
    target.Print(text);
  };
  // Must stay the first caption, because it takes the canvas's current text colour, which the two
  // captions after it replace with the series colours.
  caption(kCountCaption, 100 - target.TextWidth(kCountCaption) / 2, target.ForeColor());
  caption(kSystolicCaption, 0, colorBPSys_);
  caption(kDiastolicCaption, 200 - target.TextWidth(kDiastolicCaption) / 2, colorBPDia_);
  target.setForeColor(kBlack);
}

void PressureChart::printHistogram(printer::Printer& vsp) {
  SeriesQuery query(*this, DatabaseName_, pressureQuery());
  const std::optional<Histogram> histogram = readHistogram(query);
  if (!histogram) return;
  const ClassCounts& sys = histogram->sys;
  const ClassCounts& dia = histogram->dia;
  const int m = histogram->topClass();
  const double top = 10.0 * m;
  // The histogram's window (x -20 to 220, y from 10m + 20 down to
  // -(10m + 20) / 7) fills the chart's print box.
  const drawing::PrintBox& box = gridParams_.box;
  const double windowTop = top + 20;
  const double windowBottom = -windowTop / 7;
  // Maps chart units to the page: x = 100 gives 120 / 240, the middle of the box. In py the larger
  // value lies higher on the page, and since the bottom margin is a seventh of windowTop, the zero
  // line falls at 7/8 of the box height whatever the top class is.
  const auto px = [&box](double x) { return box.left + (x + 20) / 240 * box.width; };
  const auto py = [&](double y) {
    return box.top + (windowTop - y) / (windowTop - windowBottom) * box.height;
  };
  // Sets pen and brush to one colour, so the bar has no outline of its own, and leaves the solid
  // brush behind for the next shape.
  const auto filled = [&](double x1, double y1, double x2, double y2, canvas::OleColor color) {
    vsp.setPenColor(color);
    vsp.setBrushColor(color);
    vsp.setBrushStyle(printer::kBrushSolid);
    vsp.DrawRectangle(px(x1), py(y1), px(x2), py(y2));
  };
  const auto line = [&](double x1, double y1, double x2, double y2) {
    vsp.setPenColor(kBlack);
    vsp.DrawLine(px(x1), py(y1), px(x2), py(y2));
  };
  const auto text = [&](const QString& t, double x, double y, canvas::OleColor color) {
    vsp.setTextColor(color);
    vsp.setCurrentX(px(x));
    vsp.setCurrentY(py(y));
    vsp.setText(t);
  };

  vsp.setPenWidth(1);
  const auto bars = [&](const ClassCounts& c, double direction, canvas::OleColor color) {
    if (c.total <= 0) return;
    for (int k = c.top(); k >= 0; --k)
      if (const double p = share(c, k); p > 0)
        filled(100, 10.0 * k, 100 + direction * p, 10.0 * k - 9, color);
  };
  bars(dia, 1, colorBPDia_);
  bars(sys, -1, colorBPSys_);

  vsp.setFontname(QStringLiteral("arial"));
  vsp.setFontsize(8);
  vsp.setFontBold(false);
  vsp.setTextAngle(0);
  // Measured after the font is set, since the width depends on it. It is already in page units, so
  // it is subtracted from px(0) and not passed through px.
  const double labelWidth = vsp.TextWidth(QStringLiteral("XXX"));
  for (int v = int(top); v >= 10; v -= 10) {
    line(0, v, 200, v);
    vsp.setTextColor(kBlack);
    vsp.setCurrentX(px(0) - labelWidth);
    vsp.setCurrentY(py(v));
    vsp.setText(automation::oleFormat(v, QStringLiteral("000")));
  }
  vsp.setPenColor(kBlack);
  // The bars leave a solid brush; with it the frame would be filled and cover everything printed
  // inside it so far.
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.DrawRectangle(px(0), py(0), px(200), py(top));
  for (int p = 10; p <= 100; p += 10) {
    line(100 - p, 0, 100 - p, top);
    line(100 + p, 0, 100 + p, top);
    const QString label = automation::oleFormat(p, QStringLiteral("00")) + QStringLiteral("%");
    const double row = (p / 10) % 2 == 1 ? -10 : -2;
    text(label, 100 - p, row, kBlack);
    text(label, 100 + p, row, kBlack);
  }
  filled(99.9, -2, 100.1, top, kBlack);
  if (const auto title = common::loadres(3000)) {
    // Upwards along the left edge, beside the value labels.
    vsp.setTextAngle(900);
    vsp.setTextColor(kBlack);
    // Half a line of room between the title and the value labels.
    vsp.setCurrentX(px(0) - labelWidth - 1.5 * vsp.TextHeight(*title));
    vsp.setCurrentY(py(20));
    vsp.setText(*title);
    // The captions that follow have to run horizontally again.
    vsp.setTextAngle(0);
  }
  // Page coordinates grow downwards, so subtracting a line height puts the captions just above the
  // frame.
  const double captionRow = py(top) - vsp.TextHeight(QStringLiteral("XXX"));
  // Here left is a page position, already converted by px, whereas the text lambda above takes
  // chart units. The captions need this because they are centred by subtracting half of a text
  // width measured on the page.
  const auto caption = [&](const QString& t, double left, canvas::OleColor color) {
    vsp.setTextColor(color);
    vsp.setCurrentX(left);
    vsp.setCurrentY(captionRow);
    vsp.setText(t);
  };
  caption(kCountCaption, px(100) - vsp.TextWidth(kCountCaption) / 2, kBlack);
  caption(kSystolicCaption, px(0), colorBPSys_);
  caption(kDiastolicCaption, px(200) - vsp.TextWidth(kDiastolicCaption) / 2, colorBPDia_);
  vsp.setTextColor(kBlack);
  vsp.setPenColor(kBlack);
  vsp.setBrushStyle(printer::kBrushTransparent);
}

}  // namespace zevaro::charts
