#pragma once

#include <QVariant>

#include "common/parameter_text.h"

namespace zevaro::report {

class Report;

// Table services of the report's table pages, shared by the chart pages'
// protocol and pump pages and the table pages.

// The chronological protocol of the entry's period below a title at (x, y mm);
// y comes back below the title. `kindMask` receives the entry kinds shown. The
// display switches are set from the user's settings and ParameterProt first.
void print_protocol_table(Report& report, double x, double& y, qint16& kindMask,
                          const common::ReportParams& params);

// The pump events (codes 70 to 140) of the report's period and time window,
// every weekday, below a title at (x, y mm); y comes back below the title.
void print_pump_table(Report& report, double x, double& y);

// A field value as a single-precision number: 0 for an empty or Null value,
// a text that is no number and a value beyond the single range.
float to_single(const QVariant& value);

}  // namespace zevaro::report
