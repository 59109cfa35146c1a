#pragma once
// Helpers of the densimap tests: measurement files built field by field, a
// temporary working folder, and the message of a fatal error.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "densimap/batch_exit.h"

namespace densimap::test {

// The text of a measurement file: eleven header lines, an optional event
// and the data lines.
struct InputText {
  QByteArray quantile = "0";
  QByteArray parameter = "groesse";
  QByteArray fourth = "0";
  QByteArray sex = "1";
  QByteArray reference = "0";
  QByteArray lower = "0";
  QByteArray bandwidth = "0";
  QByteArray title = "Groesse";
  QByteArray caption = "Alter";
  QByteArray width = "320";
  QByteArray height = "160";
  QByteArray event;  // the lines after the header, before the pairs
  QByteArray pairs = "1000:100\n1100:102\n1200:104\n";

  QByteArray header() const {
    return "Quantile:" + quantile + "\nParameter:" + parameter + "\nKurve4:" + fourth + "\nSex:" + sex +
           "\nReferenz:" + reference + "\nUntergrenze:" + lower + "\nBandbreite:" + bandwidth +
           "\nTitel:" + title + "\nAchse:" + caption + "\nBreite:" + width + "\nHoehe:" + height + "\n";
  }
  QByteArray text() const { return header() + event + pairs; }
};

// A temporary folder that is the current folder while the object lives.
class WorkFolder {
 public:
  WorkFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~WorkFolder() { QDir::setCurrent(previous_); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) const {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path(name);
  }
  QByteArray read(const QString& name) const {
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
  }
  bool exists(const QString& name) const { return QFile::exists(path(name)); }

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// The message a step ends the run with, or nullopt when it returns.
inline std::optional<BatchExit> fatalOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const BatchExit& exit) {
    return exit;
  }
  return std::nullopt;
}

}  // namespace densimap::test
