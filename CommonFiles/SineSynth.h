#pragma once

#include "Envelope.h"
#include "FormulaOscillator.h"
#include "Synth.h"
#include "Voice.h"

struct SineSynthSettings {
  Oscillator* osc;  // the synthesizer's shared oscillator
};

// A voice that reads the shared oscillator at its own note frequency and
// phase through its amplitude envelope.
class SineSynthVoice : public IVoice {
public:
  SineSynthVoice(int rate, ASDREnvSettings amp, SineSynthSettings s);
  ~SineSynthVoice() override {}

  void processVoice(double* left, double* right) override;
  void beginAttack() override;

  float phase = 0.0f;
  Oscillator* osc;
};

// The plainest synthesizer of the library: one shared sine oscillator, an
// amplitude envelope per voice, the same signal on both channels.
class SineSynth : public ISynth {
public:
  SineSynth();
  ~SineSynth() override {}

  void prepareForPlay(int rate) override;
  std::unique_ptr<IVoice> makeVoice(int rate) override;
  // Both glide over 5 ms in the shared oscillator.
  void setFineTuning440(float hz) override;
  void pitchBend(float octaves) override;
  void updateSynthComponents() override;
  void afterEffects(double* left, double* right) override;

  Oscillator osc;
  SineSynthSettings settings;
};
