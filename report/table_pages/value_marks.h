#pragma once

#include <QString>
#include <QVariant>

namespace zevaro::report {

class Report;

// The text of one measured value in a printed list, with a mark when it lies
// outside the limits the report holds: " (-)" below the lower limit, " (+)"
// above the upper one, " (++)" more than 50 above it. The limits are read at
// every call; every comparison is strict.
namespace value_marks {

// A glucose value in mg/dl, written in the report's glucose unit with its
// mark against bgHypo and bgHyper; the empty text for 0 and for no value.
QString bg_mark(const Report& report, const QVariant& value);
// A blood-pressure value as a whole number with its mark: kind 0 against the
// systolic, 1 against the diastolic target range, any other kind unmarked;
// the empty text for 0 and for no value.
QString bp_mark(const Report& report, const QVariant& value, qint16 kind);

}  // namespace value_marks
}  // namespace zevaro::report
