// Cost of the per-row texts of the grids (device names, event texts) and of
// filling an event drop-down, which reads the patient's own events each time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/library_state.h"
#include "database/event_names.h"
#include "fixtures/patient_db.h"
#include "platform/registry/registry_store.h"

namespace {

using namespace zevaro::common;
using zevaro::registry::Hive;
using zevaro::registry::RegistryStore;
using zevaro::registry::RegistryValue;
using zevaro::registry::ValueType;

// A machine hive naming a program folder whose "import.ini" lists one meter.
class InstalledDevices {
 public:
  InstalledDevices() {
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.filePath("registry").toUtf8());
    library().sRegRoot = "SOFTWARE\\Norbrix\\Diary";
    const QString program = dir_.filePath("program");
    QDir().mkpath(program);
    RegistryStore::createKey(Hive::LocalMachine, library().sRegRoot);
    RegistryStore::setValue(Hive::LocalMachine, library().sRegRoot, "path",
                            RegistryValue{ValueType::String, program});
    QFile ini(program + "/import.ini");
    if (ini.open(QIODevice::WriteOnly)) ini.write("[BG]\r\n150=Neues Geraet\r\n");
  }

 private:
  QTemporaryDir dir_;
};

// One grid of 1000 rows: the method column's device names.
void BM_DeviceNamesOfAGrid(benchmark::State& state) {
  InstalledDevices installed;
  const auto method = static_cast<qint16>(state.range(0));
  for (auto _ : state) {
    for (int row = 0; row < 1000; ++row) benchmark::DoNotOptimize(GetImportDesc(0, method, true));
  }
}
// 25: a built-in name; 150: a name from "import.ini".
BENCHMARK(BM_DeviceNamesOfAGrid)->Arg(25)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_EventTextsOfAGrid(benchmark::State& state) {
  for (auto _ : state) {
    for (int row = 0; row < 1000; ++row) benchmark::DoNotOptimize(GetEvent(row % 60, QString()));
  }
}
BENCHMARK(BM_EventTextsOfAGrid)->Unit(benchmark::kMillisecond);

void BM_FillEventCombo(benchmark::State& state) {
  zevaro::testing::PatientDb patient;
  patient.row("customevents", {{"evno", 0}, {"Event", "Stress"}});
  library().sDBPassword = patient.password();
  QComboBox list;
  for (auto _ : state) FillEventCombo(patient.path(), &list, "", 3);
}
BENCHMARK(BM_FillEventCombo)->Unit(benchmark::kMillisecond);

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
