// The glucose and blood-pressure charts and the insulin graph of the sample
// patient: RefreshData and PrintGraph of 14 and 90 days with every series on, each beside the
// database reads it needs (the same query texts through the engine, opened per
// query as the chart opens them, every row walked and every column read), in
// the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <map>
#include <memory>
#include <string>

#include "charts/bgchart/glucose_chart.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/connection.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/printer/printer.h"
#include "sample_database.h"

namespace {

using namespace zevaro;

using bench_sample::kLastDay;
using bench_sample::sample;

// A chart of the sample patient's last `days` days, with the new-instance
// properties otherwise.
template <class Chart>
std::unique_ptr<Chart> chartOfPeriod(int days) {
  common::createLanguageComponent(QStringLiteral("de"));
  auto chart = std::make_unique<Chart>();
  chart->initProperties();
  chart->resize(900, 420);
  automation::setByName(chart.get(), QStringLiteral("DatabaseName"), sample().path);
  automation::setByName(chart.get(), QStringLiteral("datefrom"),
                        automation::toOleDate(kLastDay.addDays(1 - days)));
  automation::setByName(chart.get(), QStringLiteral("DateUntil"), automation::toOleDate(kLastDay));
  return chart;
}

std::unique_ptr<charts::GlucoseChart> chartOf(int days) {
  auto chart = chartOfPeriod<charts::GlucoseChart>(days);
  const auto set = [&](const char* name, const QVariant& value) {
    automation::setByName(chart.get(), QLatin1String(name), value);
  };
  set("bgAutoScale", true);
  set("ShowGlucoseCont", true);
  set("ShowActivities", true);
  return chart;
}

// The reads of one drawing: each query opened on its own, walked and read.
void readAll(const QStringList& texts) {
  for (const QString& sql : texts) {
    database::db_init(database::objDBEngine(), database::objDatabase(), sample().path, true);
    database::db_OpenRecordset(database::objDatabase(), database::objRecordset(), sql, 2);
    if (auto& rows = database::objRecordset()) {
      const int columns = rows->FieldCount();
      for (; !rows->isEOF(); rows->MoveNext())
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(rows->Value(c));
    }
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  }
}

// RefreshData, PrintGraph and their reads, for any chart made by `make`.
template <class Make>
void refreshData(benchmark::State& state, Make make) {
  auto chart = make(int(state.range(0)));
  for (auto _ : state) chart->RefreshData();
}

template <class Make>
void drawReads(benchmark::State& state, Make make) {
  auto chart = make(int(state.range(0)));
  const QStringList texts = chart->drawQueries();
  readAll(texts);
  for (auto _ : state) readAll(texts);
  state.counters["queries"] = double(texts.size());
}

template <class Make>
void printGraph(benchmark::State& state, Make make) {
  auto chart = make(int(state.range(0)));
  for (auto _ : state) {
    printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 40, 170, 90);
    benchmark::DoNotOptimize(vsp.pageCount());
  }
}

void BM_RefreshData(benchmark::State& state) {
  auto chart = chartOf(int(state.range(0)));
  chart->graph().setRecording(true);
  chart->RefreshData();
  std::map<int, int> kinds;
  for (const auto& op : chart->graph().recorded()) ++kinds[int(op.kind)];
  for (auto [k, n] : kinds) state.counters["op" + std::to_string(k)] = n;
  chart->graph().setRecording(false);
  for (auto _ : state) chart->RefreshData();
}
BENCHMARK(BM_RefreshData)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

// Each drawing beside its reads, named by the chart.
BENCHMARK_CAPTURE(drawReads, glucose, chartOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printGraph, glucose, chartOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// RefreshData of 14 days with one series at a time: 0 the grid alone, 1 the
// sensor readings, 2 the meter readings, 3 insulin, 4 meals.
void BM_RefreshDataOneSeries(benchmark::State& state) {
  auto chart = chartOf(14);
  const int part = int(state.range(0));
  const auto set = [&](const char* name, const QVariant& value) {
    automation::setByName(chart.get(), QLatin1String(name), value);
  };
  set("ShowGlucoseCont", part == 1);
  set("ShowGlucose", part == 2);
  set("ShowInsulin1", part == 3);
  set("ShowInsulin2", part == 3);
  set("ShowIntakes", part == 4);
  set("ShowActivities", false);
  set("ShowMedicalData", false);
  static const char* const kNames[] = {"grid", "sensor", "meter", "insulin", "meals"};
  state.SetLabel(kNames[part]);
  for (auto _ : state) chart->RefreshData();
}
BENCHMARK(BM_RefreshDataOneSeries)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {

// The blood-pressure chart with the insulin, meal, sport and medication
// overlays on.
std::unique_ptr<charts::PressureChart> pressureChartOf(int days) {
  auto chart = chartOfPeriod<charts::PressureChart>(days);
  const auto set = [&](const char* name, const QVariant& value) {
    automation::setByName(chart.get(), QLatin1String(name), value);
  };
  for (const char* name :
       {"ShowInsulin1", "ShowInsulin2", "ShowIntakes", "ShowActivities", "ShowMedicalData"})
    set(name, true);
  return chart;
}

BENCHMARK_CAPTURE(refreshData, pressure, pressureChartOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawReads, pressure, pressureChartOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printGraph, pressure, pressureChartOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The insulin graph's daily bars of insulin with the meals' bread units; its
// icon rows (sport, medication, pump events) off.
struct InsulinGraphReads : charts::InsulinGraph {
  QStringList drawQueries() const { return {scaleQuery(), insulinQuery(igBarSum), intakesQuery(igBarSum)}; }
};

std::unique_ptr<InsulinGraphReads> insulinGraphOf(int days) {
  auto chart = chartOfPeriod<InsulinGraphReads>(days);
  const auto set = [&](const char* name, const QVariant& value) {
    automation::setByName(chart.get(), QLatin1String(name), value);
  };
  set("ChartTypeIG", int(charts::InsulinGraph::igBarSum));
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"})
    set(name, true);
  for (const char* name : {"ShowActivities", "ShowMedicalData", "ShowBattery", "ShowTube", "ShowCartridge"})
    set(name, false);
  return chart;
}

BENCHMARK_CAPTURE(refreshData, insulin, insulinGraphOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawReads, insulin, insulinGraphOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(printGraph, insulin, insulinGraphOf)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
