#pragma once

#include <QString>
#include <QVariant>

#include "common/parameter_text.h"
#include "database/patient_reads.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

class Report;

// The record pages of the report: laboratory values, doctor visits and memos.
namespace record_sections {

// The visits of the entry's period, newest day first; typeFilter 0 is every
// kind of doctor.
void print_doctor(Report& report, common::ReportParams& params, qint16 typeFilter);
// Every memo of the patient, ordered by day as the report's SortOrder asks.
void print_memos(Report& report, common::ReportParams& params);
// The laboratory results of the entry's period with their normal ranges; the
// definitions come from the common database, else from the patient file.
// Without any definition the page prints no table and says so in `status`.
void print_labs(Report& report, common::ReportParams& params);

// The mark of a laboratory value against its definition's range: " <" below,
// " >" above, empty within the range, for 0 and for a missing value.
QString lab_mark(const QVariant& value, const database::LabDefinition& definition);

// A laboratory definition as the page uses it; `found` is false when the
// definitions hold no row for the field name (nothing is then marked and the
// unit cell stays empty).
struct PageDefinition {
  database::LabDefinition definition;
  bool found = false;
};
// Looks the field up in the open common database, or with the table switch
// "labdefs" in the open patient file's own definitions.
PageDefinition lookUpDefinition(database::DatabaseSlot& database, const QString& field,
                                const QString& tableSwitch = QString());
// The cells of one parameter row after the date cell, each led by "|":
// description and method, unit, range, value and mark. `fieldType` is the
// engine's type code of the value column (6 and 7 and 0 print one decimal).
QString labCells(const PageDefinition& entry, double value, int fieldType, const QString& method,
                 const QString& separators);

// A stored text for one table cell: each of the given separators becomes ",",
// so that the text neither opens a new cell nor a new row.
QString cellText(const QString& stored, const QString& separators);

// The type text of a doctor visit: text 6046 + typ, except typ 5, named by
// the patient's gender.
QString doctorTypeText(qint16 typ, qint16 gender);

}  // namespace record_sections
}  // namespace zevaro::report
