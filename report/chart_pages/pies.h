#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/parameter_text.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {
class Report;
}

namespace zevaro::report::pages {

// One pie: the sectors' values (counts or amounts of any size, 0 or more),
// legend labels and Windows colours, index by index.
struct PieData {
  QList<double> values;
  QStringList labels;
  QList<quint32> colors;
};

// Draws the pie into the box (x, y, w, h mm) over a darker copy 1 mm lower,
// with the legend table right of it when asked; x and y become the centre.
void printPie(Report& report, printer::Printer& vsp, double& x, double& y, double w, double h,
              const PieData& pie, bool legend, const QString& caption);

// The statistics tables and the two pies of the statistics page.
void print_statistics_pies(Report& report, double& x, double& y, const common::ReportParams& params);
// The pie pair of one time slot of the time-zone page.
void print_timezone_pies(Report& report, double& x, double& y, const common::ReportParams& params,
                         const QString& slotDesc);
// The note under the pies: an icon and a text in a one-row table at 55 mm.
void print_pie_summary(Report& report, const QString& text, int iconIndex);

}  // namespace zevaro::report::pages
