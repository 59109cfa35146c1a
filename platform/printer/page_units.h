#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace zevaro::printer {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;
constexpr double kTwipsPerPoint = 20.0;

// A length as the page document accepts it: a number is twips; a text is a number
// with a decimal point and an optional unit "mm", "cm", "in", "pt" or "tw"
// ("20mm", "0.3mm", "1in", "1440"). Anything else, and a length beyond what a
// page may hold (PageDocument::kMaxCoordinate either way), gives no value.
std::optional<double> parseLength(const QVariant& value);
std::optional<double> parseLength(const QString& text);

}  // namespace zevaro::printer
