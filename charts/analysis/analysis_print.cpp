// The analysis chart on a printed page: the box and scale of PrintGraph, and
// PrintGlucose's start hour, paper branch and common end.
#include <QPointer>
#include <QScopeGuard>

#include "charts/analysis/analysis_chart.h"
#include "common/units.h"
#include "database/connection.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// A fixed scale of 0 prints on this maximum.
constexpr qint32 kPaperScaleForZero = 300;

float millimetresInTwips(const QVariant& value) {
  const automation::Conversion<double> mm = automation::cDbl(value);
  return mm ? float(common::mm2twp(mm.value())) : 0.0f;
}

// Whether an analysis prints on paper (and so reads the file): analyses 0 to
// 10 but the pie.
bool printsOnPaper(short mode) {
  return mode >= AnalyzingChart::graphHourGlucose && mode <= AnalyzingChart::graphhourInsulinBarPlain &&
         mode != AnalyzingChart::graphhourglucosePie;
}

}  // namespace

void AnalyzingChart::drawAskedDuringPrint(const QPointer<AnalyzingChart>& chart) {
  // The print's own inputs have gone back to the host's values: the drawing
  // shows what the host names now. A print the host ended (its surface
  // deleted) leaves the drawing it asked for as well.
  if (!chart || chart->printing_ || !chart->screenDrawPending_) return;
  chart->screenDrawPending_ = false;
  chart->draw(0);
}

void AnalyzingChart::PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                                const QVariant& lHm, bool NoGrid) {
  const QPointer<AnalyzingChart> chart(this);
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    const auto held = holdInputs(inputs(), DatabaseName_);
    const bool nested = printing_;
    printing_ = true;
    // A print the host ended by deleting its surface leaves the chart free
    // for its next print and drawing.
    const auto ended = qScopeGuard([chart = QPointer<AnalyzingChart>(this), nested] {
      if (chart && !nested) chart->printing_ = false;
    });
    // A print that reads nothing leaves the chart's notice as it is.
    const bool reads = qobject_cast<printer::Printer*>(vsp) != nullptr && printsOnPaper(graphtype_);
    if (!nested && reads) beginReads(DatabaseName_);
    database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true);
    gridParams_ = drawing::GridParams{};
    gridParams_.box.left = millimetresInTwips(lXm);
    gridParams_.box.top = millimetresInTwips(lYm);
    gridParams_.box.width = millimetresInTwips(lWm);
    gridParams_.box.height = millimetresInTwips(lHm);
    gridParams_.NoGrid = NoGrid;
    SetGridParams();
    chartReady_ = false;
    if (graphtype_ < graphhourGlucoseTherapyPercent) setScaleTop(kPaperScaleForZero);
    PrintGlucose(vsp, graphtype_, QString());
    CleanUp();
    if (nested) return;
    if (reads) sayReadResult(Drawn::Paper);
    printing_ = false;
  });
  drawAskedDuringPrint(chart);
}

void AnalyzingChart::PrintGlucose(QObject* vsp, short mode, const QString& smode) {
  const QPointer<AnalyzingChart> chart(this);
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    if (!Show24hMode_ && StartTime_ == -1) setStartTime(12);
    if (StartTime_ == -1) setStartTime(0);
    const auto held = holdInputs(inputs(), DatabaseName_);
    const bool nested = printing_;
    printing_ = true;
    // A print the host ended by deleting its surface leaves the chart free
    // for its next print and drawing.
    const auto ended = qScopeGuard([chart = QPointer<AnalyzingChart>(this), nested] {
      if (chart && !nested) chart->printing_ = false;
    });
    auto* page = qobject_cast<printer::Printer*>(vsp);
    const bool reads = page != nullptr && printsOnPaper(mode);
    if (!nested && reads) beginReads(DatabaseName_);
    setBusy(true);
    const auto unit = automation::cInt(bgUnit_);
    const QString unitText = !unit || unit.value() == 0 ? QStringLiteral("mg/dl") : QStringLiteral("mmol/l");

    // The hourly analyses let the host's events run between their bars: the
    // host may destroy the chart or the surface then, and the print ends
    // where it is, its database closed.
    const auto closeDatabase = qScopeGuard([] {
      database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
    });
    if (page) {
      switch (mode) {
        case graphHourGlucose:
          // A failed hourly query ends this analysis only; the common end runs.
          PrintHourGlucose(*page, unitText, smode);
          break;
        case graphHourGlucoseHiLoAvg:
          PrintHourGlucoseHiLoAvg(*page, unitText, smode);
          break;
        case graphhourglucosepercent:
          PrintHourGlucosePercent(*page, smode);
          break;
        case graphhourGlucoseTherapyPercent:
          PrintHourGlucoseTherapyPercent(*page, smode);
          break;
        case graphhourGlucoseHypoPercent:
          PrintHourGlucoseLimitPercent(*page, false, smode);
          break;
        case graphhourGlucoseHyperPercent:
          PrintHourGlucoseLimitPercent(*page, true, smode);
          break;
        case graphhourGlucoseHypoHyperPercent:
          PrintHourGlucoseHypoHyperPercent(*page);
          break;
        case graphhourglucosePie:
          // The printed page has no pie.
          break;
        case graphhourGlucoseHistograph:
          PrintGlucoseHistograph(*page, unitText, smode);
          break;
        case graphhourGlucoseWeekdaybar:
          PrintGlucoseWeekdayBar(*page, smode);
          break;
        case graphhourInsulinBarPlain:
          PrintHourInsulinStats(*page);
          break;
        default:
          break;
      }
      page->setBrushStyle(1);
    }
    database::objRecordset().reset();
    setBusy(false);
    if (page) {
      page->setBrushStyle(1);
      page->setPenColor(0);
      page->setBrushColor(0);
    }
    chartReady_ = true;
    if (nested) return;
    if (reads) sayReadResult(Drawn::Paper);
    printing_ = false;
  });
  drawAskedDuringPrint(chart);
}

}  // namespace zevaro::charts
