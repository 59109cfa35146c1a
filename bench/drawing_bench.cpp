// Cost of the chart grids on screen and paper, and of turning a page into a PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "platform/automation/ole_date.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace {

using namespace zevaro::drawing;

GridParams chartOf(int days) {
  GridParams p;
  p.scalemax = 300;
  p.ShowTargetArea = true;
  p.targetmin = 80;
  p.targetmax = 160;
  p.datefrom = zevaro::automation::toOleDate(QDate(2004, 3, 1));
  // Both ends count as chart days, hence the minus one: 14 days from 1 March 2004 end on 14 March,
  // not 15.
  p.DateUntil = p.datefrom + days - 1;
  p.AxisTitleLeft = "Blutzucker (mg/dl)";
  p.box.left = 1134;
  p.box.top = 1134;
  p.box.width = 14000;
  p.box.height = 6000;
  return p;
}

// One canvas serves all passes, so its creation is not timed. Parameters and mode are rebuilt in
// each pass, which gives every drawing the same starting values.
void BM_ScreenGrid(benchmark::State& state) {
  zevaro::canvas::Canvas picture(800, 400);
  for (auto _ : state) {
    GridParams p = chartOf(int(state.range(0)));
    GridMode mode = gridPeriod;
    draw_grid(p, picture, mode, true);
  }
}
BENCHMARK(BM_ScreenGrid)->Arg(14)->Arg(90)->Unit(benchmark::kMicrosecond);

void BM_PrintedGrid(benchmark::State& state) {
  for (auto _ : state) {
    // A new printer for each pass keeps page 0 holding a single grid. The time therefore includes
    // making the printer and starting its document.
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    GridParams p = chartOf(int(state.range(0)));
    GridMode mode = gridPeriod;
    print_grid(p, vsp, mode);
    benchmark::DoNotOptimize(vsp.pageOps(0).size());
  }
}
BENCHMARK(BM_PrintedGrid)->Arg(14)->Arg(90)->Unit(benchmark::kMicrosecond);

// The grid is printed once before the loop, so only writing the PDF is timed. Each pass writes to
// the same path, and the temporary folder goes when the function returns.
void BM_PrintedGridToPdf(benchmark::State& state) {
  QTemporaryDir dir;
  zevaro::printer::Printer vsp;
  vsp.StartDoc();
  GridParams p = chartOf(14);
  GridMode mode = gridPeriod;
  print_grid(p, vsp, mode);
  for (auto _ : state) benchmark::DoNotOptimize(vsp.document().writePdf(dir.filePath("grid.pdf")));
}
BENCHMARK(BM_PrintedGridToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
