// The block forms of FastMath.h on AVX2, four double lanes. Compiled for AVX2
// (this file alone, without FMA: every lane must round as the single call
// rounds) and called only where the processor has it.
#include "FastMathEachAVX2.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include "FastMathLanes.h"

namespace {
struct AVX2Lanes {
  using V = __m256d;
  static constexpr int kWidth = 4;
  static QD_VECTOR_INLINE V set(double x) { return _mm256_set1_pd(x); }
  static QD_VECTOR_INLINE V load(const double* p) { return _mm256_loadu_pd(p); }
  static QD_VECTOR_INLINE void store(double* p, V a) { _mm256_storeu_pd(p, a); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm256_add_pd(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  static QD_VECTOR_INLINE V bitAnd(V a, V b) { return _mm256_and_pd(a, b); }
  static QD_VECTOR_INLINE V exclusiveOr(V a, V b) { return _mm256_xor_pd(a, b); }
  static QD_VECTOR_INLINE V select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
  // All ones where bit `bit` of the integer k + add is set (k integral).
  static QD_VECTOR_INLINE V quadrantBit(V k, int add, int bit) {
    const __m128i q = _mm_add_epi32(_mm256_cvtpd_epi32(k), _mm_set1_epi32(add));
    const __m256i wide = _mm256_cvtepi32_epi64(q);
    const __m256i b = _mm256_set1_epi64x(bit);
    return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(wide, b), b));
  }
  // The low bits of each lane's mantissa moved into its exponent.
  static QD_VECTOR_INLINE V lowBitsAsExponent(V a) {
    return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 52));
  }
};
}  // namespace

namespace fast_math {
void sinEachAVX2(const double* x, int n, double* out) { lanes::sinEach<AVX2Lanes>(x, n, out); }
void sinCosEachAVX2(const double* x, int n, double* s, double* c) { lanes::sinCosEach<AVX2Lanes>(x, n, s, c); }
void exp2EachAVX2(const float* x, int n, double* out) { lanes::exp2Each<AVX2Lanes>(x, n, out); }
void exp2EachAVX2(const double* x, int n, double* out) { lanes::exp2Each<AVX2Lanes>(x, n, out); }
}  // namespace fast_math
#endif
