#pragma once

#include <QList>
#include <QString>

#include "common/parameter_text.h"
#include "platform/automation/ole_date.h"

namespace zevaro::report {

class Report;

// The list analysis: per interval of the entry's period the count, minimum,
// average, maximum and standard deviation of the glucose (listKind 0) or
// blood-pressure (listKind 1) readings, marked against the patient's limits.
namespace list_analysis {

struct Interval {
  automation::OleDate first = 0;
  automation::OleDate last = 0;
  QString label;
};

// The intervals of a StatInterval 1 to 5 over the period, in the order of
// their first days; none for any other interval or a period ending before it
// begins.
QList<Interval> intervals(qint16 statInterval, automation::OleDate first, automation::OleDate last,
                          bool bloodPressure);

void print_list_analysis(Report& report, common::ReportParams& params, qint16 listKind);

}  // namespace list_analysis
}  // namespace zevaro::report
