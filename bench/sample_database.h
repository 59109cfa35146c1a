#pragma once

// The sample patient of the developer tools, written once per benchmark run
// into a temporary folder.
#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include "common/library_state.h"
#include "sample_patient.h"

namespace bench_sample {

inline const QDate kLastDay(2026, 12, 31);

struct Sample {
  QTemporaryDir dir;
  QString path;
  Sample() {
    path = dir.filePath(QStringLiteral("sample.mdb"));
    zevaro::common::library().sDBPassword = QStringLiteral("benchpw");
    zevaro::tools::writeSamplePatient(path, zevaro::common::library().sDBPassword, kLastDay);
  }
};

inline Sample& sample() {
  static Sample s;
  return s;
}

}  // namespace bench_sample
