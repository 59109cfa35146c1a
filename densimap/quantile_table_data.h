#pragma once
// The rows of the built-in reference tables, generated from the growth charts
// in densimap/reference/ by tools/make_quantile_tables.py.

#include <span>

#include "densimap/quantile_tables.h"

namespace densimap {

struct Reference_Row {
  float age;  // days since birth
  float curve1, curve2, curve3, curve4;
};

struct Reference_Table_Rows {
  int set;
  Measure measure;
  bool male;
  std::span<const Reference_Row> rows;
};

// All twenty tables (sets 1 to 3 each measure; set 4 body-mass index).
std::span<const Reference_Table_Rows> Reference_Table_Data();

}  // namespace densimap
