// Puts the record pages into the report's page-builder registry.
#include "report/page_builders.h"
#include "report/table_pages/record_sections.h"

namespace zevaro::report::record_sections {

namespace {

bool registerSections() {
  registerPageBuilder(QStringLiteral("print_doctor"), [](Report& report, common::ReportParams& params,
                                                         qint16&, bool) { print_doctor(report, params, 0); });
  registerPageBuilder(QStringLiteral("print_memos"), [](Report& report, common::ReportParams& params, qint16&,
                                                        bool) { print_memos(report, params); });
  registerPageBuilder(QStringLiteral("print_labs"), [](Report& report, common::ReportParams& params, qint16&,
                                                       bool) { print_labs(report, params); });
  return true;
}

[[maybe_unused]] const bool registered = registerSections();

}  // namespace

}  // namespace zevaro::report::record_sections
