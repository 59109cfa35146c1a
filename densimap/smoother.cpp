/*
 * Turns value-over-age pairs into a smooth curve by weighting each value with a kernel integral
 * over that point's share of the age axis. Smooth_Curve drives the work: Normalize_Data maps the
 * ages to 0..1 and must run before any estimate, then a global bandwidth is taken from the record
 * or searched for. Each curve position derives its own bandwidth from Design_Density and passes it
 * to Kernel_Estimate. Near the ends the weights come from Boundary_Kernel, which solves a small
 * linear system through Gaus. CV_Score moves the shared left_out_ from point to point and resets
 * it afterwards.
 */
#include "densimap/smoother.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "densimap/batch_exit.h"

namespace densimap {
namespace {

constexpr int kPositions = 400;
constexpr float kPilotBandwidth = 0.2f;
constexpr float kLocalExponent = 1.0f / 9.0f;
constexpr float kFirstCandidate = 0.001f;
constexpr float kCandidateStep = 0.005f;
constexpr float kLastCandidate = 0.3f;
constexpr int kSpacingBins = 20;
constexpr int kMaxDegree = 255;

constexpr double kEpanechnikov[3] = {0.75, 0.0, -0.75};

// Equals 15/16 * (1 - u^2)^2. Outside -1..1 the polynomial rises again (u = 2 gives 8.4375), so
// Design_Density tests u before calling it.
double biweight(double u) {
  return 0.9375 - 1.875 * u * u + 0.9375 * u * u * u * u;
}

long double clip(long double u) {
  return u > 1 ? 1 : (u < -1 ? -1 : u);
}

}  // namespace

int Gaus(int m, const double* matrix, double* x) {
  const std::size_t size = static_cast<std::size_t>(m) * static_cast<std::size_t>(m + 1);
  std::vector<double> work;
  try {
    work.assign(size, 0.0);
  } catch (const std::bad_alloc&) {
    Error_Exit("Gaus: Nicht gen\x81gend Arbeitsspeicher\n");
  }
  std::copy(matrix, matrix + size, work.begin());
  Gaus_Eliminate(m, work.data());
  Gaus_Backsubst(m, work.data(), x);
  return 0;
}

// Works in place and carries the right-hand side along as column m. The matrix must be regular,
// because the pivots become divisors here and in Gaus_Backsubst.
void Gaus_Eliminate(int m, double* a) {
  const int columns = m + 1;
  auto at = [&](int r, int c) -> double& { return a[r * columns + c]; };
  for (int k = 0; k < m; ++k) {
    int pivot = k;
    for (int r = k + 1; r < m; ++r) {
      if (std::fabs(at(r, k)) > std::fabs(at(pivot, k))) pivot = r;
    }
    if (pivot != k) {
      for (int j = 0; j < columns; ++j) std::swap(at(k, j), at(pivot, j));
    }
    for (int r = k + 1; r < m; ++r) {
      const double f = at(r, k) / at(k, k);
      for (int j = k; j < columns; ++j) at(r, j) -= f * at(k, j);
    }
  }
}

void Gaus_Backsubst(int m, const double* a, double* x) {
  const int columns = m + 1;
  for (int i = m - 1; i >= 0; --i) {
    double sum = 0;
    for (int j = m - 1; j > i; --j) sum += a[i * columns + j] * x[j];
    x[i] = (a[i * columns + m] - sum) / a[i * columns + i];
  }
}

double Poly(double u1, double u2, int d, const double* c) {
  if (d > kMaxDegree || d < 0) Error_Exit("Poly: Polynomgrad zu hoch!\n");
  double p[kMaxDegree + 2] = {};
  // p is the antiderivative with constant 0: the coefficients 0.75, 0, -0.75 become 0, 0.75, 0,
  // -0.25. Index d + 1 still fits for d = 255.
  for (int k = 0; k <= d; ++k) p[k + 1] = c[k] / (k + 1);
  auto horner = [&](double u) {
    double value = 0;
    for (int k = d + 1; k >= 0; --k) value = value * u + p[k];
    return value;
  };
  return horner(u1) - horner(u2);
}

// The four rows demand that the cubic is zero at both ends of its range, integrates to 1 and has
// first moment 0. For q = 1 this yields 0.75, 0, -0.75, 0, the kernel GM_Weight uses away from the
// ends.
std::array<double, 4> Boundary_Kernel(double q, bool right_end) {
  double m[4][5];
  if (!right_end) {
    const double q2 = q * q, q3 = q2 * q, q4 = q3 * q, q5 = q4 * q;
    const double rows[4][5] = {{1, -1, 1, -1, 0},
                               {1, q, q2, q3, 0},
                               {q + 1, (q2 - 1) / 2, (q3 + 1) / 3, (q4 - 1) / 4, 1},
                               {(q2 - 1) / 2, (q3 + 1) / 3, (q4 - 1) / 4, (q5 + 1) / 5, 0}};
    std::copy(&rows[0][0], &rows[0][0] + 20, &m[0][0]);
  } else {
    const double p = -q, p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
    const double rows[4][5] = {{1, 1, 1, 1, 0},
                               {1, p, p2, p3, 0},
                               {1 + q, (1 - p2) / 2, (1 - p3) / 3, (1 - p4) / 4, 1},
                               {(1 - p2) / 2, (1 - p3) / 3, (1 - p4) / 4, (1 - p5) / 5, 0}};
    std::copy(&rows[0][0], &rows[0][0] + 20, &m[0][0]);
  }
  std::array<double, 4> a{};
  Gaus(4, &m[0][0], a.data());
  return a;
}

// Expects ascending ages and a last age that differs from the first, since z - a is the divisor;
// Smooth_Curve checks the difference beforehand.
void Smoother::Normalize_Data(const Chart_Record& record) {
  n_ = record.point_count;
  t_.assign(n_, 0.0f);
  y_.assign(n_, 0.0f);
  const float a = record.points.front().age;
  const float z = record.points[n_ - 1].age;
  for (int i = 0; i < n_; ++i) {
    t_[i] = (record.points[i].age - a) / (z - a);
    y_[i] = record.points[i].value;
  }
  left_out_ = n_ + 1;
}

float Smoother::Get_Y(int i) const {
  if (i < 1 || i > n_) Error_Exit("Funk: Index 'Yi' im falschen Bereich !!");
  return y_[i - 1];
}

float Smoother::Get_t(int i) const {
  if (i < 1 || i > n_) Error_Exit("Funk: Index 'ti'im falschen Bereich !!");
  return t_[i - 1];
}

// Pinning the outer limits to 0 and 1 makes the n intervals cover the whole axis without gap or
// overlap.
long double Smoother::Interval_Mid(int i) const {
  if (i <= 0) return 0;
  if (i >= n_) return 1;
  return (static_cast<long double>(Get_t(i)) + Get_t(i + 1)) / 2;
}

// With x = 0.5, b = 0.1 and an interval from 0.45 to 0.55, u1 is 0.5 and u2 is -0.5, which gives
// the weight 0.6875.
double Smoother::GM_Weight(int i, float x, float b) const {
  const long double u1 = clip((x - Interval_Mid(i - 1)) / b);
  const long double u2 = clip((x - Interval_Mid(i)) / b);
  if (u1 == u2) return 0;
  // With b above 0.5 the window can overrun both ends; the second test then picks the nearer one.
  if (x < b && x < 0.5f) {
    const std::array<double, 4> k = Boundary_Kernel(static_cast<double>(x) / b, false);
    return Poly(static_cast<double>(u1), static_cast<double>(u2), 3, k.data());
  }
  if (x > 1 - b && x > 0.5f) {
    const std::array<double, 4> k = Boundary_Kernel((1.0 - x) / b, true);
    return Poly(static_cast<double>(u1), static_cast<double>(u2), 3, k.data());
  }
  return Poly(static_cast<double>(u1), static_cast<double>(u2), 2, kEpanechnikov);
}

long double Smoother::Kernel_Estimate(float x, float b) const {
  long double sum = 0;
  for (int i = 1; i <= n_; ++i) {
    if (i == left_out_) continue;
    sum += GM_Weight(i, x, b) * static_cast<long double>(Get_Y(i));
  }
  return sum;
}

long double Smoother::Design_Density(float x, float h) const {
  long double sum = 0;
  for (int i = 1; i <= n_; ++i) {
    const double u = (x - Get_t(i)) / static_cast<double>(h);
    if (u >= -1 && u <= 1) sum += biweight(u);
  }
  return sum * (1.0L / (static_cast<long double>(n_) * h));
}

long double Smoother::CV_Score(float b) {
  long double sum = 0;
  for (int i = 1; i <= n_; ++i) {
    left_out_ = i;
    const long double e = Kernel_Estimate(Get_t(i), b) - Get_Y(i);
    sum += e * e;
  }
  left_out_ = n_ + 1;
  return sum;
}

float Smoother::CV_Bandwidth() {
  float best = kFirstCandidate;
  long double best_score = 0;
  bool first = true;
  // The candidates run from 0.001 to about 0.296. On equal scores the larger bandwidth wins
  // through <=.
  for (float b = kFirstCandidate; b <= kLastCandidate; b += kCandidateStep) {
    const long double score = CV_Score(b);
    if (first || score <= best_score) {
      best = b;
      best_score = score;
      first = false;
    }
  }
  return best;
}

float Smoother::Spacing_Bandwidth() const {
  float dmin = 1, dmax = 0;
  std::vector<float> spacings;
  for (int i = 1; i < n_; ++i) {
    const float d = Get_t(i + 1) - Get_t(i);
    spacings.push_back(d);
    dmin = std::min(dmin, d);
    dmax = std::max(dmax, d);
  }
  // Equal gaps would make the bin range 0 and the divisor below with it. Five evenly spaced ages
  // have gaps of 0.25: the range becomes 0.2 to 0.3, position is about 9.5 and the result is
  // starts[9], about 0.247.
  if (dmin == dmax) {
    dmin = static_cast<float>(0.8 * dmin);
    dmax = static_cast<float>(1.2 * dmax);
  }
  const float w = (dmax - dmin) / (kSpacingBins - 1);
  float starts[kSpacingBins];
  int counts[kSpacingBins] = {};
  starts[0] = dmin;
  for (int k = 1; k < kSpacingBins; ++k) starts[k] = starts[k - 1] + w;
  for (const float d : spacings) {
    const float position = (d - dmin) * (kSpacingBins - 1) / (dmax - dmin);
    // The largest spacing may land a rounding step above the last bin.
    const int k = position >= kSpacingBins - 1 ? kSpacingBins - 1
                  : position > 0               ? static_cast<int>(std::floor(position))
                                               : 0;
    ++counts[k];
  }
  int fullest = 0;
  for (int k = 1; k < kSpacingBins; ++k) {
    if (counts[k] > counts[fullest]) fullest = k;
  }
  return starts[fullest];
}

void Smooth_Curve(Chart_Record& record) {
  const float a = record.points.front().age;
  const float z = record.points[record.point_count - 1].age;
  record.x_first = a;
  record.x_last = z;
  record.curve.clear();
  record.curve_count = 0;
  if (!(z != a)) {
    // All ages alike at both ends: there is no age axis to smooth along.
    record.y_min = record.y_max = record.points.front().value;
    for (const Chart_Point& p : record.points) {
      record.y_min = std::min(record.y_min, p.value);
      record.y_max = std::max(record.y_max, p.value);
    }
    return;
  }

  Smoother smoother;
  smoother.Normalize_Data(record);
  float b = record.bandwidth;
  // The stored bandwidth doubles as a mode: 0 asks for cross-validation, 1 for the commonest gap.
  // The search stays below 1, so its result cannot trigger the next test.
  if (b == 0) b = smoother.CV_Bandwidth();
  if (b == 1) b = smoother.Spacing_Bandwidth();
  // Weights need a positive bandwidth; fall back to cross-validation.
  if (!(b > 0) || !std::isfinite(b)) b = smoother.CV_Bandwidth();
  smoother.setLeftOut(smoother.n() + 1);

  const float h = ((z - a) / 399.0f) / (z - a);
  for (float x = 0; x <= 1 && record.curve_count < kPositions; x += h) {
    const long double f = smoother.Design_Density(x, kPilotBandwidth);
    // No age lies within 0.2 of x. Skipping the position avoids a division by 0 and can leave the
    // curve with fewer than 400 points.
    if (f == 0) continue;
    // Sparse data widens the window: a density of 0.1 gives about 1.29 times b.
    const float local = b / std::pow(static_cast<float>(f), kLocalExponent);
    const float value = static_cast<float>(smoother.Kernel_Estimate(x, local));
    const float age = a + x * (z - a);
    if (record.curve_count == 0) {
      record.y_min = record.y_max = value;
    } else {
      record.y_min = std::min(record.y_min, value);
      record.y_max = std::max(record.y_max, value);
    }
    record.curve.push_back({age, value});
    ++record.curve_count;
  }
}

}  // namespace densimap
