/*
 * Converts lengths given as text or variants to twips. Text goes through a unit table, while
 * numbers count as twips already. Each path that yields a number ends in the same range check, and
 * whatever cannot be read comes back as nullopt, not as 0. Negative lengths pass, so a caller that
 * needs a width must check the sign itself.
 */
#include "platform/printer/page_units.h"

#include <cmath>

#include "platform/canvas/recent_results.h"
#include "platform/printer/page_document.h"

namespace zevaro::printer {

namespace {

// A length beyond what a page may hold is no length.
std::optional<double> withinPages(double twips) {
  // The finite test is needed for NaN, which compares false with the bound and would otherwise
  // pass.
  if (!std::isfinite(twips) || std::fabs(twips) > PageDocument::kMaxCoordinate) return std::nullopt;
  return twips;
}

std::optional<double> readLength(const QString& text) {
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
  // At most one suffix can match. "2 cm" leaves "2 " and gives the same length as "20mm"; an
  // unknown unit stays in the text and fails the number conversion.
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

}  // namespace

std::optional<double> parseLength(const QString& text) {
  // Charts set the same few pen widths ("0.2mm") for every line and shape
  // they print.
  thread_local canvas::RecentResults<QString, std::optional<double>, 4> recent;
  // readLength must go on depending on the text alone for a kept result to stay valid.
  return recent.get(text, readLength);
}

std::optional<double> parseLength(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  switch (value.typeId()) {
    // Positions in twips, given for every line and shape printed.
    case QMetaType::Int:
      // The cast relies on the case label matching the stored type exactly. The bound matters even
      // here, as an int can exceed 1e9.
      return withinPages(*static_cast<const int*>(value.constData()));
    case QMetaType::Double:
      return withinPages(*static_cast<const double*>(value.constData()));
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
