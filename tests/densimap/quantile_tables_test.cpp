// The built-in percentile tables, their selection and the rows inside the
// chart's age window.

#include "densimap/quantile_tables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <array>
#include <cmath>

#include "densimap_support.h"

namespace densimap::test {
namespace {

using M = Measure;

// The tables' layout: rows, first and last age in days.
struct TableCase {
  int set;
  Measure measure;
  int rows;
  float first_age;
  float last_age;
};

// Body-mass index begins at 24 months (730 days), and every table ends by 20 years.
const TableCase kCatalogue[] = {
    {1, M::Height, 500, 0, 7285.4f}, {1, M::Weight, 500, 0, 7285.4f}, {1, M::Bmi, 450, 730, 7285.4f},
    {2, M::Height, 426, 365, 6570},  {2, M::Weight, 426, 365, 6570},  {2, M::Bmi, 401, 730, 6570},
    {3, M::Height, 433, 0, 6570},    {3, M::Weight, 433, 0, 6570},    {3, M::Bmi, 433, 730, 7300},
    {4, M::Bmi, 385, 730, 6570},
};

bool hasFourthCurve(int set, Measure measure) {
  return measure == M::Bmi && set >= 3;
}

TEST(DensimapQuantiles, CatalogueGrids) {
  for (const TableCase& c : kCatalogue) {
    for (const bool male : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << "set " << c.set << " measure " << static_cast<int>(c.measure) << " male " << male);
      const Quantile_Table& t = Reference_Table(c.set, c.measure, male);
      ASSERT_EQ(t.row_count, c.rows);
      ASSERT_LE(t.row_count, kQuantileCapacity);
      EXPECT_FLOAT_EQ(t.ages.front(), c.first_age);
      EXPECT_FLOAT_EQ(t.ages[t.row_count - 1], c.last_age);
      for (int r = 0; r < t.row_count; ++r) {
        if (r > 0) {
          ASSERT_GT(t.ages[r], t.ages[r - 1]) << r;
        }
        ASSERT_LT(t.curves[0][r], t.curves[1][r]) << r;
        ASSERT_LT(t.curves[1][r], t.curves[2][r]) << r;
        if (hasFourthCurve(c.set, c.measure)) {
          ASSERT_LT(t.curves[2][r], t.curves[3][r]) << r;
        } else {
          ASSERT_EQ(t.curves[3][r], 0.0f) << r;
        }
      }
      // The boys' and girls' tables of a measure share their ages.
      EXPECT_EQ(t.ages, Reference_Table(c.set, c.measure, !male).ages);
    }
  }
}

TEST(DensimapQuantiles, GridSteps) {
  const Quantile_Table& set1 = Reference_Table(1, M::Height, true);
  EXPECT_NEAR(set1.ages[1] - set1.ages[0], 14.6f, 1e-4);
  EXPECT_EQ(Reference_Table(1, M::Bmi, true).ages[0], set1.ages[50]);
  const Quantile_Table& set3 = Reference_Table(3, M::Height, true);
  EXPECT_FLOAT_EQ(set3.ages[1], 15.148f);
  EXPECT_FLOAT_EQ(set3.ages[2], 30.295f);
  EXPECT_FLOAT_EQ(set3.ages[3], 45.625f);
  EXPECT_FLOAT_EQ(set3.ages[24], 365.0f);
  const Quantile_Table& bmi = Reference_Table(3, M::Bmi, true);
  EXPECT_NEAR(bmi.ages[1] - bmi.ages[0], 15.21f, 1e-4);
  EXPECT_FLOAT_EQ(bmi.ages[24 * 16], 6570.0f);
  // Set 4 body-mass index lies on the grid of set 3 height, from 24 months on.
  const Quantile_Table& set4 = Reference_Table(4, M::Bmi, false);
  for (int r = 0; r < set4.row_count; ++r) ASSERT_EQ(set4.ages[r], set3.ages[r + 48]);
}

// The growth charts' files, read here on their own: every row's age in months,
// L, M, S and the listed percentiles.
struct LmsRow {
  double months, l, m, s, p3, p50, p95, p97;
};

std::vector<LmsRow> readReference(const QString& name, int sex) {
  QFile file(QStringLiteral(DENSIMAP_REFERENCE_DIR "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  const QList<QByteArray> header = file.readLine().trimmed().split(',');
  std::vector<LmsRow> rows;
  while (!file.atEnd()) {
    const QList<QByteArray> cells = file.readLine().trimmed().split(',');
    if (cells.size() != header.size() || cells[0].toInt() != sex) continue;
    const auto cell = [&](const char* column) { return cells[header.indexOf(column)].toDouble(); };
    rows.push_back(
        {cell("Agemos"), cell("L"), cell("M"), cell("S"), cell("P3"), cell("P50"), cell("P95"), cell("P97")});
  }
  return rows;
}

constexpr double kZ3 = -1.8807936081512509, kZ95 = 1.6448536269514722, kZ97 = 1.8807936081512509;

double lmsValue(double l, double m, double s, double z) {
  return std::fabs(l) < 1e-12 ? m * std::exp(s * z) : m * std::pow(1 + l * s * z, 1 / l);
}

// The four curves at an age: L, M and S interpolated linearly between the rows around it.
std::array<double, 4> curvesAt(const std::vector<LmsRow>& rows, double months, bool fourth) {
  std::size_t i = 1;
  while (i + 1 < rows.size() && rows[i].months < months) ++i;
  const LmsRow& a = rows[i - 1];
  const LmsRow& b = rows[i];
  const double share = std::clamp((months - a.months) / (b.months - a.months), 0.0, 1.0);
  const double l = a.l + (b.l - a.l) * share, m = a.m + (b.m - a.m) * share, s = a.s + (b.s - a.s) * share;
  return {lmsValue(l, m, s, kZ3), m, lmsValue(l, m, s, kZ97), fourth ? 1.2 * lmsValue(l, m, s, kZ95) : 0.0};
}

// Below 24 months: recumbent length and infant weight; from 24 months: stature,
// weight and body-mass index of children.
QString referenceFile(Measure measure, bool infant) {
  switch (measure) {
    case M::Height:
      return infant ? "lenageinf.csv" : "statage.csv";
    case M::Weight:
      return infant ? "wtageinf.csv" : "wtage.csv";
    case M::Bmi:
      break;
  }
  return "bmiagerev.csv";
}

TEST(DensimapQuantiles, TablesFollowTheReferenceFiles) {
  int rows_on_source_rows = 0;
  for (const TableCase& c : kCatalogue) {
    for (const bool male : {true, false}) {
      const Quantile_Table& t = Reference_Table(c.set, c.measure, male);
      const bool fourth = hasFourthCurve(c.set, c.measure);
      const std::vector<LmsRow> infant = readReference(referenceFile(c.measure, true), male ? 1 : 2);
      const std::vector<LmsRow> child = readReference(referenceFile(c.measure, false), male ? 1 : 2);
      ASSERT_GT(child.size(), 200u);
      for (int r = 0; r < t.row_count; ++r) {
        const double months = double{t.ages[r]} * 12 / 365;
        const bool is_infant = months < 24 - 1e-6;
        ASSERT_TRUE(!is_infant || c.measure != M::Bmi) << "body-mass index before 24 months";
        ASSERT_LE(months, 240 + 1e-6);
        const std::vector<LmsRow>& source = is_infant ? infant : child;
        const std::array<double, 4> expected = curvesAt(source, months, fourth);
        for (int curve = 0; curve < 4; ++curve) {
          ASSERT_NEAR(t.curves[curve][r], expected[curve], 1e-4)
              << "set " << c.set << " measure " << static_cast<int>(c.measure) << " male " << male << " age "
              << t.ages[r] << " curve " << curve + 1;
        }
        // A row on the age of a file row holds that row's listed percentiles.
        for (const LmsRow& row : source) {
          if (std::fabs(row.months - months) > 1e-6) continue;
          ++rows_on_source_rows;
          EXPECT_NEAR(t.curves[0][r], row.p3, 1e-4);
          EXPECT_NEAR(t.curves[1][r], row.p50, 1e-4);
          EXPECT_NEAR(t.curves[2][r], row.p97, 1e-4);
          EXPECT_NEAR(t.curves[3][r], fourth ? 1.2 * row.p95 : 0.0, 1e-4);
        }
      }
    }
  }
  EXPECT_GT(rows_on_source_rows, 400);

  // At every row of every file, L, M and S give the listed percentiles; between
  // the rows the tables follow them (above).
  for (const char* name : {"lenageinf.csv", "wtageinf.csv", "statage.csv", "wtage.csv", "bmiagerev.csv"}) {
    for (const int sex : {1, 2}) {
      const std::vector<LmsRow> rows = readReference(name, sex);
      for (const LmsRow& row : rows) {
        const std::array<double, 4> at = curvesAt(rows, row.months, true);
        EXPECT_NEAR(at[0], row.p3, 1e-4) << name << " " << row.months;
        EXPECT_NEAR(at[1], row.p50, 1e-4) << name << " " << row.months;
        EXPECT_NEAR(at[2], row.p97, 1e-4) << name << " " << row.months;
        EXPECT_NEAR(at[3], 1.2 * row.p95, 1e-4) << name << " " << row.months;
      }
    }
  }
}

TEST(DensimapQuantiles, PublishedValues) {
  struct Row {
    int set;
    Measure measure;
    bool male;
    float age;  // days
    double values[4];
  };
  // Percentiles of the CDC 2000 growth charts: 3rd, 50th, 97th, and 120 % of the 95th.
  const Row rows[] = {
      {3, M::Height, true, 730, {79.91, 86.45, 93.02, 0}},          // stature, 24 months
      {1, M::Height, true, 730, {79.91, 86.45, 93.02, 0}},          //
      {2, M::Height, false, 730, {78.44, 84.98, 91.48, 0}},         //
      {3, M::Height, false, 0, {45.09, 49.29, 54.50, 0}},           // length at birth
      {3, M::Weight, true, 3695.625f, {24.38, 32.40, 49.97, 0}},    // 121.5 months
      {3, M::Weight, false, 45.625f, {3.40, 4.54, 5.66, 0}},        // 1.5 months
      {3, M::Bmi, true, 730, {14.52, 16.58, 19.86, 23.21}},         // 24 months
      {3, M::Bmi, false, 7300, {17.43, 21.72, 35.06, 38.12}},       // 240 months
      {4, M::Bmi, false, 2691.875f, {13.23, 15.56, 21.17, 24.00}},  // 88.5 months
  };
  for (const Row& row : rows) {
    const Quantile_Table& t = Reference_Table(row.set, row.measure, row.male);
    int r = 0;
    while (r < t.row_count && t.ages[r] != row.age) ++r;
    ASSERT_LT(r, t.row_count) << "set " << row.set << " age " << row.age;
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(t.curves[c][r], row.values[c], 0.005)
          << "set " << row.set << " age " << row.age << " curve " << c + 1;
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

  // Set 4 with an unknown measure ends with the message as the others do.
  for (const auto& [set, parameter] : {std::pair<int, const char*>{1, "BMI"},
                                       {3, "laenge"},
                                       {4, "laenge"},
                                       {5, "groesse"},
                                       {-1, "groesse"}}) {
    const auto fatal = fatalOf([&] { Load_Quantiles(chartOf(set, parameter, true, {{100, 60}})); });
    ASSERT_TRUE(fatal) << set << parameter;
    EXPECT_EQ(fatal->message(), QByteArray("MALE: Falsche Quantile\n"));
  }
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

  // Body-mass index: the curves begin at two years and end at twenty.
  Chart_Record infant_bmi = chartOf(1, "bmi", false, {{180, 16}, {500, 17}});
  rows = Quantile_Rows(infant_bmi);
  EXPECT_EQ(infant_bmi.quantile_set, 1);
  EXPECT_EQ(Reference_Table(1, M::Bmi, false).ages[rows.first_row], 730.0f);
  Chart_Record adult_bmi = chartOf(3, "bmi", false, {{7500, 22}, {8000, 23}});
  rows = Quantile_Rows(adult_bmi);
  EXPECT_EQ(adult_bmi.quantile_set, 0);

  // A fourth curve that is all zero does not widen the range.
  Chart_Record fourth = chartOf(3, "groesse", true, {{3650, 140}, {4000, 145}});
  fourth.y_max = 145;
  fourth.fourth_curve = 1;
  Quantile_Rows(fourth);
  EXPECT_EQ(fourth.y_max, 145);
}

}  // namespace
}  // namespace densimap::test
