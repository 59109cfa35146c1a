#pragma once

#include <QString>
#include <QVariant>

namespace zevaro::report {

// A length in whole millimetres as the printing surface takes it ("20mm"):
// the number rounded half to even; an empty value when it does not convert to
// a 16-bit whole number.
QVariant mm(const QVariant& n);

// iPageWidth and iPageHeight: twips / 1440 as a single-precision number, times
// 23, rounded half to even (1/23 inch).
qint16 pageMeasure(double twips);

// The file name of a database path, after its last "\" or "/".
QString databaseFileName(const QString& path);

}  // namespace zevaro::report
