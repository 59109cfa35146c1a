// The analysis chart's drawing pipeline: from the properties to the frame,
// the scale, the renderer of the chosen analysis and the limit lines.
#include <QPointer>

#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "drawing/screen_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

namespace {

constexpr quint32 kWhite = 0x00FFFFFF;
constexpr qint32 kScaleFloor = 50;
const QString kSensorReadings = QStringLiteral("255");
const QString kMeterReadings = QStringLiteral("0,1,2,3");

}  // namespace

void AnalyzingChart::SetGridParams() {
  gridParams_.ShowTargetArea = bgShowTargetArea_;
  gridParams_.targetmin = bgTargetmin_;
  gridParams_.targetmax = bgTargetmax_;
  // The new-instance colour is drawn as a pale band; the property keeps it.
  gridParams_.colorTargetArea = targetBandColor(colorBGTargetArea_);
  gridParams_.BackColorGraph = BackColorGraph_;
  gridParams_.datefrom = datefrom_;
  gridParams_.DateUntil = DateUntil_;
  if (const auto unit = automation::cInt(bgUnit_)) gridParams_.unit = unit.value();
}

jet::Recordset* AnalyzingChart::drawingRows(const QString& sql) const {
  jet::Recordset* rows = analysis::openRows(sql);
  if (!rows && !sql.isEmpty()) noteReadFailed();
  return rows;
}

void AnalyzingChart::letHostEventsRun() {
  const drawing::GridParams printing = drawing::CurrentGridParams();
  {
    const database::HostTurn host;
    ui::letEventsRun();
  }
  drawing::CurrentGridParams() = printing;
}

std::optional<qint16> AnalyzingChart::patient() const {
  if (!PatientID_.isValid() || PatientID_.isNull()) return qint16(0);
  // One file holds one patient: whatever number a writer stored with an
  // entry (none, 0 or the host's), the chart of the file's patient counts
  // every entry of the file.
  if (!automation::cInt(PatientID_)) {
    // No patient's entries can be read: the drawing or the statistics that
    // asked say so, rather than show an empty picture or no readings as the
    // patient's.
    noteReadFailed();
    return std::nullopt;
  }
  return qint16(0);
}

std::optional<qint16> AnalyzingChart::drawnPatient() const {
  return drawnMarks().file().empty() ? patient() : drawnPatient_;
}

void AnalyzingChart::setScaleTop(qint32 paperZero) {
  if (bgAutoScale_) {
    std::optional<double> highest;
    if (const std::optional<qint16> who = patient()) {
      const QString sql = database::SQL_GlucoseMax(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                   Criteria_, Days_, QString());
      highest = analysis::singleNumber(drawingRows(sql), QStringLiteral("lmax"));
    }
    ScaleTop_ = autoScaleTop(highest, ScaleTop_, kScaleFloor);
  } else {
    ScaleTop_ = bgscalemax_ == 0 ? paperZero : bgscalemax_;
  }
  gridParams_.scalemax = qint16(ScaleTop_);
}

void AnalyzingChart::draw(short mode) {
  automation::runOperation(this, drawingWork(mode), [&] {
    if (DatabaseName_.isEmpty()) return;
    // A paper drawing lets events run; the screen waits for its end.
    if (printing_ && mode == 0) {
      screenDrawPending_ = true;
      return;
    }
    const auto held = holdInputs(inputs(), DatabaseName_);
    SetGridParams();
    // Each drawing shows the caption and axis titles its analysis sets, none
    // that an earlier drawing or print of another analysis left in the record.
    gridParams_.caption.clear();
    gridParams_.AxisTitleLeft.clear();
    gridParams_.AxisTitleRight.clear();
    gridParams_.rightMirrorsLeft = false;
    // Any other target colour that is no colour value (the high byte neither 0
    // nor a system colour's) cannot fill the band: the screen shows none rather
    // than a black one.
    const quint32 colorKind = gridParams_.colorTargetArea >> 24;
    if (colorKind != 0 && colorKind != 0x80) gridParams_.ShowTargetArea = false;
    const bool onScreen = mode == 0;
    const quint32 rememberedBackColorGraph = BackColorGraph_;
    if (onScreen) {
      fitGraphToControl();
      beginScreenPicture(database::EntryFile::named(DatabaseName_), pictureFrameNow());
      drawnPatient_ = patient();
      shownHourCounts_ = {};
    } else {
      BackColorGraph_ = kWhite;
    }
    canvas::Canvas& target = onScreen ? graph() : printout();
    target.Cls();
    // The screen picture and its marks, limit lines and entries stay as they
    // were drawn while a drawing goes elsewhere: a mark answers only while the
    // picture it was drawn on is shown.
    if (onScreen) graph().setBackColor(BackColor_);
    chartReady_ = false;

    automation::errorState().clear();
    beginReads(DatabaseName_);
    database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true);
    if (graphtype_ < graphhourGlucoseTherapyPercent || graphtype_ == graphhourGlucoseWeekDay) setScaleTop(0);

    automation::errorState().clear();
    // The host may destroy the chart in its answer to a status text: the
    // drawing ends there.
    if (const auto text = common::loadres(2011)) setStatusText(*text);
    if (onScreen) {
      lineHypo_->hide();
      lineHyper_->hide();
    }

    if (!dispatchRenderer(target)) {
      // The grid could not be drawn: nothing more is drawn and the chart is
      // not ready, and no connection stays behind; the status text says
      // whether the entries could be read.
      CleanUp();
      BackColorGraph_ = rememberedBackColorGraph;
      sayReadResult(onScreen ? Drawn::Screen : Drawn::Printout);
      setBusy(false);
      target.Refresh();
      return;
    }
    CleanUp();
    chartReady_ = true;
    BackColorGraph_ = rememberedBackColorGraph;
    if (onScreen) {
      keepScreenGrid();
      placeLimitLines();
      shownHourCounts_ = HourlyStats_.nHourCount;
    }
    // A renderer whose entries could not be read leaves that notice behind.
    sayReadResult(onScreen ? Drawn::Screen : Drawn::Printout);
    setBusy(false);
    target.Refresh();
  });
}

bool AnalyzingChart::dispatchRenderer(canvas::Canvas& target) {
  // Both passes: the sensor readings first (when shown), then the meter readings.
  const auto bothPasses = [&](auto&& render) {
    if (ShowGlucoseCont_) render(kSensorReadings);
    render(kMeterReadings);
  };
  // A grid whose value scale cannot be formed counts as failed.
  const auto gridFailed = [&] { return automation::errorState().failed() || gridParams_.scalemax == 0; };
  const auto title = [&](int number, const QStringList& inserts = {}) {
    if (const auto text = common::loadres(number, inserts)) gridParams_.AxisTitleLeft = *text;
  };
  drawing::GridMode gridMode = drawing::gridDay;
  switch (graphtype_) {
    case graphHourGlucose: {
      title(1004, {common::cvUnit(-1, qint16(gridParams_.unit), true, -1)});
      gridParams_.AxisTitleRight.clear();
      automation::errorState().clear();
      gridParams_.yfactor = 0;
      drawing::draw_grid(gridParams_, target, gridMode, Show24hMode_);
      if (gridFailed()) return false;
      bothPasses([&](const QString& list) { DrawHourGlucose(target, Show24hMode_, list); });
      if (&target == &graph()) {
        lineHypo_->setVisible(ShowGlucoseHypoLine_);
        lineHyper_->setVisible(ShowGlucoseHyperLine_);
      }
      break;
    }
    case graphHourGlucoseHiLoAvg:
      title(1005);
      automation::errorState().clear();
      gridParams_.yfactor = 0;
      drawing::draw_grid(gridParams_, target, gridMode, true);
      if (gridFailed()) return false;
      bothPasses([&](const QString&) { DrawHourGlucoseHiLoAvg(target); });
      break;
    case graphhourglucosepercent:
      gridParams_.xextent = 1440;
      title(1006);
      bothPasses([&](const QString&) { DrawHourGlucosePercent(target, 0); });
      break;
    case graphhourGlucoseTherapyPercent:
      gridParams_.xextent = 1440;
      // The shares below, within and above the limits, titled as on paper
      // (text 1007 names the glucose readings themselves).
      title(1017);
      bothPasses([&](const QString&) { DrawHourGlucoseTherapyPercent(target); });
      break;
    case graphhourGlucoseHypoPercent:
      gridParams_.xextent = 1440;
      bothPasses([&](const QString&) { DrawHourGlucoseHypoPercent(target); });
      break;
    case graphhourGlucoseHyperPercent:
      gridParams_.xextent = 1440;
      bothPasses([&](const QString&) { DrawHourGlucoseHyperPercent(target); });
      break;
    case graphhourGlucoseHypoHyperPercent:
      gridParams_.xextent = 1440;
      bothPasses([&](const QString&) { DrawHourGlucoseHypoHyperPercent(target); });
      break;
    case graphhourglucosePie:
      bothPasses([&](const QString&) { DrawGlucosePie(target); });
      break;
    case graphhourGlucoseHistograph:
      title(1006);
      bothPasses([&](const QString&) { DrawGlucoseHistograph(target); });
      break;
    case graphhourGlucoseWeekdaybar:
      bothPasses([&](const QString&) { DrawGlucoseWeekdayBar(target); });
      break;
    case graphhourInsulinBarPlain:
    case graphhourInsulinBarLS:
      gridParams_.xextent = 1440;
      DrawHourInsulinBars(target);
      break;
    case graphhourInsulinPie:
      DrawInsulinPie(target);
      break;
    case graphhourGlucoseWeekDay:
      gridMode = drawing::gridWeekdays;
      drawing::draw_grid(gridParams_, target, gridMode, true);
      bothPasses([&](const QString&) { DrawGlucoseWeekDay(target); });
      break;
    default:
      break;
  }
  return true;
}

void AnalyzingChart::placeLimitLines() {
  const double xe = gridParams_.xextent;
  const double yf = gridParams_.yfactor;
  lineHypo_->place(0, bgHypo_ * yf, xe, bgHypo_ * yf);
  lineHypo_->setColor(quint32(drawing::ShadeColor(qint32(colorBGHypo_))));
  lineHyper_->place(0, bgHyper_ * yf, xe, bgHyper_ * yf);
  lineHyper_->setColor(quint32(drawing::ShadeColor(qint32(colorBGHyper_))));
}

}  // namespace zevaro::charts
