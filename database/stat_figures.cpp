#include "database/stat_figures.h"

#include <QLocale>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zevaro::database {
namespace {

// Rounds a magnitude given in scientific notation ("d.ddde±x") to a number of
// decimals, halves away from zero, working on its decimal digits.
double roundScientific(const std::string& text, int decimals) {
  const auto e = text.find_first_of("eE");
  if (e == std::string::npos) return std::strtod(text.c_str(), nullptr);
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  const int exponent = std::atoi(text.c_str() + e + 1);
  // Digits kept: those before the decimal point plus the wanted decimals.
  const long keep = static_cast<long>(exponent) + 1 + decimals;
  if (keep < 0) return 0.0;
  if (keep >= static_cast<long>(digits.size())) return std::strtod(text.c_str(), nullptr);
  std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
  if (digits[static_cast<std::size_t>(keep)] >= '5') {
    // Add one in the last kept digit, carrying to the left.
    int i = static_cast<int>(kept.size()) - 1;
    for (; i >= 0; --i) {
      if (kept[static_cast<std::size_t>(i)] == '9') {
        kept[static_cast<std::size_t>(i)] = '0';
      } else {
        ++kept[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0)
      kept.insert(kept.begin(), '1');
    else if (kept.empty())
      kept = "1";
  }
  if (kept.empty()) return 0.0;
  const std::string rebuilt = kept + "e" + std::to_string(-decimals);
  return std::strtod(rebuilt.c_str(), nullptr);
}

}  // namespace

double roundHalfAwayDecimal(double value, int decimals, int significantDigits) {
  if (!std::isfinite(value) || value == 0) return value;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, std::fabs(value));
  const double magnitude = roundScientific(buffer, decimals);
  return value < 0 ? -magnitude : magnitude;
}

float roundHalfAwayDecimal(float value, int decimals) {
  if (!std::isfinite(value) || value == 0) return value;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  const double magnitude = roundScientific(std::string(buffer, result.ptr), decimals);
  return static_cast<float>(value < 0 ? -magnitude : magnitude);
}

std::optional<double> cellNumber(const QVariant& cell) {
  if (!cellPresent(cell)) return std::nullopt;
  switch (cell.typeId()) {
    case QMetaType::QString: {
      const QString& stored = *static_cast<const QString*>(cell.constData());
      const QStringView text = QStringView(stored).trimmed();
      // Marked readings ("P+120") and other texts that cannot start a number.
      if (text.isEmpty() ||
          !(text[0].isDigit() || text[0] == '-' || text[0] == '+' || text[0] == '.' || text[0] == ','))
        return std::nullopt;
      bool ok = false;
      // The engine writes numbers as texts in the user's locale; a text with
      // a decimal point (or none) reads the same either way.
      double value = text.toDouble(&ok);
      if (!ok) value = QLocale().toDouble(text, &ok);
      if (!ok) return std::nullopt;
      return value;
    }
    case QMetaType::Bool:
      return cell.toBool() ? -1.0 : 0.0;
    default: {
      bool ok = false;
      const double value = cell.toDouble(&ok);
      if (!ok) return std::nullopt;
      return value;
    }
  }
}

}  // namespace zevaro::database
