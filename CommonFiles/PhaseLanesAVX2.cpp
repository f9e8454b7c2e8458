// PhaseLanes eight lanes to a vector. Compiled for AVX2 (this file alone,
// without FMA: every step must round as the single step rounds) and run only
// where the processor has it. No vector value crosses a call: on Win64 GCC
// cannot align the stack for 32-byte vectors.
#include "PhaseLanes.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <immintrin.h>

#include "SoundObject.h"

#include <type_traits>

#if defined(__GNUC__)
#define QD_LANES_INLINE inline __attribute__((always_inline))
#define QD_LANES_LAMBDA __attribute__((always_inline))
#else
#define QD_LANES_INLINE inline
#define QD_LANES_LAMBDA
#endif

namespace {
// incPhaseByPeriod on eight lanes.
QD_LANES_INLINE __m256 stepPhases(__m256 phase, __m256 rate, __m256 period) {
  __m256 samples = _mm256_add_ps(_mm256_mul_ps(phase, rate), _mm256_set1_ps(1.0f));
  const __m256 wrapped = _mm256_cmp_ps(samples, period, _CMP_GE_OQ);
  // A wrap comes once a period: the division it takes only then.
  if (_mm256_movemask_ps(wrapped) != 0) {
    const __m256 periods = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(_mm256_div_ps(samples, period)));
    const __m256 reduced = _mm256_sub_ps(samples, _mm256_mul_ps(periods, period));
    samples = _mm256_blendv_ps(samples, reduced, wrapped);
  }
  return _mm256_div_ps(samples, rate);
}

// Four rows of four turned within each half: row k of the low half and row
// k of the high half become column k of each.
QD_LANES_INLINE void transposeHalves(__m256& r0, __m256& r1, __m256& r2, __m256& r3) {
  const __m256 t0 = _mm256_shuffle_ps(r0, r1, 0x44), t2 = _mm256_shuffle_ps(r0, r1, 0xEE);
  const __m256 t1 = _mm256_shuffle_ps(r2, r3, 0x44), t3 = _mm256_shuffle_ps(r2, r3, 0xEE);
  r0 = _mm256_shuffle_ps(t0, t1, 0x88);
  r1 = _mm256_shuffle_ps(t0, t1, 0xDD);
  r2 = _mm256_shuffle_ps(t2, t3, 0x88);
  r3 = _mm256_shuffle_ps(t2, t3, 0xDD);
}
}  // namespace

void PhaseLanes::runEightWide(int frames) {
  bool vectorHeld[kMaxLanes / 8];
  const int vectors = prepareRun(frames, 8, vectorHeld);
  auto held = [&](int v) { return vectorHeld[v]; };
  int f = 0;
  // Four frames of U vectors from v0 at a time: the four phases each lane
  // saw go out as one row of its history. Lanes k and k + 4 of a vector
  // share a 256-bit row, so one turn of each half serves both. Each step is
  // a chain of dependent operations, the division most of it: two vectors'
  // chains side by side overlap instead of waiting in turn.
  auto fourFrames = [&](auto sideBySide, int v0, int f) QD_LANES_LAMBDA {
    constexpr int U = decltype(sideBySide)::value;
    __m256 rate[U], p[U][4], h[U][5];
    for (int u = 0; u < U; ++u) {
      const int l0 = (v0 + u) * 8;
      rate[u] = _mm256_loadu_ps(rate_ + l0);
      if (held(v0 + u)) {
        p[u][0] = p[u][1] = p[u][2] = p[u][3] = _mm256_loadu_ps(heldPeriod_ + l0);
      } else {
        for (int k = 0; k < 4; ++k)
          p[u][k] = _mm256_set_m128(_mm_load_ps(period_[l0 + k + 4] + f), _mm_load_ps(period_[l0 + k] + f));
        transposeHalves(p[u][0], p[u][1], p[u][2], p[u][3]);
      }
      h[u][0] = _mm256_loadu_ps(phase_ + l0);
    }
    for (int k = 0; k < 4; ++k)
      for (int u = 0; u < U; ++u) h[u][k + 1] = stepPhases(h[u][k], rate[u], p[u][k]);
    for (int u = 0; u < U; ++u) {
      const int l0 = (v0 + u) * 8;
      _mm256_storeu_ps(phase_ + l0, h[u][4]);
      transposeHalves(h[u][0], h[u][1], h[u][2], h[u][3]);
      for (int k = 0; k < 4; ++k) {
        _mm_store_ps(history_[l0 + k] + f, _mm256_castps256_ps128(h[u][k]));
        _mm_store_ps(history_[l0 + k + 4] + f, _mm256_extractf128_ps(h[u][k], 1));
      }
    }
  };
  for (; f + 4 <= frames; f += 4) {
    int v = 0;
    for (; v + 2 <= vectors; v += 2) fourFrames(std::integral_constant<int, 2>{}, v, f);
    if (v < vectors) fourFrames(std::integral_constant<int, 1>{}, v, f);
  }
  for (; f < frames; ++f) {
    for (int v = 0; v < vectors; ++v) {
      const int l0 = v * 8;
      alignas(32) float period[8];
      for (int l = 0; l < 8; ++l) {
        history_[l0 + l][f] = phase_[l0 + l];
        period[l] = held(v) ? heldPeriod_[l0 + l] : period_[l0 + l][f];
      }
      const __m256 next = stepPhases(_mm256_loadu_ps(phase_ + l0), _mm256_loadu_ps(rate_ + l0), _mm256_load_ps(period));
      _mm256_storeu_ps(phase_ + l0, next);
    }
  }
}
#endif
