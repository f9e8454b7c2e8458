// The DSF sum on SSE2, two double lanes: the baseline of every x86-64
// processor, so this path needs no check.
#include "DSFSumKernel.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

#include "DSFSumLanes.h"

namespace {
// The two-lane counterpart of the arithmetic the shared templates need, with the three entry
// points below handing it to them. Operations that SSE2 lacks, such as a blend or a fused
// multiply-add, are put together from simpler ones. Float and integer fields are read and written
// 8 bytes at a time, so a vector touches just its own two entries.
struct SSE2Lanes {
  using V = __m128d;
  static constexpr int kWidth = 2;
  static QD_VECTOR_INLINE V set(double x) { return _mm_set1_pd(x); }
  // Reads the first two of Wide's four equal copies; the address must be 16-byte aligned, which
  // alignas(32) covers.
  static QD_VECTOR_INLINE V load(const dsf_sum_lanes::Wide& w) { return _mm_load_pd(w.v); }
  static QD_VECTOR_INLINE V loadDoubles(const double* p) { return _mm_loadu_pd(p); }
  static QD_VECTOR_INLINE void storeDoubles(double* p, V a) { _mm_storeu_pd(p, a); }
  static QD_VECTOR_INLINE V zero() { return _mm_setzero_pd(); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm_add_pd(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm_sub_pd(a, b); }
  static QD_VECTOR_INLINE V div(V a, V b) { return _mm_div_pd(a, b); }
  static QD_VECTOR_INLINE V sqrt(V a) { return _mm_sqrt_pd(a); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm_mul_pd(a, b); }
  // No fused form here: a product rounded, then the sum.
  static QD_VECTOR_INLINE V mulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static QD_VECTOR_INLINE V mulSub(V a, V b, V c) { return _mm_sub_pd(_mm_mul_pd(a, b), c); }
  static QD_VECTOR_INLINE V bitAnd(V mask, V a) { return _mm_and_pd(mask, a); }
  // The mask is the operand inverted: with the sign bit as mask, -3.0 becomes 3.0, which is how
  // within takes a magnitude.
  static QD_VECTOR_INLINE V andNot(V mask, V a) { return _mm_andnot_pd(mask, a); }
  static QD_VECTOR_INLINE V exclusiveOr(V a, V b) { return _mm_xor_pd(a, b); }
  // Merges bit by bit, so each mask lane must be all ones or all zeros; a lone sign bit would mix
  // a and b.
  static QD_VECTOR_INLINE V select(V mask, V a, V b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
  static QD_VECTOR_INLINE V equal(V a, V b) { return _mm_cmpeq_pd(a, b); }
  static QD_VECTOR_INLINE V less(V a, V b) { return _mm_cmplt_pd(a, b); }
  // One sign bit per lane, so both set reads as binary 11, or 3.
  static QD_VECTOR_INLINE bool allTrue(V mask) { return _mm_movemask_pd(mask) == 3; }
  // Drops each lane to float precision and widens it again, so the angles carry the same rounding
  // as float ones.
  static QD_VECTOR_INLINE V roundToFloat(V a) { return _mm_cvtps_pd(_mm_cvtpd_ps(a)); }
  static QD_VECTOR_INLINE V loadFloats(const float* p) {
    // Two floats as one 64-bit integer load, which may lie anywhere.
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }
  static QD_VECTOR_INLINE V loadInts(const int32_t* p) {
    return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  // The conversion leaves its two floats in the low half; storing only that half keeps the
  // following entries of the output untouched.
  static QD_VECTOR_INLINE void storeFloats(float* p, V a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(a)));
  }
  // The lowest bit of each lane's mantissa moved to its sign bit.
  static QD_VECTOR_INLINE V lowBitAsSign(V a) { return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 63)); }
};
}  // namespace

// An odd count leaves one entry over, evaluated beside a lane whose amp is 0: 33 entries make 16
// vectors and one such tail.
void evaluateDSFSumsSSE2(const DSFSumInputs& in, int count, float* out) {
  dsf_sum_lanes::evaluate<SSE2Lanes>(in, count, out);
}

// Both frequencies are multiplied by 2 pi once for the run, not per vector.
void evaluateDSFSumRunSSE2(const DSFSumRunInputs& run, int count, float* out) {
  dsf_sum_lanes::evaluateRun<SSE2Lanes>(run, count, out);
}

// Spare lanes of the last vector hold angle 0 and are not copied out, so s and c need room for
// just count values.
void dsfSumSinCosSSE2(const double* x, int count, double* s, double* c) {
  dsf_sum_lanes::sinCosOf<SSE2Lanes>(x, count, s, c);
}
#endif
