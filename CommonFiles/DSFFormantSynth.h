#pragma once

#include "DSFOscillator.h"
#include "EngineSettings.h"
#include "Envelope.h"
#include "GradualSetting.h"
#include "LFO.h"
#include "Synth.h"
#include "Voice.h"

inline namespace QD_ENGINE_VARIANT {

struct DSFFormantSynthSettings {
  float formantFreq[3] = {850.0f, 1200.0f, 2800.0f};
  double formantGain[3] = {0.9, 0.8, 0.7};
  double formantWidth[3] = {0.1, 0.1, 0.1};
  float sourceBrightness = 0.1f;
  float pitchBendOctaves = 0.0f;
  float tuningRatio = 1.0f;  // A4 tuning / 440
};

// A vowel-like voice: each of three formants is rendered by a pair of
// two-sided DSF oscillators on the harmonics just below and above the
// formant frequency, cross-faded by where the formant lies between them, over
// a one-sided DSF source at the fundamental. All seven oscillators share one
// modulator phase at the fundamental.
class DSFFormantSynthVoice : public IVoice {
public:
  static constexpr int kNumFormants = 3;

  DSFFormantSynthVoice(int rate, ASDREnvSettings amp, const DSFFormantSynthSettings& s);
  ~DSFFormantSynthVoice() override {}

  void processVoice(double* left, double* right) override;
  // The LFOs and oscillator phases run on from note to note.
  void beginAttack() override;
  void beginRelease() override;

  LFO tremoloLfo;
  LFO vibratoLfo;
  Envelope auxEnv;
  float formantFreq[kNumFormants] = {850.0f, 1200.0f, 2800.0f};
  float formantGain[kNumFormants] = {0.9f, 0.8f, 0.7f};
  float formantWidth[kNumFormants] = {0.1f, 0.1f, 0.1f};
  float sourceBrightness = 0.1f;
  float modPhase = 0.0f;
  DSFOscillator formantOsc[2 * kNumFormants];
  DSFOscillator sourceOsc;
  // Starts at the tuning ratio, so the first sample of a new voice already
  // has its fundamental.
  GradualSetting tuningFactor;
  GradualSetting bendOctaves;

private:
  double formantPair(int j, float f0);
};

// Polyphonic vowel synthesizer built from DSF formant voices.
class DSFFormantSynth : public ISynth {
public:
  DSFFormantSynth();
  ~DSFFormantSynth() override {}

  void prepareForPlay(int rate) override;
  std::unique_ptr<IVoice> makeVoice(int rate) override;
  // Both reach the voices through updateVoice, where they glide over 5 ms.
  void setFineTuning440(float hz) override;
  void pitchBend(float octaves) override;
  void updateSynthComponents() override;
  void afterEffects(double* left, double* right) override;
  void updateVoice(IVoice* voice) override;

  DSFOscillator osc;
  DSFFormantSynthSettings settings;
};

}  // namespace QD_ENGINE_VARIANT
