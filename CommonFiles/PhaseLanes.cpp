#include "PhaseLanes.h"

#include "DSFSumKernel.h"
#include "SoundObject.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

namespace {
// incPhaseByPeriod on four lanes.
inline __m128 stepPhases(__m128 phase, __m128 rate, __m128 period) {
  __m128 samples = _mm_add_ps(_mm_mul_ps(phase, rate), _mm_set1_ps(1.0f));
  const __m128 wrapped = _mm_cmpge_ps(samples, period);
  // A wrap comes once a period: the division it takes only then.
  if (_mm_movemask_ps(wrapped) != 0) {
    const __m128 periods = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_div_ps(samples, period)));
    const __m128 reduced = _mm_sub_ps(samples, _mm_mul_ps(periods, period));
    samples = _mm_or_ps(_mm_and_ps(wrapped, reduced), _mm_andnot_ps(wrapped, samples));
  }
  return _mm_div_ps(samples, rate);
}
}  // namespace

void PhaseLanes::stepEach(float* phases, int count, float rate, float periodSamples) {
  const __m128 rates = _mm_set1_ps(rate), period = _mm_set1_ps(periodSamples);
  int i = 0;
  for (; i + 4 <= count; i += 4) _mm_storeu_ps(phases + i, stepPhases(_mm_loadu_ps(phases + i), rates, period));
  for (; i < count; ++i) ISoundObject::incPhaseByPeriod(rate, periodSamples, phases + i);
}

int PhaseLanes::prepareRun(int frames, int width, bool* vectorHeld) {
  const int padded = (count_ + width - 1) / width * width;
  for (int l = count_; l < padded; ++l) {
    phase_[l] = 0.0f;
    rate_[l] = 1.0f;
    held_[l] = true;
    heldPeriod_[l] = 1.0f;
  }
  const int vectors = padded / width;
  for (int v = 0; v < vectors; ++v) {
    const int l0 = v * width;
    bool all = true;
    for (int l = l0; l < l0 + width; ++l) all = all && held_[l];
    vectorHeld[v] = all;
    if (all) continue;
    for (int l = l0; l < l0 + width; ++l)
      if (held_[l])
        for (int f = 0; f < frames; ++f) period_[l][f] = heldPeriod_[l];
  }
  return vectors;
}

bool PhaseLanes::eightWideAvailable() { return dsfSumKernelAvailable(DSFSumKernel::kAVX2); }

namespace {
// Chosen while the library loads, so the audio thread only reads it.
const bool gEightWide = chosenDSFSumKernel() == DSFSumKernel::kAVX2;
}  // namespace

void PhaseLanes::run(int frames) {
  if (gEightWide)
    runEightWide(frames);
  else
    runFourWide(frames);
}

void PhaseLanes::runFourWide(int frames) {
  bool vectorHeld[kMaxLanes / 4];
  const int vectors = prepareRun(frames, 4, vectorHeld);
  // The four lanes' periods of one frame.
  auto periodOf = [&](int v, int f) {
    const int l0 = v * 4;
    if (vectorHeld[v]) return _mm_load_ps(heldPeriod_ + l0);
    return _mm_setr_ps(period_[l0][f], period_[l0 + 1][f], period_[l0 + 2][f], period_[l0 + 3][f]);
  };
  int f = 0;
  // Four frames at a time: the four phases each lane saw go out as one row
  // of its history.
  for (; f + 4 <= frames; f += 4) {
    for (int v = 0; v < vectors; ++v) {
      const int l0 = v * 4;
      const __m128 rate = _mm_load_ps(rate_ + l0);
      // Four frames of the four lanes' periods, turned frame by frame.
      __m128 p0, p1, p2, p3;
      if (vectorHeld[v]) {
        p0 = p1 = p2 = p3 = _mm_load_ps(heldPeriod_ + l0);
      } else {
        p0 = _mm_load_ps(period_[l0] + f);
        p1 = _mm_load_ps(period_[l0 + 1] + f);
        p2 = _mm_load_ps(period_[l0 + 2] + f);
        p3 = _mm_load_ps(period_[l0 + 3] + f);
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
      }
      __m128 h0 = _mm_load_ps(phase_ + l0);
      __m128 h1 = stepPhases(h0, rate, p0);
      __m128 h2 = stepPhases(h1, rate, p1);
      __m128 h3 = stepPhases(h2, rate, p2);
      _mm_store_ps(phase_ + l0, stepPhases(h3, rate, p3));
      _MM_TRANSPOSE4_PS(h0, h1, h2, h3);
      _mm_store_ps(history_[l0] + f, h0);
      _mm_store_ps(history_[l0 + 1] + f, h1);
      _mm_store_ps(history_[l0 + 2] + f, h2);
      _mm_store_ps(history_[l0 + 3] + f, h3);
    }
  }
  for (; f < frames; ++f) {
    for (int v = 0; v < vectors; ++v) {
      const int l0 = v * 4;
      const __m128 phase = _mm_load_ps(phase_ + l0);
      for (int l = 0; l < 4; ++l) history_[l0 + l][f] = phase_[l0 + l];
      _mm_store_ps(phase_ + l0, stepPhases(phase, _mm_load_ps(rate_ + l0), periodOf(v, f)));
    }
  }
}
#else
void PhaseLanes::stepEach(float* phases, int count, float rate, float periodSamples) {
  for (int i = 0; i < count; ++i) ISoundObject::incPhaseByPeriod(rate, periodSamples, phases + i);
}

bool PhaseLanes::eightWideAvailable() { return false; }
void PhaseLanes::run(int frames) { runFourWide(frames); }
void PhaseLanes::runEightWide(int frames) { runFourWide(frames); }
void PhaseLanes::runFourWide(int frames) {
  for (int f = 0; f < frames; ++f)
    for (int l = 0; l < count_; ++l) {
      history_[l][f] = phase_[l];
      ISoundObject::incPhaseByPeriod(rate_[l], held_[l] ? heldPeriod_[l] : period_[l][f], &phase_[l]);
    }
}
#endif
