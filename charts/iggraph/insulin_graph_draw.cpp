// The insulin graph's drawing pipeline: the frame, the scale from the daily
// insulin sums, the grid, then the drawers of the chart type.
#include <QPointer>
#include <cmath>
#include <map>

#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_statistics.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr quint32 kWhite = 0x00FFFFFF;
// The scale of a chart without a usable maximum.
constexpr qint32 kDefaultScaleMax = 50;
constexpr qint32 kLargestScaleMax = 32767;

// A number of a row's column; none when it is empty or no number.
std::optional<double> fieldNumber(jet::Recordset& rows, const QString& column) {
  const QVariant value = rows.Fields(column);
  if (automation::errorState().failed() || !value.isValid() || value.isNull()) return std::nullopt;
  const automation::Conversion<double> number = automation::cDbl(value);
  if (!number) return std::nullopt;
  return number.value();
}

float millimetresInTwips(const QVariant& value) {
  const automation::Conversion<double> mm = automation::cDbl(value);
  return mm ? float(common::mm2twp(mm.value())) : 0.0f;
}

}  // namespace

void InsulinGraph::SetGridParams() {
  gridParams_.ShowTargetArea = 0;
  gridParams_.targetmin = 0;
  gridParams_.targetmax = 0;
  gridParams_.colorTargetArea = 0;
  gridParams_.datefrom = datefrom_;
  gridParams_.DateUntil = DateUntil_;
  gridParams_.unit = 0;
  gridParams_.BackColorGraph = BackColorGraph_;
  // The right title names the units of the left axis, so its labels are the
  // value axis's own.
  gridParams_.rightMirrorsLeft = true;
}

std::optional<qint16> InsulinGraph::chartType() const {
  // An empty chart type is the daily sums.
  if (!ChartTypeIG_.isValid() || ChartTypeIG_.isNull()) return igBarSum;
  if (ChartTypeIG_.metaType().id() == QMetaType::QString && ChartTypeIG_.toString().isEmpty())
    return igBarSum;
  const automation::Conversion<std::int16_t> type = automation::cInt(ChartTypeIG_);
  if (!type) return std::nullopt;
  return type.value();
}

bool InsulinGraph::activitiesShown() const {
  const QVariant& v = ShowActivities_;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  const automation::Conversion<double> number = automation::cDbl(v);
  return number && number.value() == -1;
}

bool InsulinGraph::anyInsulinShown() const {
  return ShowInsulin1_ || ShowInsulin2_ || ShowInsulinRapid_;
}

QString InsulinGraph::scaleQuery() const {
  return database::SQL_Insulin_Sum(0, 0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
}

void InsulinGraph::setScaleFromDailySums() {
  qint32 top = 0;
  database::RecordsetSlot& slot = database::objRecordset();
  database::db_OpenRecordset(database::objDatabase(), slot, scaleQuery(), 2);
  // The scale of a period whose sums could not all be read is no scale of it.
  const bool read = !automation::errorState().failed() && slot && rowsReadWhole(*slot);
  if (!read) noteReadFailed();
  if (read) {
    // A day may have a row of each table (the insulin and the pump table's):
    // its bar stands on all of them.
    std::map<double, double> dayUnits;
    for (jet::Recordset& rows = *slot; !rows.isEOF(); rows.MoveNext()) {
      // A day with entries of some groups only has no sum of the others:
      // those parts count as 0 rather than dropping the day from the scale.
      const std::optional<double> bolus = fieldNumber(rows, QStringLiteral("bolusie"));
      const std::optional<double> basal = fieldNumber(rows, QStringLiteral("basalie"));
      const std::optional<double> rapid = fieldNumber(rows, QStringLiteral("rapidie"));
      if (!bolus && !basal && !rapid) continue;
      const double key = fieldNumber(rows, QStringLiteral("vdate")).value_or(0);
      dayUnits[key] += bolus.value_or(0) + basal.value_or(0) + rapid.value_or(0);
    }
    for (const auto& [key, units] : dayUnits) {
      const automation::Conversion<std::int16_t> day = automation::cInt(units + 10);
      if (day && day.value() > top) top = day.value();
    }
  }
  automation::errorState().clear();
  if (igAutoScale_) {
    while (top % 10 != 0) ++top;
  } else if (const automation::Conversion<std::int32_t> fixed = automation::cLng(igScaleMax_)) {
    top = fixed.value();
  }
  // A maximum below 1 has no scale to draw on; one beyond the grid's number
  // range is held at its end.
  if (top < 1) top = kDefaultScaleMax;
  gridParams_.scalemax = qint16(std::min(top, kLargestScaleMax));
}

void InsulinGraph::draw(short mode) {
  automation::runOperation(this, drawingWork(mode), [&] {
    if (DatabaseName_.isEmpty()) return;
    const bool onScreen = mode == 0;
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginDrawing();
    beginReads(DatabaseName_);
    if (database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) != 0)
      noteReadFailed();
    SetGridParams();
    const quint32 rememberedBackColorGraph = BackColorGraph_;
    // The host may destroy the chart in its answer to a status or to a
    // property the drawing changes (the graph's back colour): the drawing ends there.

    if (onScreen) {
      fitGraphToControl();
      beginScreenPicture(database::EntryFile::named(DatabaseName_), pictureFrameNow());
      screenFrame_ = ScreenFrame{};
      resetIcons();
    } else {
      // The off-screen picture keeps its designed size.
      fitPrintoutToDesign();
      setBackColorGraph(kWhite);
    }
    canvas::Canvas& target = onScreen ? graph() : printout();
    chartReady_ = false;
    // Setting the back colour clears the screen picture as well; an off-screen
    // drawing leaves the chart on the screen as it is.
    if (onScreen)
      graph().setBackColor(BackColor_);
    else
      target.Cls();
    graph().setDrawWidth(1);
    setBusy(true);

    const std::optional<qint16> type = chartType();
    const bool barChart = type && *type >= igBarSum && *type <= igBarMinMaxAVG;
    if (type && *type >= igBarSum && *type <= igDayPump) {
      gridParams_.AxisTitleLeft = common::loadres(1021).value_or(gridParams_.AxisTitleLeft);
    }
    drawing::GridMode gridMode = drawing::gridPeriod;
    if (barChart) {
      nDays_ = calendarDays(datefrom_, DateUntil_);
      setScaleFromDailySums();
      gridParams_.AxisTitleRight =
          AxisY2_ != 0 ? common::loadres(1021).value_or(gridParams_.AxisTitleRight) : QString();
      database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
      drawing::draw_grid(gridParams_, target, gridMode, true);
      if (onScreen) {
        screenFrame_ = frameNow();
        screenFrame_.bars = true;
      }

      // Each series tells its progress: the host may destroy the chart in its
      // answer, and the drawing ends there.
      if (anyInsulinShown()) DrawInsulin(*type, target);
      if (ShowIntakes_) DrawIntakes(*type, target);
      if (activitiesShown()) {
        setProgressText(1022);
        picSport_->draw(target, gridParams_, iconPeriod(false), this);
      }
      if (ShowMedicalData_) {
        setProgressText(1022);
        picMedical_->draw(target, gridParams_, iconPeriod(true), this);
      }
      if (ShowBattery_) DrawPumpEvents(kBatteryChange, target);
      if (ShowTube_) DrawPumpEvents(kTubeChange, target);
      if (ShowCartridge_) DrawPumpEvents(kCartridgeChange, target);
    } else if (type && *type == igStdDay) {
      if (anyInsulinShown() || ShowIntakes_) DrawStdDayStats(target);
    } else if (type && *type == igStdDayPump) {
      DrawPumpProfile(target);
    } else if (type && *type == igDayPump) {
      // The grid alone, on the scale of the previous drawing.
      if (gridParams_.scalemax < 1) gridParams_.scalemax = qint16(kDefaultScaleMax);
      drawing::draw_grid(gridParams_, target, gridMode, true);
    }
    // No connection outlives the drawing.
    CleanUp();

    setBackColorGraph(rememberedBackColorGraph);
    chartReady_ = true;
    if (onScreen) keepScreenGrid();
    setBusy(false);
    sayReadResult(onScreen ? Drawn::Screen : Drawn::Printout);
    target.Refresh();
  });
}

void InsulinGraph::PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid) {
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    if (!page) return;
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginDrawing();
    beginReads(DatabaseName_);
    if (database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) != 0)
      noteReadFailed();
    gridParams_ = drawing::GridParams{};
    gridParams_.box.left = millimetresInTwips(lXm);
    gridParams_.box.top = millimetresInTwips(lYm);
    gridParams_.box.width = millimetresInTwips(lWm);
    gridParams_.box.height = millimetresInTwips(lHm);
    SetGridParams();
    chartReady_ = false;

    const std::optional<qint16> type = chartType();
    if (type && *type == igStdDay) {
      gridParams_.AxisTitleLeft = common::loadres(1021).value_or(QString());
      // The page prints what the screen draws: rapid boluses shown alone too.
      if (anyInsulinShown() || ShowIntakes_) PrintStdDayStats(*page);
      CleanUp();
      sayReadResult(Drawn::Paper);
      return;
    }
    if (!type || *type < igBarSum || *type > igBarMinMaxAVG) {
      // The pump charts have no paper form.
      CleanUp();
      sayReadResult(Drawn::Paper);
      return;
    }
    nDays_ = calendarDays(datefrom_, DateUntil_);
    setScaleFromDailySums();
    gridParams_.AxisTitleLeft = common::loadres(1021).value_or(QString());
    gridParams_.AxisTitleRight = AxisY2_ != 0 ? common::loadres(1021).value_or(QString()) : QString();
    if (const auto caption = common::loadres(2008)) page->setAbortCaption(*caption);
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());

    // The caller's NoGrid is handed on, so that a True leaves the grid out.
    gridParams_.NoGrid = NoGrid;
    drawing::GridMode gridMode = drawing::gridPeriod;
    drawing::print_grid(gridParams_, *page, gridMode, 0);

    if (anyInsulinShown()) PrintInsulin(igBarSum, *page);
    if (ShowIntakes_) PrintIntakes(*page);
    if (activitiesShown()) {
      setProgressText(1023);
      picSport_->print(*page, gridParams_, iconPeriod(false), this);
    }
    if (ShowMedicalData_) {
      setProgressText(1023);
      picMedical_->print(*page, gridParams_, iconPeriod(true), this);
    }
    if (ShowBattery_) PrintPumpEvents(kBatteryChange, *page);
    if (ShowTube_) PrintPumpEvents(kTubeChange, *page);
    if (ShowCartridge_) PrintPumpEvents(kCartridgeChange, *page);
    page->setPenColor(0);
    page->setBrushColor(0);
    sayReadResult(Drawn::Paper);
  });
}

}  // namespace zevaro::charts
