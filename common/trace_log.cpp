/*
 * Appends time-stamped lines to a text log while tracing is switched on in the shared library
 * state. That state also holds the log file's path and the last recorded location, so calls from
 * different procedures meet in one file. A procedure records its location, which is then written
 * through WriteTrace. The first write picks a folder and a file name from the module description,
 * and later writes reuse that path.
 */
#include "common/trace_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>
#include <optional>

#include "common/installation_config.h"
#include "common/library_state.h"
#include "platform/automation/locale_conventions.h"

namespace zevaro::common {

namespace {

constexpr auto kLineEnd = "\r\n";
constexpr auto kMask = "********";
const QString kHyphens = QString(46, u'-');

TraceModule moduleOfRunningProgram() {
  TraceModule module;
  // Without an application object there is nothing to ask, so the texts stay empty and the numbers
  // 0.
  if (!QCoreApplication::instance()) return module;
  module.folder = QCoreApplication::applicationDirPath();
  module.executableName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  module.productName = QCoreApplication::applicationName();
  module.fileDescription = module.productName;
  // A version text with fewer than three numbers gives 0 for the missing ones.
  const QVersionNumber version = QVersionNumber::fromString(QCoreApplication::applicationVersion());
  module.major = version.majorVersion();
  module.minor = version.minorVersion();
  module.revision = version.microVersion();
  return module;
}

std::optional<TraceModule>& moduleSlot() {
  static std::optional<TraceModule> module;
  return module;
}

QString stateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is ignored like an empty one; otherwise the log's place would depend
  // on the current directory.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  return QDir(base).filePath(QStringLiteral("zevaro4"));
}

bool isWritableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isDir() && info.isWritable();
}

// Secrets never reach the log: the library password, the configured default
// and any "pwd=" part of a connect text are masked.
QString withoutSecrets(QString message) {
  // The match runs up to the next semicolon and the group keeps "pwd=" as it was written:
  // "PWD=abc;x" becomes "PWD=********;x".
  static const QRegularExpression connectPassword(QStringLiteral("(pwd=)[^;]*"),
                                                  QRegularExpression::CaseInsensitiveOption);
  message.replace(connectPassword, QStringLiteral("\\1") + kMask);
  // The length test keeps an empty password out of replace, which would find an empty search text
  // between all characters and scatter masks through the line.
  for (const QString& secret : {library().sDBPassword, configuredDefaultPassword()})
    if (secret.size() >= kMinimumPasswordLength) message.replace(secret, QString::fromLatin1(kMask));
  return message;
}

QString timeOfDay(const QDateTime& now) {
  return automation::LocaleConventions::current().longTime(now.time());
}

QString ordinaryLine(const QDateTime& now, const QString& message) {
  return timeOfDay(now) + u'\t' + message;
}

QString header(const QDateTime& now) {
  const TraceModule& module = traceModule();
  const QString software = module.executableName == QStringLiteral("zevaro4") ? QStringLiteral("ZEVARO 4")
                                                                              : QStringLiteral("ZEVARO PRO");
  const QStringList lines = {
      QStringLiteral("APPLICATION LOG (") + module.fileDescription + u')',
      kHyphens,
      QStringLiteral("Software:") + software,
      QStringLiteral("Version:%1.%2.%3").arg(module.major).arg(module.minor).arg(module.revision),
      QStringLiteral("Path:") + module.folder,
      kHyphens,
      QStringLiteral("Init:") + automation::LocaleConventions::current().shortDate(now.date()) + u' ' +
          ordinaryLine(now, QStringLiteral("init")),
  };
  return lines.join(QString::fromLatin1(kLineEnd));
}

QString logFileName(const QDateTime& now) {
  QString product = traceModule().productName;
  // A slash in the product name would be read as a folder separator when the name is joined to the
  // folder.
  product.replace(u'/', u'_');
  return product + QStringLiteral(" _") + now.toString(QStringLiteral("ddMMyyyyHHmmss")) +
         QStringLiteral(".log");
}

}  // namespace

const TraceModule& traceModule() {
  auto& module = moduleSlot();
  // The first call fills the slot and later calls reuse it, so the application's name and version
  // must be set before then, or setTraceModule called.
  if (!module) module = moduleOfRunningProgram();
  return *module;
}

void setTraceModule(const TraceModule& module) {
  moduleSlot() = module;
}

QString traceFolder() {
  const QString own = traceModule().folder;
  if (isWritableFolder(own)) return own;
  const QString fallback = stateFolder();
  // The result is not checked: if the folder cannot be made, opening the file fails in WriteTrace
  // and the line is dropped.
  QDir().mkpath(fallback);
  return fallback;
}

void WriteTrace(const QString& message) {
  LibraryState& state = library();
  if (!state.bTraceOn) return;
  const QDateTime now = QDateTime::currentDateTime();
  // The path is chosen once and kept, because the name holds the time to the second and a fresh
  // one per call would scatter the lines over many files.
  if (state.sTraceFile.isEmpty()) state.sTraceFile = QDir(traceFolder()).filePath(logFileName(now));

  const bool starting = message == QStringLiteral("init");
  QFile file(state.sTraceFile);
  const QIODevice::OpenMode mode =
      starting ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append;
  if (!file.open(mode)) return;
  const QString text = starting ? header(now) : ordinaryLine(now, withoutSecrets(message));
  // The line end is written out as CR LF because the file is not opened in text mode; the file
  // closes on return, so each line is handed over before the caller goes on.
  file.write((text + QString::fromLatin1(kLineEnd)).toUtf8());
}

void setErrorLocation(const QString& location) {
  library().sErrorLocation = location;
}

void enterProcedure(const QString& location) {
  // The location must be recorded first, since the trace line reads it back from the library
  // state.
  setErrorLocation(location);
  traceCurrentLocation();
}

void traceCurrentLocation() {
  // WriteTrace tests the switch too; testing it here spares building the text while tracing is
  // off.
  if (!library().bTraceOn) return;
  WriteTrace(QStringLiteral("Start:") + library().sErrorLocation);
}

}  // namespace zevaro::common
