// The blood-pressure chart's drawing pipeline on the screen and on paper.
#include <QPointer>
#include <QVariant>

#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "database/sql_statistics.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

namespace {

// Draws the chart to the visible graph, to an off-screen picture or to a printer page. Both entry
// points, draw and PrintGraph, run as a guarded operation, fill the shared gridParams_, settle the
// top of the scale and then draw the pressure series before the overlays. The scale comes from a
// fixed maximum or from a statistics query read through the library-wide recordset, so it is
// worked out before the series are drawn. chartReady_ is false while a picture is being made, and
// the outcome of the reads is reported at the end.
constexpr canvas::OleColor kWhite = 0x00FFFFFF;
// Lowest tops of the scale: the automatic screen and paper scales, and the
// printed chart whatever its scale.
constexpr qint32 kScreenScaleFloor = 90;
// Only the starting floor for paper: PrintGraph afterwards lifts a lower result to
// kPrintedScaleMin.
constexpr qint32 kPaperScaleFloor = 50;
constexpr qint32 kPrintedScaleMin = 150;

// A value that cannot be converted to a number counts as 0 mm.
double millimetres(const QVariant& value) {
  return automation::cDbl(value).valueOr(0);
}

// The highest number among the first row's columns of the library-wide
// recordset; none when the query did not open or every column is empty.
std::optional<double> highestOf(const QStringList& columns) {
  // A reference to the shared slot, not a copy: the caller must have opened its query just before,
  // and no other query may come in between.
  database::RecordsetSlot& rows = database::objRecordset();
  if (automation::errorState().failed() || !rows || rows->isEOF()) return std::nullopt;
  std::optional<double> highest;
  for (const QString& column : columns) {
    const QVariant value = rows->Fields(column);
    // A column that cannot be read is skipped. The error is cleared so that it neither spoils the
    // check for the next column nor outlives this function.
    if (automation::errorState().failed()) {
      automation::errorState().clear();
      continue;
    }
    // A null means there was no reading to take a maximum of. With null, 142 and 88 in three
    // columns the result is 142.
    if (value.isNull()) continue;
    // The first number is taken whatever its size, even 0, because there is nothing yet to compare
    // it with.
    if (const auto number = automation::cDbl(value); number && (!highest || number.value() > *highest))
      highest = number.value();
  }
  return highest;
}

}  // namespace

// Copies the chart's settings into gridParams_ but leaves the box, the scale maximum and the axis
// titles alone. Callers may therefore set the box beforehand, while a changed plot colour has to
// be set afterwards.
void PressureChart::SetGridParams() {
  gridParams_.unit = 0;
  gridParams_.datefrom = datefrom_;
  gridParams_.DateUntil = DateUntil_;
  gridParams_.bpShowTargetArea = bpShowTargetArea_;
  gridParams_.systargetmin = bpSysTargetMin_;
  gridParams_.systargetmax = bpSysTargetMax_;
  gridParams_.diatargetmin = bpDiaTargetMin_;
  gridParams_.diatargetmax = bpDiaTargetMax_;
  gridParams_.colorTargetArea = targetBandColor(colorBPTargetArea_);
  gridParams_.BackColorGraph = BackColorGraph_;
}

// Sets lScaleMax_ and, from it, the maximum in gridParams_. The columns name the statistics maxima
// that count for an automatic scale; a fixed scale ignores them and the database.
void PressureChart::setScale(const QStringList& columns, qint32 floor, bool databaseOpen) {
  if (!bpAutoScale_) {
    // A fixed maximum below 1 has no scale to draw: the floor stands in for it.
    lScaleMax_ = bpScaleMax_ < 1 ? floor : bpScaleMax_;
  } else {
    std::optional<double> highest;
    const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
    // A named database that did not open counts as a failed read; an empty name means there is
    // nothing to read and is not reported.
    if (patient && !databaseOpen && !DatabaseName_.isEmpty()) noteReadFailed();
    if (patient && databaseOpen) {
      database::db_OpenRecordset(
          database::objDatabase(), database::objRecordset(),
          database::SQL_PressureStats(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_), 2);
      if (automation::errorState().failed() || !database::objRecordset()) noteReadFailed();
      highest = highestOf(columns);
    }
    // highest is still empty here when the patient number does not convert, the database is closed
    // or the query gave no number. The earlier maximum and the floor are passed along for that
    // case as well.
    lScaleMax_ = autoScaleTop(highest, lScaleMax_, floor);
  }
  // The grid holds a 16-bit maximum. A value outside that range, such as 40000, would wrap, so the
  // grid then keeps the maximum it had.
  if (lScaleMax_ >= -32768 && lScaleMax_ <= 32767) gridParams_.scalemax = qint16(lScaleMax_);
}

// Lists the query texts under the same switches, and in the same order, as draw uses them. A
// series added or reordered there needs the same change here.
QStringList PressureChart::drawQueries() const {
  QStringList texts;
  const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
  if ((ShowSystole_ || ShowDiastole_) && bpAutoScale_ && patient)
    texts << database::SQL_PressureStats(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_);
  if (ShowPressure_) texts << (ChartTypeBP_ == bpChartDailyBar ? dailyRangeQuery() : pressureQuery());
  if (overlaysShown()) {
    // Both insulins together need one query of kind 0; kinds 1 and 2 each fetch a single one.
    if (ShowInsulin1_ && ShowInsulin2_) {
      texts << insulinEntriesQuery(0, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
    } else {
      if (ShowInsulin1_)
        texts << insulinEntriesQuery(1, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
      if (ShowInsulin2_)
        texts << insulinEntriesQuery(2, PatientID_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
    }
    if (ShowIntakes_) texts << intakesQuery();
    if (ShowActivities_)
      texts << database::SQL_activities(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_);
    if (ShowMedicalData_)
      texts << database::SQL_medicaldata(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_);
  }
  // Drops queries that came back without text; a null and an empty QString compare equal, so both
  // go.
  texts.removeAll(QString());
  return texts;
}

void PressureChart::draw(short mode) {
  automation::runOperation(this, drawingWork(mode), [&] {
    // Mode 0 is the screen; any other value draws the off-screen picture.
    const bool onScreen = mode == 0;
    // Kept in a local so that the hold lasts until the drawing ends.
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginDrawing();
    SetGridParams();
    // Off screen the visible chart and the published properties stay as they
    // are; the off-screen picture has a white plot and the control's size.
    if (onScreen) {
      fitGraphToControl();
      beginScreenPicture(database::EntryFile::named(DatabaseName_), frameNow());
      sport_->reset();
      medical_->reset();
    } else {
      // The off-screen picture keeps its size of 2895 x 855 twips.
      fitPrintoutToDesign();
      // Must follow SetGridParams, which would put the chart's own plot colour back.
      gridParams_.BackColorGraph = kWhite;
    }
    canvas::Canvas& target = onScreen ? graph() : printout();
    chartReady_ = false;
    if (onScreen) {
      // Setting the back colour clears the picture as well.
      graph().setBackColor(BackColor_);
      graph().setDrawWidth(1);
    } else {
      target.Cls();
    }
    gridParams_.bpShowTargetArea = bpShowTargetArea_;
    // Comes before setScale, since that can already note a failed read for the result reported at
    // the end.
    beginReads(DatabaseName_);

    if (ShowDiastole_ || ShowSystole_) {
      // A missing text leaves the left title as it was, while a missing right title becomes empty.
      gridParams_.AxisTitleLeft = common::loadres(3000).value_or(gridParams_.AxisTitleLeft);
      gridParams_.AxisTitleRight = ShowPulse_ ? common::loadres(3001).value_or(QString()) : QString();
    } else {
      gridParams_.AxisTitleRight.clear();
      // With no pressure on the left axis, the pulse title moves there from the right.
      if (ShowPulse_) gridParams_.AxisTitleLeft = common::loadres(3001).value_or(gridParams_.AxisTitleLeft);
    }

    // Without systolic or diastolic pressure no statistics are queried: the maximum is fixed at 90
    // and the target band is hidden, overriding the setting copied above.
    if (!ShowSystole_ && !ShowDiastole_) {
      gridParams_.scalemax = kScreenScaleFloor;
      gridParams_.bpShowTargetArea = false;
    } else {
      const bool opened =
          database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) == 0;
      // Asks for the systolic maximum even when only the diastolic series is shown; PrintGraph
      // instead picks its columns by the series on the page.
      setScale({QStringLiteral("MaxValueSys")}, kScreenScaleFloor, opened);
      CleanUp();
    }

    // Each series tells its progress: the host may destroy the chart in its
    // answer, and the drawing ends there.
    if (!DatabaseName_.isEmpty()) {
      if (ShowPressure_) DrawPressure(target);
      if (overlaysShown()) {
        if (ShowInsulin1_ && ShowInsulin2_) {
          DrawInsulin(0, target);
        } else {
          if (ShowInsulin1_) DrawInsulin(1, target);
          if (ShowInsulin2_) DrawInsulin(2, target);
        }
        if (ShowIntakes_) DrawIntakes(target);
        if (ShowActivities_) DrawActivities(target);
        if (ShowMedicalData_) DrawMedicalData(target);
      }
    }

    chartReady_ = true;
    // Only a screen drawing may be kept, because an off-screen one has replaced the plot colour in
    // gridParams_ with white.
    if (onScreen) keepScreenGrid();
    sayReadResult(onScreen ? Drawn::Screen : Drawn::Printout);
    setBusy(false);
    target.Refresh();
  });
}

void PressureChart::PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                               const QVariant& lHm, bool) {
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    // An object that is not a printer ends the call here, before any chart state has changed.
    if (!page) return;
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginDrawing();
    const bool opened =
        database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) == 0;
    // Starts from fresh parameters so that titles and scale of an earlier screen drawing do not
    // reach the paper. The box set next survives SetGridParams, which does not touch it.
    gridParams_ = drawing::GridParams{};
    gridParams_.box.left = float(common::mm2twp(millimetres(lXm)));
    gridParams_.box.top = float(common::mm2twp(millimetres(lYm)));
    gridParams_.box.width = float(common::mm2twp(millimetres(lWm)));
    gridParams_.box.height = float(common::mm2twp(millimetres(lHm)));
    SetGridParams();
    chartReady_ = false;

    // Whether the database opened is already held in opened. An error left standing would make
    // setScale take its own query for a failed one.
    automation::errorState().clear();
    beginReads(DatabaseName_);
    // The printed scale reaches the highest reading of every series the page
    // shows, so that no reading is cut at the top of the box.
    // Only the line charts draw the pulse; the other chart types draw the
    // systolic and diastolic pressure alone.
    const bool pulseDrawn =
        ShowPressure_ && ShowPulse_ && (ChartTypeBP_ == bpChartLine || ChartTypeBP_ == bpChartLineWrapper);
    QStringList shownColumns;
    if (ShowPressure_) {
      if (ShowSystole_) shownColumns << QStringLiteral("MaxValueSys");
      if (ShowDiastole_) shownColumns << QStringLiteral("MaxValueDia");
      if (pulseDrawn) shownColumns << QStringLiteral("MaxValuePulse");
    }
    // With no pressure series on the page the diastolic maximum stands in, so that setScale still
    // has a column to read.
    if (shownColumns.isEmpty()) shownColumns << QStringLiteral("MaxValueDia");
    setScale(shownColumns, kPaperScaleFloor, opened);
    // A maximum of 120 is printed as 150, while 180 stays. This applies to a fixed scale too.
    if (gridParams_.scalemax < kPrintedScaleMin) gridParams_.scalemax = kPrintedScaleMin;

    const bool barsShown = ShowInsulin1_ || ShowInsulin2_ || ShowIntakes_;
    // The right title needs both a second axis and at least one bar series; otherwise it is empty.
    gridParams_.AxisTitleRight =
        AxisY2_ != 0 && barsShown ? common::loadres(1021).value_or(QString()) : QString();
    const QString unit = ShowSystole_ || ShowDiastole_ || ShowMAP_ ? QStringLiteral("mmHg") : QString();
    const QString pulse = pulseDrawn ? common::loadres(3001).value_or(QString()) : QString();
    // The dash appears only between two non-empty parts: unit and pulse give "mmHg - " plus the
    // pulse text, and either one alone stands without it.
    gridParams_.AxisTitleLeft =
        unit.isEmpty() || pulse.isEmpty() ? unit + pulse : unit + QStringLiteral(" - ") + pulse;
    if (const auto caption = common::loadres(2008)) page->setAbortCaption(*caption);
    // The statistics are no longer needed, as the scale has been taken from them before the series
    // start their own reads.
    CleanUp();

    if (ShowPressure_) PrintPressure(*page);
    if (overlaysShown()) {
      if (ShowInsulin1_ && ShowInsulin2_) {
        PrintInsulin(0, *page);
      } else {
        if (ShowInsulin1_) PrintInsulin(1, *page);
        if (ShowInsulin2_) PrintInsulin(2, *page);
      }
      if (ShowIntakes_) PrintIntakes(*page);
      if (ShowActivities_) PrintActivities(*page);
      if (ShowMedicalData_) PrintMedicalData(*page);
    }

    // Pen and brush go back to colour 0, so that what is drawn on the page next does not inherit
    // the colours of the last series.
    page->setPenColor(0);
    page->setBrushColor(0);
    CleanUp();
    sayReadResult(Drawn::Paper);
  });
}

}  // namespace zevaro::charts
