// The configuration of the registry and the file-system routines.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "common/registry_access.h"
#include "common/trace_log.h"
#include "platform/files/regular_file.h"
#include "quickprint/quick_print.h"

namespace zevaro::quickprint {

namespace {

// Brings a folder to one form, so that names can be appended directly: " C:\data\\in " becomes
// "C:/data/in/". An empty text becomes "/".
QString withSlash(QString folder) {
  folder = folder.trimmed();
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (folder.contains(QStringLiteral("//"))) folder.replace(QStringLiteral("//"), QStringLiteral("/"));
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// The same for paths of files: no slash is added at the end, and an empty text stays empty, so a
// database name that is not configured can still be recognised.
QString collapsed(QString path) {
  path = path.trimmed();
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.contains(QStringLiteral("//"))) path.replace(QStringLiteral("//"), QStringLiteral("/"));
  return path;
}

// A value below the registry root, the machine's first, the user's winning.
QString readBoth(const QString& key, const QString& value, const QString& defaultValue) {
  // The default survives only where both reads leave the variable as it is.
  QVariant read = defaultValue;
  common::RegReadValue(common::HKEY_LOCAL_MACHINE, key, value, read);
  common::RegReadValue(common::HKEY_CURRENT_USER, key, value, read);
  return read.toString();
}

// Creates one level of folder: a folder whose parent is missing is not made.
void createFolder(const QString& folder) {
  QDir dir(folder);
  if (dir.exists()) return;
  // cleanPath() takes off the closing slash first. Without that, path() of "/a/b/" would give
  // "/a/b", the folder itself, instead of its parent "/a".
  const QString parent = QFileInfo(QDir::cleanPath(folder)).path();
  if (QDir(parent).exists()) QDir().mkdir(QDir::cleanPath(folder));
}

}  // namespace

QString registryRoot() {
  return QStringLiteral("SOFTWARE\\Norbrix\\ZEVARO5 PRO");
}

QString userSettingsKey() {
  // The display settings of the library's default profile.
  return registryRoot() + QStringLiteral("\\Profiles\\Default\\User Configuration");
}

// Qt builds this location from the organization and application names, so they have to be set
// before the call.
QString defaultProgramFolder() {
  return withSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString stateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // An empty variable counts like an unset one. With the home folder /home/u the result is
  // "/home/u/.local/state/zevaro4/"; the folder is not created here.
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/state");
  return withSlash(base + QStringLiteral("/zevaro4"));
}

// Rewrites the caller's `folder` in slash-terminated form even when the result is false. After
// creating, the disk is asked again, so the result tells whether the folder is there now.
bool CheckDirExist(QString& folder, bool create) {
  common::enterProcedure(QStringLiteral("code!CheckDirExist"));
  folder = withSlash(folder);
  if (QDir(folder).exists()) return true;
  if (create) QDir().mkpath(folder);
  return QDir(folder).exists();
}

// True only for a path that could be opened, so a file that is there but cannot be opened counts
// as missing.
bool FileExists(const QString& path) {
  common::setErrorLocation(QStringLiteral("bravix!FileExists"));
  if (path.isEmpty() || QFileInfo(path).isDir()) return false;
  QFile file;
  if (!files::openRegularFile(file, path)) return false;
  file.close();
  return true;
}

QuickPrintConfig ReadConfiguration() {
  QuickPrintConfig config;
  const QString root = registryRoot();
  config.programFolder = withSlash(readBoth(root, QStringLiteral("Path"), defaultProgramFolder()));
  // Comes before the other folders because their defaults lie below it. It is made with all its
  // parents, while createFolder() adds just one level.
  QDir().mkpath(config.programFolder);
  config.databaseName = collapsed(readBoth(root, QStringLiteral("DataBaseName"), QString()));
  const auto folder = [&](const char* value, const QString& defaultValue) {
    const QString path = withSlash(readBoth(root, QString::fromLatin1(value), defaultValue));
    createFolder(path);
    return path;
  };
  config.importFolder = folder("ImportDir", config.programFolder + QStringLiteral("data/incoming"));
  config.dataFolder = folder("DataDir", config.programFolder + QStringLiteral("data/"));
  config.modulesFolder = folder("ModulesDir", config.programFolder + QStringLiteral("modules"));
  config.lookupDatabase =
      collapsed(readBoth(root, QStringLiteral("LookupDB"), config.programFolder + "defs.mdb"));
  config.patientDataFolder = folder("PatientData", config.programFolder + QStringLiteral("patients/"));
  // The patient folder already ends with a slash, so the file name can follow directly.
  config.indexDatabase = collapsed(config.patientDataFolder + QStringLiteral("index.mdb"));
  QVariant help = QString();
  // Unlike the other values, this one is read from the machine's hive alone; a user's entry has no
  // effect.
  common::RegReadValue(common::HKEY_LOCAL_MACHINE, root, QStringLiteral("Helpfile"), help);
  config.helpFile = collapsed(help.toString());
  return config;
}

QString ReadReportFolder(const QuickPrintConfig& config) {
  QString folder = readBoth(userSettingsKey(), QStringLiteral("ReportDir"), config.programFolder + "reports");
  // Creates missing parents too and adds the closing slash. Its result is not passed on, so the
  // caller gets the path even if the folder could not be made.
  CheckDirExist(folder, true);
  return folder;
}

}  // namespace zevaro::quickprint
