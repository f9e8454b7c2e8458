#include "PhaseLanes.h"

#include "SoundObject.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

void PhaseLanes::run(int frames) {
  // Unused lanes up to the next whole vector step harmlessly.
  const int vectors = (count_ + 3) / 4;
  for (int l = count_; l < vectors * 4; ++l) {
    phase_[l] = 0.0f;
    rate_[l] = 1.0f;
    heldPeriod_[l] = 1.0f;
    for (int f = 0; f < frames; ++f) period_[f][l] = 1.0f;
  }
  const __m128 one = _mm_set1_ps(1.0f);
  for (int f = 0; f < frames; ++f) {
    float* seen = history_[f];
    for (int v = 0; v < vectors * 4; v += 4) {
      const __m128 phase = _mm_load_ps(phase_ + v);
      const __m128 rate = _mm_load_ps(rate_ + v);
      _mm_store_ps(seen + v, phase);
      __m128 samples = _mm_add_ps(_mm_mul_ps(phase, rate), one);
      const __m128 period = _mm_load_ps(held_[v / 4] ? heldPeriod_ + v : period_[f] + v);
      const __m128 wrapped = _mm_cmpge_ps(samples, period);
      // A wrap comes once a period: the division it takes only then.
      if (_mm_movemask_ps(wrapped) != 0) {
        const __m128 periods = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_div_ps(samples, period)));
        const __m128 reduced = _mm_sub_ps(samples, _mm_mul_ps(periods, period));
        samples = _mm_or_ps(_mm_and_ps(wrapped, reduced), _mm_andnot_ps(wrapped, samples));
      }
      _mm_store_ps(phase_ + v, _mm_div_ps(samples, rate));
    }
  }
}
#else
void PhaseLanes::run(int frames) {
  for (int f = 0; f < frames; ++f)
    for (int l = 0; l < count_; ++l) {
      history_[f][l] = phase_[l];
      ISoundObject::incPhaseByPeriod(rate_[l], held_[l / 4] ? heldPeriod_[l] : period_[f][l], &phase_[l]);
    }
}
#endif
