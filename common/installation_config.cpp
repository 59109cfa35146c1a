#include "common/installation_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <optional>

namespace zevaro::common {

namespace {

constexpr auto kFileName = "zevaro4.conf";

#ifndef ZEVARO4_SHARE_DIR
#define ZEVARO4_SHARE_DIR "/usr/local/share/zevaro4"
#endif

QStringList candidateFiles() {
  QStringList files;
  const QString fromEnvironment = qEnvironmentVariable("ZEVARO4_CONFIG");
  if (!fromEnvironment.isEmpty()) files << fromEnvironment;
  if (QCoreApplication::instance()) files << QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
  files << QDir(QStringLiteral(ZEVARO4_SHARE_DIR)).filePath(kFileName);
  files << QStringLiteral("/etc/zevaro4/") + kFileName;
  return files;
}

InstallationConfig readConfig() {
  InstallationConfig config;
  for (const QString& candidate : candidateFiles()) {
    if (!QFileInfo(candidate).isFile()) continue;
    QSettings settings(candidate, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) continue;
    config.file = candidate;
    config.defaultDatabasePassword = settings.value("database/default_password").toString();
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
