#pragma once
// Drawing of the percentile chart: axes with year and value ticks, the data
// points, the reference curves, reference line, event bar and smoothed curve.

#include <QImage>

#include "densimap/chart_record.h"

namespace densimap {

// Value ticks chosen by Y_Ticks; two_decimals picks "%.2f" over "%.0f".
struct Value_Ticks {
  float count = 0;
  float step = 0;
  float first = 0;
  bool two_decimals = false;
};

// Sets the value range (and for one or two points the age range).
void Compute_Ranges(Chart_Record& record);

// Chooses the value ticks for the record's range and an image of `height`
// pixels, and stores them in the record's tick fields.
Value_Ticks Y_Ticks(Chart_Record& record, int height);

// Draws the whole chart onto a new image of the record's width and height.
// Can end the run through the reference-table selection.
QImage Render_Chart(Chart_Record& record);

}  // namespace densimap
