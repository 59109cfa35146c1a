/*
 * Supplies the list pages' loop test and heading; the heading also sets the table border, so it
 * runs before the tables it frames.
 */
#include "report/table_pages/list_pages.h"

#include "common/language_text.h"
#include "common/text_routines.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace zevaro::report::list_pages {

bool rowsLeft(const database::RecordsetSlot& rs) {
  // An empty slot stops the test before it is dereferenced.
  return rs && rs->isOpen() && !rs->isEOF();
}

void printListHeader(Report& report, const common::ReportParams& params, int titleNumber,
                     bool bloodPressure) {
  const QString kind = common::loadres(bloodPressure ? 6019 : 6018).value_or(QString());
  QString title = common::loadres(titleNumber, {kind}).value_or(QString());
  // Done after the insertion, so an ampersand in the inserted text goes too.
  common::replace(title, QStringLiteral("&"), QString());
  report.print_page_header(title, params);
  report.PageStarted = false;
  printer::Printer& vsp = report.vsp();
  vsp.setText(QStringLiteral("\n\n\n"));
  vsp.setTableBorder(7);
}

}  // namespace zevaro::report::list_pages
