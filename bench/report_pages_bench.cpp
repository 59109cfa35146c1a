// A report of the sample patient to PDF: a quarter of standard-day pages, a
// fortnight of week pages and a week of day pages, about thirty pages, from
// the run of the report definition to the written file. Beside the whole time
// it names the share of the database reads (the statements' own running time,
// summed over every connection the run opens) and so the report's share
// without them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>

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

// The running time of every statement of every connection opened after
// install(), in nanoseconds.
std::atomic<qint64> statementNanoseconds{0};

int profile(unsigned, void*, void*, void* nanoseconds) {
  statementNanoseconds += qint64(*static_cast<sqlite3_uint64*>(nanoseconds));
  return 0;
}

int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, profile, nullptr);
  return SQLITE_OK;
}

void install() {
  static const bool installed = [] {
    return sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection)) == SQLITE_OK;
  }();
  (void)installed;
}

// Standard day, glucose and insulin standard day and histogram over the
// quarter, week pages over three months, day pages over a week.
const char* const kDefinition =
    "012011020263112202600002359|024011020263112202600002359|044011020263112202600002359|"
    "020011020263112202600002359|010251220263112202600002359|";

void BM_ReportToPdf(benchmark::State& state) {
  install();
  common::createLanguageComponent(QStringLiteral("de"));
  const QString path = sample().path;
  QTemporaryDir out;
  int pages = 0;
  qint64 reads = 0, whole = 0;
  for (auto _ : state) {
    const qint64 before = statementNanoseconds;
    const auto start = std::chrono::steady_clock::now();
    report::Report report;
    report.setDatabaseName(path);
    report.setPatientID(1);
    report.setReportDef(QString::fromLatin1(kDefinition));
    report.CreateReport();
    pages = report.vsp().pageCount();
    report.vsp().document().writePdf(out.filePath(QStringLiteral("report.pdf")));
    whole += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                 .count();
    reads += statementNanoseconds - before;
  }
  state.counters["pages"] = pages;
  const double runs = double(state.iterations());
  state.counters["reads_ms"] = double(reads) / runs / 1e6;
  state.counters["report_ms"] = double(whole - reads) / runs / 1e6;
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
