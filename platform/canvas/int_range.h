#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

// Conversions of doubles to ints for values that may come from data or saved
// forms (pixel positions, angles, counts, sizes). A plain cast of NaN, an
// infinity or a value beyond the int range is undefined behaviour, so every
// such conversion goes through one of these.
namespace zevaro::canvas {

// Pixel positions are kept within this many pixels of the origin: far off any
// device, yet sums and differences of a few of them still fit an int.
inline constexpr int kFarthestPixel = 1000000;

// The largest font size in points a picture or a page takes; a font that
// large is already far beyond any paper, and glyphs beyond it overflow the
// text engine's pixel sizes.
inline constexpr double kLargestFontPoints = 1638;

// The int nearest to `value` (halves upwards), held within [lowest, highest];
// an infinity goes to the nearer end and NaN gives `whenNaN`.
inline int clampedInt(double value, int lowest, int highest, int whenNaN) {
  if (std::isnan(value)) return whenNaN;
  // floor(value + 0.5) held within the range. The bounds are whole numbers,
  // so a value beyond one lies beyond it before rounding too; within them the
  // conversion truncates towards zero and a negative fraction steps down.
  // Drawing converts every point so, and a call of floor costs more than this.
  const double half = value + 0.5;
  if (half >= double(highest)) return highest;
  if (half < double(lowest)) return lowest;
  const int whole = int(half);
  return double(whole) > half ? whole - 1 : whole;
}

// The same for 64-bit counts (minutes since day 0 and the like).
inline long long clampedInt64(double value, long long lowest, long long highest, long long whenNaN) {
  if (std::isnan(value)) return whenNaN;
  return (long long)(std::clamp(std::floor(value + 0.5), double(lowest), double(highest)));
}

// The 16-bit whole number a value truncates to, held within that range; NaN
// gives 0. For values passed on where the platform takes an Integer.
inline short truncatedShort(double value) {
  return short(clampedInt(std::trunc(value), SHRT_MIN, SHRT_MAX, 0));
}

// A pixel position or length: NaN lies far off the device, so nothing of it
// shows.
inline int toPixel(double value) {
  return clampedInt(value, -kFarthestPixel, kFarthestPixel, kFarthestPixel);
}

// The int nearest to `value` (halves upwards), or nothing when the value is not
// finite or its nearest int lies outside [lowest, highest].
inline std::optional<int> checkedInt(double value, int lowest = INT_MIN, int highest = INT_MAX) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::floor(value + 0.5);
  if (rounded < double(lowest) || rounded > double(highest)) return std::nullopt;
  return int(rounded);
}

}  // namespace zevaro::canvas
