#pragma once
#include "EngineSettings.h"
#include "Oscillator.h"

enum LFOWaveform : int { kLFOSine = 0, kLFORampDown = 1, kLFORampUp = 2, kLFOSquare = 3 };

inline namespace QD_ENGINE_VARIANT {

// Low-frequency oscillator whose rate follows a tempo (beats per minute) and a
// number of cycles per beat. Non-sine shapes are passed through a 1 ms output
// smoother so their edges do not click. A new LFO is silent (amplitude 0).
class LFO : public IOscillator {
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
  void updateGradualSettings() override;
  float oscillate(bool quarter, float* phase) override;
  float wave(float angle) override;
  virtual void setWaveform(LFOWaveform w);
  virtual float sineWave(float x);
  virtual float rampDownWave(float x);
  virtual float rampUpWave(float x);
  virtual float squareWave(float x);

  void setTempo(float bpm);
  void setTempoCyclesPerBeat(float bpm, float cycles);
  void calcFreqFromTempo();
  // A random point of one period, for voices that each keep their own phase.
  void randomizePhase() { randomizePhase(&phase); }
  void randomizePhase(float* p);
};

}  // namespace QD_ENGINE_VARIANT
