#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <optional>

namespace zevaro::files {

// Every file the library reads is opened here. A path that names no regular
// file (a named pipe, a device, a folder, a socket) is refused at once with a
// message, instead of waiting for a writer of the pipe or reading a device
// without end. The file is opened without waiting and checked through the
// opened handle itself, so that nothing put in the path's place between a
// check and the open is read.
//
// Opens `file` (named by `path`) for reading; false, with the reason in
// `error` when given, when the path names no regular file or it cannot be
// opened.
bool openRegularFile(QFile& file, const QString& path, QString* error = nullptr);

// The whole content of the regular file at the path; nothing, with the reason
// in `error`, when it names no regular file or cannot be read.
std::optional<QByteArray> readRegularFile(const QString& path, QString* error = nullptr);

// The picture in the regular file at the path (any format the picture
// library reads from its content); a null picture, with the reason in
// `error`, when the path names no regular file or no picture.
QImage readPictureFile(const QString& path, QString* error = nullptr);

// Whether a save may put a new file at the path: nothing is there yet, or a
// regular file (also through a symbolic link). A save through a temporary
// file and a rename would put a regular file in the place of a device node
// or a pipe; it is refused with the reason in `error`.
bool mayReplaceFile(const QString& path, QString* error = nullptr);

// The message of a path that names something other than a regular file.
QString notARegularFile(const QString& path);

}  // namespace zevaro::files
