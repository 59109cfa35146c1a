#pragma once

// What counts as a measured blood pressure or pulse. The quick entry stores a
// line with only a pulse as a pressure entry of 0/0 and the pressure dialog
// stores 0 for an empty input: a value of 0 (or below) was not measured. Every
// figure of the pressure table, in SQL and in code, leaves such a value out.

#include <QString>
#include <optional>

namespace zevaro::database {

inline bool pressureMeasured(double value) {
  return value > 0;
}

// The mean pressure of a systolic and a diastolic mean (whole mmHg, as the
// statistics hold them): half their sum where both were measured; none when
// either was not, as a mean pressure of a systolic value alone is no figure.
inline std::optional<double> meanPressure(int systolic, int diastolic) {
  if (!pressureMeasured(systolic) || !pressureMeasured(diastolic)) return std::nullopt;
  return (systolic + diastolic) / 2.0;
}

// The condition that the column holds a measured value: "BPSYS>0".
inline QString pressureMeasuredCondition(const char* column) {
  return QString::fromLatin1(column) + QStringLiteral(">0");
}

// The condition that a pressure entry holds a measured pressure, systolic or
// diastolic: the readings a count of pressures counts. A diastolic without a
// systolic (0/80) is a reading, as its mean beside the count shows; a line with
// only a pulse (0/0) is none.
inline QString pressureReadingCondition() {
  return QStringLiteral("(") + pressureMeasuredCondition("BPSYS") + QStringLiteral(" OR ") +
         pressureMeasuredCondition("BPDIA") + QStringLiteral(")");
}

// 1 for a pressure reading and Null otherwise, as the argument of a count
// beside the means of measured values: "IIf((BPSYS>0 OR BPDIA>0), 1, Null)".
inline QString pressureReading() {
  return QStringLiteral("IIf(") + pressureReadingCondition() + QStringLiteral(", 1, Null)");
}

// The column's value where measured and Null otherwise, as the argument of an
// aggregate: "IIf(BPSYS>0, BPSYS, Null)".
inline QString measuredPressure(const char* column) {
  return QStringLiteral("IIf(") + pressureMeasuredCondition(column) + QStringLiteral(", ") +
         QString::fromLatin1(column) + QStringLiteral(", Null)");
}

}  // namespace zevaro::database
