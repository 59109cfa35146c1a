#pragma once
// The built-in percentile reference tables and the rows of the selected table
// that fall into the chart's age window.

#include <array>
#include <vector>

#include "densimap/chart_record.h"

namespace densimap {

inline constexpr int kQuantileCapacity = 2000;

struct Quantile_Table {
  int row_count = 0;
  std::vector<float> ages;                   // days since birth, ascending
  std::array<std::vector<float>, 4> curves;  // lower, middle, upper, fourth
};

enum class Measure { Height, Weight, Bmi };

// One of the twenty built-in tables (set 1 to 3; set 4 body-mass index).
// The tables are built once and never change.
const Quantile_Table& Reference_Table(int set, Measure measure, bool male);

// The table that quantile_set, parameter and sex of the record select.
// Raises Error_Exit for an unknown set or parameter.
const Quantile_Table& Load_Quantiles(const Chart_Record& record);

// Whole-year age window shared by the reference rows and the chart.
struct Age_Window {
  int start_year = 0;
  int end_year = 0;
  bool widened = false;
  double firstDay() const { return 365.0 * start_year; }
  double lastDay() const { return 365.0 * end_year; }
  int years() const { return end_year - start_year; }
};
Age_Window Chart_Age_Window(const Chart_Record& record);

struct Quantile_Range {
  int first_row = 0;
  int last_row = 0;
};

// Finds the rows of the selected table inside the age window and widens the
// record's value range to their end values. Clears quantile_set when the
// table has no row inside the window.
Quantile_Range Quantile_Rows(Chart_Record& record);

}  // namespace densimap
