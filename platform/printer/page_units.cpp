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
  QString body = text.trimmed().toLower();
  double factor = 1.0;
  struct Unit {
    const char* suffix;
    double twips;
  };
  static constexpr Unit kUnits[] = {{"twips", 1.0},
                                    {"tw", 1.0},
                                    {"mm", kTwipsPerMillimetre},
                                    {"cm", 10.0 * kTwipsPerMillimetre},
                                    {"in", kTwipsPerInch},
                                    {"pt", kTwipsPerPoint}};
  for (const Unit& unit : kUnits) {
    if (body.endsWith(QLatin1String(unit.suffix))) {
      body.chop(qsizetype(qstrlen(unit.suffix)));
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
