#pragma once

#include "common/parameter_text.h"

namespace zevaro::report {

class Report;

// The data lists: every glucose (listKind 0) or blood-pressure (listKind 1)
// reading of the entry's period, time window and weekdays as one table row,
// grouped by day under a shaded day row; glucose values carry their marks.
// A page that the list runs onto begins with the column headings, and its
// first reading names its day.
void print_datalist(Report& report, common::ReportParams& params, qint16 listKind);

}  // namespace zevaro::report
