// densimap: draws one patient's height, weight or body-mass index over
// percentile curves into a bitmap file.
//
//   densimap <input file> <output base name>
//
// writes <base>.bmp, or <base>.err (fatal.err for wrong arguments) and exits
// with code 1 on a fatal error.

#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include "densimap/batch_run.h"

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);

  // A batch tool without a window: fonts and painting need the GUI layer,
  // but never a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application sees only the program name, so that none of the user's
  // arguments is taken as an option of the GUI layer.
  int app_argc = 1;
  char* app_argv[] = {argv[0], nullptr};
  QGuiApplication app(app_argc, app_argv);
  QGuiApplication::setApplicationName(QStringLiteral("Densimap "));

  return densimap::Run_Densimap(arguments);
}
