#include "platform/printer/page_units.h"

#include <cmath>

#include "platform/printer/page_document.h"

namespace zevaro::printer {

namespace {

// A length beyond what a page may hold is no length.
std::optional<double> withinPages(double twips) {
  if (!std::isfinite(twips) || std::fabs(twips) > PageDocument::kMaxCoordinate) return std::nullopt;
  return twips;
}

}  // namespace

std::optional<double> parseLength(const QString& text) {
  // Read without copies: lengths are read for every line and shape printed.
  QStringView body = QStringView(text).trimmed();
  double factor = 1.0;
  struct Unit {
    QLatin1StringView suffix;
    double twips;
  };
  static constexpr Unit kUnits[] = {{QLatin1StringView("twips"), 1.0},
                                    {QLatin1StringView("tw"), 1.0},
                                    {QLatin1StringView("mm"), kTwipsPerMillimetre},
                                    {QLatin1StringView("cm"), 10.0 * kTwipsPerMillimetre},
                                    {QLatin1StringView("in"), kTwipsPerInch},
                                    {QLatin1StringView("pt"), kTwipsPerPoint}};
  for (const Unit& unit : kUnits) {
    if (body.endsWith(unit.suffix, Qt::CaseInsensitive)) {
      body.chop(unit.suffix.size());
      factor = unit.twips;
      break;
    }
  }
  bool ok = false;
  const double number = body.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return withinPages(number * factor);
}

std::optional<double> parseLength(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return parseLength(value.toString());
    default: {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (!ok) return std::nullopt;
      return withinPages(number);
    }
  }
}

}  // namespace zevaro::printer
