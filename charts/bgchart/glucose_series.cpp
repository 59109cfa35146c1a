// The glucose readings of the period: coloured marks joined by lines, on the
// screen picture and on the printed page.
#include <vector>

#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/data_point.h"
#include "charts/framework/series_query.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr qint32 kJoinGap = 120;                      // minutes; a longer gap is joined dotted
constexpr canvas::OleColor kSensorJoin = 0x00FF0202;  // red 2, green 2, blue 255
// Readings of this type are joined in their own way, get no mark on the screen and a smaller
// circle on paper.
constexpr int kSensorBloodType = 255;
const QString kThinPen = QStringLiteral("0.2mm");
const QString kLimitPen = QStringLiteral("0.3mm");

// One row in chart terms: x counts minutes from the start of the period, while value stays
// unscaled, so that screen and paper can each apply their own scale.
struct Reading {
  qint32 x = 0;
  double value = 0;
  int bloodType = 0;
  qint32 id = 0;
};

// The readings of an open query, in its order.
std::vector<Reading> readReadings(SeriesQuery& query, automation::OleDate from) {
  // The column positions are looked up once here instead of by name for each row.
  std::vector<Reading> readings;
  const int valueColumn = query.column(QStringLiteral("value"));
  const int dayColumn = query.column(QStringLiteral("vdate"));
  const int timeColumn = query.column(QStringLiteral("vtime"));
  const int typeColumn = query.column(QStringLiteral("bloodtype"));
  const int idColumn = query.column(QStringLiteral("ID"));
  jet::Recordset& rows = query.rows();
  readings.reserve(size_t(rows.RecordCount()));
  for (; !rows.isEOF(); rows.MoveNext()) {
    Reading reading;
    reading.value = query.number(valueColumn);
    // The fraction is cut off, so 255.7 counts as 255. A number outside the int range becomes -1,
    // which is below kSensorBloodType and so is drawn as an ordinary reading.
    reading.bloodType = canvas::checkedInt(std::trunc(query.number(typeColumn))).value_or(-1);
    reading.x = chartMinutes(from, query.number(dayColumn), query.number(timeColumn));
    reading.id = qint32(automation::cLng(query.value(idColumn)).valueOr(0));
    readings.push_back(reading);
  }
  return readings;
}

}  // namespace

// Chart types other than the two line types get a null string instead of a query; both callers
// return early when the query is not open.
QString GlucoseChart::glucoseQuery(const QString& bloodTypes) const {
  if (ChartTypeBG_ != bgchartLine && ChartTypeBG_ != bgchartLineAvg) return {};
  return database::SQL_Glucose_SpeedQRY(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_,
                                        bloodTypes);
}

// Both limits belong to the target range: with limits of 70 and 180, the values 70 and 180 get the
// target colour, 69 the hypo colour and 181 the hyper colour.
canvas::OleColor GlucoseChart::glucoseColor(double value) const {
  if (value < bgHypo_) return colorBGHypo_;
  if (value > bgHyper_) return colorBGHyper_;
  return colorBGTarget_;
}

// All readings are loaded first, because each step needs the next reading for the joining line.
// The lines on both sides of a reading are drawn before its mark, so the mark lies on top of them.
void GlucoseChart::DrawGlucoseValues(canvas::Canvas& target, const QString& BloodTypes) {
  setProgressText(1024);
  target.setDrawWidth(1);
  SeriesQuery query(*this, DatabaseName_, glucoseQuery(BloodTypes));
  if (!query.isOpen()) return;
  // This member is shared: the insulin and meal bars compare it with kSeparatorDayLimit to decide
  // on separators.
  nDays_ = calendarDays(datefrom_, DateUntil_);
  const std::vector<Reading> readings = readReadings(query, datefrom_);

  const double yf = gridParams_.yfactor;
  const double top = yf * ScaleMaxBG_;
  target.setFillStyle(canvas::kFillTransparent);
  for (size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    const canvas::OleColor color = glucoseColor(r.value);
    const double x = r.x;
    const double y = r.value * yf;
    if (i + 1 < readings.size()) {
      const double x2 = readings[i + 1].x;
      const double y2 = readings[i + 1].value * yf;
      // The type of the earlier reading decides how a pair is joined. A pair that starts with a
      // sensor reading is joined even when ConnectBG_ is off.
      if (r.bloodType != kSensorBloodType) {
        if (ConnectBG_ && y > 0 && y2 > 0) {
          const int style = target.DrawStyle();
          // Readings at minutes 480 and 600 are exactly 120 apart and get a solid line; at 480 and
          // 601 the line is dotted.
          if (x2 - x > kJoinGap) target.setDrawStyle(canvas::kDrawDot);
          target.setDrawWidth(1);
          target.Line(x, y, x2, y2, colorBGLine_);
          target.setDrawStyle(style);
          // The width of 2 is meant to stay: the box and circle of this reading are drawn with it
          // below.
          target.setDrawWidth(2);
        }
      } else if (y > 0 && y2 > 0) {
        target.Line(x, y, x2, y2, kSensorJoin);
      }
    }
    // A value of 0 or less gets no mark, and neither does a sensor reading, so those cannot be
    // found through drawnMarks().
    if (y > 0 && r.bloodType < kSensorBloodType) {
      target.Line(x - 10, y - 1, x + 10, y + 1, color, canvas::LineShape::FilledBox);
      target.Circle(x, y, 30, color);
      DrawnMark mark;
      mark.series = kSeriesGlucose;
      mark.id = r.id;
      mark.color = color;
      // The mark has the centre and radius of the circle just drawn, so what is registered matches
      // what is seen; the id leads back to the record.
      drawnMarks().addDot(target, x, y, 30, mark);
    }
    // A reading above the scale still leaves a trace: with ScaleMaxBG_ at 300, a value of 350 puts
    // a point in its colour at the height of 300. This covers sensor readings too.
    if (y > top) target.PSet(x, top, color);
  }
  target.setFillStyle(canvas::kFillTransparent);
  target.setDrawWidth(1);
}

// Works like DrawGlucoseValues, but tx and tyValue turn minutes and unscaled values into page
// positions, so yfactor is not applied here.
void GlucoseChart::PrintGlucoseValues(printer::Printer& vsp, const QString& BloodTypes) {
  using drawing::tx;
  using drawing::tyValue;
  setProgressText(1024);
  SeriesQuery query(*this, DatabaseName_, glucoseQuery(BloodTypes));
  if (!query.isOpen()) return;
  nDays_ = calendarDays(datefrom_, DateUntil_);
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setPenColor(0);
  const std::vector<Reading> readings = readReadings(query, datefrom_);

  // No pending events run while the rows are walked: a handler could start
  // another drawing of the library on the shared frame and recordset.
  for (size_t i = 0; i < readings.size(); ++i) {
    const Reading& r = readings[i];
    const double v = r.value;
    if (i + 1 < readings.size()) {
      const double x2 = readings[i + 1].x;
      const double w = readings[i + 1].value;
      if (r.bloodType != kSensorBloodType) {
        if (ConnectBG_ && w > 0) {
          const int style = vsp.PenStyle();
          // The pen style was read just before, and is put back after the line so that a dotted
          // join does not carry over to the circle.
          if (x2 - r.x > kJoinGap) vsp.setPenStyle(printer::kPenDot);
          vsp.setPenWidth(kThinPen);
          vsp.DrawLine(tx(r.x), tyValue(v), tx(x2), tyValue(w));
          vsp.setPenStyle(style);
        }
      } else if (w > 0) {
        vsp.setPenWidth(kThinPen);
        vsp.DrawLine(tx(r.x), tyValue(v), tx(x2), tyValue(w));
      }
    }
    // The limit colour fills the circle while the pen draws its outline in black.
    vsp.setBrushColor(glucoseColor(v));
    vsp.setPenColor(0);
    vsp.setBrushStyle(printer::kBrushSolid);
    vsp.setPenWidth(kThinPen);
    // Unlike on the screen, sensor readings are marked here, with a radius of 10 instead of 30.
    if (v > 0) vsp.DrawCircle(tx(r.x), tyValue(v), r.bloodType == kSensorBloodType ? 10 : 30);
    vsp.setPenColor(0);
  }

  const double xextent = gridParams_.xextent;
  // The limit lines come after the loop and so lie over the readings, across the full width of the
  // chart.
  if (ShowGlucoseHyperLine_) {
    vsp.setPenColor(colorBGHyper_);
    vsp.setPenWidth(kLimitPen);
    vsp.DrawLine(tx(0), tyValue(bgHyper_), tx(xextent), tyValue(bgHyper_));
  }
  if (ShowGlucoseHypoLine_) {
    vsp.setPenColor(colorBGHypo_);
    vsp.setPenWidth(kLimitPen);
    vsp.DrawLine(tx(0), tyValue(bgHypo_), tx(xextent), tyValue(bgHypo_));
  }
  // Leaves a black pen of width 1 to whatever is printed next, in place of a limit line's colour
  // and width.
  vsp.setPenColor(0);
  vsp.setPenWidth(1);
}

}  // namespace zevaro::charts
