#pragma once

#include "EngineSettings.h"
#include "Envelope.h"
#include "FilterDesigns.h"
#include "FormulaOscillator.h"
#include "LFO.h"
#include "StereoDelay.h"
#include "StereoFilter.h"
#include "Synth.h"
#include "Voice.h"

inline namespace QD_ENGINE_VARIANT {

// Per-voice settings, copied into each voice.
struct SubSynthSettings {
  ASDREnvSettings filterEnv;
  FilterSettings filter;
  Oscillator* oscs[2];  // the synthesizer's two oscillators, not owned
  LFO* lfos[3];         // its LFOs: 0 tremolo, 1 filter sweep, 2 vibrato
};

// A voice that plays the two shared oscillators (left and right) at its own
// note frequency and phases, through its own multimode filter whose cutoff
// follows a filter envelope and the filter-sweep LFO.
class SubSynthVoice : public IVoice {
public:
  SubSynthVoice(int rate, ASDREnvSettings amp, SubSynthSettings s);
  ~SubSynthVoice() override {}

  void processVoice(double* left, double* right) override;
  void beginAttack() override;
  void beginRelease() override;

  MultiFilter filter;
  Envelope filterEnv;
  float oscPhase[2] = {0.0f, 0.0f};
  Oscillator* oscs[2];
  LFO* lfos[3];
};

// Subtractive synthesizer: two shared waveform oscillators (square at
// start), a per-voice multimode filter with a filter envelope sweeping its
// cutoff over four octaves, LFOs for tremolo, filter sweep and vibrato, and a
// stereo delay.
class SubtractiveSynth : public ISynth {
public:
  SubtractiveSynth();
  ~SubtractiveSynth() override {}

  void prepareForPlay(int rate) override;
  std::unique_ptr<IVoice> makeVoice(int rate) override;
  // Both glide over 5 ms in both oscillators.
  void setFineTuning440(float hz) override;
  void pitchBend(float octaves) override;
  void updateSynthComponents() override;
  void afterEffects(double* left, double* right) override;
  void updateVoice(IVoice* voice) override;

  void setWaveType(Waveform w);
  // The left oscillator glides to +cents, the right to −cents.
  void setDetune(float cents);

  Oscillator osc1;
  Oscillator osc2;
  LFO lfo[3];
  int maxDelayMs = 4000;
  SimpleStereoDelay delay;
  SubSynthSettings settings;
};

}  // namespace QD_ENGINE_VARIANT
