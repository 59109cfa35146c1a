#pragma once

#include "common/parameter_text.h"
#include "database/connection.h"

namespace zevaro::report {

class Report;

// What the list pages of the report share.
namespace list_pages {

// Whether a record loop over the recordset goes on: it is open and not at its
// end. Decided from the recordset alone (a step that fails ends the loop by
// its own result): the library's error state may hold what another control
// left there.
bool rowsLeft(const database::RecordsetSlot& rs);

// The page header of a glucose or blood-pressure list: the language text of
// the title with text 6018 (glucose) or 6019 (blood pressure) inserted and
// every "&" removed; the page-started flag cleared after it. Three line
// breaks follow, and the tables below are framed (border 7).
void printListHeader(Report& report, const common::ReportParams& params, int titleNumber, bool bloodPressure);

}  // namespace list_pages
}  // namespace zevaro::report
