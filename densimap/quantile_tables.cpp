/*
 * Turns the rows of the built-in reference data into lookup tables and picks the one a chart
 * record asks for. Quantile_Rows ties the steps together: it takes the age window from the
 * record's points, loads the matching table, then finds the first and last row to draw. It also
 * writes to the record, changing x_last, the value range or quantile_set, so code that reads these
 * fields afterwards sees the adjusted values.
 */
#include "densimap/quantile_tables.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "densimap/batch_exit.h"
#include "densimap/quantile_table_data.h"

namespace densimap {
namespace {

const QByteArray kWrongSet = "MALE: Falsche Quantile\n";

// Packs the three selectors into one number without collisions, as the measure is 0 to 2 and sex 0
// or 1: set 3, Bmi, male gives 300 + 20 + 1 = 321.
int tableKey(int set, Measure measure, bool male) {
  return set * 100 + static_cast<int>(measure) * 10 + (male ? 1 : 0);
}

std::map<int, Quantile_Table> buildTables() {
  std::map<int, Quantile_Table> tables;
  for (const Reference_Table_Rows& data : Reference_Table_Data()) {
    Quantile_Table table;
    table.row_count = static_cast<int>(data.rows.size());
    for (const Reference_Row& row : data.rows) {
      table.ages.push_back(row.age);
      table.curves[0].push_back(row.curve1);
      table.curves[1].push_back(row.curve2);
      table.curves[2].push_back(row.curve3);
      table.curves[3].push_back(row.curve4);
    }
    tables.emplace(tableKey(data.set, data.measure, data.male), std::move(table));
  }
  return tables;
}

// Years cut toward zero; ages beyond any lifetime are held at a bound, so that
// the window arithmetic stays within whole numbers.
int wholeYears(double years) {
  constexpr double kBound = 1.0e6;
  // Only NaN differs from itself; it must be caught here because clamp would pass it on to the
  // integer cast.
  if (!(years == years)) return 0;
  return static_cast<int>(std::trunc(std::clamp(years, -kBound, kBound)));
}

}  // namespace

const Quantile_Table& Reference_Table(int set, Measure measure, bool male) {
  // Built on the first call and never altered, so returned references stay valid. A combination
  // without a table makes at() throw.
  static const std::map<int, Quantile_Table> tables = buildTables();
  return tables.at(tableKey(set, measure, male));
}

const Quantile_Table& Load_Quantiles(const Chart_Record& record) {
  const int set = record.quantile_set;
  if (set < 1 || set > 4) Error_Exit(kWrongSet);
  Measure measure;
  if (record.parameter == "groesse") {
    measure = Measure::Height;
  } else if (record.parameter == "gewicht") {
    measure = Measure::Weight;
  } else if (record.parameter == "bmi") {
    measure = Measure::Bmi;
  } else {
    Error_Exit(kWrongSet);
  }
  // Set 4 has body-mass-index tables of its own and uses those of set 3 else.
  const int table_set = (set == 4 && measure != Measure::Bmi) ? 3 : set;
  return Reference_Table(table_set, measure, record.sex != 0);
}

// Needs at least one point, with the points in ascending order of age. A single point at 3650 days
// gives years 10 to 12, which is too narrow and becomes 10 to 14.
Age_Window Chart_Age_Window(const Chart_Record& record) {
  Age_Window window;
  const double first = record.points.front().age;
  const double last = record.points[record.point_count - 1].age;
  window.start_year = wholeYears(first / 365.0);
  window.end_year = wholeYears(last / 365.0 + 2);
  if (window.end_year <= 4 || window.end_year - window.start_year <= 4) {
    window.end_year = window.start_year + 4;
    window.widened = true;
  }
  return window;
}

Quantile_Range Quantile_Rows(Chart_Record& record) {
  const Age_Window window = Chart_Age_Window(record);
  // Must precede the search for the last row, which compares against x_last.
  if (window.widened) record.x_last = static_cast<float>(window.lastDay());
  const Quantile_Table& table = Load_Quantiles(record);

  Quantile_Range range;
  int first = 0;
  while (first < table.row_count && !(table.ages[first] > record.x_first)) ++first;
  if (first >= table.row_count) {
    record.quantile_set = 0;
    return range;
  }
  if (!(record.y_min < table.curves[0][first])) record.y_min = table.curves[0][first];

  int last = first;
  while (last < table.row_count && !(table.ages[last] >= record.x_last)) ++last;
  // When the table ends before the window does, the curves stop at its final row.
  if (last >= table.row_count) last = table.row_count - 1;

  const float top = table.curves[record.fourth_curve != 0 ? 3 : 2][last];
  if (record.y_max < top) record.y_max = top;
  range.first_row = first;
  range.last_row = last;
  return range;
}

}  // namespace densimap
