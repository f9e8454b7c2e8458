#pragma once
#include <cstdint>
#include <cstring>

#include "EngineSettings.h"
#include "FastMath.h"
#include "Oscillator.h"

enum LFOWaveform : int { kLFOSine = 0, kLFORampDown = 1, kLFORampUp = 2, kLFOSquare = 3 };

inline namespace QD_ENGINE_VARIANT {

// Low-frequency oscillator whose rate follows a tempo (beats per minute) and a
// number of cycles per beat. Non-sine shapes are passed through a 1 ms output
// smoother so their edges do not click. A new LFO is silent (amplitude 0).
// The synthesizer runs its LFOs every sample and one of them once per voice:
// what that takes is defined in this header, and the class is final so that
// its virtual calls on itself resolve at compile time.
class LFO final : public IOscillator {
 public:
  GradualSetting smoother;
  bool smoothingOn = true;
  bool flipRamps = false;  // exchanges the two ramp shapes
  int waveform = kLFOSine;
  float tempo = 120.0f;
  float cyclesPerBeat = 0.5f;

  LFO();
  ~LFO() override {}

  void prepareForPlay(int rate) override;
  void updateGradualSettings() override {
    IOscillator::updateGradualSettings();
    smoother.incLevel();
  }
  float oscillate(bool quarter, float* phase) override;
  float wave(float angle) override {
    switch (waveform) {
      case kLFOSine:
        return sineWave(angle);
      case kLFORampDown:
        return flipRamps ? rampUpWave(angle) : rampDownWave(angle);
      case kLFORampUp:
        return flipRamps ? rampDownWave(angle) : rampUpWave(angle);
      case kLFOSquare:
        return squareWave(angle);
      default:
        return sineWave(angle);
    }
  }
  virtual void setWaveform(LFOWaveform w);
  virtual float sineWave(float x) { return static_cast<float>(fast_math::sin(x)); }
  virtual float rampDownWave(float x) {
    const float y = domain0to2pi(x);
    return rampUpWave(static_cast<float>(kTwoPi - y));
  }
  virtual float rampUpWave(float x) {
    const double y = domain0to2pi(x);
    const double r = y / kPi;
    return static_cast<float>(y <= kPi ? r : r - 2.0);
  }
  virtual float squareWave(float x) {
    // Compared in double: the float nearest to pi lies above pi.
    const double y = domain0to2pi(x);
    return y <= kPi ? 1.0f : -1.0f;
  }

  void setTempo(float bpm) {
    tempo = bpm;
    frequency.setTarget(tempoFrequency(bpm, cyclesPerBeat), sampleRate, kGlideMs);
  }
  void setTempoCyclesPerBeat(float bpm, float cycles);
  void calcFreqFromTempo();
  // A random point of one period, for voices that each keep their own phase.
  void randomizePhase() { randomizePhase(&phase); }
  void randomizePhase(float* p);

  // One LFO read by many voices per frame, each at a phase of its own: the
  // terms of oscillate(false, p) and incPhase(p) that depend only on the
  // LFO's settings, formed once after the frame's updateGradualSettings.
  // Read through oscillateShared and incPhaseShared before the settings move
  // again, they give the same values and leave the same state as the
  // general calls.
  struct SharedFrame {
    const LFO* source = nullptr;  // the LFO the terms were formed by
    float amplitude = 0.0f;
    float offsetTime = 0.0f;  // the phase offset as a time, the part of t before the phase
    double radiansPerSecond = 0.0;
    float periodSamples = 0.0f;
  };
  void beginSharedFrame(SharedFrame* frame) {
    // The same steps as oscillate(false, p) and incPhase(p) up to the phase;
    // a silent LFO reads no wave, so its terms for the wave are left as
    // they stand.
    const float f = calcFrequency();
    frame->source = this;
    frame->amplitude = calcAmplitude();
    if (frame->amplitude != 0.0f) {
      frame->offsetTime = offsetTimeAt(f);
      frame->radiansPerSecond = static_cast<double>(f) * kTwoPi;
    }
    frame->periodSamples = periodSamplesFor(f);
  }
  // Whether a frame leaves this LFO as it stands but for its phase: silent
  // and staying so, no glide moving, the output smoother settled where a
  // silent wave holds it. Then every further frame reads the same output and
  // steps the phase by the same period, provided the tempo it is handed
  // rests too (the caller's part).
  bool restsSilent() const {
    return settingsRest() && amplitude.level == 0.0f && smoother.step == 0.0f && smoother.target == 0.0f;
  }
  // Whether every glide but the output smoother's rests: then a frame's
  // shared terms hold for the next frames too, provided the tempo it is
  // handed rests (the caller's part).
  bool settingsRest() const {
    return amplitude.step == 0.0f && frequency.step == 0.0f && phaseOffset.step == 0.0f && detuneCents.step == 0.0f &&
           tuningMultiplier.step == 0.0f && octaveShift.step == 0.0f && freqMultiplier.step == 0.0f;
  }
  // For an LFO whose settings rest, oscillateShared then
  // updateGradualSettings frame by frame in two parts: first the wave values
  // at phases[f] of `frames` frames (at most kMaxBlockFrames) with the terms
  // of those frames, all at once; then, frame by frame, the output for the
  // frame's value, which moves the output smoother alone. The same outputs
  // and state as frame by frame.
  static constexpr int kMaxBlockFrames = 64;
  void restingWaveValues(const SharedFrame& frame, const float* phases, int frames, float* values);
  float followRestingValue(float v) {
    const float out = smoothedOutput(v);
    // updateGradualSettings, of which every other glide rests.
    smoother.incLevel();
    return out;
  }
  float oscillateShared(const SharedFrame& frame, float* p) {
    float v = 0.0f;
    if (frame.amplitude != 0.0f) v = shapedShared(frame, *p);
    return smoothedOutput(v);
  }
  // oscillateShared at `count` phases in turn, their outputs in out[]: the
  // same outputs and the same state. The retargets in turn leave the
  // smoother's glide toward the last value (or, when none moves the target,
  // as it was), so it is aimed once. A smoothed shape hands every caller
  // the smoother's level, which moves only between frames: then only the
  // last value is formed unless it lands on the target as it stood.
  void oscillateSharedEach(const SharedFrame& frame, const float* phases, int count, float* out) {
    if (count < 1) return;
    const bool smoothed = outputSmoothed();
    auto valueAt = [&](float p) { return frame.amplitude != 0.0f ? shapedShared(frame, p) : 0.0f; };
    const double glide = smootherGlide();
    if (glide == 0.0) {
      for (int i = 0; i < count; ++i) out[i] = smoothedOutput(valueAt(phases[i]));
      return;
    }
    if (!smoothed) {
      // Every caller hears its own value; the smoother still follows them.
      if (waveform == kLFOSine && frame.amplitude != 0.0f && count <= kMaxSineReaders) {
        sineValuesShared(frame, phases, count, out);
      } else {
        for (int i = 0; i < count; ++i) out[i] = valueAt(phases[i]);
      }
      followOwn(count, [out](int i) { return out[i]; }, glide);
      return;
    }
    followSmoothed(valueAt(phases[count - 1]), count, [&](int i) { return valueAt(phases[i]); }, glide);
    for (int i = 0; i < count; ++i) out[i] = smoother.level;
  }
  // Whether every reader of a frame hears the same output of
  // oscillateSharedEach, the smoother's level: then readersFollowResting
  // serves them.
  bool readersHearTheSame() { return outputSmoothed() && smootherGlide() != 0.0; }
  // Whether every reader of a frame hears a value of its own from
  // oscillateSharedEach, which the smoother only follows: then
  // readersFollowRestingOwn serves them.
  bool readersHearTheirOwn() { return !outputSmoothed() && smootherGlide() != 0.0; }
  // For an LFO whose settings rest and whose readers hear their own: one
  // frame's updateGradualSettings, then the retargets of oscillateSharedEach
  // for `count` readers, given what each hears, valueOf(i) (the wave value
  // at its phase, restingWaveValues).
  template <class ValueOf>
  void readersFollowRestingOwn(int count, ValueOf valueOf) {
    smoother.incLevel();
    followOwn(count, valueOf, smootherGlide());
  }
  // For an LFO whose settings rest and whose readers hear the same: one
  // frame's updateGradualSettings, then oscillateSharedEach for `count`
  // readers; `last` is the last reader's wave value (restingWaveValues),
  // phaseOf(i) the phase of reader i, read only where that value lands on
  // the smoother's target. Returns what every reader hears.
  template <class PhaseOf>
  float readersFollowResting(const SharedFrame& frame, float last, int count, PhaseOf phaseOf) {
    smoother.incLevel();
    auto valueOf = [&](int i) { return frame.amplitude != 0.0f ? shapedShared(frame, phaseOf(i)) : 0.0f; };
    followSmoothed(last, count, valueOf, smootherGlide());
    return smoother.level;
  }
  bool incPhaseShared(const SharedFrame& frame, float* p) const {
    return incPhaseByPeriod(static_cast<float>(sampleRate), frame.periodSamples, p);
  }

 private:
  // The retargets of a frame's readers in turn, each hearing its own value:
  // they leave the smoother gliding toward the last, unless every value
  // lands on the target as it stands.
  template <class ValueOf>
  void followOwn(int count, ValueOf valueOf, double glide) {
    bool moves = false;
    for (int i = 0; i < count; ++i) moves = moves || valueOf(i) != smoother.target;
    if (moves) smoother.aimOver(valueOf(count - 1), glide);
    lastOutput = valueOf(count - 1);
  }
  // The retargets of a frame's readers in turn, each hearing the smoother's
  // level: they leave it gliding toward the last value, unless every value
  // lands on the target as it stands.
  template <class ValueOf>
  void followSmoothed(float last, int count, ValueOf valueOf, double glide) {
    bool moves = last != smoother.target;
    for (int i = 0; i + 1 < count && !moves; ++i) moves = valueOf(i) != smoother.target;
    if (moves) smoother.aimOver(last, glide);
    lastOutput = smoother.level;
  }
  // The wave value of oscillateShared for an LFO that sounds, out of line
  // so the silent path stays short where it is inlined.
  float shapedShared(const SharedFrame& frame, float p);
  // The same for a sine at `count` phases at once.
  static constexpr int kMaxSineReaders = 64;
  void sineValuesShared(const SharedFrame& frame, const float* phases, int count, float* out) const;

  static constexpr double kPi = 3.141592653589793;
  static constexpr double kTwoPi = 6.283185307179586;
  static constexpr int kGlideMs = 5;

  // A quotient kept with the bits of the operands it was formed from.
  struct Quotient {
    bool formed = false;
    uint32_t numeratorBits = 0;
    uint32_t denominatorBits = 0;
    float value = 0.0f;
  };
  Quotient tempoFrequency_, offsetTime_;
  // Whether x has the bits stored in *key, which then takes x's bits. Cached
  // quotients are keyed by bits, not by ==: -0 and +0 (and NaNs) give
  // different quotients.
  static bool sameBits(float x, uint32_t* key) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if (bits == *key) return true;
    *key = bits;
    return false;
  }
  // bpm * cycles / 60, divided again only when the tempo or the rate moved:
  // the synthesizer hands every LFO the tempo once per frame.
  float tempoFrequency(float bpm, float cycles) {
    const float product = bpm * cycles;
    const bool sameProduct = sameBits(product, &tempoFrequency_.numeratorBits);
    if (!(tempoFrequency_.formed && sameProduct)) tempoFrequency_.value = product / 60.0f;
    tempoFrequency_.formed = true;
    return tempoFrequency_.value;
  }
  // The phase offset as a time at frequency f, for the shared frame.
  float offsetTimeAt(float f) {
    const float offset = phaseOffset.level;
    const bool sameOffset = sameBits(offset, &offsetTime_.numeratorBits);
    const bool sameFrequency = sameBits(f, &offsetTime_.denominatorBits);
    if (!(offsetTime_.formed && sameOffset && sameFrequency)) offsetTime_.value = offset / f + 0.0f;
    offsetTime_.formed = true;
    return offsetTime_.value;
  }

  // Whether the output is the smoother's level rather than the wave value.
  bool outputSmoothed() const { return waveform != kLFOSine && smoothingOn; }
  // The output as oscillate hands it on, from the raw wave value v.
  float smoothedOutput(float v) {
    lastOutput = v;
    // Retargeted on every call, so the smoother acts as a one-pole follower
    // of about 1 ms; its level only moves in updateGradualSettings.
    smoother.setTargetOver(v, smootherGlide());
    if (outputSmoothed()) lastOutput = smoother.level;
    return lastOutput;
  }
  static constexpr int kSmootherMs = 1;
  double smootherGlide() {
    if (sampleRate != smootherGlideRate_) {
      smootherGlideRate_ = sampleRate;
      smootherGlide_ = GradualSetting::glideSamples(sampleRate, kSmootherMs);
    }
    return smootherGlide_;
  }
  // The smoother's glide length, formed once per rate.
  int smootherGlideRate_ = 0;
  double smootherGlide_ = 0.0;
};

}  // namespace QD_ENGINE_VARIANT
