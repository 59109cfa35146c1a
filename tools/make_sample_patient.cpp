// make_sample_patient <out-file>
// make_sample_patient --installation <folder>
//
// Writes a sample patient database with a year of diary entries, encrypted
// with the installation's configured default password (the password the
// library uses when a host gives none); with --installation a whole sample
// installation in the folder: patient index, the patient's file, the common
// database of laboratory definitions and the registry values (in the registry
// of ZEVARO4_REGISTRY_DIR).
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "common/installation_config.h"
#include "platform/automation/error_state.h"
#include "sample_patient.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const bool installation = args.size() == 3 && args[1] == QStringLiteral("--installation");
  if (args.size() != 2 && !installation) {
    std::fprintf(stderr,
                 "usage: make_sample_patient <out-file>\n"
                 "       make_sample_patient --installation <folder>\n");
    return 2;
  }
  // Without an installation, the settings of the source tree.
  if (qEnvironmentVariableIsEmpty("ZEVARO4_CONFIG") && zevaro::common::installationConfig().file.isEmpty()) {
    qputenv("ZEVARO4_CONFIG", ZEVARO4_SOURCE_DIR "/config/zevaro4.conf");
    zevaro::common::reloadInstallationConfig();
  }
  const QString password = zevaro::common::configuredDefaultPassword();
  if (password.size() < 3) {
    std::fprintf(stderr, "make_sample_patient: no default database password is configured\n");
    return 1;
  }
  if (installation) {
    if (!zevaro::tools::writeSampleInstallation(args[2], password)) {
      std::fprintf(stderr, "make_sample_patient: installation not written: %s\n",
                   qPrintable(zevaro::automation::errorState().description()));
      return 1;
    }
    return 0;
  }
  const QString path = QFileInfo(args[1]).absoluteFilePath();
  // A new file each time: the tool can run again.
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
  if (!zevaro::tools::writeSamplePatient(path, password)) {
    std::fprintf(stderr, "make_sample_patient: %s\n",
                 qPrintable(zevaro::automation::errorState().description()));
    QFile::remove(path);
    return 1;
  }
  return 0;
}
