#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/automation/ole_date.h"

namespace zevaro::charts {

// The time axis of the weight chart: vertical lines from y = -10 to 1000 and
// date labels below the axis, chosen by the number of days of the period. The
// screen and the paper drawing share it; the few places where they differ are
// told by the surface.
struct LabAxisItem {
  enum class Kind { Line, Label };
  Kind kind = Kind::Line;
  double x = 0;       // chart x (0 to 1000)
  bool grey = false;  // a line in grey instead of the current pen
  QString text;       // a label's text
};

enum class LabAxisSurface { Screen, Paper };

// `days` is the period's day count (both ends counted), `dXFactor` chart x per
// minute, `textWidth` the width of a text in the surface's units (chart units
// on the screen, twips on paper). Items come in drawing order.
QList<LabAxisItem> labTimeAxis(automation::OleDate datefrom, automation::OleDate DateUntil, qint64 days,
                               double dXFactor, LabAxisSurface surface,
                               const std::function<double(const QString&)>& textWidth);

}  // namespace zevaro::charts
