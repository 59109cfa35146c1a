#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "common/parameter_text.h"
#include "database/patient_reads.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

// A length in whole millimetres as the printing surface takes it ("20mm"):
// the number rounded half to even; an empty value when it does not convert to
// a 16-bit whole number.
QVariant mm(const QVariant& n);

// iPageWidth and iPageHeight: twips / 1440 as a single-precision number, times
// 23, rounded half to even (1/23 inch).
qint16 pageMeasure(double twips);

// The file name of a database path, after its last "\" or "/".
QString databaseFileName(const QString& path);

// Writes the text at x, y millimetres on the surface.
void printTextAtMm(printer::Printer& surface, const QVariant& x, const QVariant& y, const QString& text);

// What a page header leaves for the page under it: the page's measures
// (pageMeasure) and the top of the header's table, where the page rule goes.
struct PageHeaderFrame {
  qint16 pageWidth = 0;
  qint16 pageHeight = 0;
  double tableTop = 0;
};

// The page header of every report page: the side imprint, and the table that
// names the patient, the title, the weekdays and the period. The margins are
// 20 mm afterwards once resetPageMargins has run (after the page rule).
PageHeaderFrame printPageHeader(printer::Printer& surface, const database::PatientRecord& patient,
                                const QString& title, const common::ReportParams& params);
// Page margins of 20 mm all round.
void resetPageMargins(printer::Printer& surface);

// The header document of DrawHeader: a document of its own in the paper
// format, with the footer naming the file, the title and the page count, whose
// page printHeader prints.
void printHeaderDocument(printer::Printer& surface, const QString& databaseName, const QString& title,
                         short paperFormat, const std::function<void()>& printHeader);

}  // namespace zevaro::report
