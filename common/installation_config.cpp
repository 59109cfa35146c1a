#include "common/installation_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "platform/ini/profile_file.h"
#include "platform/installation/share_folders.h"

namespace zevaro::common {

namespace {

constexpr auto kFileName = "zevaro4.conf";

// The configuration folder of the user: $XDG_CONFIG_HOME, else ~/.config.
QString userConfigFolder() {
  const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!base.isEmpty() && QDir::isAbsolutePath(base)) return base;
  return QDir::homePath() + QStringLiteral("/.config");
}

// The system configuration folder of the prefix whose share folder is given
// (<prefix>/share/zevaro4): the etc folder beside a prefix named usr
// (/etc/zevaro4 for /usr, as a Debian package installs), else
// <prefix>/etc/zevaro4; nothing for a folder that is no such share folder.
std::optional<QString> systemConfigFolder(const QString& share) {
  const QString clean = QDir::cleanPath(share);
  const QString shareTail = QStringLiteral("/share/zevaro4");
  if (!clean.endsWith(shareTail)) return std::nullopt;
  QString prefix = clean.chopped(shareTail.size());
  if (prefix.endsWith(QStringLiteral("/usr"))) prefix.chop(4);
  return prefix + QStringLiteral("/etc/zevaro4");
}

}  // namespace

QStringList configurationFiles(const QStringList& shareFolders) {
  QStringList files;
  const auto add = [&](const QString& file) {
    if (!files.contains(file)) files << file;
  };
  const QString fromEnvironment = qEnvironmentVariable("ZEVARO4_CONFIG");
  if (!fromEnvironment.isEmpty()) add(fromEnvironment);
  add(QDir(userConfigFolder()).filePath(QStringLiteral("zevaro4/") + kFileName));
  for (const QString& share : shareFolders)
    if (const auto etc = systemConfigFolder(share)) add(QDir(*etc).filePath(kFileName));
  add(QStringLiteral("/etc/zevaro4/") + kFileName);
  if (QCoreApplication::instance()) add(QDir(QCoreApplication::applicationDirPath()).filePath(kFileName));
  for (const QString& share : shareFolders) add(QDir(share).filePath(kFileName));
  return files;
}

QStringList configurationFiles() {
  return configurationFiles(installation::shareFolders());
}

namespace {

InstallationConfig readConfig() {
  InstallationConfig config;
  for (const QString& candidate : configurationFiles()) {
    const QFileInfo info(candidate);
    if (!info.isFile() || !info.isReadable()) continue;
    config.file = candidate;
    // Read with the ini rules, so that a password is taken as it stands.
    config.defaultDatabasePassword =
        ini::readProfileString(QStringLiteral("database"), QStringLiteral("default_password"), {}, candidate);
    break;
  }
  return config;
}

std::optional<InstallationConfig>& cached() {
  static std::optional<InstallationConfig> config;
  return config;
}

}  // namespace

const InstallationConfig& installationConfig() {
  auto& config = cached();
  if (!config) config = readConfig();
  return *config;
}

void reloadInstallationConfig() {
  cached() = readConfig();
}

QString configuredDefaultPassword() {
  return installationConfig().defaultDatabasePassword;
}

}  // namespace zevaro::common
