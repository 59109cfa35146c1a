#pragma once
// The single fatal-error path of the batch run. Error_Exit hands its message
// up to the batch driver, which writes it into the error file and ends the
// run with exit code 1; nothing after the failing step runs.

#include <QByteArray>
#include <QString>
#include <exception>

namespace densimap {

class BatchExit : public std::exception {
 public:
  explicit BatchExit(QByteArray message) : message_(std::move(message)) {}
  const QByteArray& message() const { return message_; }
  const char* what() const noexcept override { return message_.constData(); }

 private:
  QByteArray message_;
};

// Ends the run with `message` (8-bit text, "\n" for a line end) in the error file.
[[noreturn]] void Error_Exit(const QByteArray& message);

// Creates (or replaces) `path` and writes `message` with every line end as
// CR LF. When the file cannot be created, writes a notice to standard output
// instead. Returns whether the file was written.
bool Write_Error_File(const QString& path, const QByteArray& message);

}  // namespace densimap
