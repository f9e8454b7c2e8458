// PhaseLanes eight lanes to a vector. Compiled for AVX2 (this file alone,
// without FMA: every step must round as the single step rounds) and run only
// where the processor has it.
#include "PhaseLanes.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include "PhaseLaneSteps.h"

namespace {
struct AVX2Lanes {
  using V = __m256;
  static constexpr int kWidth = 8;
  static QD_VECTOR_INLINE V load(const float* p) { return _mm256_loadu_ps(p); }
  static QD_VECTOR_INLINE void store(float* p, V a) { _mm256_storeu_ps(p, a); }
  static QD_VECTOR_INLINE V one() { return _mm256_set1_ps(1.0f); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm256_add_ps(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm256_sub_ps(a, b); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm256_mul_ps(a, b); }
  static QD_VECTOR_INLINE V div(V a, V b) { return _mm256_div_ps(a, b); }
  static QD_VECTOR_INLINE V atLeast(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GE_OQ); }
  static QD_VECTOR_INLINE bool any(V mask) { return _mm256_movemask_ps(mask) != 0; }
  static QD_VECTOR_INLINE V truncate(V a) { return _mm256_cvtepi32_ps(_mm256_cvttps_epi32(a)); }
  static QD_VECTOR_INLINE V select(V mask, V a, V b) { return _mm256_blendv_ps(b, a, mask); }
  // Four rows of four turned within each half: lanes k and k + 4 share a
  // 256-bit row, so one turn of each half serves both.
  static QD_VECTOR_INLINE void transposeHalves(V* r) {
    const V t0 = _mm256_shuffle_ps(r[0], r[1], 0x44), t2 = _mm256_shuffle_ps(r[0], r[1], 0xEE);
    const V t1 = _mm256_shuffle_ps(r[2], r[3], 0x44), t3 = _mm256_shuffle_ps(r[2], r[3], 0xEE);
    r[0] = _mm256_shuffle_ps(t0, t1, 0x88);
    r[1] = _mm256_shuffle_ps(t0, t1, 0xDD);
    r[2] = _mm256_shuffle_ps(t2, t3, 0x88);
    r[3] = _mm256_shuffle_ps(t2, t3, 0xDD);
  }
  // Frames f..f+3 of rows l0..l0+7, turned into one vector per frame.
  static QD_VECTOR_INLINE void fourFramesOfRows(const float (*rows)[PhaseLanes::kMaxFrames], int l0, int f, V* p) {
    for (int k = 0; k < 4; ++k)
      p[k] = _mm256_set_m128(_mm_load_ps(rows[l0 + k + 4] + f), _mm_load_ps(rows[l0 + k] + f));
    transposeHalves(p);
  }
  // The way back: one vector per frame into frames f..f+3 of each row.
  static QD_VECTOR_INLINE void storeFourFramesAsRows(V* h, float (*rows)[PhaseLanes::kMaxFrames], int l0, int f) {
    transposeHalves(h);
    for (int k = 0; k < 4; ++k) {
      _mm_store_ps(rows[l0 + k] + f, _mm256_castps256_ps128(h[k]));
      _mm_store_ps(rows[l0 + k + 4] + f, _mm256_extractf128_ps(h[k], 1));
    }
  }
};
}  // namespace

void PhaseLanes::runEightWide(int frames) { runWide<AVX2Lanes>(frames); }
#endif
