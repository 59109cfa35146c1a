// The main job's doctor's report (quickprint/samples/arztbericht.rpt) of the
// sample installation, three ways in one run:
// - BM_DoctorsReportProcess: the tamrelprint program as the demo starts it,
//   from its start to the written PDF; its time is the processor time of the
//   whole process (user and system), the figure the goal is set in;
// - BM_DoctorsReportInProcess: the same run of the program's main window in
//   this process, derived keys and open connections kept between runs;
// - BM_DoctorsReportReads: the statements that run makes, replayed bare on
//   the engine's connections: each prepared, every row stepped and every
//   column read, nothing drawn.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <vector>

#include "common/installation_config.h"
#include "platform/jet/sqlite_connection.h"
#include "quickprint/main_window.h"
#include "quickprint/quick_print.h"
#include "sample_patient.h"

extern char** environ;

namespace {

using namespace zevaro;

const char* const kReport = ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt";

// The sample installation of the demo, with its registry, in a temporary folder.
struct Installation {
  QTemporaryDir dir;
  QString folder;
  QString pdf;
  QString result;
  Installation() {
    qputenv("ZEVARO4_REGISTRY_DIR", QFile::encodeName(dir.filePath(QStringLiteral("registry"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    folder = dir.filePath(QStringLiteral("installation"));
    pdf = dir.filePath(QStringLiteral("report.pdf"));
    result = dir.filePath(QStringLiteral("result.txt"));
    if (!tools::writeSampleInstallation(folder, common::configuredDefaultPassword()))
      qFatal("the sample installation could not be written");
  }
  QStringList arguments() const {
    return {QStringLiteral("/id=1"), QStringLiteral("/reportfile=") + QString::fromLatin1(kReport),
            QStringLiteral("/startdate=31122026"), QStringLiteral("/pdf=") + pdf,
            QStringLiteral("/file=") + result};
  }
  bool printed() const {
    return quickprint::GetIni(QStringLiteral("STATUS"), QStringLiteral("Status"), QString(), result) ==
           QLatin1String("OK");
  }
};

Installation& installation() {
  static Installation i;
  return i;
}

double seconds(const timeval& t) {
  return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

void BM_DoctorsReportProcess(benchmark::State& state) {
  const Installation& sample = installation();
  std::vector<QByteArray> texts{QByteArrayLiteral(TAMRELPRINT_PATH)};
  for (const QString& argument : sample.arguments()) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("tamrelprint could not be started");
      break;
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !sample.printed()) {
      state.SkipWithError("the report was not printed");
      break;
    }
    state.SetIterationTime(seconds(usage.ru_utime) + seconds(usage.ru_stime));
  }
}
BENCHMARK(BM_DoctorsReportProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// The statements of the in-process runs, as SQLite runs them (parameters
// filled in), with the file each ran on.
struct Statement {
  QString file;
  QString sql;
};
bool recording = false;
std::vector<Statement> statements;

int recordStatement(unsigned, void*, void* stmt, void* text) {
  // Statements of triggers come as comments; only the run's own are kept.
  if (!recording || static_cast<const char*>(text)[0] == '-') return 0;
  auto* s = static_cast<sqlite3_stmt*>(stmt);
  char* expanded = sqlite3_expanded_sql(s);
  statements.push_back({QString::fromUtf8(sqlite3_db_filename(sqlite3_db_handle(s), "main")),
                        QString::fromUtf8(expanded ? expanded : static_cast<const char*>(text))});
  sqlite3_free(expanded);
  return 0;
}

int traceConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, recordStatement, nullptr);
  return SQLITE_OK;
}

void runInProcess(benchmark::State& state) {
  quickprint::MainWindow window(quickprint::readRequest(installation().arguments()));
  const auto code = window.start();
  if (!code || *code != 0 || !installation().printed()) state.SkipWithError("the report was not printed");
}

void BM_DoctorsReportInProcess(benchmark::State& state) {
  runInProcess(state);  // derives the keys and fills the caches
  for (auto _ : state) runInProcess(state);
}
BENCHMARK(BM_DoctorsReportInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DoctorsReportReads(benchmark::State& state) {
  statements.clear();
  recording = true;
  runInProcess(state);
  recording = false;
  const QString password = common::configuredDefaultPassword();
  const auto replay = [&] {
    for (const Statement& s : statements) {
      // The patient index is the one file without a password.
      auto opened = jet::openConnection(s.file, password);
      if (!opened.connection) opened = jet::openConnection(s.file, QString());
      if (!opened.connection) continue;
      sqlite3_stmt* stmt = nullptr;
      const QByteArray sql = s.sql.toUtf8();
      if (sqlite3_prepare_v2(opened.connection->handle(), sql.constData(), int(sql.size()), &stmt, nullptr) !=
          SQLITE_OK)
        continue;
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c) {
          sqlite3_value* value = sqlite3_column_value(stmt, c);
          benchmark::DoNotOptimize(sqlite3_value_type(value));
          benchmark::DoNotOptimize(sqlite3_value_bytes(value));
        }
      }
      sqlite3_finalize(stmt);
    }
  };
  for (auto _ : state) replay();
  state.counters["statements"] = double(statements.size());
}
BENCHMARK(BM_DoctorsReportReads)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the demo prints it: German dates and numbers, the source tree's settings.
  qputenv("LANG", "de_DE.UTF-8");
  qputenv("ZEVARO4_CONFIG", ZEVARO4_SOURCE_DIR "/config/zevaro4.conf");
  qputenv("ZEVARO4_LANG_PATH", ZEVARO4_SOURCE_DIR "/lang");
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  installation();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
