// The DSF sum on AVX2 with fused multiply-adds, four double lanes. Compiled
// for AVX2 and FMA (this file alone) and called only where the processor
// has both.
#include "DSFSumKernel.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include "DSFSumLanes.h"

namespace {
// Supplies the arithmetic that the templates in dsf_sum_lanes are written over, and instantiates
// them through the three entry points at the end. Comparisons give lanes of all ones or all zeros,
// which select, bitAnd and allTrue then take as masks. The struct holds no state; its unnamed
// namespace also makes the instantiations local to this file, so the linker cannot merge code
// built for AVX2 with another file's.
struct AVX2Lanes {
  using V = __m256d;
  static constexpr int kWidth = 4;
  static QD_VECTOR_INLINE V set(double x) { return _mm256_set1_pd(x); }
  // An aligned load, which faults off a 32-byte boundary; Wide's alignas(32) keeps that promise.
  // Buffers on the stack go through loadDoubles instead, as Between is aligned to 16 bytes only.
  static QD_VECTOR_INLINE V load(const dsf_sum_lanes::Wide& w) { return _mm256_load_pd(w.v); }
  static QD_VECTOR_INLINE V loadDoubles(const double* p) { return _mm256_loadu_pd(p); }
  static QD_VECTOR_INLINE void storeDoubles(double* p, V a) { _mm256_storeu_pd(p, a); }
  static QD_VECTOR_INLINE V zero() { return _mm256_setzero_pd(); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm256_add_pd(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm256_sub_pd(a, b); }
  static QD_VECTOR_INLINE V div(V a, V b) { return _mm256_div_pd(a, b); }
  static QD_VECTOR_INLINE V sqrt(V a) { return _mm256_sqrt_pd(a); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm256_mul_pd(a, b); }
  // Rounded once, so the last bits may differ from those of the SSE2 lanes, which round the
  // product first.
  static QD_VECTOR_INLINE V mulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static QD_VECTOR_INLINE V mulSub(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
  static QD_VECTOR_INLINE V bitAnd(V mask, V a) { return _mm256_and_pd(mask, a); }
  static QD_VECTOR_INLINE V andNot(V mask, V a) { return _mm256_andnot_pd(mask, a); }
  static QD_VECTOR_INLINE V exclusiveOr(V a, V b) { return _mm256_xor_pd(a, b); }
  // The blend takes its second operand where the mask's sign bit is set, hence b before a.
  static QD_VECTOR_INLINE V select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
  static QD_VECTOR_INLINE V equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  // Ordered, so a NaN angle compares false and counts as out of reach.
  static QD_VECTOR_INLINE V less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
  static QD_VECTOR_INLINE bool allTrue(V mask) { return _mm256_movemask_pd(mask) == 15; }
  static QD_VECTOR_INLINE V roundToFloat(V a) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(a)); }
  static QD_VECTOR_INLINE V loadFloats(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
  static QD_VECTOR_INLINE V loadInts(const int32_t* p) {
    return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static QD_VECTOR_INLINE void storeFloats(float* p, V a) { _mm_storeu_ps(p, _mm256_cvtpd_ps(a)); }
  // Bit 0 becomes the sign and all else is shifted out or zero: after the rounding shift, k = 3
  // gives a set sign and k = 2 a clear one.
  static QD_VECTOR_INLINE V lowBitAsSign(V a) { return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 63)); }
};
}  // namespace

// 70 entries make 17 whole vectors, taken as chunks of 16 and 1, then a padded vector for the last
// 2.
void evaluateDSFSumsAVX2(const DSFSumInputs& in, int count, float* out) {
  dsf_sum_lanes::evaluate<AVX2Lanes>(in, count, out);
}

void evaluateDSFSumRunAVX2(const DSFSumRunInputs& run, int count, float* out) {
  dsf_sum_lanes::evaluateRun<AVX2Lanes>(run, count, out);
}

void dsfSumSinCosAVX2(const double* x, int count, double* s, double* c) {
  dsf_sum_lanes::sinCosOf<AVX2Lanes>(x, count, s, c);
}
#endif
