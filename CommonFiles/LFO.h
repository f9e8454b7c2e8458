#pragma once
#include <cstdint>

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
  void beginSharedFrame(SharedFrame* frame);
  float oscillateShared(const SharedFrame& frame, float* p) {
    float v = 0.0f;
    if (frame.amplitude != 0.0f) v = shapedAt(frame.amplitude, frame.offsetTime + *p, frame.radiansPerSecond);
    return smoothedOutput(v);
  }
  bool incPhaseShared(const SharedFrame& frame, float* p) const {
    return incPhaseByPeriod(static_cast<float>(sampleRate), frame.periodSamples, p);
  }

 private:
  // bpm * cycles / 60, divided again only when the tempo or the rate moved:
  // the synthesizer hands every LFO the tempo once per frame.
  float tempoFrequency(float bpm, float cycles);
  // The phase offset as a time at frequency f, for the shared frame.
  float offsetTimeAt(float f);
  // A quotient kept with the bits of the operands it was formed from.
  struct Quotient {
    bool formed = false;
    uint32_t numeratorBits = 0;
    uint32_t denominatorBits = 0;
    float value = 0.0f;
  };
  Quotient tempoFrequency_, offsetTime_;

  // The output as oscillate hands it on, from the raw wave value v.
  float smoothedOutput(float v) {
    lastOutput = v;
    // Retargeted on every call, so the smoother acts as a one-pole follower
    // of about 1 ms; its level only moves in updateGradualSettings.
    smoother.setTarget(v, sampleRate, kSmootherMs);
    if (waveform != kLFOSine && smoothingOn) lastOutput = smoother.level;
    return lastOutput;
  }
  static constexpr int kSmootherMs = 1;
};

}  // namespace QD_ENGINE_VARIANT
