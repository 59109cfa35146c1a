#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zevaro::files {

QString notARegularFile(const QString& path) {
  return QStringLiteral("'%1' is not a regular file.").arg(path);
}

bool openRegularFile(QFile& file, const QString& path, QString* error) {
  const auto failed = [&](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (path.isEmpty()) return failed(QStringLiteral("No file name given."));
  const QByteArray native = QFile::encodeName(path);
  // Without waiting: opening a named pipe for reading would wait for a writer.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    return failed(
        QStringLiteral("'%1' cannot be opened: %2").arg(path, QString::fromLocal8Bit(std::strerror(code))));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed(notARegularFile(path));
  }
  // A regular file never blocks; the flag goes for reads that expect it not.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.setFileName(path);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return failed(QStringLiteral("'%1' cannot be opened: %2").arg(path, file.errorString()));
  }
  return true;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* error) {
  QFile file;
  if (!openRegularFile(file, path, error)) return std::nullopt;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("'%1' cannot be read: %2").arg(path, file.errorString());
    return std::nullopt;
  }
  return bytes;
}

QImage readPictureFile(const QString& path, QString* error) {
  const auto bytes = readRegularFile(path, error);
  if (!bytes) return {};
  QImage picture = QImage::fromData(*bytes);
  if (picture.isNull() && error) *error = QStringLiteral("'%1' holds no picture.").arg(path);
  return picture;
}

bool mayReplaceFile(const QString& path, QString* error) {
  struct stat info {};
  // A path that cannot be looked at is left to the save to fail on.
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return true;
  if (S_ISREG(info.st_mode)) return true;
  if (error) *error = notARegularFile(path);
  return false;
}

}  // namespace zevaro::files
