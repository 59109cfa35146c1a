// A report of the sample patient to PDF: a quarter of standard-day pages, a
// fortnight of week pages and a week of day pages, about thirty pages, from
// the run of the report definition to the written file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>

#include "common/language_text.h"
#include "common/library_state.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"
#include "sample_patient.h"

namespace {

using namespace zevaro;

struct Sample {
  QTemporaryDir dir;
  QString path;
  Sample() {
    path = dir.filePath(QStringLiteral("sample.mdb"));
    common::library().sDBPassword = QStringLiteral("benchpw");
    tools::writeSamplePatient(path, common::library().sDBPassword, QDate(2026, 12, 31));
  }
};

Sample& sample() {
  static Sample s;
  return s;
}

// Standard day, glucose and insulin standard day and histogram over the
// quarter, week pages over three months, day pages over a week.
const char* const kDefinition =
    "012011020263112202600002359|024011020263112202600002359|044011020263112202600002359|"
    "020011020263112202600002359|010251220263112202600002359|";

void BM_ReportToPdf(benchmark::State& state) {
  common::createLanguageComponent(QStringLiteral("de"));
  const QString path = sample().path;
  QTemporaryDir out;
  int pages = 0;
  for (auto _ : state) {
    report::Report report;
    report.setDatabaseName(path);
    report.setPatientID(1);
    report.setReportDef(QString::fromLatin1(kDefinition));
    report.CreateReport();
    pages = report.vsp().pageCount();
    report.vsp().document().writePdf(out.filePath(QStringLiteral("report.pdf")));
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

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
