// Reference percentile curves of height, weight and body-mass index by age.
//
// Each table is given by anchor rows (age in years and the values of its
// curves) at the ages that fix its shape: its first and last row, and for the
// body-mass index the infant peak, the low point around five years and the
// adult maximum. Between two anchors the curves follow the course of a typical
// median curve of the measure and sex (the growth course below), scaled to
// the anchors; the tables' rows are then read off a monotone cubic
// interpolation (Fritsch-Carlson) through these values, which neither
// overshoots the anchors nor reorders the curves. The rows between anchors
// are thus smooth estimates, not measured percentiles.

#include "densimap/quantile_table_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace densimap {
namespace {

struct Knot {
  double years;
  double value;
};

// Typical median course of each measure (age in years, value); only its shape
// between two anchors is used.
const std::vector<Knot> kHeightBoys = {{0, 50.0},   {0.25, 61.0}, {0.5, 67.5}, {0.75, 72.0}, {1, 75.7},
                                       {1.5, 82.3}, {2, 87.8},    {3, 96.1},   {4, 103.3},   {5, 110.0},
                                       {6, 116.0},  {7, 121.7},   {8, 127.3},  {9, 132.6},   {10, 137.8},
                                       {11, 143.1}, {12, 149.1},  {13, 156.0}, {14, 163.2},  {15, 169.0},
                                       {16, 172.9}, {17, 175.2},  {18, 176.1}, {19, 176.5},  {20, 176.8}};
const std::vector<Knot> kHeightGirls = {{0, 49.2},   {0.25, 59.8}, {0.5, 65.7}, {0.75, 70.1}, {1, 74.0},
                                        {1.5, 80.7}, {2, 86.4},    {3, 95.1},   {4, 102.7},   {5, 109.4},
                                        {6, 115.1},  {7, 120.8},   {8, 126.6},  {9, 132.5},   {10, 138.6},
                                        {11, 144.8}, {12, 151.2},  {13, 156.4}, {14, 159.8},  {15, 161.7},
                                        {16, 162.5}, {17, 163.0},  {18, 163.2}, {19, 163.3},  {20, 163.4}};
const std::vector<Knot> kWeightBoys = {{0, 3.3},    {0.25, 6.2}, {0.5, 7.9}, {0.75, 9.0}, {1, 9.6},
                                       {1.5, 10.9}, {2, 12.2},   {3, 14.3},  {4, 16.3},   {5, 18.4},
                                       {6, 20.7},   {7, 23.1},   {8, 25.6},  {9, 28.6},   {10, 31.9},
                                       {11, 35.6},  {12, 39.9},  {13, 45.1}, {14, 50.8},  {15, 56.0},
                                       {16, 60.8},  {17, 64.4},  {18, 66.9}, {19, 68.9},  {20, 70.3}};
const std::vector<Knot> kWeightGirls = {{0, 3.2},    {0.25, 5.7}, {0.5, 7.3}, {0.75, 8.2}, {1, 8.9},
                                        {1.5, 10.2}, {2, 11.5},   {3, 13.9},  {4, 16.1},   {5, 18.2},
                                        {6, 20.2},   {7, 22.4},   {8, 25.0},  {9, 28.2},   {10, 31.9},
                                        {11, 36.0},  {12, 40.5},  {13, 45.0}, {14, 48.7},  {15, 51.5},
                                        {16, 53.5},  {17, 55.4},  {18, 56.7}, {19, 57.1},  {20, 57.4}};
const std::vector<Knot> kBmiBoys = {
    {0, 13.0},  {0.25, 16.3}, {0.5, 17.2}, {0.75, 17.4}, {1, 17.2},  {1.5, 16.6}, {2, 16.2},  {3, 15.8},
    {4, 15.5},  {5, 15.3},    {6, 15.4},   {7, 15.6},    {8, 16.0},  {9, 16.5},   {10, 17.0}, {11, 17.6},
    {12, 18.2}, {13, 18.8},   {14, 19.4},  {15, 20.0},   {16, 20.6}, {17, 21.1},  {18, 21.6}, {19, 22.0},
    {20, 22.4}, {25, 23.6},   {30, 24.5},  {40, 25.8},   {50, 26.6}, {60, 27.0},  {70, 26.8}, {80, 26.3}};
const std::vector<Knot> kBmiGirls = {
    {0, 12.9},  {0.25, 15.8}, {0.5, 16.7}, {0.75, 16.9}, {1, 16.7},  {1.5, 16.2}, {2, 15.9},  {3, 15.5},
    {4, 15.3},  {5, 15.15},   {6, 15.2},   {7, 15.5},    {8, 15.9},  {9, 16.4},   {10, 17.0}, {11, 17.6},
    {12, 18.3}, {13, 18.9},   {14, 19.5},  {15, 20.0},   {16, 20.4}, {17, 20.7},  {18, 21.0}, {19, 21.2},
    {20, 21.4}, {25, 22.0},   {30, 22.8},  {40, 24.2},   {50, 25.6}, {60, 26.6},  {70, 27.0}, {80, 26.6}};

struct Anchor {
  double years;
  double curve[4];
};

enum class Grid { Set1, Set2, Set3, Set3Bmi };

struct TableSpec {
  int set;
  Measure measure;
  bool male;
  Grid grid;
  int rows;
  std::vector<Anchor> anchors;
};

// Rows of each grid: ages in days.
double rowAge(Grid grid, int row) {
  switch (grid) {
    case Grid::Set1:
      return row * 14.6;  // every 0.04 year
    case Grid::Set2:
      return 365.0 + row * 14.6;
    case Grid::Set3: {
      // 24 rows a year; every third row on a multiple of 45.625 days.
      static constexpr double kOffsets[3] = {0.0, 15.148, 30.295};
      return 45.625 * (row / 3) + kOffsets[row % 3];
    }
    case Grid::Set3Bmi:
      return std::round(row * 365.0 / 24.0 * 100.0) / 100.0;
  }
  return 0;
}

double linear(const std::vector<Knot>& knots, double years) {
  if (years <= knots.front().years) return knots.front().value;
  for (std::size_t i = 1; i < knots.size(); ++i) {
    if (years <= knots[i].years) {
      const Knot& a = knots[i - 1];
      const Knot& b = knots[i];
      return a.value + (b.value - a.value) * (years - a.years) / (b.years - a.years);
    }
  }
  return knots.back().value;
}

// The knots of one curve: the anchors, and between two anchors the growth
// course scaled to run from one anchor value to the next.
std::vector<Knot> curveKnots(const std::vector<Anchor>& anchors, int curve, const std::vector<Knot>& course) {
  std::vector<Knot> knots;
  for (std::size_t j = 0; j < anchors.size(); ++j) {
    const Anchor& a = anchors[j];
    knots.push_back({a.years * 365.0, a.curve[curve]});
    if (j + 1 == anchors.size()) break;
    const Anchor& b = anchors[j + 1];
    const double sa = linear(course, a.years);
    const double sb = linear(course, b.years);
    for (const Knot& k : course) {
      if (k.years <= a.years || k.years >= b.years) continue;
      const double share = sb != sa ? (k.value - sa) / (sb - sa) : (k.years - a.years) / (b.years - a.years);
      knots.push_back({k.years * 365.0, a.curve[curve] + (b.curve[curve] - a.curve[curve]) * share});
    }
  }
  return knots;
}

int sign(double v) {
  return (v > 0) - (v < 0);
}

// Monotone cubic Hermite interpolation (Fritsch-Carlson slopes).
class MonotoneCubic {
 public:
  explicit MonotoneCubic(std::vector<Knot> knots) : k_(std::move(knots)), d_(k_.size(), 0.0) {
    const std::size_t n = k_.size();
    if (n < 2) return;
    std::vector<double> h(n - 1), delta(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
      h[i] = k_[i + 1].years - k_[i].years;
      delta[i] = (k_[i + 1].value - k_[i].value) / h[i];
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (sign(delta[i - 1]) * sign(delta[i]) <= 0) continue;
      const double w1 = 2 * h[i] + h[i - 1];
      const double w2 = h[i] + 2 * h[i - 1];
      d_[i] = (w1 + w2) / (w1 / delta[i - 1] + w2 / delta[i]);
    }
    d_[0] = endSlope(h[0], n > 2 ? h[1] : h[0], delta[0], n > 2 ? delta[1] : delta[0]);
    d_[n - 1] =
        endSlope(h[n - 2], n > 2 ? h[n - 3] : h[n - 2], delta[n - 2], n > 2 ? delta[n - 3] : delta[n - 2]);
  }

  double operator()(double x) const {
    std::size_t i = 1;
    while (i + 1 < k_.size() && x > k_[i].years) ++i;
    const Knot& a = k_[i - 1];
    const Knot& b = k_[i];
    // An age on a knot takes the knot's value exactly.
    if (std::fabs(x - a.years) < 1e-6) return a.value;
    if (std::fabs(x - b.years) < 1e-6) return b.value;
    const double h = b.years - a.years;
    const double s = (x - a.years) / h;
    const double s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * h * d_[i - 1] +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * h * d_[i];
  }

 private:
  static double endSlope(double h0, double h1, double d0, double d1) {
    double d = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (sign(d) != sign(d0)) return 0;
    if (sign(d0) != sign(d1) && std::fabs(d) > 3 * std::fabs(d0)) return 3 * d0;
    return d;
  }

  std::vector<Knot> k_;  // `years` holds days here
  std::vector<double> d_;
};

const std::vector<Knot>& course(Measure measure, bool male) {
  switch (measure) {
    case Measure::Height:
      return male ? kHeightBoys : kHeightGirls;
    case Measure::Weight:
      return male ? kWeightBoys : kWeightGirls;
    case Measure::Bmi:
      break;
  }
  return male ? kBmiBoys : kBmiGirls;
}

Quantile_Table buildTable(const TableSpec& spec) {
  Quantile_Table table;
  table.row_count = spec.rows;
  table.ages.resize(spec.rows);
  for (std::vector<float>& c : table.curves) c.assign(spec.rows, 0.0f);
  for (int r = 0; r < spec.rows; ++r) table.ages[r] = static_cast<float>(rowAge(spec.grid, r));
  const int curves = spec.measure == Measure::Bmi && spec.set >= 3 ? 4 : 3;
  for (int c = 0; c < curves; ++c) {
    const MonotoneCubic curve(curveKnots(spec.anchors, c, course(spec.measure, spec.male)));
    for (int r = 0; r < spec.rows; ++r) table.curves[c][r] = static_cast<float>(curve(rowAge(spec.grid, r)));
  }
  return table;
}

// Last ages of the grids, in years.
constexpr double kSet1End = 499 * 0.04;
constexpr double kSet3BmiBoysEnd = 1912 / 24.0;
constexpr double kSet3BmiGirlsEnd = 1896 / 24.0;

std::vector<TableSpec> tableSpecs() {
  using M = Measure;
  return {
      // Set 1: 0 to 19.96 years, every 0.04 year.
      {1,
       M::Height,
       true,
       Grid::Set1,
       500,
       {{0, {56.66, 58.74, 62.13}}, {kSet1End, {166.83, 177.64, 192.24}}}},
      {1,
       M::Height,
       false,
       Grid::Set1,
       500,
       {{0, {53.73, 57.58, 61.06}}, {kSet1End, {151.65, 165.10, 175.42}}}},
      {1, M::Weight, true, Grid::Set1, 500, {{0, {4.11, 5.36, 6.39}}, {kSet1End, {53.15, 66.61, 89.28}}}},
      {1, M::Weight, false, Grid::Set1, 500, {{0, {4.05, 4.98, 6.05}}, {kSet1End, {44.16, 54.61, 76.21}}}},
      {1,
       M::Bmi,
       true,
       Grid::Set1,
       500,
       {{0, {13.60, 15.60, 17.90}},
        {0.75, {14.90, 17.10, 19.30}},
        {5, {13.28, 15.15, 17.39}},
        {kSet1End, {17.53, 20.55, 27.43}}}},
      {1,
       M::Bmi,
       false,
       Grid::Set1,
       500,
       {{0, {13.30, 15.40, 17.90}},
        {0.75, {14.50, 16.60, 18.90}},
        {5, {13.06, 15.09, 17.63}},
        {kSet1End, {16.77, 20.29, 26.39}}}},
      // Set 2: 1 to 18 years, every 0.04 year.
      {2, M::Height, true, Grid::Set2, 426, {{1, {72.37, 76.28, 83.03}}, {18, {169.12, 180.33, 192.71}}}},
      {2, M::Height, false, Grid::Set2, 426, {{1, {71.69, 76.56, 82.78}}, {18, {156.46, 168.09, 179.09}}}},
      {2, M::Weight, true, Grid::Set2, 426, {{1, {7.97, 10.00, 12.00}}, {18, {52.46, 65.28, 81.98}}}},
      {2, M::Weight, false, Grid::Set2, 426, {{1, {7.65, 9.51, 11.12}}, {18, {47.09, 57.30, 74.96}}}},
      {2,
       M::Bmi,
       true,
       Grid::Set2,
       426,
       {{1, {14.80, 16.90, 19.40}}, {5, {12.65, 14.61, 16.86}}, {18, {18.60, 21.90, 29.20}}}},
      {2,
       M::Bmi,
       false,
       Grid::Set2,
       426,
       {{1, {14.40, 16.40, 18.90}}, {5, {12.88, 14.73, 16.86}}, {18, {18.37, 20.98, 30.47}}}},
      // Set 3: 0 to 18 years, 24 rows a year; body-mass index to about 80 years.
      {3,
       M::Height,
       true,
       Grid::Set3,
       433,
       {{0, {47.019, 51.535, 56.052}},
        {1, {70.949, 76.722, 82.494}},
        {5, {102.664, 111.679, 120.693}},
        {10, {128.958, 141.624, 154.29}},
        {18, {167.851, 180.716, 193.58}}}},
      {3,
       M::Height,
       false,
       Grid::Set3,
       433,
       {{0, {46.86, 51.11, 55.36}},
        {1, {69.5, 74.9, 80.3}},
        {5, {101.2, 110.3, 119.4}},
        {10, {127.5, 140.3, 153.1}},
        {18, {156.1, 168.153, 180.206}}}},
      {3, M::Weight, true, Grid::Set3, 433, {{0, {2.422, 3.395, 4.314}}, {18, {55.59, 70.62, 94.33}}}},
      {3, M::Weight, false, Grid::Set3, 433, {{0, {2.43, 3.31, 4.16}}, {18, {46.24, 58.87, 78.61}}}},
      {3,
       M::Bmi,
       true,
       Grid::Set3Bmi,
       1913,
       {{0, {10.2, 12.68, 15.01, 15.84}},
        {0.75, {14.6, 17.2, 19.9, 21.0}},
        {5, {13.2, 15.3, 18.0, 20.2}},
        {10, {13.8, 16.89, 23.35, 28.35}},
        {18, {17.6, 21.9, 29.2, 33.6}},
        {60, {22.32, 27.90, 36.18, 40.31}},
        {kSet3BmiBoysEnd, {21.9, 27.3, 35.2, 39.0}}}},
      {3,
       M::Bmi,
       false,
       Grid::Set3Bmi,
       1897,
       {{0, {10.21, 12.58, 14.81, 15.61}},
        {0.75, {14.2, 16.7, 19.3, 20.4}},
        {5, {13.0, 15.1, 18.1, 20.5}},
        {18, {17.1, 21.0, 28.9, 33.4}},
        {70, {20.87, 28.54, 40.11, 47.17}},
        {kSet3BmiGirlsEnd, {20.5, 28.0, 39.2, 46.0}}}},
      // Set 4: body-mass index to 18 years on the grid of set 3.
      {4,
       M::Bmi,
       true,
       Grid::Set3,
       433,
       {{0, {10.20, 12.68, 15.01, 15.86}},
        {0.75, {14.5, 17.1, 19.8, 21.0}},
        {5, {13.1, 15.2, 17.9, 19.8}},
        {18, {17.56, 21.57, 28.78, 33.24}}}},
      {4,
       M::Bmi,
       false,
       Grid::Set3,
       433,
       {{0, {10.21, 12.58, 14.81, 15.61}},
        {0.75, {14.1, 16.6, 19.2, 20.3}},
        {5, {12.9, 15.0, 17.9, 19.9}},
        {18, {17.27, 21.25, 27.76, 31.86}}}},
  };
}

}  // namespace

int Reference_Table_Key(int set, Measure measure, bool male) {
  return set * 100 + static_cast<int>(measure) * 10 + (male ? 1 : 0);
}

std::map<int, Quantile_Table> Build_Reference_Tables() {
  std::map<int, Quantile_Table> tables;
  for (const TableSpec& spec : tableSpecs()) {
    tables.emplace(Reference_Table_Key(spec.set, spec.measure, spec.male), buildTable(spec));
  }
  return tables;
}

}  // namespace densimap
