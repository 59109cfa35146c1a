// One mouse move over a glucose reading of a drawn 14-day chart: the colour
// of the chart's picture under the pointer, the hit test against the patient
// database (opened and closed for the lookup), the events and the tool tip.
// Beside it, the same lookup alone and a move over empty chart space.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <cmath>
#include <memory>

#include "charts/bgchart/bg_mouse.h"
#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/hit_test.h"
#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/automation/late_binding.h"
#include "platform/canvas/ole_color.h"
#include "platform/language/language_dll.h"

namespace {

using namespace zevaro;
using testing::PatientDb;

struct DrawnChart {
  PatientDb db;
  std::unique_ptr<charts::GlucoseChart> chart = std::make_unique<charts::GlucoseChart>();
  double x = 0;  // a reading's chart position
  double y = 0;

  DrawnChart() {
    common::library().sDBPassword = db.password();
    common::library().objLanguage =
        std::make_shared<language::LanguageDLL>(QHash<int, QString>{{861, "P+"}, {2003, "%1"}});
    // Five readings a day over 14 days, with insulin and meals.
    for (int day = 1; day <= 14; ++day) {
      const QString date = QStringLiteral("3/%1/2004").arg(day);
      for (int slot = 0; slot < 5; ++slot) {
        db.glucose(date, QStringLiteral("%1:15").arg(7 + slot * 3, 2, 10, QLatin1Char('0')),
                   90 + (day * 13 + slot * 29) % 120, slot % 2);
      }
      db.insulin(date, "07:00", 6, 12).meal(date, "12:30", 4);
    }
    chart->initProperties();
    chart->resize(960, 480);
    const auto set = [this](const char* name, const QVariant& value) {
      automation::setByName(chart.get(), QLatin1String(name), value);
    };
    set("DatabaseName", db.path());
    set("datefrom", PatientDb::date("3/1/2004"));
    set("DateUntil", PatientDb::date("3/14/2004"));
    set("ShowDataToolTip", true);
    set("bgAutoScale", false);
    set("bgscalemax", 300);
    chart->RefreshData();
    // The reading of 7 March, 10:15 (value 90 + (91 + 29) % 120 = 90).
    const double value = 90 + (7 * 13 + 29) % 120;
    x = 6 * 1440 + 10 * 60 + 15;
    y = value * chart->gridParams().yfactor;
  }
};

DrawnChart& drawnChart() {
  static DrawnChart drawn;
  return drawn;
}

void BM_MouseMoveOverReading(benchmark::State& state) {
  DrawnChart& drawn = drawnChart();
  charts::BgChartInteraction& mouse = *drawn.chart->interaction();
  mouse.graphMouseMove(0, 0, drawn.x, drawn.y);  // the first move
  if (mouse.currentPoint().id == 0) state.SkipWithError("no reading under the pointer");
  for (auto _ : state) {
    mouse.graphMouseMove(0, 0, drawn.x, drawn.y);
    benchmark::DoNotOptimize(mouse.currentPoint().id);
  }
}
BENCHMARK(BM_MouseMoveOverReading)->Unit(benchmark::kMillisecond);

void BM_LookupAlone(benchmark::State& state) {
  DrawnChart& drawn = drawnChart();
  const charts::HitTestScope scope{drawn.db.path(), 0, 0.99999, QString()};
  const double when = PatientDb::date("3/7/2004") + drawn.x / 1440 - 6;
  for (auto _ : state) {
    charts::DataPoint point;
    benchmark::DoNotOptimize(charts::FindDataPoint(0, when, 90, point, scope));
  }
}
BENCHMARK(BM_LookupAlone)->Unit(benchmark::kMillisecond);

void BM_MouseMoveOverEmptySpace(benchmark::State& state) {
  DrawnChart& drawn = drawnChart();
  charts::BgChartInteraction& mouse = *drawn.chart->interaction();
  for (auto _ : state) mouse.graphMouseMove(0, 0, drawn.x + 300, 190);
}
BENCHMARK(BM_MouseMoveOverEmptySpace)->Unit(benchmark::kMillisecond);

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
