// The kernel-regression smoother: linear solver, polynomial integral,
// boundary kernels, weights, bandwidth rules and the smoothed curve.

#include "densimap/smoother.h"

#include <gtest/gtest.h>

#include <cmath>

#include "densimap_support.h"

namespace densimap::test {
namespace {

// Leaves x_first, x_last, y_min and y_max unset, so the curve tests can only see values there that
// Smooth_Curve has written. The points keep the order given, which the tests make ascending by
// age.
Chart_Record recordOf(const std::vector<Chart_Point>& points, float bandwidth = 0) {
  Chart_Record r;
  r.points = points;
  r.point_count = static_cast<int>(points.size());
  r.bandwidth = bandwidth;
  return r;
}

// Normalize_Data maps the ages linearly onto t from 0 to 1, so every position and bandwidth passed
// to the smoother is a fraction of the age span: ages 0, 100, 200 become 0, 0.5, 1.
Smoother smootherOf(const std::vector<Chart_Point>& points) {
  Smoother s;
  s.Normalize_Data(recordOf(points));
  return s;
}

// The matrix is stored row by row, three coefficients and then the right side. Its first pivot is
// 0, so elimination without a row exchange would divide by zero.
TEST(DensimapGaus, SolvesWithPivotingAndKeepsTheMatrix) {
  // 0x + 2y + z = 7; x + y + z = 6; 2x + y - z = 1  ->  x = 1, y = 2, z = 3
  const double matrix[12] = {0, 2, 1, 7, 1, 1, 1, 6, 2, 1, -1, 1};
  // Taken before the solve, so that an elimination done in place would show in the last
  // comparison.
  double copy[12];
  std::copy(matrix, matrix + 12, copy);
  double x[3] = {};
  EXPECT_EQ(Gaus(3, matrix, x), 0);
  EXPECT_NEAR(x[0], 1, 1e-12);
  EXPECT_NEAR(x[1], 2, 1e-12);
  EXPECT_NEAR(x[2], 3, 1e-12);
  EXPECT_TRUE(std::equal(matrix, matrix + 12, copy));
}

// Poly takes the upper limit first, then the lower one, the degree, and the coefficients from the
// constant term upwards.
TEST(DensimapPoly, IntegralsAndDegreeLimit) {
  const double epanechnikov[3] = {0.75, 0, -0.75};
  EXPECT_NEAR(Poly(1, -1, 2, epanechnikov), 1.0, 1e-15);
  EXPECT_NEAR(Poly(0.5, 0, 2, epanechnikov), 0.75 * (0.5 - 0.125 / 3), 1e-15);
  const double cubic[4] = {1, 2, 3, 4};  // 1 + 2u + 3u^2 + 4u^3 from 1 to 2: 1 + 3 + 7 + 15
  EXPECT_NEAR(Poly(2, 1, 3, cubic), 26.0, 1e-12);
  // Degree 256 needs 257 coefficients, so even the refused call points at enough memory. Degree
  // 255 is the highest accepted.
  std::vector<double> many(257, 0.0);
  EXPECT_FALSE(fatalOf([&] { Poly(1, 0, 255, many.data()); }));
  const auto fatal = fatalOf([&] { Poly(1, 0, 256, many.data()); });
  ASSERT_TRUE(fatal);
  EXPECT_EQ(fatal->message(), QByteArray("Poly: Polynomgrad zu hoch!\n"));
}

// The coefficients run from the constant term to the cubic one. The right kernel is the left one
// mirrored at 0, so just the odd powers change sign.
TEST(DensimapBoundaryKernel, KnownCoefficients) {
  struct Case {
    double q;
    bool right;
    double a[4];
  };
  const Case cases[] = {
      {0, false, {0, -36, -96, -60}},
      {0, true, {0, 36, -96, 60}},
      {0.5, false, {112.0 / 81, 16.0 / 27, -128.0 / 27, -320.0 / 81}},
      {0.5, true, {112.0 / 81, -16.0 / 27, -128.0 / 27, 320.0 / 81}},
  };
  for (const Case& c : cases) {
    const std::array<double, 4> a = Boundary_Kernel(c.q, c.right);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(a[k], c.a[k], 1e-9) << "q " << c.q << " right " << c.right << " k " << k;
  }
}

// The left kernel lives on [-1, q], the right one on [-q, 1]. Unit mass keeps a constant level
// unchanged near an end, and a zero first moment does the same for a straight line.
TEST(DensimapBoundaryKernel, UnitMassAndZeroFirstMoment) {
  for (const double q : {0.1, 0.37, 0.8, 1.0}) {
    const std::array<double, 4> left = Boundary_Kernel(q, false);
    // Multiplying by u moves each coefficient up one power, hence the leading 0 and degree 4 in
    // the integral.
    const double first_moment_left[5] = {0, left[0], left[1], left[2], left[3]};
    EXPECT_NEAR(Poly(q, -1, 3, left.data()), 1.0, 1e-9);
    EXPECT_NEAR(Poly(q, -1, 4, first_moment_left), 0.0, 1e-9);
    const std::array<double, 4> right = Boundary_Kernel(q, true);
    const double first_moment_right[5] = {0, right[0], right[1], right[2], right[3]};
    EXPECT_NEAR(Poly(1, -q, 3, right.data()), 1.0, 1e-9);
    EXPECT_NEAR(Poly(1, -q, 4, first_moment_right), 0.0, 1e-9);
  }
}

TEST(DensimapWeights, WholeSupportOneBeyondReachZero) {
  // Ages 0, 100, 200: t = 0, 0.5, 1; the stretches are [0, .25], [.25, .75], [.75, 1].
  const Smoother s = smootherOf({{0, 1}, {100, 2}, {200, 3}});
  // Interval_Mid(i) is the upper end of stretch i, halfway to the next t; the outermost limits are
  // 0 and 1 themselves.
  EXPECT_DOUBLE_EQ(static_cast<double>(s.Interval_Mid(0)), 0.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.Interval_Mid(1)), 0.25);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.Interval_Mid(3)), 1.0);
  // The kernel reaches from 0.3 to 0.7, inside the second stretch [.25, .75], so point 2 takes the
  // whole weight and its neighbours exactly none.
  EXPECT_NEAR(s.GM_Weight(2, 0.5f, 0.2f), 1.0, 1e-12);  // Epanechnikov wholly inside
  EXPECT_EQ(s.GM_Weight(1, 0.5f, 0.2f), 0.0);
  EXPECT_EQ(s.GM_Weight(3, 0.5f, 0.2f), 0.0);
  EXPECT_NEAR(s.GM_Weight(1, 0.0f, 0.25f), 1.0, 1e-9);  // left boundary kernel, q = 0
  EXPECT_NEAR(s.GM_Weight(3, 1.0f, 0.25f), 1.0, 1e-6);  // right boundary kernel near q = 0
}

TEST(DensimapWeights, EstimateComputedByHand) {
  Smoother s = smootherOf({{0, 1}, {100, 2}, {200, 3}});
  // x = 0.4, b = 0.2, Epanechnikov: point 1 covers u from 0.75 to 1,
  // point 2 from -1 to 0.75, point 3 nothing.
  const double w1 = 0.75 * ((1 - 0.75) - (1 - 0.421875) / 3);  // 0.04296875
  EXPECT_NEAR(s.GM_Weight(1, 0.4f, 0.2f), w1, 1e-6);
  EXPECT_NEAR(static_cast<double>(s.Kernel_Estimate(0.4f, 0.2f)), w1 * 1 + (1 - w1) * 2, 1e-6);
  // This setting stays in the smoother, so it has to follow the full estimate of about 1.957.
  // Without point 2 only 0.043 * 1 remains.
  s.setLeftOut(2);  // the left-out point's weight is dropped, nothing renormalised
  EXPECT_NEAR(static_cast<double>(s.Kernel_Estimate(0.4f, 0.2f)), w1, 1e-6);
}

TEST(DensimapWeights, DesignDensityBiweight) {
  const Smoother s = smootherOf({{0, 1}, {100, 2}, {200, 3}});
  // At x = 0.5, h = 0.2: only t = 0.5 is in reach, B(0) = 0.9375, times 1 / (3 * 0.2).
  EXPECT_NEAR(static_cast<double>(s.Design_Density(0.5f, 0.2f)), 0.9375 / 0.6, 1e-6);
  // The window from 0.2 to 0.4 holds no measurement, so the density is exactly 0, not merely
  // small.
  EXPECT_EQ(s.Design_Density(0.3f, 0.1f), 0.0L);
  // At x = 0.1, h = 0.2: u = 0.5 for t = 0: B = 0.9375 * 0.75^2.
  EXPECT_NEAR(static_cast<double>(s.Design_Density(0.1f, 0.2f)), 0.9375 * 0.5625 / 0.6, 1e-6);
}

TEST(DensimapWeights, IndexOutsideIsFatal) {
  // Measurements are numbered from 1, so with three points 0 and 4 are the nearest indices outside
  // on either side.
  const Smoother s = smootherOf({{0, 1}, {100, 2}, {200, 3}});
  auto t = fatalOf([&] { s.Get_t(0); });
  ASSERT_TRUE(t);
  EXPECT_EQ(t->message(), QByteArray("Funk: Index 'ti'im falschen Bereich !!"));
  auto y = fatalOf([&] { s.Get_Y(4); });
  ASSERT_TRUE(y);
  EXPECT_EQ(y->message(), QByteArray("Funk: Index 'Yi' im falschen Bereich !!"));
}

TEST(DensimapBandwidth, SpacingRule) {
  Smoother equal = smootherOf({{0, 1}, {365, 2}, {730, 3}, {1095, 4}, {1460, 5}});
  EXPECT_NEAR(equal.Spacing_Bandwidth(), (0.8 + 3.6 / 19) * 0.25, 1e-5);  // about 0.2474

  // Ten spacings of 100 days in 1000 give t steps of 0.1 that differ only by float rounding. The
  // rule must return one of them unchanged, so the comparison is exact.
  std::vector<Chart_Point> eleven;
  for (int i = 0; i < 11; ++i) eleven.push_back({100.0f * i, 50.0f + i});
  const Smoother nearly = smootherOf(eleven);
  float smallest = 1;
  for (int i = 1; i < 11; ++i) smallest = std::min(smallest, nearly.Get_t(i + 1) - nearly.Get_t(i));
  EXPECT_EQ(nearly.Spacing_Bandwidth(), smallest);
  EXPECT_NEAR(smallest, 0.1, 1e-6);

  // Most spacings short, one long: the bin of the short ones wins.
  const Smoother mixed = smootherOf({{0, 1}, {10, 1}, {20, 1}, {30, 1}, {100, 1}});
  EXPECT_NEAR(mixed.Spacing_Bandwidth(), 0.1, 1e-6);
}

TEST(DensimapBandwidth, CrossValidationPicksTheSmallestScore) {
  std::vector<Chart_Point> points;
  // A rising line with a repeating disturbance between -1.6 and 1.6, free of random numbers so
  // that each run scores the same data.
  for (int i = 0; i < 30; ++i) points.push_back({i * 60.0f, 100 + 0.02f * i * 60 + ((i * 7) % 5 - 2) * 0.8f});
  Smoother s = smootherOf(points);
  const float chosen = s.CV_Bandwidth();
  const long double chosen_score = s.CV_Score(chosen);
  int candidates = 0;
  // Adds the step in float, giving 60 candidates from 0.001 to about 0.296; the upper bound 0.2961
  // below leaves room for the accumulated rounding.
  for (float b = 0.001f; b <= 0.3f; b += 0.005f, ++candidates) {
    const long double score = s.CV_Score(b);
    if (b < chosen) {
      EXPECT_GE(score, chosen_score) << b;
    }
    if (b > chosen) {
      EXPECT_GT(score, chosen_score) << b;  // equal scores: the larger wins
    }
  }
  EXPECT_EQ(candidates, 60);
  EXPECT_GE(chosen, 0.001f);
  EXPECT_LE(chosen, 0.2961f);
}

// Bandwidth 1 selects the spacing rule and 0.15 is used as a width. The weights at a position sum
// to 1, so equal values must come back unchanged, at the ends too.
TEST(DensimapCurve, ConstantValuesStayConstant) {
  std::vector<Chart_Point> points;
  for (int i = 0; i < 25; ++i) points.push_back({1000.0f + i * 73.0f, 42.5f});
  for (const float bandwidth : {0.0f, 1.0f, 0.15f}) {
    Chart_Record r = recordOf(points, bandwidth);
    Smooth_Curve(r);
    EXPECT_EQ(r.curve_count, 400);
    for (const Chart_Point& p : r.curve) ASSERT_NEAR(p.value, 42.5f, 1e-3) << "bandwidth " << bandwidth;
    EXPECT_FLOAT_EQ(r.x_first, 1000.0f);
    EXPECT_FLOAT_EQ(r.x_last, 1000.0f + 24 * 73.0f);
    EXPECT_FLOAT_EQ(r.curve.front().age, 1000.0f);
    // The 400 positions start at the first age but stop short of the last.
    EXPECT_LT(r.curve.back().age, r.x_last);
  }
}

TEST(DensimapCurve, RangeFollowsTheCurve) {
  std::vector<Chart_Point> points;
  for (int i = 0; i < 40; ++i) points.push_back({i * 50.0f, 80.0f + i * 1.5f});
  Chart_Record r = recordOf(points, 0.1f);
  Smooth_Curve(r);
  // The expected range comes from the smoothed points, not the measurements, and must match
  // exactly.
  float low = r.curve.front().value, high = low;
  for (const Chart_Point& p : r.curve) {
    low = std::min(low, p.value);
    high = std::max(high, p.value);
  }
  EXPECT_EQ(r.y_min, low);
  EXPECT_EQ(r.y_max, high);
  EXPECT_NEAR(r.y_min, 80.0f, 0.5f);  // a straight line is kept at its ends too
  EXPECT_NEAR(r.y_max, 80.0f + 39 * 1.5f, 0.5f);
}

TEST(DensimapCurve, GapsLeavePositionsEmpty) {
  Chart_Record r = recordOf({{0, 10}, {100, 12}, {200, 14}}, 0.3f);
  Smooth_Curve(r);
  EXPECT_LT(r.curve_count, 400);
  EXPECT_GT(r.curve_count, 0);
  for (const Chart_Point& p : r.curve) {
    // Turns the age back into t. Though the bandwidth is 0.3, positions more than 0.2 from a
    // measurement are left out: age 50 gives 0.25, which lies 0.25 from both neighbours.
    const float x = p.age / 200;
    EXPECT_TRUE(x <= 0.2f + 1e-4 || std::fabs(x - 0.5f) <= 0.2f + 1e-4 || x >= 0.8f - 1e-4) << x;
  }
}

TEST(DensimapCurve, EqualEndAgesGiveNoCurve) {
  // All ages are equal, so there is no span to divide by when normalising. The range then comes
  // from the measurements, and the 14 in the middle shows that more than the end points are looked
  // at.
  Chart_Record r = recordOf({{500, 10}, {500, 14}, {500, 12}}, 0);
  Smooth_Curve(r);
  EXPECT_EQ(r.curve_count, 0);
  EXPECT_EQ(r.y_min, 10);
  EXPECT_EQ(r.y_max, 14);
}

TEST(DensimapCurve, DuplicateAgesWithSpacingRuleStayFinite) {
  // The spacing rule yields 0 here; the cross-validation bandwidth is used.
  Chart_Record r = recordOf({{0, 10}, {0, 11}, {0, 12}, {100, 13}, {200, 14}}, 1);
  Smooth_Curve(r);
  // Checked first, because the loop below would pass on an empty curve.
  ASSERT_GT(r.curve_count, 0);
  for (const Chart_Point& p : r.curve) ASSERT_TRUE(std::isfinite(p.value));
}

}  // namespace
}  // namespace densimap::test
