#pragma once
#include <limits>

#include "DSFOscillator.h"
#include "EngineSettings.h"
#include "Envelope.h"
#include "LFO.h"
#include "StereoDelay.h"
#include "Synth.h"
#include "Voice.h"

inline namespace QD_ENGINE_VARIANT {

// Per-voice settings, copied into every voice when the voices are built and
// pushed again by DSFSynth::updateVoice.
struct DSFSynthSettings {
  ASDREnvSettings modEnv;
  float tuning440;          // frequency of A4 in Hz
  float pitchBendOctaves;
  float detuneCents;        // + on the left oscillator, - on the right
  float brightness;         // DSF brightness a, 0..1
  float modToCarrierRatio;
  bool integerRatio;
  LFO* lfos[5];             // the synthesizer's LFOs, not owned
};

// Values every voice needs once per frame, formed once by the synthesizer.
// Each is kept with the LFO value it was formed from, so a voice can tell a
// stale entry from a current one.
struct DSFFrameValues {
  // NaN keys: nothing formed yet.
  float panInput = std::numeric_limits<float>::quiet_NaN();
  double panCos = 0.0;
  double panSin = 0.0;
  float vibratoInput = std::numeric_limits<float>::quiet_NaN();
  double vibratoFactor = 1.0;
  // The wave sweep's terms shared by every voice's own phase; formed at the
  // start of each frame, before any voice runs.
  LFO::SharedFrame waveSweep;
  // The DSF sum's terms as the last voice formed them.
  DSFOscillator::SharedSumTerms sumTerms;
  void update(float pan, float vibrato);
};

// A voice of two DSF oscillators (left and right, detuned apart) through an
// amplitude and a timbre envelope, panned with equal power by the panorama
// LFO and mirrored for odd notes.
class DSFSynthVoice : public IVoice {
 public:
  Envelope modEnv;
  DSFOscillator osc1;  // left, +detune
  DSFOscillator osc2;  // right, -detune
  LFO* lfos[5];
  float modShiftPhase = 0.0f;  // this voice's phase of the shared wave-sweep LFO
  bool secondOscOn = false;
  // Shared per-frame values; null when the voice runs on its own.
  const DSFFrameValues* frame = nullptr;

  DSFSynthVoice(int rate, ASDREnvSettings amp, DSFSynthSettings s);
  ~DSFSynthVoice() override {}

  void processVoice(double* left, double* right) override;
  void beginAttack() override;
  void beginRelease() override;

  // Takes the oscillator settings (5 ms glides); `detuneSign` is +1 for the
  // left oscillator and -1 for the right.
  static void applySettings(DSFOscillator& osc, const DSFSynthSettings& s, float detuneSign);

 private:
  // velocityLevel / maxVelocity, formed once per note.
  int velocityKey_ = -1;
  float maxVelocityKey_ = 0.0f;
  float velocityFactor_ = 0.0f;
};

// The instrument's sound engine: 24 DSF voices, five tempo-synced LFOs
// (0 tremolo, 1 timbre sweep, 2 wave sweep, 3 vibrato, 4 panorama), a stereo
// delay and the master gain. Settings are public fields; after writing
// `settings` or `ampEnvSettings` raise `settingsChanged`.
class DSFSynth : public ISynth {
 public:
  GradualSetting tempoBpm;
  LFO lfo[5];
  int maxDelayMs = 4000;
  SimpleStereoDelay delay;
  DSFSynthSettings settings;

  DSFSynth();
  ~DSFSynth() override {}

  void prepareForPlay(int rate) override;
  void setFineTuning440(float hz) override;
  void pitchBend(float octaves) override;
  std::unique_ptr<IVoice> makeVoice(int rate) override;
  void updateSynthComponents() override;
  void afterEffects(double* left, double* right) override;
  void updateVoice(IVoice* voice) override;

  // Glide over 5 ms.
  void setMasterGain(float gain);
  void setTempoBpm(float bpm);
  void setLFOAmount(int index, float amount);
  void setLFOCyclesPerBeat(int index, float cycles);

  void loadPresetPurcussion();

 private:
  DSFFrameValues frame_;
};

}  // namespace QD_ENGINE_VARIANT
