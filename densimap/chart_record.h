#pragma once
// The one record of a densimap run: header fields of the input file, the
// measured pairs, the ranges and scale of the chart and the smoothed curve.

#include <QByteArray>
#include <vector>

namespace densimap {

inline constexpr int kMaxPoints = 400;
inline constexpr int kMaxCurvePoints = 400;
inline constexpr int kParameterLength = 19;
inline constexpr int kTitleLength = 29;
inline constexpr int kLabelLength = 31;

struct Chart_Point {
  float age = 0;    // days since birth
  float value = 0;  // centimetres, kilograms or body-mass index
};

struct Chart_Event {
  int start_day = 0;
  int end_day = 0;
  QByteArray label;  // 8-bit text, at most kLabelLength bytes
};

struct Chart_Record {
  int quantile_set = 0;  // reference set 1 to 4; 0: no reference curves
  QByteArray parameter;  // "groesse", "gewicht" or "bmi"
  int fourth_curve = 0;  // non-zero: the fourth reference curve is used
  int sex = 0;           // non-zero: male reference tables
  QByteArray title;      // 8-bit text
  QByteArray x_caption;  // 8-bit text
  int width = 0;         // bitmap size in pixels
  int height = 0;
  float reference_line = 0;  // 0: none
  float bandwidth = 0;       // 0: cross-validation, 1: spacing rule

  int point_count = 0;
  std::vector<Chart_Point> points;

  float x_first = 0, x_last = 0;
  float y_min = 0, y_max = 0;
  float y_tick_count = 0, y_tick_step = 0, y_first_tick = 0;
  float lower_bound = 0;  // 0: none

  std::vector<Chart_Point> curve;
  int curve_count = 0;

  std::vector<Chart_Event> events;
  int event_count = 0;
};

}  // namespace densimap
