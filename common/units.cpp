#include "common/units.h"

#include <cmath>
#include <limits>

#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::common {

namespace {

// 0.0555 mmol/l per mg/dl, in ten-thousandths: a whole number, so that the
// product of a whole mg/dl value is exact.
constexpr double kTenThousandthsMmolPerMgDl = 555;
// Products are taken to six decimals: the digits of a value times the
// factor, without the binary representation's error.
constexpr double kDecimalSnap = 1e6;
// 18.016 mg/dl per mmol/l, in thousandths: a whole number, for the same reason.
constexpr double kThousandthsMgDlPerMmol = 18016;
constexpr double kTwipsPerMillimetre = 56.7;
constexpr double kKgPerPound = 0.45359237;

QString formatted(double value, const char* mask) {
  return automation::oleFormat(value, QString::fromLatin1(mask));
}

}  // namespace

QString amountText(double value) {
  if (!std::isfinite(value)) return formatted(value, "0.0");
  // The shortest decimal form of the single the entry stores (0.1f is
  // 0.100000001 as a double, and shows as "0,1").
  const QString shortest = QString::number(float(value), 'g', 7);
  bool ok = false;
  const double decimal = shortest.toDouble(&ok);
  return formatted(ok ? decimal : value, "0.0#####");
}

namespace {

// The unit's suffix as appended to a value; empty for codes without a unit.
QString suffix(std::int16_t unit) {
  const QString text = GetUnit(unit);
  return text.isEmpty() ? text : u' ' + text;
}

// Kilograms from a value in the given source unit; none for other units.
std::optional<double> toKilograms(double value, std::int16_t sourceUnit) {
  switch (sourceUnit) {
    case kStoredUnit:
    case kKg:
      return value;
    case kGram:
      return value / 1000;
    case kLbs:
      return value * kKgPerPound;
    default:
      return std::nullopt;
  }
}

// The text of the number part; empty when the value gives none.
QString numberText(const QVariant& value, double number, std::int16_t unit, std::int16_t sourceUnit) {
  switch (unit) {
    case kMgDl:
      if (number <= -1) return {};
      return sourceUnit > 0 ? mgr(value) : formatted(number, "0");
    case kMmolL:
      if (number <= 0) return {};
      return sourceUnit > 0 ? formatted(number, "0.0") : mmol(value);
    case kPercent:
      return number > -1 ? formatted(number, "0.0") : QString();
    case kMgL:
    case kLbs:
      return number > -1 ? automation::cStr(value).valueOr({}) : QString();
    case kKg: {
      if (number <= -1) return {};
      const auto kilograms = toKilograms(number, sourceUnit);
      return kilograms ? formatted(*kilograms, "0.0") : QString();
    }
    case kGram: {
      if (number <= -1) return {};
      const auto kilograms =
          toKilograms(number, sourceUnit == kStoredUnit ? std::int16_t{kGram} : sourceUnit);
      return kilograms ? formatted(*kilograms * 1000, "0") : QString();
    }
    default:
      return {};
  }
}

// The nearest tenth of mg/dl x 0.0555, in tenths of mmol/l (39 for 71 mg/dl).
double mmolTenths(double mgdl) {
  // The product in ten-thousandths of mmol/l, taken as the decimal number it
  // is (71 mg/dl is 39405 exactly, 100 mg/dl 55500), not as its nearest
  // binary value; then rounded once to whole tenths, halves away from zero as
  // the format of a decimal number rounds. Rounding to hundredths first would
  // lift 71 mg/dl (3.9405) to 3.95 and so to 4.0.
  const double tenThousandths =
      std::nearbyint(mgdl * kTenThousandthsMmolPerMgDl * kDecimalSnap) / kDecimalSnap;
  return std::round(tenThousandths / 1000);
}

}  // namespace

std::optional<double> mgdlOfMmol(double mmoll) {
  if (!std::isfinite(mmoll)) return std::nullopt;
  // The product in thousandths of mg/dl taken as the decimal number it is
  // (6.1 mmol/l is 109897.6 exactly), then rounded once to whole mg/dl,
  // halves away from zero: every tenth of mmol/l shown by mmol comes back
  // as the same tenth.
  const double thousandths = std::nearbyint(mmoll * kThousandthsMgDlPerMmol * kDecimalSnap) / kDecimalSnap;
  return std::round(thousandths / 1000);
}

bool showsStoredMmol(const QString& typed, const QVariant& mgdl) {
  const QString text = replacedecimal(trimText(typed));
  if (text.isEmpty()) return false;
  // The number typed against the number shown: "6", "06,0" and "6.00" are
  // the shown 6,0 written otherwise, not a new value.
  const auto number = automation::cDbl(text);
  const auto shown = automation::cDbl(mmol(mgdl));
  return number.ok() && shown.ok() && number.value() == shown.value();
}

QString cvUnit(const QVariant& value, std::int16_t unit, bool withUnitText, std::int16_t sourceUnit) {
  setErrorLocation(QStringLiteral("code!cvUnit"));
  QString text;
  if (const auto number = automation::cDbl(value); number.ok())
    text = numberText(value, number.value(), unit, sourceUnit);
  if (withUnitText) text += suffix(unit);
  return trim(text);
}

QString mmol(const QVariant& mgdl) {
  enterProcedure(QStringLiteral("code!mmol"));
  const auto value = automation::cDbl(mgdl);
  if (!value.ok()) return {};
  return formatted(mmolTenths(value.value()) / 10, "0.0");
}

QString mgr(const QVariant& mmoll) {
  enterProcedure(QStringLiteral("code!mgr"));
  const auto value = automation::cDbl(mmoll);
  if (!value.ok()) return {};
  const auto mgdl = mgdlOfMmol(value.value());
  if (!mgdl) return {};
  return QString::number(*mgdl, 'f', 0);
}

QString GetUnit(std::int16_t unit) {
  enterProcedure(QStringLiteral("code!GetUnit"));
  static const char* const texts[] = {"mg/dl", "mmol/l", "%", "mg/l", "kg", "g", "lbs"};
  if (unit < 0 || unit > kLbs) return {};
  return QString::fromLatin1(texts[unit]);
}

double mm2twp(double millimetres) {
  enterProcedure(QStringLiteral("code!mm2twp"));
  return millimetres * kTwipsPerMillimetre;
}

std::optional<double> Log10(double value) {
  enterProcedure(QStringLiteral("code!Log10"));
  if (!(value > 0)) return std::nullopt;
  return std::log(value) / std::log(10.0);
}

std::int16_t iMax(const std::vector<std::int16_t>& values) {
  enterProcedure(QStringLiteral("code!iMax"));
  std::int16_t highest = 0;
  for (const std::int16_t value : values)
    if (value > highest) highest = value;
  return highest;
}

std::int16_t iMinArray(const std::vector<std::int16_t>& values) {
  enterProcedure(QStringLiteral("code!iMinArray"));
  std::int16_t lowest = std::numeric_limits<std::int16_t>::max();
  std::int16_t index = 0;
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    if (values[i] < lowest) {
      lowest = values[i];
      index = static_cast<std::int16_t>(i);
    }
  }
  return index;
}

QString replacedecimal(const QVariant& value) {
  setErrorLocation(QStringLiteral("code!replacedecimal"));
  const QString separator = formatted(1.2, "0.0").mid(1, 1);
  QString text = automation::cStr(value).orThrow();
  replace(text, QStringLiteral("."), separator);
  replace(text, QStringLiteral(","), separator);
  return text;
}

}  // namespace zevaro::common
