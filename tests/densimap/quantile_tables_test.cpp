// The built-in percentile tables, their selection and the rows inside the
// chart's age window.

#include "densimap/quantile_tables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "densimap_support.h"

namespace densimap::test {
namespace {

using M = Measure;

struct TableCase {
  int set;
  Measure measure;
  bool male;
  int rows;
  float first_age;
  float last_age;
  // Smallest and largest value of each curve over the rows in use (two decimals).
  double bounds[4][2];
};

const TableCase kCatalogue[] = {
    {1, M::Height, true, 500, 0, 7285.4f, {{56.66, 166.83}, {58.74, 177.64}, {62.13, 192.24}}},
    {1, M::Height, false, 500, 0, 7285.4f, {{53.73, 151.65}, {57.58, 165.10}, {61.06, 175.42}}},
    {1, M::Weight, true, 500, 0, 7285.4f, {{4.11, 53.15}, {5.36, 66.61}, {6.39, 89.28}}},
    {1, M::Weight, false, 500, 0, 7285.4f, {{4.05, 44.16}, {4.98, 54.61}, {6.05, 76.21}}},
    {1, M::Bmi, true, 500, 0, 7285.4f, {{13.28, 17.53}, {15.15, 20.55}, {17.39, 27.43}}},
    {1, M::Bmi, false, 500, 0, 7285.4f, {{13.06, 16.77}, {15.09, 20.29}, {17.63, 26.39}}},
    {2, M::Height, true, 426, 365, 6570, {{72.37, 169.12}, {76.28, 180.33}, {83.03, 192.71}}},
    {2, M::Height, false, 426, 365, 6570, {{71.69, 156.46}, {76.56, 168.09}, {82.78, 179.09}}},
    {2, M::Weight, true, 426, 365, 6570, {{7.97, 52.46}, {10.00, 65.28}, {12.00, 81.98}}},
    {2, M::Weight, false, 426, 365, 6570, {{7.65, 47.09}, {9.51, 57.30}, {11.12, 74.96}}},
    {2, M::Bmi, true, 426, 365, 6570, {{12.65, 18.60}, {14.61, 21.90}, {16.86, 29.20}}},
    {2, M::Bmi, false, 426, 365, 6570, {{12.88, 18.37}, {14.73, 20.98}, {16.86, 30.47}}},
    {3, M::Height, true, 433, 0, 6570, {{47.02, 167.85}, {51.53, 180.72}, {56.05, 193.58}}},
    {3, M::Height, false, 433, 0, 6570, {{46.86, 156.10}, {51.11, 168.15}, {55.36, 180.21}}},
    {3, M::Weight, true, 433, 0, 6570, {{2.42, 55.59}, {3.39, 70.62}, {4.31, 94.33}}},
    {3, M::Weight, false, 433, 0, 6570, {{2.43, 46.24}, {3.31, 58.87}, {4.16, 78.61}}},
    {3, M::Bmi, true, 1913, 0, 29078.33f, {{10.20, 22.32}, {12.68, 27.90}, {15.01, 36.18}, {15.84, 40.31}}},
    {3, M::Bmi, false, 1897, 0, 28835, {{10.21, 20.87}, {12.58, 28.54}, {14.81, 40.11}, {15.61, 47.17}}},
    {4, M::Bmi, true, 433, 0, 6570, {{10.20, 17.56}, {12.68, 21.57}, {15.01, 28.78}, {15.86, 33.24}}},
    {4, M::Bmi, false, 433, 0, 6570, {{10.21, 17.27}, {12.58, 21.25}, {14.81, 27.76}, {15.61, 31.86}}},
};

TEST(DensimapQuantiles, CatalogueGridsAndBounds) {
  for (const TableCase& c : kCatalogue) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " measure " << static_cast<int>(c.measure)
                                    << " male " << c.male);
    const Quantile_Table& t = Reference_Table(c.set, c.measure, c.male);
    ASSERT_EQ(t.row_count, c.rows);
    ASSERT_LE(t.row_count, kQuantileCapacity);
    EXPECT_FLOAT_EQ(t.ages.front(), c.first_age);
    EXPECT_FLOAT_EQ(t.ages[t.row_count - 1], c.last_age);
    const bool has_fourth = c.measure == M::Bmi && c.set >= 3;
    for (int curve = 0; curve < 4; ++curve) {
      float low = t.curves[curve][0], high = low;
      for (int r = 0; r < t.row_count; ++r) {
        low = std::min(low, t.curves[curve][r]);
        high = std::max(high, t.curves[curve][r]);
      }
      if (curve == 3 && !has_fourth) {
        EXPECT_EQ(low, 0.0f);
        EXPECT_EQ(high, 0.0f);
        continue;
      }
      EXPECT_NEAR(std::round(double{low} * 100) / 100, c.bounds[curve][0], 1e-9) << "curve " << curve + 1;
      EXPECT_NEAR(std::round(double{high} * 100) / 100, c.bounds[curve][1], 1e-9) << "curve " << curve + 1;
    }
    for (int r = 0; r < t.row_count; ++r) {
      if (r > 0) {
        ASSERT_GT(t.ages[r], t.ages[r - 1]) << r;
      }
      ASSERT_LE(t.curves[0][r], t.curves[1][r]) << r;
      ASSERT_LE(t.curves[1][r], t.curves[2][r]) << r;
      if (has_fourth) {
        ASSERT_LE(t.curves[2][r], t.curves[3][r]) << r;
      }
    }
    // The boys' and girls' tables of a measure share their ages.
    const Quantile_Table& other = Reference_Table(c.set, c.measure, !c.male);
    const int shared = std::min(t.row_count, other.row_count);
    for (int r = 0; r < shared; ++r) ASSERT_EQ(t.ages[r], other.ages[r]) << r;
  }
}

TEST(DensimapQuantiles, GridSteps) {
  const Quantile_Table& set1 = Reference_Table(1, M::Height, true);
  EXPECT_NEAR(set1.ages[1] - set1.ages[0], 14.6f, 1e-4);
  const Quantile_Table& set3 = Reference_Table(3, M::Height, true);
  EXPECT_FLOAT_EQ(set3.ages[1], 15.148f);
  EXPECT_FLOAT_EQ(set3.ages[2], 30.295f);
  EXPECT_FLOAT_EQ(set3.ages[3], 45.625f);
  EXPECT_FLOAT_EQ(set3.ages[24], 365.0f);
  const Quantile_Table& bmi = Reference_Table(3, M::Bmi, true);
  EXPECT_FLOAT_EQ(bmi.ages[1], 15.21f);
  EXPECT_FLOAT_EQ(bmi.ages[24 * 18], 6570.0f);
  const Quantile_Table& set4 = Reference_Table(4, M::Bmi, false);
  for (int r = 0; r < set3.row_count; ++r) ASSERT_EQ(set4.ages[r], set3.ages[r]);
}

TEST(DensimapQuantiles, TellingRows) {
  struct Row {
    int set;
    Measure measure;
    bool male;
    float age;
    float values[4];
  };
  const Row rows[] = {
      {3, M::Height, true, 0, {47.019f, 51.535f, 56.052f, 0}},
      {3, M::Height, true, 365, {70.949f, 76.722f, 82.494f, 0}},
      {3, M::Height, true, 1825, {102.664f, 111.679f, 120.693f, 0}},
      {3, M::Height, true, 3650, {128.958f, 141.624f, 154.29f, 0}},
      {3, M::Height, true, 6570, {167.851f, 180.716f, 193.58f, 0}},
      {3, M::Height, false, 6570, {156.1f, 168.153f, 180.206f, 0}},
      {3, M::Weight, true, 0, {2.422f, 3.395f, 4.314f, 0}},
      {3, M::Bmi, true, 0, {10.2f, 12.68f, 15.01f, 15.84f}},
      {3, M::Bmi, true, 3650, {13.8f, 16.89f, 23.35f, 28.35f}},
      {1, M::Height, true, 0, {56.66f, 58.74f, 62.13f, 0}},
      {2, M::Height, false, 365, {71.69f, 76.56f, 82.78f, 0}},
  };
  for (const Row& row : rows) {
    const Quantile_Table& t = Reference_Table(row.set, row.measure, row.male);
    int r = 0;
    while (r < t.row_count && t.ages[r] != row.age) ++r;
    ASSERT_LT(r, t.row_count) << "set " << row.set << " age " << row.age;
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(t.curves[c][r], row.values[c]) << "age " << row.age << " curve " << c + 1;
  }
}

Chart_Record chartOf(int set, const char* parameter, bool male, std::vector<Chart_Point> points) {
  Chart_Record r;
  r.quantile_set = set;
  r.parameter = parameter;
  r.sex = male ? 1 : 0;
  r.points = std::move(points);
  r.point_count = static_cast<int>(r.points.size());
  r.x_first = r.points.front().age;
  r.x_last = r.points.back().age;
  r.y_min = r.y_max = r.points.front().value;
  return r;
}

TEST(DensimapQuantiles, Selection) {
  const Chart_Record set4_height = chartOf(4, "groesse", false, {{100, 60}});
  EXPECT_EQ(&Load_Quantiles(set4_height), &Reference_Table(3, M::Height, false));
  EXPECT_EQ(&Load_Quantiles(chartOf(4, "gewicht", true, {{100, 6}})), &Reference_Table(3, M::Weight, true));
  EXPECT_EQ(&Load_Quantiles(chartOf(4, "bmi", true, {{100, 15}})), &Reference_Table(4, M::Bmi, true));
  EXPECT_EQ(&Load_Quantiles(chartOf(1, "bmi", false, {{100, 15}})), &Reference_Table(1, M::Bmi, false));

  for (const auto& [set, parameter] :
       {std::pair<int, const char*>{1, "BMI"}, {3, "laenge"}, {5, "groesse"}, {-1, "groesse"}}) {
    const auto fatal = fatalOf([&] { Load_Quantiles(chartOf(set, parameter, true, {{100, 60}})); });
    ASSERT_TRUE(fatal) << set << parameter;
    EXPECT_TRUE(fatal->writesFile());
    EXPECT_EQ(fatal->message(), QByteArray("MALE: Falsche Quantile\n"));
  }
  const auto silent = fatalOf([&] { Load_Quantiles(chartOf(4, "laenge", true, {{100, 60}})); });
  ASSERT_TRUE(silent);
  EXPECT_FALSE(silent->writesFile());
}

TEST(DensimapQuantiles, AgeWindow) {
  struct Case {
    float first, last;
    int start, end;
    bool widened;
  };
  const Case cases[] = {
      {400, 3000, 1, 10, false},   // 3000 / 365 + 2 = 10.2
      {5475, 5657, 15, 19, true},  // 15 to 15.5 years
      {0, 365, 0, 4, true},
      {3650, 5110, 10, 16, false},
  };
  for (const Case& c : cases) {
    const Age_Window w = Chart_Age_Window(chartOf(0, "", true, {{c.first, 1}, {c.last, 2}}));
    EXPECT_EQ(w.start_year, c.start) << c.first;
    EXPECT_EQ(w.end_year, c.end) << c.first;
    EXPECT_EQ(w.widened, c.widened) << c.first;
  }
}

TEST(DensimapQuantiles, RowsInsideTheWindow) {
  // Set 2 with a first point under one year: the curves begin at row 0.
  Chart_Record young = chartOf(2, "groesse", true, {{200, 70}, {900, 85}});
  Quantile_Range rows = Quantile_Rows(young);
  EXPECT_EQ(rows.first_row, 0);
  EXPECT_EQ(young.x_last, 4 * 365.0f);  // widened window: 0 to 4 years
  const Quantile_Table& set2 = Reference_Table(2, M::Height, true);
  EXPECT_EQ(set2.ages[rows.last_row], 1460.0f);
  EXPECT_EQ(young.y_min, std::min(70.0f, set2.curves[0][0]));
  EXPECT_EQ(young.y_max, set2.curves[2][rows.last_row]);

  // A window beyond the table's end: its last row.
  Chart_Record teen = chartOf(3, "groesse", true, {{5475, 170}, {5657, 172}});
  rows = Quantile_Rows(teen);
  EXPECT_EQ(teen.x_last, 19 * 365.0f);
  EXPECT_EQ(rows.last_row, 432);
  EXPECT_EQ(teen.quantile_set, 3);

  // A first point exactly on a row: the next row is the first.
  const Quantile_Table& set3 = Reference_Table(3, M::Height, true);
  Chart_Record on_row = chartOf(3, "groesse", true, {{365, 76}, {3000, 130}});
  rows = Quantile_Rows(on_row);
  EXPECT_EQ(set3.ages[rows.first_row], set3.ages[25]);

  // Older than the table: no curves, range untouched.
  Chart_Record old = chartOf(3, "groesse", true, {{6935, 175}, {7000, 176}});
  old.y_max = 176;
  rows = Quantile_Rows(old);
  EXPECT_EQ(old.quantile_set, 0);
  EXPECT_EQ(old.y_min, 175);
  EXPECT_EQ(old.y_max, 176);

  // A fourth curve that is all zero does not widen the range.
  Chart_Record fourth = chartOf(3, "groesse", true, {{3650, 140}, {4000, 145}});
  fourth.y_max = 145;
  fourth.fourth_curve = 1;
  Quantile_Rows(fourth);
  EXPECT_EQ(fourth.y_max, 145);
}

}  // namespace
}  // namespace densimap::test
