#include "grids/quickentry/quick_entry_dates.h"

#include <QLocale>
#include <cmath>

#include "platform/automation/ole_conversions.h"

namespace zevaro::grids::quickentry {

QString fourDigitShortDate(automation::OleDate day) {
  const QLocale locale;
  QString format = locale.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return locale.toString(automation::oleToDate(std::floor(day)), format);
}

std::optional<automation::OleDate> typedDate(const QString& typed) {
  if (typed.trimmed().isEmpty()) return std::nullopt;
  const auto date = automation::cDate(typed);
  if (!date.ok()) return std::nullopt;
  return std::floor(date.value());
}

}  // namespace zevaro::grids::quickentry
