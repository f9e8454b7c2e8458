#pragma once
#include <cmath>

#include "GradualSetting.h"
#include "SoundObject.h"

// Base of the engine's periodic oscillators: amplitude, a chain of gliding
// frequency modifiers, phase-to-angle conversion and a wave function supplied
// by the subclass. The phase is passed by pointer so one oscillator can serve
// several voices that keep their own phases. Per sample a caller runs
// oscillate, incPhase, updateGradualSettings.
class IOscillator : public ISoundObject {
 public:
  int sampleRate = 0;
  float lastOutput = 0.0f;
  GradualSetting amplitude;
  GradualSetting frequency;
  float phase = 0.0f;
  GradualSetting phaseOffset;  // in periods
  GradualSetting detuneCents;
  GradualSetting tuningMultiplier;
  GradualSetting octaveShift;
  GradualSetting freqMultiplier;
  float vibratoSemitones = 0.0f;
  float freqOffsetHz = 0.0f;
  bool inverted = false;
  bool bipolar = true;  // false maps the wave's -1..1 onto 0..1

  IOscillator();
  ~IOscillator() override {}

  virtual void prepareForPlay(int rate) { sampleRate = rate; }
  // The glides and the frequency run once per sample for every LFO, hence
  // defined here: where the caller knows the subclass they are inlined.
  virtual void updateGradualSettings() {
    amplitude.incLevel();
    frequency.incLevel();
    phaseOffset.incLevel();
    octaveShift.incLevel();
    detuneCents.incLevel();
    freqMultiplier.incLevel();
    tuningMultiplier.incLevel();
  }
  virtual float calcAmplitude() { return amplitude.level; }
  virtual float calcFrequency() {
    float f = frequency.level;
    const float cents = detuneCents.level;
    if (cents != 0.0f) f = static_cast<float>(std::pow(2.0, cents / 1200.0) * f);
    f = f * tuningMultiplier.level;
    return calcFrequency(f);
  }
  // The semitone, octave, multiplier and offset stages applied to f.
  virtual float calcFrequency(float f) {
    if (vibratoSemitones != 0.0f) f = static_cast<float>(std::pow(2.0, vibratoSemitones / 12.0) * f);
    const float octaves = octaveShift.level;
    if (octaves != 0.0f) f = static_cast<float>(std::pow(2.0, static_cast<double>(octaves)) * f);
    return f * freqMultiplier.level + freqOffsetHz;
  }
  // One output value at *phase; `quarter` reads the wave 90 degrees ahead.
  virtual float oscillate(bool quarter, float* phase);
  virtual float wave(float angle) = 0;

  bool incPhase() { return incPhase(&phase); }
  bool incPhase(float* p) {
    return incPhaseByPeriod(static_cast<float>(sampleRate), periodSamplesFor(calcFrequency()), p);
  }

 protected:
  float periodFrequency_ = -1.0f;
  int periodRate_ = 0;
  float periodSamples_ = 0.0f;

  // Formats the wave value at *phase for the given amplitude (steps shared by
  // every subclass's oscillate).
  float shapedOutput(float amp, bool quarter, float* phase);
  // Its last steps: the wave at time t into the period, for an angular
  // frequency of f * 2 pi. Per voice and sample for a shared LFO, hence
  // defined in this header.
  float shapedAt(float amp, float t, double radiansPerSecond) {
    const float angle = static_cast<float>(static_cast<double>(t) * radiansPerSecond);
    float w = wave(angle);
    if (!bipolar) w = w * 0.5f + 0.5f;
    return amp * w * (inverted ? -1.0f : 1.0f);
  }
  // The period in samples at frequency f, formed again only when f or the
  // rate moved.
  float periodSamplesFor(float f) {
    if (f != periodFrequency_ || sampleRate != periodRate_) {
      periodFrequency_ = f;
      periodRate_ = sampleRate;
      periodSamples_ = static_cast<float>(sampleRate) / f;
    }
    return periodSamples_;
  }
};
