// tamrelprint: prints or exports one stored report for one patient.
#include <QApplication>

#include "common/trace_log.h"
#include "quickprint/main_window.h"

// Turns the command line into a request, points Qt at a platform, sets up the trace module and
// hands control to the window. The order matters: QT_QPA_PLATFORM is read when QApplication is
// constructed, and start() already writes traces, so both are set beforehand.
int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
  const zevaro::quickprint::QuickPrintRequest request = zevaro::quickprint::readRequest(arguments);
  // An automatic run needs no display.
  if (zevaro::quickprint::isAutomatic(request) && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("zevaro4"));
  QApplication::setApplicationName(QStringLiteral("tamrelprint"));
  zevaro::common::TraceModule module = zevaro::common::traceModule();
  module.folder = zevaro::quickprint::stateFolder();
  module.productName = QStringLiteral("tamrelprint");
  module.executableName = QStringLiteral("tamrelprint");
  zevaro::common::setTraceModule(module);
  zevaro::quickprint::MainWindow window(request);
  // Any value, even 0, ends the process without an event loop; nullopt leaves the window to the
  // user.
  if (const auto code = window.start()) return *code;
  return app.exec();
}
