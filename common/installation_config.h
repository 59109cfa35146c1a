#pragma once

#include <QString>
#include <QStringList>

namespace zevaro::common {

// Settings of the installation, read from the configuration file zevaro4.conf.
// The first file of configurationFiles() that can be read is taken, and read
// once per process.
struct InstallationConfig {
  // Path of the file read, empty when none was found.
  QString file;
  // Password of the patient database used when the library password is shorter
  // than three characters. Empty when the installation configures none.
  QString defaultDatabasePassword;
};

// The places of the configuration file, in the order they are looked up: the
// path given by the environment variable ZEVARO4_CONFIG; the user's
// ($XDG_CONFIG_HOME/zevaro4, by default ~/.config/zevaro4); the system's, the
// etc folder of each installed prefix (/etc/zevaro4 for the /usr prefix, the
// etc folder beside any other prefix named usr, else <prefix>/etc/zevaro4) and
// /etc/zevaro4; then the defaults the package ships, next to the running
// program and in each installed share folder (<prefix>/share/zevaro4). The
// second form takes the share folders to use.
QStringList configurationFiles();
QStringList configurationFiles(const QStringList& shareFolders);

const InstallationConfig& installationConfig();

// Reads the file again (tests that switch ZEVARO4_CONFIG call it).
void reloadInstallationConfig();

// The configured default password of the patient database.
QString configuredDefaultPassword();

}  // namespace zevaro::common
