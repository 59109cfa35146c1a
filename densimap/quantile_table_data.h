#pragma once
// Construction of the built-in reference tables from their anchor values.

#include <map>

#include "densimap/quantile_tables.h"

namespace densimap {

int Reference_Table_Key(int set, Measure measure, bool male);

// All twenty tables, by Reference_Table_Key.
std::map<int, Quantile_Table> Build_Reference_Tables();

}  // namespace densimap
