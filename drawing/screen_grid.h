#pragma once

#include "drawing/grid_params.h"

namespace zevaro::canvas {
class Canvas;
}

namespace zevaro::drawing {

// Prepares a screen picture for a chart: sets its scale for the mode, fills the
// plot, shades the target band, draws the frame, value axis, right-hand scale,
// axis titles and time axis. Completes `params` (xextent, yfactor; scalemax in
// the percent mode). A period of no days is drawn as a day and `mode` becomes
// gridDay. FromMidnight starts the day's hour labels at 00, else at 12.
void draw_grid(GridParams& params, canvas::Canvas& picture, GridMode& mode, bool FromMidnight = true);

// The blood-pressure twin: values in mmHg straight on the y axis, two target
// bands, one value-axis scheme. With Overlay the background, bands and frame are
// left out so that lines, labels and titles go over what the picture shows.
void draw_bpgrid(GridParams& params, canvas::Canvas& picture, GridMode& mode, bool Overlay = false);

}  // namespace zevaro::drawing
