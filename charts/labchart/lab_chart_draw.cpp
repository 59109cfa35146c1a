// The weight chart on the screen picture, and what the screen and the paper
// drawing share: the value range, the time scale and the queries.
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/series_query.h"
#include "charts/labchart/lab_chart.h"
#include "charts/labchart/lab_time_axis.h"
#include "common/language_text.h"
#include "database/connection.h"
#include "database/sql_dayinfo.h"
#include "drawing/grid_dates.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"

namespace zevaro::charts {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr canvas::OleColor kGrey = 10526880;  // RGB(160, 160, 160)
const QString kField = QStringLiteral("iweight");
const QString kTable = QStringLiteral("day_info");

qint32 roundedThousandths(double value) {
  const double r = automation::roundHalfEven(value);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return qint32(r);
}

}  // namespace

QString LabChart::criteriaText() const {
  return automation::cStr(Criteria_).valueOr(QString());
}

qint64 LabChart::periodDays() const {
  return drawing::dayDifference(drawing::dateOf(datefrom_), drawing::dateOf(DateUntil_)) + 1;
}

void LabChart::setXFactor(qint64 days) {
  dXFactor_ = days == 0 ? 1000.0 / 1440.0 : 1000.0 / (1440.0 * double(days));
}

std::optional<double> LabChart::weightOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return 0.0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
      return value.toDouble();
    default:
      return std::nullopt;
  }
}

LabChart::Weights LabChart::readWeights(const QString& sql) const {
  Weights weights;
  if (DatabaseName_.isEmpty()) return weights;  // no file named, nothing to read
  const bool opened =
      database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) == 0;
  database::RecordsetSlot& rows = database::objRecordset();
  if (opened && !sql.isEmpty()) database::db_OpenRecordset(database::objDatabase(), rows, sql, 2);
  if (!opened || (!sql.isEmpty() && (automation::errorState().failed() || !rows || !rowsReadWhole(*rows)))) {
    weights.read = false;
  } else if (!sql.isEmpty()) {
    const int day = rows->FieldIndex(QStringLiteral("vdate"));
    const int value = 1;
    for (; !rows->isEOF(); rows->MoveNext()) {
      const std::optional<double> weight = weightOf(rows->Value(value));
      if (!weight) {
        weights.allNumbers = false;
        continue;
      }
      if (*weight > 0)
        weights.days.emplace_back(automation::cDbl(rows->Value(day)).valueOr(0), double(float(*weight)));
    }
  }
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  return weights;
}

LabChart::Weights LabChart::rangeWeights() const {
  return readWeights(database::SQL_GetDayInfoFld(0, datefrom_, DateUntil_, criteriaText(),
                                                 QStringLiteral("0"), kField, kTable));
}

LabChart::ValueRange LabChart::valueRange(const Weights& weights) const {
  // Weights that could not be read give both ends 0; a period without any
  // weight gives empty ends, for which no rule applies. A weight of 0 is no
  // weight (a day record kept for an illness mark, say): it neither
  // stretches the axis down to 0 nor gets a dot.
  double lowest = 0;
  double highest = 0;
  if (weights.read) {
    if (weights.days.empty()) return {};
    lowest = highest = weights.days.front().second;
    for (const auto& [day, weight] : weights.days) {
      lowest = std::min(lowest, weight);
      highest = std::max(highest, weight);
    }
  }

  if (highest == 0) highest = 50;
  if (highest == lowest) lowest = highest - 2;
  if (targetShown()) {
    if (highest < Target_) highest = Target_ + 0.5;
    if (lowest > Target_) lowest = Target_ - 0.5;
  }
  return {roundedThousandths(lowest * 1000 - 500), roundedThousandths(highest * 1000 + 500)};
}

std::optional<QString> LabChart::valueQuery() {
  // The host may destroy the chart in its answer to the field's change notice.
  setDBField(kField);
  // The column written, whatever the host writes in its answer to the notice.
  return database::SQL_GetDayInfoFld(0, datefrom_, DateUntil_, criteriaText(), Days_, kField, kTable);
}

std::function<void()> LabChart::keepWork() {
  return
      [chart = QPointer<LabChart>(this), grid = gridParams_, x = dXFactor_, range = dYRange_, y = dYFactor_] {
        if (!chart) return;
        chart->gridParams_ = grid;
        chart->dXFactor_ = x;
        chart->dYRange_ = range;
        chart->dYFactor_ = y;
      };
}

void LabChart::DrawGrid() {
  automation::runOperation(this, automation::Work::picture, [&] {
    const auto held = holdInputs();
    ++drawings_;
    drawnFile_ = database::EntryFile::named(DatabaseName_);
    canvas::Canvas& pic = graph();
    if (pic.widthPixels() != width() || pic.heightPixels() != height()) pic.resize(width(), height());
    // Setting the back colour clears the picture.
    pic.setBackColor(BackColor_);
    pic.setFontsize(8);
    pic.Cls();

    const Weights all = rangeWeights();
    const ValueRange range = valueRange(all);
    const qint64 days = periodDays();
    setXFactor(days);
    drawnFrom_ = datefrom_;
    drawnXFactor_ = dXFactor_;
    drawnDescUnit_ = DescUnit_;
    drawnColorTarget_ = colorTarget_;
    drawnColorLine_ = colorLine_;
    // A tip of the picture before would name a day of another period.
    tooltip_->hide();

    pic.Scale(-200, 1100, 1100, -100);
    pic.setDrawWidth(1);
    pic.Line(0, 0, 1000, 0);
    pic.Line(0, 0, 0, 1000);
    pic.setFontname(QStringLiteral("arial"));

    if (const auto title = common::loadres(5810)) drawing::Draw_Text(&pic, 0, 100, 90, 10, *title);

    const auto width = [&pic](const QString& text) { return pic.TextWidth(text); };
    for (const LabAxisItem& item :
         labTimeAxis(datefrom_, DateUntil_, days, dXFactor_, LabAxisSurface::Screen, width)) {
      if (item.kind == LabAxisItem::Kind::Line) {
        if (item.grey)
          pic.Line(item.x, -10, item.x, 1000, kGrey);
        else
          pic.Line(item.x, -10, item.x, 1000);
      } else {
        // A label running past the picture's right edge (the period's last
        // date) ends at that edge.
        const double rightEdge = pic.ScaleLeft() + pic.ScaleWidth();
        pic.setCurrentX(std::min(item.x, rightEdge - pic.TextWidth(item.text)));
        pic.setCurrentY(-0.5);
        pic.Print(item.text);
      }
    }

    dYRange_ = double(range.top) - double(range.bottom);
    if (dYRange_ != 0) dYFactor_ = 1000.0 / dYRange_;
    for (int j = 1; j <= 10; ++j) {
      pic.setCurrentX(-70);
      pic.setCurrentY(100.0 * j);
      pic.Print(automation::oleFormat((range.bottom + dYRange_ * j / 10) / 1000, QStringLiteral("00.0")));
    }

    // No weight in the period gives no value axis: no target line and no dots.
    const bool axis = dYRange_ != 0;
    if (axis && targetShown()) {
      const double y = (1000.0 * Target_ - range.bottom) * dYFactor_;
      pic.Line(0, y, 1000, y, colorTarget_);
    }
    pic.Line(0, 0, 1000, 1000, canvas::LineShape::Box);

    const std::optional<QString> query = valueQuery();
    if (!query) return;
    const Weights shown = readWeights(*query);
    // Weights that could not be read, and values that are no weight, are said
    // in the plot rather than passed over.
    noteWeightsRead(all, shown);
    // A picture whose weights could not be read binds no password: its tips
    // read the file with the password of the moment.
    if (readFailed_) drawnFile_ = database::EntryFile::afterRead(drawnFile_.path, false);
    pic.setFillColor(colorLine_);
    pic.setFillStyle(canvas::kFillSolid);
    pic.setDrawWidth(2);
    if (axis) {
      const quint32 shade = quint32(drawing::ShadeColor(qint32(colorLine_)));
      const QDate first = drawing::dateOf(datefrom_);
      double previousValue = 0;
      double previousX = 0;
      for (const auto& [date, weight] : shown.days) {
        const double v = double(float(1000.0 * weight - range.bottom));
        const QDate day = drawing::dateOf(date);
        const double x = 1440.0 * double(first.daysTo(day)) + 720;
        if (previousValue > 0 && v > 0) {
          pic.Line(previousX * dXFactor_, previousValue * dYFactor_, x * dXFactor_, v * dYFactor_, shade);
          pic.Circle(previousX * dXFactor_, previousValue * dYFactor_, 5, colorLine_);
        }
        pic.Circle(x * dXFactor_, v * dYFactor_, 5, colorLine_);
        previousValue = v;
        previousX = x;
      }
    }
    pic.setFillColor(0);
    pic.setFillStyle(canvas::kFillTransparent);
    pic.setDrawWidth(1);
    if (readFailed_ || valuesLeftOut_) {
      pic.setCurrentX(20);
      pic.setCurrentY(950);
      pic.Print(common::entriesNotRead());
    }
    pic.Refresh();
  });
}

}  // namespace zevaro::charts
