#include "DSFOscillator.h"


#include <algorithm>
#include <cmath>

#include "FastMath.h"

namespace {
// More partials than this cannot be told apart in float sums and would
// overflow the integer exponents.
constexpr float kMaxPartials = 16777216.0f;
}  // namespace

inline namespace QD_ENGINE_VARIANT {

void DSFOscillator::PowerOfTwo::refresh(float e, double divisor) {
  exponent = e;
  factor = fast_math::exp2(e / divisor);
}

DSFOscillator::DSFOscillator() {
  amplitude.initalize(1.0f);
  tuningMultiplier.initalize(1.0f);
  freqMultiplier.initalize(1.0f);
  recalcFreqAndBandlimit();
}

void DSFOscillator::prepareForPlay(int rate) {
  sampleRate = rate;
  carrierPhase = 0.0f;
  modPhase = 0.0f;
  // The band ceiling depends on the rate.
  freqDirty = true;
}

float DSFOscillator::appliedRatio() const {
  return integerRatio ? std::trunc(modToCarrierRatio) : modToCarrierRatio;
}

float DSFOscillator::getModToCarrierRatio() const { return appliedRatio(); }

void DSFOscillator::initCarrierFreq(float f) {
  carrierFreq = f;
  modFreq = appliedRatio() * f;
  freqDirty = true;
}

void DSFOscillator::setFreqFromKey(float f) {
  carrierFreq = f;
  instantFreqChange(appliedRatio() * f, &modFreq, &modPhase);
  freqDirty = true;
}

void DSFOscillator::setModToCarrierRatio(float ratio, bool integer) {
  modToCarrierRatio = ratio;
  integerRatio = integer;
  instantFreqChange(appliedRatio() * carrierFreq, &modFreq, &modPhase);
  freqDirty = true;
}

void DSFOscillator::setModFrequency(float m) {
  instantFreqChange(m, &modFreq, &modPhase);
  modToCarrierRatio = modFreq / carrierFreq;
  integerRatio = false;
  freqDirty = true;
}

void DSFOscillator::initCarrierAndModulationFreq(float c, float m) {
  carrierFreq = c;
  modFreq = m;
  modToCarrierRatio = m / c;
  integerRatio = false;
  freqDirty = true;
}

void DSFOscillator::setNumPartials(float n) {
  // A negative count would turn the sum's exponents upside down.
  const float clamped = n >= 1.0f ? std::min(n, kMaxPartials) : 0.0f;
  numPartials = static_cast<int>(clamped);
  bandLimitedPartials = getBandLimitedNPartials(true);
}

int DSFOscillator::getBandLimitedNPartials(bool limit) const {
  return limit ? bandLimitedPartialsBelow(bandCeiling()) : numPartials;
}

int DSFOscillator::bandLimitedPartialsBelow(float ceiling) const {
  const int n = numPartials;
  const float c = effCarrierFreq;
  const float m = effModFreq;
  auto above = [&]() {
    // The ceiling itself is out of band, for every partial as for the carrier.
    if (c + static_cast<float>(n) * m < ceiling) return n;
    for (int k = n - 1; k >= 1; --k)
      if (c + static_cast<float>(k) * m < ceiling) return k;
    return 0;
  };
  auto below = [&]() {
    if (c - static_cast<float>(n) * m >= 0.0f) return n;
    for (int k = n - 1; k >= 1; --k)
      if (c - static_cast<float>(k) * m > 0.0f) return k;
    return 0;
  };
  if (sides < 2) return partialsAbove ? above() : below();
  return std::min(above(), below());
}

int DSFOscillator::steadyEntries(const float* ampFactor, const float* brightFactor, const PhaseLanes& lanes,
                                 int carrierLane, int modLane, int frames, const DSFSumRun& run, int16_t* index) const {
  if (!carrierInBand_) {
    for (int f = 0; f < frames; ++f) index[f] = -1;
    return 0;
  }
  // Every frame's entry first, in plain loops; a silent frame (an amplitude
  // of exactly 0, as from a full tremolo) is rare and taken out afterwards.
  // The fields are read into locals, which the stores cannot alias.
  const float level = amplitude.level, bright = brightness.level;
  const float carrierFreq = effCarrierFreq, modFreq = effModFreq;
  const int32_t n = bandLimitedPartials, form = sumForm();
  float* const amps = run.amp;
  float* const as = run.a;
  int silent = 0;
  for (int f = 0; f < frames; ++f) {
    const float amp = level * ampFactor[f];
    silent += amp == 0.0f;
    amps[f] = amp;
    as[f] = limitedBrightness(bright, brightFactor[f], modFreq);
  }
  for (int f = 0; f < frames; ++f) {
    run.carrierFreq[f] = carrierFreq;
    run.modFreq[f] = modFreq;
    run.n[f] = n;
    run.form[f] = form;
  }
  const float* const carrierPhases = lanes.history(carrierLane);
  const float* const modPhases = lanes.history(modLane);
  for (int f = 0; f < frames; ++f) {
    run.carrierPhase[f] = carrierPhases[f];
    run.modPhase[f] = modPhases[f];
  }
  if (silent == 0) {
    for (int f = 0; f < frames; ++f) index[f] = static_cast<int16_t>(run.first + f);
    return frames;
  }
  int kept = 0;
  for (int f = 0; f < frames; ++f) {
    if (run.amp[f] == 0.0f) {
      index[f] = -1;
      continue;
    }
    if (kept != f) {
      run.carrierPhase[kept] = run.carrierPhase[f];
      run.modPhase[kept] = run.modPhase[f];
      run.a[kept] = run.a[f];
      run.amp[kept] = run.amp[f];
    }
    index[f] = static_cast<int16_t>(run.first + kept);
    ++kept;
  }
  return kept;
}

float DSFOscillator::oscillate(float tc, float tm, float ampFactor, float brightFactor, bool) {
  DSFSumEntry e;
  if (!sumEntry(tc, tm, ampFactor, brightFactor, &e)) return 0.0f;
  DSFSumBatch<1> one;
  one.add(e);
  float out;
  one.evaluate(&out);
  return out;
}

}  // namespace QD_ENGINE_VARIANT
