#pragma once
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
  virtual void updateGradualSettings();
  virtual float calcAmplitude() { return amplitude.level; }
  virtual float calcFrequency();
  // The semitone, octave, multiplier and offset stages applied to f.
  virtual float calcFrequency(float f);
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
  // frequency of f * 2 pi.
  float shapedAt(float amp, float t, double radiansPerSecond);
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
