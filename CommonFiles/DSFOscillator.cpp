#include "DSFOscillator.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "FastMath.h"

namespace {
// More partials than this cannot be told apart in float sums and would
// overflow the integer exponents.
constexpr float kMaxPartials = 16777216.0f;

// Numbers the entries of a run written for every frame of a block: index[f]
// is the entry's index among the results, or -1 where frame f does not
// sound, whose entry is taken out, the later ones moving up with all their
// fields (the phases only `withPhases`: they may not be written yet).
// `silent` counts the frames that do not sound. Returns the entries kept.
template <class Sounds>
int numberEntries(const DSFSumRun& run, int frames, int silent, Sounds sounds, bool withPhases, int16_t* index) {
  if (silent == 0) {
    for (int f = 0; f < frames; ++f) index[f] = static_cast<int16_t>(run.first + f);
    return frames;
  }
  int kept = 0;
  for (int f = 0; f < frames; ++f) {
    if (!sounds(f)) {
      index[f] = -1;
      continue;
    }
    if (kept != f) {
      if (withPhases) {
        run.carrierPhase[kept] = run.carrierPhase[f];
        run.modPhase[kept] = run.modPhase[f];
      }
      run.carrierFreq[kept] = run.carrierFreq[f];
      run.modFreq[kept] = run.modFreq[f];
      run.a[kept] = run.a[f];
      run.n[kept] = run.n[f];
      run.amp[kept] = run.amp[f];
      run.form[kept] = run.form[f];
    }
    index[f] = static_cast<int16_t>(run.first + kept);
    ++kept;
  }
  return kept;
}

// What an input kept by value (vibratoInput, modFreqModInput) holds after
// taking `frames` values in turn: the last, unless it compares equal to the
// value kept before it, which only a zero of the other sign does (a NaN
// never compares equal); then it is taken frame by frame. A loop of
// data-dependent branches over every frame costs more than the rest of the
// block's frequency chain.
float keptInputAfter(const float* values, int frames, float kept) {
  const float last = values[frames - 1];
  if (last != 0.0f) return last;
  for (int f = 0; f < frames; ++f)
    if (values[f] != kept) kept = values[f];
  return kept;
}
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

int DSFOscillator::bandLimitedPartialsFor(float c, float m, float ceiling) const {
  const int n = numPartials;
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
  const float carrierFreq = effCarrierFreq, modFreq = effModFreq;
  const int32_t n = bandLimitedPartials, form = sumForm();
  const int silent = steadyLevels(ampFactor, brightFactor, frames, run.a, run.amp);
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
  return numberEntries(run, frames, silent, [&run](int f) { return run.amp[f] != 0.0f; }, true, index);
}

int DSFOscillator::steadyLevels(const float* ampFactor, const float* brightFactor, int frames, float* as,
                                float* amps) const {
  const float level = amplitude.level, bright = brightness.level, modFreq = effModFreq;
  int silent = 0;
  for (int f = 0; f < frames; ++f) {
    const float amp = level * ampFactor[f];
    silent += amp == 0.0f;
    amps[f] = amp;
    as[f] = limitedBrightness(bright, brightFactor[f], modFreq);
  }
  return silent;
}

bool DSFOscillator::steadyRun(const float* ampFactor, const float* brightFactor, bool factorsHold,
                              const PhaseLanes& lanes, int carrierLane, int modLane, int frames, float* a, float* amp,
                              DSFSumRunInputs* run) const {
  if (!carrierInBand_) return false;
  if (steadyLevels(ampFactor, brightFactor, factorsHold ? 1 : frames, a, amp) != 0) return false;
  *run = {lanes.history(carrierLane), lanes.history(modLane), a, amp, effCarrierFreq, effModFreq,
          bandLimitedPartials, sumForm(), factorsHold};
  return true;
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

int DSFOscillator::restingBlock(const BlockInputs& in, int frames, bool heard, PhaseLanes* lanes, int lane,
                                const DSFSumRun& run, int16_t* index) {
  // The chain of every frame first, as chain() forms it: the detune and
  // octave factors rest, and a vibrato or shift of 0 takes a factor of
  // exactly 1, whose product rounds back to the same float, in place of the
  // skipped stage.
  float carrier = carrierFreq, mod = modFreq;
  const float cents = detuneCents.level, octaves = octaveShift.level;
  if (cents != 0.0f) {
    const double d = detuneFactor_.of(cents, 1200.0);
    carrier = static_cast<float>(d * carrier);
    mod = static_cast<float>(d * mod);
  }
  const double octave = octaves != 0.0f ? octaveFactor_.of(octaves, 1.0) : 1.0;
  const float fm = freqMultiplier.level, tm = tuningMultiplier.level;
  float chainCarrier[PhaseLanes::kMaxFrames], chainMod[PhaseLanes::kMaxFrames];
  // Without pitch bend the octave factor is 1, and the multipliers mostly
  // are: a product by exactly 1 rounds back to the same float, so those
  // stages are left out where they are 1.
  auto formChains = [&](auto bent, auto scaled) {
    for (int f = 0; f < frames; ++f) {
      // Both read whatever the selection, so the loop takes vector lanes.
      const double vibratoFactor = in.vibratoFactor[f], shiftFactor = in.shiftFactor[f];
      const double v = in.vibrato[f] != 0.0f ? vibratoFactor : 1.0;
      float c = static_cast<float>(v * carrier), m = static_cast<float>(v * mod);
      if constexpr (decltype(bent)::value) {
        c = static_cast<float>(octave * c);
        m = static_cast<float>(octave * m);
      }
      const double shift = in.modShift[f] != 0.0f ? shiftFactor : 1.0;
      m = static_cast<float>(shift * m);
      if constexpr (decltype(scaled)::value) {
        c = c * fm * tm;
        m = m * fm * tm;
      }
      chainCarrier[f] = c;
      chainMod[f] = m;
    }
  };
  const bool bent = octave != 1.0, scaled = !(fm == 1.0f && tm == 1.0f);
  if (bent && scaled)
    formChains(std::true_type{}, std::true_type{});
  else if (bent)
    formChains(std::true_type{}, std::false_type{});
  else if (scaled)
    formChains(std::false_type{}, std::true_type{});
  else
    formChains(std::false_type{}, std::false_type{});
  // Then frame by frame what depends on the frame before: the cache is
  // refreshed where sumEntry or followUnheard would refresh it (a frame
  // that sounds after its inputs moved), the partial count searched again
  // only when it no longer holds. The state is kept in locals through the
  // frames and written back after them.
  const float ceiling = bandCeiling();
  const float level = amplitude.level;
  bool dirty = freqDirty;
  float vibrato = vibratoSemitones, shift = modOctaves;
  float carrierNow = effCarrierFreq, modNow = effModFreq;
  int partials = bandLimitedPartials;
  bool inBand = carrierInBand_;
  float carrierUsed[PhaseLanes::kMaxFrames], modUsed[PhaseLanes::kMaxFrames], amps[PhaseLanes::kMaxFrames];
  // Each frame's frequencies: the ones it kept, or its own chain.
  const float* carrierSource = carrierUsed;
  const float* modSource = modUsed;
  int32_t partialsUsed[PhaseLanes::kMaxFrames];
  bool sounds[PhaseLanes::kMaxFrames];
  int silent = 0;
  int silentAmps = 0;
  for (int f = 0; f < frames; ++f) {
    amps[f] = level * in.ampFactor[f];
    silentAmps += amps[f] == 0.0f ? 1 : 0;
  }
  const bool firstMoves = frames > 0 && (dirty || in.vibrato[0] != vibrato || in.modShift[0] != shift);
  if (silentAmps == 0 && firstMoves) {
    // Every frame sounds and the first takes up moved inputs: then every
    // frame's frequencies are its own chain, for a frame whose inputs did
    // not move keeps the chain of the same inputs.
    vibrato = keptInputAfter(in.vibrato, frames, vibrato);
    shift = keptInputAfter(in.modShift, frames, shift);
    // The count mostly holds through the block: tested for every frame at
    // once, and frame by frame only from the first frame it fails in.
    int from = 0;
    if (bandLimitHoldsFor(partials, chainCarrier[0], chainMod[0], ceiling)) {
      int fails = 0;
      for (int f = 1; f < frames; ++f) fails += bandLimitHoldsFor(partials, chainCarrier[f], chainMod[f], ceiling) ? 0 : 1;
      if (fails == 0) from = frames;
    }
    std::fill(partialsUsed, partialsUsed + frames, partials);
    for (int f = from; f < frames; ++f) {
      partials = partialsFor(partials, chainCarrier[f], chainMod[f], ceiling);
      partialsUsed[f] = partials;
    }
    for (int f = 0; f < frames; ++f) {
      sounds[f] = chainCarrier[f] < ceiling;
      silent += sounds[f] ? 0 : 1;
    }
    carrierSource = chainCarrier;
    modSource = chainMod;
    dirty = false;
    carrierNow = chainCarrier[frames - 1];
    modNow = chainMod[frames - 1];
    inBand = sounds[frames - 1];
  } else {
    for (int f = 0; f < frames; ++f) {
      // As vibratoInput and modFreqModInput.
      if (in.vibrato[f] != vibrato) {
        vibrato = in.vibrato[f];
        dirty = true;
      }
      if (in.modShift[f] != shift) {
        shift = in.modShift[f];
        dirty = true;
      }
      if (amps[f] != 0.0f && dirty) {
        carrierNow = chainCarrier[f];
        modNow = chainMod[f];
        partials = partialsFor(partials, carrierNow, modNow, ceiling);
        inBand = carrierNow < ceiling;
        dirty = false;
      }
      carrierUsed[f] = carrierNow;
      modUsed[f] = modNow;
      partialsUsed[f] = partials;
      sounds[f] = amps[f] != 0.0f && inBand;
      silent += sounds[f] ? 0 : 1;
    }
  }
  if (frames > 0) {
    // The two-argument inputs hand their factors over every frame.
    vibratoFactor_ = {in.vibrato[frames - 1], in.vibratoFactor[frames - 1]};
    modOctaveFactor_ = {in.modShift[frames - 1], in.shiftFactor[frames - 1]};
  }
  vibratoSemitones = vibrato;
  modOctaves = shift;
  freqDirty = dirty;
  effCarrierFreq = carrierNow;
  effModFreq = modNow;
  bandLimitedPartials = partials;
  carrierInBand_ = inBand;
  int kept = 0;
  if (heard) {
    // Every frame's entry in plain loops, the silent ones (rare) taken out
    // afterwards.
    const float bright = brightness.level;
    const int32_t form = sumForm();
    std::copy(carrierSource, carrierSource + frames, run.carrierFreq);
    std::copy(modSource, modSource + frames, run.modFreq);
    std::copy(partialsUsed, partialsUsed + frames, run.n);
    std::copy(amps, amps + frames, run.amp);
    std::fill(run.form, run.form + frames, form);
    float* __restrict const as = run.a;
    for (int f = 0; f < frames; ++f) as[f] = limitedBrightness(bright, in.brightFactor[f], modSource[f]);
    kept = numberEntries(run, frames, silent, [&sounds](int f) { return sounds[f]; }, false, index);
  }
  // The periods incPhase would step by, as Period forms them.
  const float rate = static_cast<float>(sampleRate);
  float* __restrict const carrierPeriods = lanes->periodsOf(lane);
  float* __restrict const modPeriods = lanes->periodsOf(lane + 1);
  for (int f = 0; f < frames; ++f) {
    carrierPeriods[f] = rate / carrierSource[f];
    modPeriods[f] = rate / modSource[f];
  }
  carrierPeriod_.samplesFor(sampleRate, effCarrierFreq);
  modPeriod_.samplesFor(sampleRate, effModFreq);
  return kept;
}

}  // namespace QD_ENGINE_VARIANT
