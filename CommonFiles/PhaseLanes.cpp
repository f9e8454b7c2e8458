/*
 * Advances many oscillator phases through a block of frames, with SSE2 or wider vectors on x86-64
 * and one at a time elsewhere. On x86-64, run takes the width chosen at load time, and runWide
 * first calls prepareRun to fill the lanes up to whole vectors and settle where each vector reads
 * its periods. The steps leave the phases they started from in history_ and the final ones in
 * phase_. Lanes must be added, and the periods of those not held set, before the run.
 */
#include "PhaseLanes.h"

#include "DSFSumKernel.h"
#include "SoundObject.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

#include "PhaseLaneSteps.h"

namespace {
struct SSE2Lanes {
  using V = __m128;
  static constexpr int kWidth = 4;
  static QD_VECTOR_INLINE V load(const float* p) { return _mm_loadu_ps(p); }
  static QD_VECTOR_INLINE void store(float* p, V a) { _mm_storeu_ps(p, a); }
  static QD_VECTOR_INLINE V one() { return _mm_set1_ps(1.0f); }
  static QD_VECTOR_INLINE V add(V a, V b) { return _mm_add_ps(a, b); }
  static QD_VECTOR_INLINE V sub(V a, V b) { return _mm_sub_ps(a, b); }
  static QD_VECTOR_INLINE V mul(V a, V b) { return _mm_mul_ps(a, b); }
  static QD_VECTOR_INLINE V div(V a, V b) { return _mm_div_ps(a, b); }
  static QD_VECTOR_INLINE V atLeast(V a, V b) { return _mm_cmpge_ps(a, b); }
  static QD_VECTOR_INLINE bool any(V mask) { return _mm_movemask_ps(mask) != 0; }
  // Goes through int32 as the cast in incPhaseByPeriod does, so both drop the fraction toward zero
  // and count the same whole periods.
  static QD_VECTOR_INLINE V truncate(V a) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(a)); }
  // Works bit by bit, so each lane of the mask must be all ones or all zeros, as atLeast returns
  // it.
  static QD_VECTOR_INLINE V select(V mask, V a, V b) {
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
  }
  // Frames f..f+3 of rows l0..l0+3, turned into one vector per frame.
  static QD_VECTOR_INLINE void fourFramesOfRows(const float (*rows)[PhaseLanes::kMaxFrames], int l0, int f, V* p) {
    // The aligned load needs f to be a multiple of 4, which holds because runWide counts f up from
    // 0 in fours and a row of 64 floats starts on a 16-byte boundary.
    for (int k = 0; k < 4; ++k) p[k] = _mm_load_ps(rows[l0 + k] + f);
    _MM_TRANSPOSE4_PS(p[0], p[1], p[2], p[3]);
  }
  // The way back: one vector per frame into frames f..f+3 of each row.
  static QD_VECTOR_INLINE void storeFourFramesAsRows(V* h, float (*rows)[PhaseLanes::kMaxFrames], int l0, int f) {
    _MM_TRANSPOSE4_PS(h[0], h[1], h[2], h[3]);
    for (int k = 0; k < 4; ++k) _mm_store_ps(rows[l0 + k] + f, h[k]);
  }
};
}  // namespace

void PhaseLanes::stepEach(float* phases, int count, float rate, float periodSamples) {
  const __m128 rates = _mm_set1_ps(rate), period = _mm_set1_ps(periodSamples);
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm_storeu_ps(phases + i, phase_lanes::step<SSE2Lanes>(_mm_loadu_ps(phases + i), rates, period));
  // Up to three leftover phases take the single step: with count 10, vectors cover 0 to 7 and this
  // loop 8 and 9.
  for (; i < count; ++i) ISoundObject::incPhaseByPeriod(rate, periodSamples, phases + i);
}

int PhaseLanes::prepareRun(int frames, int width, bool* vectorHeld) {
  // Rounds up to whole vectors: 10 lanes become 12 at width 4 and 16 at width 8. kMaxLanes, 96, is
  // a multiple of both, so the padding stays inside the arrays.
  const int padded = (count_ + width - 1) / width * width;
  for (int l = count_; l < padded; ++l) {
    phase_[l] = 0.0f;
    rate_[l] = 1.0f;
    // Counted as held, padding never forces a vector of held lanes onto per-frame periods. With
    // rate and period 1 its phase steps to 1 and wraps back to 0.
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
    // A mixed vector reads period_ for its whole width, so its held lanes need their constant
    // there for each frame of this run.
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

void PhaseLanes::runFourWide(int frames) { runWide<SSE2Lanes>(frames); }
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
      // Stored before the step, so frame 0 of the history is the phase the lane was added with on
      // a first run.
      history_[l][f] = phase_[l];
      ISoundObject::incPhaseByPeriod(rate_[l], held_[l] ? heldPeriod_[l] : period_[l][f], &phase_[l]);
    }
}
#endif
