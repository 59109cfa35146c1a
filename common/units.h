#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace zevaro::common {

// Units of values shown by the library. Glucose is stored in mg/dl, weight in kg.
enum UnitCode : std::int16_t {
  kMgDl = 0,
  kMmolL = 1,
  kPercent = 2,
  kMgL = 3,
  kKg = 4,
  kGram = 5,
  kLbs = 6,
};

// The source unit every caller passes: the value is in the unit it is stored in.
constexpr std::int16_t kStoredUnit = -1;

// The display text of a value in a unit, with the unit's text appended when
// withUnitText is true. For the glucose units a source unit above 0 means the
// value is already in mmol/l. A value of -1 (missing) gives the bare unit text.
QString cvUnit(const QVariant& value, std::int16_t unit, bool withUnitText, std::int16_t sourceUnit);

// The text of an amount of one entry (insulin units, bread units, tablets)
// as stored: one decimal at least ("4,0"), and every further decimal the
// stored single-precision number holds ("0,25", "1,25", "0,05"), in the
// user's locale. Rounding 0,25 tablets to "0,3" would show a dose the patient
// never took.
QString amountText(double value);

// The mmol/l text of an mg/dl value (one decimal, in the user's locale): the
// nearest tenth of mg/dl x 0.0555, the one conversion every grid, dialog,
// chart and report shows. A value that is no number gives the empty text.
QString mmol(const QVariant& mgdl);
// The mg/dl text of an mmol/l value: the nearest whole mg/dl of
// mmol/l x 18.016, so that a tenth of mmol/l typed and stored shows again as
// typed. A value that is no number gives the empty text.
QString mgr(const QVariant& mmoll);
// The number behind mgr: the nearest whole mg/dl; none for a value that is
// no finite number.
std::optional<double> mgdlOfMmol(double mmoll);
// True when a typed mmol/l text, trimmed and with "." or "," as its decimal
// sign, is the number mmol shows for the stored mg/dl value (leading and
// trailing zeros aside): the user left the shown value as it was, and the
// stored value stays.
bool showsStoredMmol(const QString& typed, const QVariant& mgdl);

// "mg/dl", "mmol/l", "%", "mg/l", "kg", "g", "lbs"; the empty text for other codes.
QString GetUnit(std::int16_t unit);

// Millimetres in twips.
double mm2twp(double millimetres);
// The decimal logarithm; no value for zero, negative numbers and NaN.
std::optional<double> Log10(double value);

// The highest element, at least 0.
std::int16_t iMax(const std::vector<std::int16_t>& values);
// The index of the smallest element below 32767, leaving out the last element
// (the callers size the array one larger than they fill); ties keep the first.
std::int16_t iMinArray(const std::vector<std::int16_t>& values);

// The value as text with every "." and "," turned into the locale's decimal
// separator. A value without a text form throws the conversion error.
QString replacedecimal(const QVariant& value);

}  // namespace zevaro::common
