#pragma once
// Powers of two and sines of our own for the per-sample path. The C runtimes
// differ widely in speed here (one Windows runtime spends some 66 ns on a
// single-precision sine), and results that do not depend on the runtime keep
// both deliverables' sound alike. Both are accurate to about one unit in the
// last place of a double, so rounded to float they almost always give the
// correctly rounded value.
#include <cmath>
#include <cstdint>
#include <cstring>

namespace fast_math {

// pi/2 in three parts: the first two have 24 significant bits, so k times
// either is exact for |k| < 2^29, and the reduction keeps full precision for
// every argument below kMaxReducedArgument.
inline constexpr double kHalfPiHigh = 1.5707963705062866;
inline constexpr double kHalfPiMid = -4.371138828673793e-08;
inline constexpr double kHalfPiLow = -1.7151244994428829e-15;
inline constexpr double kTwoOverPi = 0.6366197723675814;
// Beyond this the quadrant count would leave the exact range of the reduction.
inline constexpr double kMaxReducedArgument = 1.0e8;
// Adding and subtracting 1.5 * 2^52 rounds a double below 2^51 to an integer.
inline constexpr double kRoundingShift = 6755399441055744.0;

// Taylor coefficients of sin and cos about 0: on |r| <= pi/4 the first
// omitted terms are below 1e-16 of the result.
inline double sinNearZero(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6.0 +
      z * (1.0 / 120.0 +
           z * (-1.0 / 5040.0 +
                z * (1.0 / 362880.0 +
                     z * (-1.0 / 39916800.0 + z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0))))));
  return r + r * z * p;
}
inline double cosNearZero(double r) {
  const double z = r * r;
  const double p =
      1.0 / 24.0 +
      z * (-1.0 / 720.0 +
           z * (1.0 / 40320.0 +
                z * (-1.0 / 3628800.0 +
                     z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0))))));
  return 1.0 - 0.5 * z + z * z * p;
}

// sin x and cos x. Arguments too large for the reduction (never met on the
// audio path, where angles stay within a few periods) go to the runtime.
inline void sinCos(double x, double* s, double* c) {
  if (!(std::fabs(x) < kMaxReducedArgument)) {
    *s = std::sin(x);
    *c = std::cos(x);
    return;
  }
  const double k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  const double r = ((x - k * kHalfPiHigh) - k * kHalfPiMid) - k * kHalfPiLow;
  const double sr = sinNearZero(r);
  const double cr = cosNearZero(r);
  switch (static_cast<int64_t>(k) & 3) {
    case 0: *s = sr; *c = cr; break;
    case 1: *s = cr; *c = -sr; break;
    case 2: *s = -sr; *c = -cr; break;
    default: *s = -cr; *c = sr; break;
  }
}

inline double sin(double x) {
  double s, c;
  sinCos(x, &s, &c);
  return s;
}

// 2^x: 2^k scaled exactly by the exponent bits, times e^(r ln 2) for the
// remainder |r| <= 1/2 (Taylor terms up to r^13, the next below 1e-17).
inline double exp2(double x) {
  if (!(x > -1000.0 && x < 1000.0)) return std::exp2(x);
  const double k = (x + kRoundingShift) - kRoundingShift;
  const double t = (x - k) * 0.6931471805599453;
  double p = 1.0 / 6227020800.0;
  p = p * t + 1.0 / 479001600.0;
  p = p * t + 1.0 / 39916800.0;
  p = p * t + 1.0 / 3628800.0;
  p = p * t + 1.0 / 362880.0;
  p = p * t + 1.0 / 40320.0;
  p = p * t + 1.0 / 5040.0;
  p = p * t + 1.0 / 720.0;
  p = p * t + 1.0 / 120.0;
  p = p * t + 1.0 / 24.0;
  p = p * t + 1.0 / 6.0;
  p = p * t + 0.5;
  p = p * t + 1.0;
  p = p * t + 1.0;
  const uint64_t bits = static_cast<uint64_t>(static_cast<int64_t>(k) + 1023) << 52;
  double scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return p * scale;
}

// The same for a block of values at once, each result with the bits of the
// single call (FastMathEach.cpp): two lanes to a vector, or four where the
// sums run on AVX2 (the choice made at start-up, see chosenDSFSumKernel).
// Audio thread; allocate nothing.
void sinEach(const double* x, int n, double* out);
void sinCosEach(const double* x, int n, double* s, double* c);
void exp2Each(const float* x, int n, double* out);
void exp2Each(const double* x, int n, double* out);

// The block forms on two lanes or four, for tests that hold both to the
// single calls; four only where fourWideAvailable().
bool fourWideAvailable();
void sinEachWith(bool fourWide, const double* x, int n, double* out);
void sinCosEachWith(bool fourWide, const double* x, int n, double* s, double* c);
void exp2EachWith(bool fourWide, const float* x, int n, double* out);
void exp2EachWith(bool fourWide, const double* x, int n, double* out);

}  // namespace fast_math
