// The blood-pressure chart's answer to the mouse on `graph`: the day column,
// data points found by the colour under the pointer, their tool tip and edit
// dialog, and the zoom to a dragged range of days.
#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QTime>
#include <cmath>

#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/therapy_bars.h"
#include "charts/framework/zoom.h"
#include "common/entry_kinds.h"
#include "common/language_text.h"
#include "common/units.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"

namespace zevaro::charts {

namespace {

constexpr double kMinutesPerDay = 1440;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr qint16 kEntryPressure = 1;
constexpr qint16 kEntryInsulin = 2;
constexpr qint16 kEntryMeal = 3;

QString shortTime(automation::OleDate time) {
  return automation::LocaleConventions::current().shortTime(automation::oleToTime(time));
}

QString text(int number) {
  return common::loadres(number).value_or(QString());
}

bool isInsulinSeries(qint16 series) {
  return series == kSeriesBolus || series == kSeriesBasal || series == kSeriesRapid;
}

bool isPressureSeries(qint16 series) {
  return series == kSeriesSystolic || series == kSeriesDiastolic || series == kSeriesPulse;
}

}  // namespace

void PressureChart::raiseMoveDataPoint(qint16 type) {
  automation::emitToHost(this, &PressureChart::MouseMoveDataPoint, type, point_.id, point_.date, point_.time,
                         point_.value, point_.comment);
}

QString PressureChart::dateText() const {
  return nDays_ > 0 ? QStringLiteral(" ") + chartDate(point_.date) : QString();
}

void PressureChart::showToolTip(qint16 kind, double x, double y, const QString& caption) {
  tip_ = tipEntry(kind, point_, drawnFile(DatabaseName_));
  toolTip_->setText(caption);
  toolTip_->move(x + 5, y + 5);
  toolTip_->show();
  toolTip_->raise();
}

bool PressureChart::edit(qint16 kind) {
  return editChartEntry(this, currentEntryFile(point_, point_.id, drawnFile(DatabaseName_)), kind, point_.id,
                        point_.date, point_.date, point_.time, point_.time, point_.locked);
}

void PressureChart::placeDayColumn(double x, bool shown) {
  const double day = std::floor(x / kMinutesPerDay) * kMinutesPerDay;
  marquee_->place(day, drawnGrid().scalemax, kMinutesPerDay, drawnGrid().scalemax);
  marquee_->setVisible(shown);
  if (shown) marquee_->raise();
}

void PressureChart::graphMouseMove(int button, int shift, double x, double y) {
  // The picture shown, whatever period or type was written since: only the
  // line charts have the period along x.
  const DrawnFrame frame = drawnFrame(frameNow());
  if (frame.chartType > bpChartLineWrapper) return;
  toolTip_->hide();
  CurrentDate_ = chartMoment(frame.from, automation::roundHalfEven(x));
  // The move is about the picture under the pointer when it came: when the
  // host draws the picture anew in its answer, the move shows and looks up
  // nothing more, and the user's next move reads the new picture.
  const quint64 picture = drawnMarks().drawings();
  // The host may destroy the chart in its answer.
  automation::emitToHost(this, &PressureChart::MouseMove, short(button), short(shift), float(x), float(y));
  const auto redrawn = [&] { return drawnMarks().drawings() != picture; };
  if (redrawn()) return;
  point_.series = kSeriesNone;
  point_.id = 0;
  point_.value = 0;
  point_.comment.clear();
  if (!chartReady_) return;

  const quint32 color = quint32(graph().Point(x, y));
  nDays_ = calendarDays(frame.from, frame.until);
  const double day = std::floor(x / kMinutesPerDay);
  if (ShowMarquee_ && nDays_ > 1 && day >= 0 && day <= nDays_) {
    placeDayColumn(x, true);
  } else {
    marquee_->hide();
    lblmMarquee_->hide();
  }
  CurrentDataType_ = -1;
  CurrentID_ = 0;
  pointIsPulse_ = false;
  setCursor(Qt::ArrowCursor);

  if (Zoom_ && zooming_) {
    if (x > bouncing_->left()) bouncing_->setWidth(x - bouncing_->left());
    lblmMarquee_->setText(chartDate(chartMoment(frame.from, std::round(bouncing_->left()))) +
                          QStringLiteral("- ") + chartDate(chartMoment(frame.from, std::round(x))));
    lblmMarquee_->move(bouncing_->left(), bouncing_->top());
    lblmMarquee_->show();
  } else {
    lblmMarquee_->hide();
  }

  if (!ShowDataToolTip_) return;
  // The entry drawn under the pointer; the colour there only chooses between
  // entries drawn at one spot.
  const DrawnMark* mark = drawnMarks().at(x, y, color);
  if (mark == nullptr) return;
  toolTip_->hide();
  setCursor(Qt::PointingHandCursor);
  const double when = CurrentDate_;

  if (isInsulinSeries(mark->series)) {
    // The rapid outline reads as the bolus units it frames.
    const qint16 kind = mark->series == kSeriesBasal ? kSeriesBasal : kSeriesBolus;
    const bool found = findDrawnEntry(*mark, kind, when, y);
    if (found) {
      CurrentDataType_ = kEntryInsulin;
      CurrentID_ = point_.id;
    }
    point_.series = kind;
    raiseMoveDataPoint(kind);
    // The host may draw the picture anew in its answer: the entry's tip then
    // stands over nothing of it.
    if (redrawn()) return;
    if (found && point_.value > 0)
      showToolTip(kEntryInsulin, x, y,
                  dateText() + QStringLiteral(" ") + shortTime(point_.time) + QStringLiteral("  ") +
                      common::amountText(point_.value) + QStringLiteral(" ") + text(1033) +
                      QStringLiteral(" ") + point_.desc);
  } else if (mark->series == kSeriesMeal) {
    if (findDrawnEntry(*mark, kSeriesMeal, when, y / kUnitHeight)) {
      CurrentDataType_ = kEntryMeal;
      CurrentID_ = point_.id;
      point_.series = kSeriesMeal;
      raiseMoveDataPoint(kSeriesMeal);
      if (redrawn()) return;
      showToolTip(kEntryMeal, x, y,
                  dateText() + QStringLiteral(" ") + shortTime(point_.time) + QStringLiteral(" ") +
                      common::amountText(point_.value) + QStringLiteral(" ") + text(1034));
    }
  } else if (isPressureSeries(mark->series)) {
    const qint16 kind = mark->series;
    const QString label = text(kind == kSeriesSystolic    ? 5106
                               : kind == kSeriesDiastolic ? 5104
                                                          : 5523) +
                          QStringLiteral(" ");
    if (findDrawnEntry(*mark, kind, when, y)) {
      CurrentDataType_ = kEntryPressure;
      pointIsPulse_ = kind == kSeriesPulse;
      CurrentID_ = point_.id;
      point_.series = kEntryPressure;
      raiseMoveDataPoint(kEntryPressure);
      if (redrawn()) return;
      const QString unit = kind == kSeriesPulse ? QStringLiteral(" P /min") : QStringLiteral(" mmHg");
      showToolTip(kEntryPressure, x, y,
                  dateText() + QStringLiteral("  ") +
                      automation::oleFormat(point_.time, QStringLiteral("hh:mm")) + QStringLiteral(" ") +
                      label + QLocale().toString(point_.value) + unit);
    }
  }
  // The tool tip ends inside the plot.
  const double width = graph().TextWidth(toolTip_->text());
  if (toolTip_->left() + width > drawnGrid().xextent) toolTip_->setLeft(drawnGrid().xextent - width);
}

void PressureChart::graphMouseDown(int button, int shift, double x, double y) {
  if (!chartReady_) return;
  toolTip_->hide();
  if (button == kRightButton) {
    openMenu();
    return;
  }
  if (drawnFrame(frameNow()).chartType > bpChartLineWrapper) return;
  const quint32 color = quint32(graph().Point(x, y));
  const double when = CurrentDate_;

  const auto finishEdit = [this](qint16 entryKind) {
    if (!EditOnClick_ || point_.locked) return false;
    if (edit(entryKind)) automation::emitToHost(this, &PressureChart::DataModified);
    return true;
  };
  // Only an entry drawn under the pointer is reported and edited.
  if (const DrawnMark* mark = drawnMarks().at(x, y, color)) {
    if (isInsulinSeries(mark->series)) {
      const qint16 kind = mark->series;
      const bool found = findDrawnEntry(*mark, kind, when, y);
      automation::emitToHost(this, &PressureChart::ClickDataPoint, 0, kind, point_.id, point_.date,
                             point_.time, point_.value, point_.comment);
      if (found && finishEdit(kEntryInsulin)) return;
    } else if (mark->series == kSeriesMeal) {
      if (findDrawnEntry(*mark, kSeriesMeal, when, y / kUnitHeight)) {
        CurrentDataType_ = kEntryMeal;
        CurrentID_ = point_.id;
        raiseMoveDataPoint(kSeriesMeal);
        if (finishEdit(kEntryMeal)) return;
      }
    } else if (isPressureSeries(mark->series)) {
      if (findDrawnEntry(*mark, mark->series, when, y)) {
        CurrentDataType_ = kEntryPressure;
        pointIsPulse_ = mark->series == kSeriesPulse;
        CurrentID_ = point_.id;
        raiseMoveDataPoint(kEntryPressure);
        if (finishEdit(kEntryPressure)) return;
      }
    }
  }

  if (ShowMarquee_) {
    if (x > 0 && x < drawnGrid().xextent) placeDayColumn(x, true);
  } else {
    marquee_->hide();
  }
  // A zoom starts only inside the plot: a press beside it has no day to start from.
  if (button == kLeftButton && shift == 1 && Zoom_ && nDays_ > 0 && zoomStartsAt(x, drawnGrid().xextent)) {
    setShowMarquee(true);
    zooming_ = true;
    bouncing_->place(std::floor(x / kMinutesPerDay) * kMinutesPerDay, drawnGrid().scalemax, kMinutesPerDay,
                     drawnGrid().scalemax);
    bouncing_->show();
  }
}

void PressureChart::graphMouseUp(int button, int, double x, double) {
  const DrawnFrame frame = drawnFrame(frameNow());
  if (frame.chartType > bpChartLineWrapper || !chartReady_ || button != kLeftButton || !zooming_) return;
  zooming_ = false;
  bouncing_->hide();
  setShowMarquee(false);
  // The zoom takes days of the picture shown.
  zoomHistory_->push({frame.from, frame.until});
  menu_->showZoomBack(zoomBackCaption(zoomHistory_->newest()));
  const ChartPeriod period = zoomedPeriod(frame.from, bouncing_->left(), x, drawnGrid().xextent);
  // Both ends are written before the host hears of either.
  changeThenTell([&] {
    setdatefrom(period.from);
    setDateUntil(period.until);
  });
  // The host may destroy the chart in its answer to BoundingBoxChanged.
  automation::emitToHost(this, &PressureChart::BoundingBoxChanged, datefrom_, DateUntil_);
  draw(0);
}

}  // namespace zevaro::charts
