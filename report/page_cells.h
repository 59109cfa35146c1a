#pragma once

#include <QString>

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

// A text put into a table cell: each of the surface's table separators in
// force (the cell separator and the row separator) becomes ",", so that the
// text stays in its own cell and row.
QString cellText(const printer::Printer& vsp, const QString& text);
// The same for the separators given (the cell separator, then the row one).
QString cellText(const QString& separators, const QString& text);

}  // namespace zevaro::report
