/*
 * Carries a fatal message upward as an exception and writes it out as the error file.
 */
#include "densimap/batch_exit.h"

#include <QFile>
#include <cstdio>

namespace densimap {

void Error_Exit(const QByteArray& message) {
  throw BatchExit(message);
}

bool Write_Error_File(const QString& path, const QByteArray& message) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fputs("Das duerfte nie erreicht werden\n", stdout);
    std::fflush(stdout);
    return false;
  }
  QByteArray bytes = message;
  // The file is opened without text translation, so line ends are converted here; a CR LF already
  // in the message would become CR CR LF.
  bytes.replace("\n", "\r\n");
  const bool written = file.write(bytes) == bytes.size();
  return file.flush() && written;
}

}  // namespace densimap
