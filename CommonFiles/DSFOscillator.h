#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DSFSumKernel.h"
#include "EngineSettings.h"
#include "GradualSetting.h"
#include "PhaseLanes.h"
#include "SoundObject.h"

inline namespace QD_ENGINE_VARIANT {

// Discrete-summation-formula oscillator: a carrier sine plus partials spaced
// by a modulator frequency, each weaker than the previous by the brightness a,
// normalised to the power of a plain sine (the sum itself: DSFSumKernel.h). Partials that
// would lie above the band ceiling are dropped. Effective frequencies and the
// partial count are cached until one of their inputs changes (freqDirty).
class DSFOscillator : public ISoundObject {
 public:
  int sampleRate = 0;
  int sides = 1;              // below 2: one-sided sum; 2 or more: two-sided
  bool partialsAbove = true;  // one-sided: partials above (true) or below the carrier
  GradualSetting brightness;
  float carrierFreq = 440.0f;
  float modFreq = 440.0f;
  float modToCarrierRatio = 1.0f;
  bool integerRatio = false;
  int numPartials = 12;
  float carrierPhase = 0.0f;
  float modPhase = 0.0f;
  GradualSetting amplitude;
  GradualSetting tuningMultiplier;
  GradualSetting detuneCents;
  GradualSetting octaveShift;
  GradualSetting freqMultiplier;
  float vibratoSemitones = 0.0f;
  float modOctaves = 0.0f;
  bool freqDirty = true;
  float effCarrierFreq = 440.0f;
  float effModFreq = 440.0f;
  int bandLimitedPartials = 12;

  DSFOscillator();
  ~DSFOscillator() override {}

  void prepareForPlay(int rate);
  void initCarrierFreq(float f);
  void setFreqFromKey(float f);
  void setModToCarrierRatio(float ratio, bool integer);
  void setModFrequency(float m);
  void initCarrierAndModulationFreq(float c, float m);
  float getModToCarrierRatio() const;
  void setNumPartials(float n);

  // The modulation inputs are fed every sample; they only mark the
  // frequencies for recalculation when their value moves.
  void vibratoInput(float semitones) {
    if (semitones != vibratoSemitones) {
      vibratoSemitones = semitones;
      freqDirty = true;
    }
  }
  // The same with 2^(semitones/12) already formed by the caller, who shares
  // one vibrato value among many oscillators per frame.
  void vibratoInput(float semitones, double factor) {
    vibratoFactor_.exponent = semitones;
    vibratoFactor_.factor = factor;
    vibratoInput(semitones);
  }
  void modFreqModInput(float octaves) {
    if (octaves != modOctaves) {
      modOctaves = octaves;
      freqDirty = true;
    }
  }
  // The same with 2^octaves already formed by the caller, who feeds one
  // shift to both oscillators of a voice.
  void modFreqModInput(float octaves, double factor) {
    modOctaveFactor_.exponent = octaves;
    modOctaveFactor_.factor = factor;
    modFreqModInput(octaves);
  }

  float calcFrequency() { return chain().carrier; }
  float calcModFrequency() { return chain().modulator; }
  // Once per sample for both oscillators of every voice while vibrato or a
  // sweep moves the frequencies, hence defined in this header, as are the
  // steps it takes every time.
  void recalcFreqAndBandlimit();
  int getBandLimitedNPartials(bool limit) const;

  float oscillate(float carrierPh, float modPh, float ampFactor, float brightFactor, bool unused);
  // What oscillate(ampFactor, ...) leaves behind, without forming a sample: a
  // sounding oscillator takes up its changed frequencies, so its phase and
  // glides go on exactly as if it were heard.
  void followUnheard(float ampFactor) {
    if (freqDirty && amplitude.level * ampFactor != 0.0f) recalcFreqAndBandlimit();
  }
  float oscillate() { return oscillate(carrierPhase, modPhase, 1.0f, 1.0f, false); }
  float oscillate(float ampFactor, float brightFactor, bool unused) {
    return oscillate(carrierPhase, modPhase, ampFactor, brightFactor, unused);
  }
  float oscillate(float* carrierPh, float* modPh) { return oscillate(*carrierPh, *modPh, 1.0f, 1.0f, false); }
  float oscillateWithModPhase(float* modPh) { return oscillate(carrierPhase, *modPh, 1.0f, 1.0f, false); }

  // Phase advances use the cached frequencies as they stand.
  void incPhase() {
    incCarrierPhase();
    incModPhase();
  }
  bool incCarrierPhase() { return incCarrierPhase(&carrierPhase); }
  bool incModPhase() { return incModPhase(&modPhase); }
  void incPhase(float* carrierPh, float* modPh) {
    incCarrierPhase(carrierPh);
    incModPhase(modPh);
  }
  bool incCarrierPhase(float* p) { return carrierPeriod_.advance(sampleRate, effCarrierFreq, p); }
  bool incModPhase(float* p) { return modPeriod_.advance(sampleRate, effModFreq, p); }
  bool incPhase(float f, float* p) { return ISoundObject::incPhase(sampleRate, f, p); }

  // Once per sample for both oscillators of every voice, hence defined in
  // this header.
  bool updateGradualSettings();
  // Its first step: the brightness and amplitude glides, which move every
  // sample whatever the frequencies do.
  void updateLevelSettings() {
    brightness.incLevel();
    amplitude.incLevel();
  }
  // Whether, fed `vibrato` and `modShift` as they stand, the frequencies stay
  // put: the cache is fresh, the frequency-bearing settings rest and both
  // inputs keep their values. Then updateLevelSettings does all
  // updateGradualSettings would, and the two input calls change nothing.
  bool frequenciesHold(float vibrato, float modShift) const {
    return vibrato == vibratoSemitones && modShift == modOctaves && !freqDirty && octaveShift.step == 0.0f &&
           freqMultiplier.step == 0.0f && tuningMultiplier.step == 0.0f && detuneCents.step == 0.0f;
  }

  // Every step of oscillate before the sum itself: the amplitude, the limited
  // brightness and the refreshed frequency cache, handed over as one entry
  // for DSFSumKernel. False, with nothing written, when the output is 0: the
  // amplitude is 0 (then nothing else is computed) or the carrier lies at or
  // above the band ceiling.
  // Once per sample for both oscillators of every voice, hence defined in
  // this header.
  bool sumEntry(float carrierPh, float modPh, float ampFactor, float brightFactor, DSFSumEntry* entry);

  // A block of frames at once for an oscillator whose frequencies and level
  // glides rest throughout (frequenciesHold, no amplitude or brightness
  // glide): the entries sumEntry would make frame by frame from the factors
  // and the phases the lanes saw, written into `run` (room for `frames`)
  // without the silent ones. index[f] is the entry's index among the
  // results, or -1 where frame f is silent; returns the entries written.
  int steadyEntries(const float* ampFactor, const float* brightFactor, const PhaseLanes& lanes, int carrierLane,
                    int modLane, int frames, const DSFSumRun& run, int16_t* index) const;
  // The same block as one run (DSFSumRunInputs) where every frame sounds:
  // the levels written into `a` and `amp` (room for `frames`), the phases
  // read from the lanes' history, which must outlast the run's evaluation.
  // `factorsHold`: the first frame's factors are every frame's (the rest
  // need not be written); then so are its levels, written once. False
  // where a frame is silent or the carrier out of band; then steadyEntries
  // takes the block (`a` and `amp` may have been written).
  bool steadyRun(const float* ampFactor, const float* brightFactor, bool factorsHold, const PhaseLanes& lanes,
                 int carrierLane, int modLane, int frames, float* a, float* amp, DSFSumRunInputs* run) const;
  // Whether no glide moves: the level settings and the frequency-bearing
  // ones all rest.
  bool settingsRest() const {
    return brightness.step == 0.0f && amplitude.step == 0.0f && octaveShift.step == 0.0f &&
           freqMultiplier.step == 0.0f && tuningMultiplier.step == 0.0f && detuneCents.step == 0.0f;
  }
  // What a block of frames hands the oscillator, frame by frame: the two
  // modulation inputs as vibratoInput and modFreqModInput take them with
  // their factors, and the factors of sumEntry.
  struct BlockInputs {
    const float* vibrato;
    const double* vibratoFactor;
    const float* modShift;
    const double* shiftFactor;
    const float* ampFactor;
    const float* brightFactor;
  };
  // A block through which the settings rest (settingsRest) while vibrato and
  // the modulator shift may move in every frame: frame by frame the two
  // input calls, sumEntry where `heard` (else followUnheard), setLanePeriods
  // and updateGradualSettings, with the same results and state, the
  // frequency chain and the periods of all frames formed side by side. A
  // heard oscillator's entries go into `run` without the silent frames and
  // without their phases (set once the lanes ran); index[f] as for
  // steadyEntries. Returns the entries written.
  int restingBlock(const BlockInputs& in, int frames, bool heard, PhaseLanes* lanes, int lane, const DSFSumRun& run,
                   int16_t* index);
  // Phase lanes (PhaseLanes.h) stand in for incPhase through a block: the
  // two phases go in as two lanes, the first of which is returned; each
  // frame's periods are set where incPhase would run, from the frequencies
  // cached then, or, for a block through which they hold, the lanes hold
  // the two periods cached now; the phases come back after the lanes ran.
  int addPhaseLanes(PhaseLanes* lanes) const {
    const int lane = lanes->add(carrierPhase, static_cast<float>(sampleRate));
    lanes->add(modPhase, static_cast<float>(sampleRate));
    return lane;
  }
  int addHeldPhaseLanes(PhaseLanes* lanes) {
    const float rate = static_cast<float>(sampleRate);
    const int lane = lanes->addHeld(carrierPhase, rate, carrierPeriod_.samplesFor(sampleRate, effCarrierFreq));
    lanes->addHeld(modPhase, rate, modPeriod_.samplesFor(sampleRate, effModFreq));
    return lane;
  }
  // Whether, its frequencies holding, this oscillator's phases step exactly
  // as `other`'s: the same phases, rate and periods, bit for bit. Without
  // detune the two oscillators of a voice do, and share their lanes.
  bool stepsAsHeld(DSFOscillator& other) {
    return sameBits(carrierPhase, other.carrierPhase) && sameBits(modPhase, other.modPhase) &&
           sampleRate == other.sampleRate &&
           sameBits(carrierPeriod_.samplesFor(sampleRate, effCarrierFreq),
                    other.carrierPeriod_.samplesFor(other.sampleRate, other.effCarrierFreq)) &&
           sameBits(modPeriod_.samplesFor(sampleRate, effModFreq),
                    other.modPeriod_.samplesFor(other.sampleRate, other.effModFreq));
  }
  void setLanePeriods(PhaseLanes* lanes, int lane, int frame) {
    lanes->setPeriod(frame, lane, carrierPeriod_.samplesFor(sampleRate, effCarrierFreq));
    lanes->setPeriod(frame, lane + 1, modPeriod_.samplesFor(sampleRate, effModFreq));
  }
  void takeLanePhases(const PhaseLanes& lanes, int lane) {
    carrierPhase = lanes.phase(lane);
    modPhase = lanes.phase(lane + 1);
  }

 private:
  // Within this distance of 1 the brightness becomes 0.999, where the
  // oscillator has always held it (the closed form it once used had no finite
  // value at 1).
  static constexpr float kSingularBrightnessBand = 1.0e-3f;
  static constexpr float kSingularBrightnessSubstitute = 0.999f;

  // 2^x factors of the frequency chain, kept while their exponent is unchanged.
  struct PowerOfTwo {
    float exponent = 0.0f;
    double factor = 1.0;
    double of(float e, double divisor) {
      if (e != exponent) refresh(e, divisor);
      return factor;
    }
    void refresh(float e, double divisor);
  };
  // Period in samples of a cached frequency, formed once per change.
  struct Period {
    int rate = 0;
    float frequency = 0.0f;
    float samples = 0.0f;
    float samplesFor(int sampleRate, float f) {
      if (sampleRate != rate || !(f == frequency)) {
        rate = sampleRate;
        frequency = f;
        samples = static_cast<float>(sampleRate) / f;
      }
      return samples;
    }
    bool advance(int sampleRate, float f, float* p) {
      return incPhaseByPeriod(static_cast<float>(sampleRate), samplesFor(sampleRate, f), p);
    }
  };
  float appliedRatio() const;
  static bool sameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; }
  // The brightness a sum takes, from the setting's level, the factor of the
  // frame and the fresh modulator frequency.
  static float limitedBrightness(float level, float brightFactor, float modFreq);
  // A steady block's brightness and amplitude frame by frame, as sumEntry
  // forms them; returns the frames whose amplitude is 0.
  int steadyLevels(const float* ampFactor, const float* brightFactor, int frames, float* as, float* amps) const;
  DSFSumForm sumForm() const { return sides >= 2 ? kDSFSumTwoSided : (partialsAbove ? kDSFSumAbove : kDSFSumBelow); }
  // Partials at or above this frequency are dropped.
  float bandCeiling() const {
    // Half the sample rate bounds the band below 44.1 kHz; before a rate is
    // known the fixed ceiling alone applies.
    if (sampleRate <= 0) return kNyquistCeilingHz;
    return std::min(kNyquistCeilingHz, static_cast<float>(sampleRate) * 0.5f);
  }
  int bandLimitedPartialsBelow(float ceiling) const {
    return bandLimitedPartialsFor(effCarrierFreq, effModFreq, ceiling);
  }
  // Whether a partial count p is still what the band-limit search gives for
  // frequencies c and m below `ceiling`, and the search itself.
  bool bandLimitHoldsFor(int p, float c, float m, float ceiling) const;
  int bandLimitedPartialsFor(float c, float m, float ceiling) const;
  // The count for frequencies c and m: `kept` where it still holds, else
  // searched again.
  int partialsFor(int kept, float c, float m, float ceiling) const {
    return bandLimitHoldsFor(kept, c, m, ceiling) ? kept : bandLimitedPartialsFor(c, m, ceiling);
  }
  struct Frequencies {
    float carrier, modulator;
  };
  // The frequency chain, carrier and modulator through the same stages
  // (the modulator shift applies to the modulator alone), each stage
  // tested once for both.
  Frequencies chain();
  static constexpr float kNyquistCeilingHz = 22000.0f;

  // Cached with the frequencies: the carrier lies below the band ceiling.
  // When it does not, it would fold back like any partial up there, so the
  // oscillator is silent.
  bool carrierInBand_ = true;
  PowerOfTwo detuneFactor_, vibratoFactor_, octaveFactor_, modOctaveFactor_;
  Period carrierPeriod_, modPeriod_;
};

inline DSFOscillator::Frequencies DSFOscillator::chain() {
  float c = carrierFreq, m = modFreq;
  auto scale = [&c, &m](double factor) {
    c = static_cast<float>(factor * c);
    m = static_cast<float>(factor * m);
  };
  const float cents = detuneCents.level;
  if (cents != 0.0f) scale(detuneFactor_.of(cents, 1200.0));
  if (vibratoSemitones != 0.0f) scale(vibratoFactor_.of(vibratoSemitones, 12.0));
  const float octaves = octaveShift.level;
  if (octaves != 0.0f) scale(octaveFactor_.of(octaves, 1.0));
  if (modOctaves != 0.0f) m = static_cast<float>(modOctaveFactor_.of(modOctaves, 1.0) * m);
  c = c * freqMultiplier.level;
  c = c * tuningMultiplier.level;
  m = m * freqMultiplier.level;
  m = m * tuningMultiplier.level;
  return {c, m};
}

inline bool DSFOscillator::bandLimitHoldsFor(int p, float c, float m, float ceiling) const {
  // With a rising spacing the partials above the carrier, c + k m, rise
  // with k and those below, c - k m, fall (float rounding keeps the order),
  // so each side's search answers the largest count whose partial is in
  // band, and a count p is still that answer when partial p is in band and
  // partial p + 1 is not. Each test is one the search itself makes, so a
  // NaN or an infinity falls as it falls there. Vibrato and sweeps move the
  // frequencies every sample while the count stays put for long stretches.
  // Written without branches on the frequencies, so a block of frames
  // takes it in vector lanes.
  const int n = numPartials;
  const bool valid = (m > 0.0f) & (n >= 1) & (p >= 0) & (p <= n);
  const float below = static_cast<float>(p), above = below + 1.0f;  // exactly p + 1 for every count up to 2^24
  const bool pIsInBand = (p == 0) | (c + below * m < ceiling);
  const bool nextIsOut = (p == n) | !(c + above * m < ceiling);
  const bool aboveIs = pIsInBand & nextIsOut;
  if (sides < 2 && partialsAbove) return valid & aboveIs;
  // Below, all n partials are kept down to 0 Hz itself.
  const bool allBelow = c - static_cast<float>(n) * m >= 0.0f;
  const bool pIsAboveZero = c - below * m > 0.0f;
  const bool nextIsAboveZero = c - above * m > 0.0f;
  const bool belowAtLeast = (p == 0) | allBelow | ((p < n) & pIsAboveZero);
  const bool belowIs = allBelow ? p == n : (p < n) & ((p == 0) | pIsAboveZero) & ((p >= n - 1) | !nextIsAboveZero);
  if (sides < 2) return valid & belowIs;
  // Two-sided: the smaller of the two sides' counts.
  return valid & pIsInBand & belowAtLeast & (aboveIs | belowIs);
}

inline void DSFOscillator::recalcFreqAndBandlimit() {
  const Frequencies f = chain();
  effCarrierFreq = f.carrier;
  effModFreq = f.modulator;
  const float ceiling = bandCeiling();
  bandLimitedPartials = partialsFor(bandLimitedPartials, effCarrierFreq, effModFreq, ceiling);
  // Written so that a NaN frequency counts as out of band.
  carrierInBand_ = effCarrierFreq < ceiling;
  freqDirty = false;
}

inline bool DSFOscillator::updateGradualSettings() {
  updateLevelSettings();
  if (freqDirty) return true;
  // At most one frequency-bearing setting moves per sample, and only after
  // the oscillator has been evaluated with the previous value.
  if (octaveShift.incLevel() || freqMultiplier.incLevel() || tuningMultiplier.incLevel() ||
      detuneCents.incLevel())
    freqDirty = true;
  return freqDirty;
}

inline float DSFOscillator::limitedBrightness(float level, float brightFactor, float modFreq) {
  // Written as selections, so a block of frames takes it in vector lanes.
  const float a = level * brightFactor;
  const float limited = std::fabs(a - 1.0f) < kSingularBrightnessBand ? kSingularBrightnessSubstitute
                        : a < 0.0f                                    ? 0.0f
                                                                      : a;
  return modFreq == 0.0f ? 0.2f : limited;
}

inline bool DSFOscillator::sumEntry(float tc, float tm, float ampFactor, float brightFactor, DSFSumEntry* e) {
  const float amp = amplitude.level * ampFactor;
  if (amp == 0.0f) return false;
  if (freqDirty) recalcFreqAndBandlimit();
  if (!carrierInBand_) return false;
  *e = {tc, tm, effCarrierFreq, effModFreq, limitedBrightness(brightness.level, brightFactor, effModFreq),
        bandLimitedPartials, amp, sumForm()};
  return true;
}

}  // namespace QD_ENGINE_VARIANT
