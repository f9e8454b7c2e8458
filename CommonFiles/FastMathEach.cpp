// The block forms of FastMath.h: two double lanes to a vector on SSE2 (every
// x86-64 processor), four on AVX2 where the sums run on it; elsewhere value
// by value.
#include "DSFSumKernel.h"
#include "FastMath.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

#include "FastMathLanes.h"
#include "FastMathEachAVX2.h"

namespace {
struct SSE2Lanes {
  using V = __m128d;
  static constexpr int kWidth = 2;
  static QD_VECTOR_INLINE V set(double x) { return _mm_set1_pd(x); }
  static QD_VECTOR_INLINE V load(const double* p) { return _mm_loadu_pd(p); }
  static QD_VECTOR_INLINE void store(double* p, V a) { _mm_storeu_pd(p, a); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm_add_pd(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm_mul_pd(a, b); }
  static QD_VECTOR_INLINE V bitAnd(V a, V b) { return _mm_and_pd(a, b); }
  static QD_VECTOR_INLINE V exclusiveOr(V a, V b) { return _mm_xor_pd(a, b); }
  static QD_VECTOR_INLINE V select(V mask, V a, V b) {
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
  }
  // All ones where bit `bit` of the integer k + add is set (k integral).
  static QD_VECTOR_INLINE V quadrantBit(V k, int add, int bit) {
    const __m128i q = _mm_add_epi32(_mm_cvtpd_epi32(k), _mm_set1_epi32(add));
    const __m128i wide = _mm_unpacklo_epi32(q, q);
    return _mm_castsi128_pd(_mm_cmpeq_epi32(_mm_and_si128(wide, _mm_set1_epi32(bit)), _mm_set1_epi32(bit)));
  }
  // The low bits of each lane's mantissa moved into its exponent.
  static QD_VECTOR_INLINE V lowBitsAsExponent(V a) {
    return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 52));
  }
};

// Chosen while the library loads, so the audio thread only reads it.
const bool gFourWide = fast_math::fourWideAvailable() && chosenDSFSumKernel() == DSFSumKernel::kAVX2;
}  // namespace

namespace fast_math {

bool fourWideAvailable() { return dsfSumKernelAvailable(DSFSumKernel::kAVX2); }

void sinEachWith(bool fourWide, const double* x, int n, double* out) {
  if (fourWide) return sinEachAVX2(x, n, out);
  lanes::sinEach<SSE2Lanes>(x, n, out);
}
void sinCosEachWith(bool fourWide, const double* x, int n, double* s, double* c) {
  if (fourWide) return sinCosEachAVX2(x, n, s, c);
  lanes::sinCosEach<SSE2Lanes>(x, n, s, c);
}
void exp2EachWith(bool fourWide, const float* x, int n, double* out) {
  if (fourWide) return exp2EachAVX2(x, n, out);
  lanes::exp2Each<SSE2Lanes>(x, n, out);
}
void exp2EachWith(bool fourWide, const double* x, int n, double* out) {
  if (fourWide) return exp2EachAVX2(x, n, out);
  lanes::exp2Each<SSE2Lanes>(x, n, out);
}

}  // namespace fast_math
#else
namespace {
const bool gFourWide = false;
}  // namespace

namespace fast_math {

bool fourWideAvailable() { return false; }
void sinEachWith(bool, const double* x, int n, double* out) {
  for (int i = 0; i < n; ++i) out[i] = sin(x[i]);
}
void sinCosEachWith(bool, const double* x, int n, double* s, double* c) {
  for (int i = 0; i < n; ++i) sinCos(x[i], s + i, c + i);
}
void exp2EachWith(bool, const float* x, int n, double* out) {
  for (int i = 0; i < n; ++i) out[i] = exp2(x[i]);
}
void exp2EachWith(bool, const double* x, int n, double* out) {
  for (int i = 0; i < n; ++i) out[i] = exp2(x[i]);
}
}  // namespace fast_math
#endif

namespace fast_math {
void sinEach(const double* x, int n, double* out) { sinEachWith(gFourWide, x, n, out); }
void sinCosEach(const double* x, int n, double* s, double* c) { sinCosEachWith(gFourWide, x, n, s, c); }
void exp2Each(const float* x, int n, double* out) { exp2EachWith(gFourWide, x, n, out); }
void exp2Each(const double* x, int n, double* out) { exp2EachWith(gFourWide, x, n, out); }
}  // namespace fast_math
