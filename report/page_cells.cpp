/*
 * Replaces every given separator character in a text with a comma; the surface overload passes on
 * its current separators.
 */
#include "report/page_cells.h"

#include "platform/printer/printer.h"

namespace zevaro::report {

QString cellText(const printer::Printer& vsp, const QString& text) {
  return cellText(vsp.TableSep(), text);
}

QString cellText(const QString& separators, const QString& text) {
  QString out = text;
  for (const QChar separator : separators) out.replace(separator, QLatin1Char(','));
  return out;
}

}  // namespace zevaro::report
