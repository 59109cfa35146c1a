#pragma once

#include <QVariant>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace zevaro::database {

// Rules by which the statistics turn computed figures into the fields of their
// records. A figure that cannot be computed (division by zero, an empty
// column) or that does not fit its field is never stored: the field keeps the
// value it had, which for a freshly cleared record is 0.

// The nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
inline double nearestEven(double value) {
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

// Stores nearestEven(value) into an integer field when it fits; returns whether it did.
template <typename Int>
bool storeNearest(Int& field, double value) {
  static_assert(std::is_integral_v<Int>);
  if (!std::isfinite(value)) return false;
  const double rounded = nearestEven(value);
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max()))
    return false;
  field = static_cast<Int>(rounded);
  return true;
}

// Stores a value into a single-precision field when it is finite and in range.
inline bool storeSingle(float& field, double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  field = static_cast<float>(value);
  return true;
}

// A quotient, or nothing when the divisor is 0 or the result is not finite.
inline std::optional<double> divide(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  const double q = numerator / denominator;
  if (!std::isfinite(q)) return std::nullopt;
  return q;
}

// Rounds to a number of decimals with halves away from zero, judged on the
// decimal digits the value shows (2.25 -> 2.3, 16.65 -> 16.7), not on its binary
// approximation. Single-precision values are read with the digits of a single.
double roundHalfAwayDecimal(double value, int decimals, int significantDigits = 15);
float roundHalfAwayDecimal(float value, int decimals);

// A database cell as a number: empty (Null, missing) and texts that are no
// number give nothing. Texts are read with the decimal point or, failing that,
// in the user's locale.
std::optional<double> cellNumber(const QVariant& cell);

// A cell that is neither missing nor Null.
inline bool cellPresent(const QVariant& cell) {
  return cell.isValid() && !cell.isNull();
}

}  // namespace zevaro::database
