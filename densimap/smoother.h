#pragma once
// Gasser-Mueller kernel regression of the measured values over age, with
// cubic boundary kernels near both ends, a bandwidth adapted locally to the
// density of the ages, and a global bandwidth given or chosen automatically.

#include <array>
#include <vector>

#include "densimap/chart_record.h"

namespace densimap {

// Solves the m x m system given as an augmented m x (m + 1) matrix stored row
// by row (partial pivoting); the caller's matrix stays unchanged. Returns 0.
int Gaus(int m, const double* matrix, double* x);
void Gaus_Eliminate(int m, double* a);
void Gaus_Backsubst(int m, const double* a, double* x);

// Integral from u2 to u1 of the polynomial of degree d with the d + 1
// coefficients c (constant term first). A degree above 255 is fatal.
double Poly(double u1, double u2, int d, const double* c);

// Coefficients a0..a3 of the cubic boundary kernel for q (0 <= q <= 1): on
// -1 to q at the left end, on -q to 1 at the right end.
std::array<double, 4> Boundary_Kernel(double q, bool right_end);

class Smoother {
 public:
  void Normalize_Data(const Chart_Record& record);

  int n() const { return n_; }
  float Get_Y(int i) const;
  float Get_t(int i) const;
  long double Interval_Mid(int i) const;
  double GM_Weight(int i, float x, float b) const;
  long double Kernel_Estimate(float x, float b) const;
  long double Design_Density(float x, float h) const;
  long double CV_Score(float b);
  float CV_Bandwidth();
  float Spacing_Bandwidth() const;

  // The point that Kernel_Estimate leaves out; n + 1: none.
  void setLeftOut(int i) { left_out_ = i; }

 private:
  int n_ = 0;
  std::vector<float> t_;  // t_[i - 1] is t(i)
  std::vector<float> y_;
  int left_out_ = 1;
};

// Smooths the record's pairs (more than two) into its curve and sets
// x_first, x_last, y_min and y_max.
void Smooth_Curve(Chart_Record& record);

}  // namespace densimap
