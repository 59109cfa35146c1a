#pragma once

#include <QString>

namespace zevaro::common {

// Settings of the installation, read from the configuration file zevaro4.conf.
// The file is looked up, in this order, at the path given by the environment
// variable ZEVARO4_CONFIG, next to the running program, in the installed share
// folder and in /etc/zevaro4. Read once per process.
struct InstallationConfig {
  // Path of the file read, empty when none was found.
  QString file;
  // Password of the patient database used when the library password is shorter
  // than three characters. Empty when the installation configures none.
  QString defaultDatabasePassword;
};

const InstallationConfig& installationConfig();

// Reads the file again (tests that switch ZEVARO4_CONFIG call it).
void reloadInstallationConfig();

// The configured default password of the patient database.
QString configuredDefaultPassword();

}  // namespace zevaro::common
