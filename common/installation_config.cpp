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

QStringList candidateFiles() {
  QStringList files;
  const QString fromEnvironment = qEnvironmentVariable("ZEVARO4_CONFIG");
  if (!fromEnvironment.isEmpty()) files << fromEnvironment;
  if (QCoreApplication::instance()) files << QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
  for (const QString& share : installation::shareFolders()) files << QDir(share).filePath(kFileName);
  files << QStringLiteral("/etc/zevaro4/") + kFileName;
  return files;
}

InstallationConfig readConfig() {
  InstallationConfig config;
  for (const QString& candidate : candidateFiles()) {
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
