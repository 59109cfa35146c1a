#include "platform/installation/share_folders.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

// The share folder of the configured prefix, and the same folder relative to
// the folder the library is installed in (set by the build).
#ifndef ZEVARO4_SHARE_DIR
#define ZEVARO4_SHARE_DIR "/usr/local/share/zevaro4"
#endif
#ifndef ZEVARO4_SHARE_DIR_FROM_LIBRARY
#define ZEVARO4_SHARE_DIR_FROM_LIBRARY "../share/zevaro4"
#endif

namespace zevaro::installation {

namespace {

// The folder of the library's file as the loader found it, with symbolic
// links resolved; empty when the loader cannot tell.
QString libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&shareFolders), &info) == 0 || info.dli_fname == nullptr) return {};
  const QFileInfo file(QFile::decodeName(info.dli_fname));
  const QString canonical = file.canonicalFilePath();
  return canonical.isEmpty() ? file.absolutePath() : QFileInfo(canonical).absolutePath();
}

}  // namespace

QStringList shareFolders() {
  QStringList folders;
  const QString library = libraryFolder();
  if (!library.isEmpty())
    folders << QDir::cleanPath(QDir(library).filePath(QStringLiteral(ZEVARO4_SHARE_DIR_FROM_LIBRARY)));
  const QString configured = QDir::cleanPath(QStringLiteral(ZEVARO4_SHARE_DIR));
  if (!folders.contains(configured)) folders << configured;
  return folders;
}

}  // namespace zevaro::installation
