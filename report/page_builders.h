#pragma once

#include <QString>
#include <functional>

#include "common/parameter_text.h"

namespace zevaro::report {

class Report;

// The page builders of the report types: each prints one report entry onto the
// report's printing surface, beginning with its page header. The run calls the
// builder its report-type table names, with the row's mode and flag; the mode
// is passed by reference (a builder may change it). Builders register
// themselves by name ("print_std_day", "print_datalist", ...); a name without
// a registered builder prints nothing.
using PageBuilder =
    std::function<void(Report& report, common::ReportParams& params, qint16& mode, bool flag)>;

void registerPageBuilder(const QString& name, PageBuilder builder);
// The builder of that name; empty when none is registered.
PageBuilder pageBuilder(const QString& name);

}  // namespace zevaro::report
