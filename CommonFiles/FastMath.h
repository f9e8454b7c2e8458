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

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

#if defined(__x86_64__) || defined(_M_X64)
namespace detail {
// sinCos's arithmetic on two lanes, the quadrant taken by selection; the
// cosine only where the caller asks for it.
template <bool kWithCos>
inline void sinCosLanes(__m128d v, __m128d* s, __m128d* c) {
  const __m128d shift = _mm_set1_pd(kRoundingShift);
  auto mulAdd = [](double k, __m128d z, __m128d p) { return _mm_add_pd(_mm_set1_pd(k), _mm_mul_pd(z, p)); };
  const __m128d k = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(v, _mm_set1_pd(kTwoOverPi)), shift), shift);
  const __m128d r = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(v, _mm_mul_pd(k, _mm_set1_pd(kHalfPiHigh))),
                                          _mm_mul_pd(k, _mm_set1_pd(kHalfPiMid))),
                               _mm_mul_pd(k, _mm_set1_pd(kHalfPiLow)));
  const __m128d z = _mm_mul_pd(r, r);
  // sinNearZero and cosNearZero, operation for operation.
  __m128d ps = _mm_set1_pd(-1.0 / 1307674368000.0);
  ps = mulAdd(1.0 / 6227020800.0, z, ps);
  ps = mulAdd(-1.0 / 39916800.0, z, ps);
  ps = mulAdd(1.0 / 362880.0, z, ps);
  ps = mulAdd(-1.0 / 5040.0, z, ps);
  ps = mulAdd(1.0 / 120.0, z, ps);
  ps = mulAdd(-1.0 / 6.0, z, ps);
  const __m128d sr = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, z), ps));
  __m128d pc = _mm_set1_pd(1.0 / 20922789888000.0);
  pc = mulAdd(-1.0 / 87178291200.0, z, pc);
  pc = mulAdd(1.0 / 479001600.0, z, pc);
  pc = mulAdd(-1.0 / 3628800.0, z, pc);
  pc = mulAdd(1.0 / 40320.0, z, pc);
  pc = mulAdd(-1.0 / 720.0, z, pc);
  pc = mulAdd(1.0 / 24.0, z, pc);
  const __m128d cr =
      _mm_add_pd(_mm_sub_pd(_mm_set1_pd(1.0), _mm_mul_pd(_mm_set1_pd(0.5), z)), _mm_mul_pd(_mm_mul_pd(z, z), pc));
  // The sine: quadrants 1 and 3 take the cosine, 2 and 3 negate. The
  // cosine: 1 and 3 take the sine, 1 and 2 negate.
  const __m128i q = _mm_cvtpd_epi32(k);
  const __m128i wide = _mm_unpacklo_epi32(q, q);
  auto bitSet = [&](__m128i quadrant, int bit) {
    return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(quadrant, _mm_set1_epi32(bit)), _mm_set1_epi32(bit)));
  };
  const __m128d negative = _mm_set1_pd(-0.0);
  const __m128d odd = bitSet(wide, 1);
  *s = _mm_xor_pd(_mm_or_pd(_mm_and_pd(odd, cr), _mm_andnot_pd(odd, sr)), _mm_and_pd(bitSet(wide, 2), negative));
  if constexpr (kWithCos) {
    const __m128d fromSine = _mm_or_pd(_mm_and_pd(odd, sr), _mm_andnot_pd(odd, cr));
    *c = _mm_xor_pd(fromSine, _mm_and_pd(bitSet(_mm_add_epi32(wide, _mm_set1_epi32(1)), 2), negative));
  }
}
}  // namespace detail
#endif

// sin of n values at once, each result with the bits of sin(x[i]).
inline void sinEach(const double* x, int n, double* out) {
  int i = 0;
#if defined(__x86_64__) || defined(_M_X64)
  for (; i + 2 <= n; i += 2) {
    if (!(std::fabs(x[i]) < kMaxReducedArgument && std::fabs(x[i + 1]) < kMaxReducedArgument)) {
      out[i] = sin(x[i]);
      out[i + 1] = sin(x[i + 1]);
      continue;
    }
    __m128d s;
    detail::sinCosLanes<false>(_mm_loadu_pd(x + i), &s, nullptr);
    _mm_storeu_pd(out + i, s);
  }
#endif
  for (; i < n; ++i) out[i] = sin(x[i]);
}

// sinCos of n values at once, with the bits of the single calls.
inline void sinCosEach(const double* x, int n, double* s, double* c) {
  int i = 0;
#if defined(__x86_64__) || defined(_M_X64)
  for (; i + 2 <= n; i += 2) {
    if (!(std::fabs(x[i]) < kMaxReducedArgument && std::fabs(x[i + 1]) < kMaxReducedArgument)) {
      sinCos(x[i], s + i, c + i);
      sinCos(x[i + 1], s + i + 1, c + i + 1);
      continue;
    }
    __m128d sv, cv;
    detail::sinCosLanes<true>(_mm_loadu_pd(x + i), &sv, &cv);
    _mm_storeu_pd(s + i, sv);
    _mm_storeu_pd(c + i, cv);
  }
#endif
  for (; i < n; ++i) sinCos(x[i], s + i, c + i);
}

// exp2 of n values at once, for a voice that forms 2^x for every frame of a
// block: each result has the bits of exp2(x[i]). The arithmetic is exp2's,
// two lanes to a vector, and 2^k is built from k's bits by a shift.
template <class T>
inline void exp2EachOf(const T* x, int n, double* out) {
  int i = 0;
#if defined(__x86_64__) || defined(_M_X64)
  const __m128d shift = _mm_set1_pd(kRoundingShift);
  // 2^52 + 1023: k + 1023 lands in the low bits of the mantissa.
  const __m128d exponentBias = _mm_set1_pd(4503599627371519.0);
  const __m128d ln2 = _mm_set1_pd(0.6931471805599453);
  auto mulAdd = [](__m128d p, __m128d t, double c) { return _mm_add_pd(_mm_mul_pd(p, t), _mm_set1_pd(c)); };
  for (; i + 2 <= n; i += 2) {
    const double x0 = x[i], x1 = x[i + 1];
    if (!(x0 > -1000.0 && x0 < 1000.0 && x1 > -1000.0 && x1 < 1000.0)) {
      out[i] = exp2(x0);
      out[i + 1] = exp2(x1);
      continue;
    }
    const __m128d v = _mm_set_pd(x1, x0);
    const __m128d k = _mm_sub_pd(_mm_add_pd(v, shift), shift);
    const __m128d t = _mm_mul_pd(_mm_sub_pd(v, k), ln2);
    __m128d p = _mm_set1_pd(1.0 / 6227020800.0);
    p = mulAdd(p, t, 1.0 / 479001600.0);
    p = mulAdd(p, t, 1.0 / 39916800.0);
    p = mulAdd(p, t, 1.0 / 3628800.0);
    p = mulAdd(p, t, 1.0 / 362880.0);
    p = mulAdd(p, t, 1.0 / 40320.0);
    p = mulAdd(p, t, 1.0 / 5040.0);
    p = mulAdd(p, t, 1.0 / 720.0);
    p = mulAdd(p, t, 1.0 / 120.0);
    p = mulAdd(p, t, 1.0 / 24.0);
    p = mulAdd(p, t, 1.0 / 6.0);
    p = mulAdd(p, t, 0.5);
    p = mulAdd(p, t, 1.0);
    p = mulAdd(p, t, 1.0);
    const __m128i biased = _mm_castpd_si128(_mm_add_pd(k, exponentBias));
    const __m128d scale = _mm_castsi128_pd(_mm_slli_epi64(biased, 52));
    _mm_storeu_pd(out + i, _mm_mul_pd(p, scale));
  }
#endif
  for (; i < n; ++i) out[i] = exp2(x[i]);
}
inline void exp2Each(const float* x, int n, double* out) { exp2EachOf(x, n, out); }
inline void exp2Each(const double* x, int n, double* out) { exp2EachOf(x, n, out); }

}  // namespace fast_math
