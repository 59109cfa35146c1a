#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "common/parameter_text.h"
#include "database/diabetes_pass.h"

namespace zevaro::report {

class Report;

// Text colours of the pass's compared values (OLE colours).
constexpr quint32 kPassRed = 255;
constexpr quint32 kPassBlue = 16711680;

// One row of the pass: the caption, the target cells and the value cells
// (cells separated by "|"), and the colour of the value, when it is compared.
// Row 11 compares its two parts apart: `colour` for the part before " / ",
// `secondColour` for the part after it.
struct PassRow {
  std::optional<QString> caption;  // none when the language component lacks it
  QString target;
  QString value;
  std::optional<quint32> colour;
  std::optional<quint32> secondColour;
  bool twoParts = false;
};

// The thirteen rows of the pass from the quarter's figures and targets, with
// glucose in the unit (0 mg/dl, 1 mmol/l).
QList<PassRow> diabetesPassRows(const database::DiabetesPassSummary& summary,
                                const database::HealthPassTargets& targets, qint16 unit);

// The quarter (1 to 4) and the year of a day.
struct PassQuarter {
  qint16 quarter = 1;
  qint16 year = 0;
};
PassQuarter passQuarter(automation::OleDate day);

// Prints the diabetes pass of the quarter that holds the entry's first day on
// one sheet to be folded: the cover upside down in the upper half, targets,
// captions, the quarter's values and the examinations in the lower half.
void print_diabetes_pass(Report& report, const common::ReportParams& params);

}  // namespace zevaro::report
