#pragma once

#include <QString>
#include <QVariant>

#include "drawing/grid_params.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::drawing {

// Prints the frame, grid lines, axes, labels and titles of a chart into its box
// (p.box left, top, width, height in twips) on the current page. Sets the box's
// scale for the mode, completes xextent (and scalemax in the percent mode) and
// makes `p` the record that tx and ty map through. A period of no days prints
// the day layout and `mode` becomes gridDay. StartHour is the first hour of the
// day layout (0 for values up to 0). NoGrid leaves out grid lines, ticks and axes.
void print_grid(GridParams& p, printer::Printer& vsp, GridMode& mode, qint16 StartHour = 0);

// The blood-pressure twin: two target bands, always with its grid, hours from 0.
void print_bpgrid(GridParams& p, printer::Printer& vsp, GridMode& mode);

// Prints one text at (x, y): numbers are twips, texts may carry a unit ("30mm").
// Font, colour and angle are whatever the caller set.
void PrintText(printer::Printer& vsp, const QVariant& x, const QVariant& y, const QString& text);

}  // namespace zevaro::drawing
