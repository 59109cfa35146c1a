// Puts the record pages, the daily diary and the data lists into the
// report's page-builder registry.
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/table_pages/daily_diary.h"
#include "report/table_pages/data_lists.h"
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
  // An entry with an invalid weekday list or value condition still prints
  // its page (with no day or reading) and the report's status says why.
  registerPageBuilder(QStringLiteral("print_diary"),
                      [](Report& report, common::ReportParams& params, qint16&, bool) {
                        pages::checkSelection(report, params);
                        daily_diary::print_diary(report, params);
                      });
  registerPageBuilder(QStringLiteral("print_datalist"),
                      [](Report& report, common::ReportParams& params, qint16& listKind, bool) {
                        pages::checkSelection(report, params);
                        print_datalist(report, params, listKind);
                      });
  return true;
}

[[maybe_unused]] const bool registered = registerSections();

}  // namespace

}  // namespace zevaro::report::record_sections
