// The glucose analysis chart of the sample patient: the readings by time of
// day over 14 and 90 days on the screen and printed (sensor and meter passes, hourly bars and
// average line), beside the database reads it needs (the same query texts on
// one open database, every row walked and every column read), in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <memory>

#include "charts/analysis/analysis_chart.h"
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

std::unique_ptr<charts::AnalyzingChart> chartOf(int days) {
  common::createLanguageComponent(QStringLiteral("de"));
  auto chart = std::make_unique<charts::AnalyzingChart>();
  chart->initProperties();
  chart->resize(900, 420);
  const auto set = [&](const char* name, const QVariant& value) {
    automation::setByName(chart.get(), QLatin1String(name), value);
  };
  set("DatabaseName", sample().path);
  set("datefrom", automation::toOleDate(kLastDay.addDays(1 - days)));
  set("DateUntil", automation::toOleDate(kLastDay));
  set("graphtype", 0);
  set("bgAutoScale", true);
  set("ShowGlucoseCont", true);
  set("ShowBars", true);
  set("ShowGlucoseAVGLine", true);
  return chart;
}

void BM_AnalysisTimeOfDay(benchmark::State& state) {
  auto chart = chartOf(int(state.range(0)));
  chart->RefreshData();
  for (auto _ : state) chart->RefreshData();
}
BENCHMARK(BM_AnalysisTimeOfDay)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

// The same analysis printed on a page of the printing surface.
void BM_AnalysisTimeOfDayPrinted(benchmark::State& state) {
  auto chart = chartOf(int(state.range(0)));
  for (auto _ : state) {
    printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 40, 170, 90);
    benchmark::DoNotOptimize(vsp.pageCount());
  }
}
BENCHMARK(BM_AnalysisTimeOfDayPrinted)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_AnalysisTimeOfDayReads(benchmark::State& state) {
  auto chart = chartOf(int(state.range(0)));
  const QStringList texts = chart->hourGlucoseQueries();
  const auto readAll = [&] {
    database::db_init(database::objDBEngine(), database::objDatabase(), sample().path, true);
    for (const QString& sql : texts) {
      database::db_OpenRecordset(database::objDatabase(), database::objRecordset(), sql, 2);
      if (auto& rows = database::objRecordset()) {
        const int columns = rows->FieldCount();
        for (; !rows->isEOF(); rows->MoveNext())
          for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(rows->Value(c));
      }
    }
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  };
  readAll();
  for (auto _ : state) readAll();
  state.counters["queries"] = double(texts.size());
}
BENCHMARK(BM_AnalysisTimeOfDayReads)->Arg(14)->Arg(90)->Unit(benchmark::kMillisecond);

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
