#pragma once

#include <QString>
#include <QtGlobal>

#include "charts/framework/data_point.h"

namespace zevaro::charts {

// The texts of the chart's data tool tip for the entry under the mouse
// pointer. Each starts with a blank and the entry's short date when the chart
// shows more than one day (nDays above 0), then its short time and what the
// series tells about the entry. A language text that cannot be had leaves its
// piece out.

// A glucose value in mg/dl in the chart's unit: mmol/l with one decimal for
// unit 1, otherwise whole mg/dl; empty when the value is no number.
QString FormatGlucoseMgdl(const QVariant& value, qint16 bgUnit);

// Glucose reading: value and unit, the kind of blood sample (bloodtype 1 to 3)
// and, for an imported reading, a second line with the meter's name.
QString glucoseToolTip(const DataPoint& point, qint16 bloodtype, qint16 method, qint16 nDays, qint16 bgUnit);
// Insulin entry: units with one decimal and the entry's description.
QString insulinToolTip(const DataPoint& point, qint16 nDays);
// Meal: bread units with one decimal.
QString mealToolTip(const DataPoint& point, qint16 nDays);
// Sport icon: the duration in hours and minutes.
QString sportToolTip(const DataPoint& point, qint16 nDays);
// Medication icon: the amount and the description.
QString medicationToolTip(const DataPoint& point, qint16 nDays);

}  // namespace zevaro::charts
