#pragma once
#include <cstdint>
#include <limits>

#include "DSFOscillator.h"
#include "DSFSumKernel.h"
#include "EngineSettings.h"
#include "Envelope.h"
#include "LFO.h"
#include "PhaseLanes.h"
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

// What every voice reads of the shared LFOs in one frame: their outputs and
// the terms formed from them once for all voices.
struct DSFFrameInputs {
  float tremolo = 0.0f;
  float timbreSweep = 0.0f;
  float vibrato = 0.0f;
  double vibratoFactor = 1.0;  // 2^(vibrato / 12)
  double panCos = 0.0;         // the equal-power gains of the panorama LFO
  double panSin = 0.0;
};

// The frame inputs, each term kept with the LFO value it was formed from, so
// it is formed again only when that value moves.
struct DSFFrameValues {
  // NaN keys: nothing formed yet.
  float panInput = std::numeric_limits<float>::quiet_NaN();
  float vibratoInput = std::numeric_limits<float>::quiet_NaN();
  DSFFrameInputs inputs;
  // The wave sweep's terms shared by every voice's own phase; formed at the
  // start of each frame, before any voice runs.
  LFO::SharedFrame waveSweep;
  // Reads the four LFOs the voices share (tremolo, timbre sweep, vibrato,
  // panorama) after they advanced for the frame.
  void update(LFO* const lfos[5]);
  // update for `frames` frames (at most 64) from the four LFOs' outputs
  // frame by frame, the inputs of each frame in out[]: the same inputs and
  // state, the terms of the frames whose values moved formed side by side.
  void updateEach(const float* tremolo, const float* timbreSweep, const float* vibrato, const float* pan, int frames,
                  DSFFrameInputs* out);
};

// A block's frame inputs field by field, formed once for all its voices:
// keepAmp is 1 - tremolo and keepBright 1 - timbre sweep, as doubles.
struct DSFBlockInputs {
  const DSFFrameInputs* frames;
  const double* keepAmp;
  const double* keepBright;
  const float* vibrato;
  const double* vibratoFactor;
};

// One voice's part of a frame, before its sums are evaluated.
struct DSFVoiceFrame {
  DSFSumEntry sum1, sum2;
  bool sounds1 = false;   // false: the left oscillator is silent (amplitude 0)
  bool own2 = false;      // false: the right channel carries the left output
  bool sounds2 = false;   // with own2: false when the right oscillator is silent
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
  DSFFrameValues* frame = nullptr;

  DSFSynthVoice(int rate, ASDREnvSettings amp, DSFSynthSettings s);
  ~DSFSynthVoice() override {}

  void processVoice(double* left, double* right) override;
  void beginAttack() override;
  void beginRelease() override;

  // The two halves of processVoice, for a synthesizer that renders frame by
  // frame: the wave sweep's value for this voice and frame (it advances the
  // shared wave-sweep LFO, so voices call it in index order, frame by frame),
  // then the rest of the frame's work up to the sums. The voice must be
  // sounding.
  float advanceWaveSweep();
  void controlFrame(const DSFFrameInputs& in, float modShift, DSFVoiceFrame* out);

  // A whole block instead, for a synthesizer that renders blocks in which
  // the voice sounds throughout, its wave-sweep shifts already taken frame
  // by frame. The voice's four phases (each oscillator's carrier and
  // modulator) go into lanes stepped side by side with other voices'
  // (PhaseLanes.h), so a block comes in three steps: steadily (below), or
  // addPhaseLanes then controlMovingBlock; after the lanes ran,
  // takeLanePhases, which also gives the waiting entries their phases.
  // Together the same work and state as controlFrame frame by frame.
  void addPhaseLanes(PhaseLanes* lanes);
  // Whether both oscillators' frequencies hold through `frames` frames fed
  // these wave-sweep shifts and, in every frame, this vibrato, and no level
  // glides: then the block runs steadily, its frequencies and periods fixed.
  // `shiftsRepeat` tells that every frame's shift is the first one's.
  bool frequenciesHold(float vibrato, const float* modShift, int frames, bool shiftsRepeat) const;
  bool levelsHold() const;
  // Steadily: addSteadyLanes (lanes whose periods hold; oscillators that
  // step alike share theirs), then steadyFactors and each oscillator's
  // DSFOscillator::steadyRun or steadyEntries. keepAmp[f] is 1 - tremolo,
  // keepBright[f] 1 - timbre sweep, each as a double; `keepsHold`: both
  // hold through the block. Returns whether the factors hold too (both
  // envelopes sustain): then only the first frame's are written.
  void addSteadyLanes(PhaseLanes* lanes);
  bool steadyFactors(const double* keepAmp, const double* keepBright, bool keepsHold, int frames, float* ampFactor,
                     float* brightFactor);
  // Otherwise, before the lanes run: every step of controlFrame frame by
  // frame except the phase steps, the entries added to `sums` to wait for
  // their phases.
  template <class Batch>
  void controlMovingBlock(const DSFBlockInputs& in, const float* modShift, const double* shiftFactor, int frames,
                          PhaseLanes* lanes, Batch* sums);
  template <class Batch>
  void takeLanePhases(const PhaseLanes& lanes, Batch* sums);

  // Adds the frame's output, from the evaluated sums, with the pan gains.
  void mix(const DSFFrameInputs& in, float out1, float out2, double* left, double* right) const;
  // The same for every frame of the block the synthesizer rendered, from
  // its results and the block's pan gains.
  void mixBlock(const float* results, const double* panCos, const double* panSin, double* left, double* right) const;

  // Takes the oscillator settings (5 ms glides); `detuneSign` is +1 for the
  // left oscillator and -1 for the right.
  static void applySettings(DSFOscillator& osc, const DSFSynthSettings& s, float detuneSign);

 private:
  friend class DSFSynth;
  // Where this voice's sums of the current block lie among the synthesizer's
  // results, frame by frame; see DSFSynth::processBlock.
  static constexpr int16_t kSilent = -1;
  static constexpr int16_t kSameAsLeft = -2;
  int blockFrames_ = 0;
  int16_t sum1Index_[ISynth::kMaxBlockFrames];
  int16_t sum2Index_[ISynth::kMaxBlockFrames];
  // Where every frame of the block has its sum, the first of them, which
  // follow one another, and the indices above need not be kept (the right
  // one may be kSameAsLeft); otherwise kSilent, and the indices tell.
  int leftRun_ = kSilent;
  int rightRun_ = kSilent;

  // 2^modShift for the oscillators, kept with the shift it was formed from
  // (NaN: none yet).
  float modShiftKey_ = std::numeric_limits<float>::quiet_NaN();
  double modShiftFactor_ = 1.0;
  // Each oscillator's first lane in the block's phase lanes, and whether
  // the voice's entries wait for their phases (controlMovingBlock).
  int leftLanes_ = 0;
  int rightLanes_ = 0;
  bool entriesAwaitPhases_ = false;
  // The shared part of both ways through a frame: the amplitude and
  // brightness factors from the envelopes' levels and the shared LFOs.
  // keepAmp is 1 - tremolo, keepBright 1 - timbre sweep, e and m the
  // envelopes' levels.
  static void frameFactors(double keepAmp, double keepBright, float e, float m, double velocity, float* ampFactor,
                           float* brightFactor) {
    *ampFactor = static_cast<float>(keepAmp * e * velocity);
    *brightFactor = static_cast<float>(velocity * (keepBright * m));
  }
  // The right oscillator is heard from the first frame with detune on.
  void takeUpDetune();
  // 2^modShift, formed again only when the shift moves.
  double modShiftFactor(float modShift);
  // Takes up a block's shifts and their factors (fast_math::exp2Each of
  // them) as modShiftFactor frame by frame would.
  void takeShiftFactors(const float* modShift, const double* factors, int frames);
  // controlMovingBlock for a block through which every setting of both
  // oscillators rests (DSFOscillator::settingsRest): only vibrato and the
  // wave sweep move the frequencies.
  template <class Batch>
  void controlRestingBlock(const DSFBlockInputs& in, const float* modShift, const double* shiftFactor, const float* e,
                           const float* m, int frames, PhaseLanes* lanes, Batch* sums);
  // Odd notes pan the opposite way.
  bool panMirrored() const { return (note & 1) != 0; }
  float velocityFactor();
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
  // Evaluate each block's sums: first the batch, then the steady runs, all
  // on the audio thread; tests put a reference in their place.
  void (*sumEvaluator)(const DSFSumInputs& in, int count, float* out) = &evaluateDSFSums;
  void (*sumRunEvaluator)(const DSFSumRunInputs& run, int count, float* out) = &evaluateDSFSumRun;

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

 protected:
  // Up to kMaxBlockFrames frames: each frame's control as process does it,
  // then every sum of the block in one batch, then the mix.
  void processBlock(double* left, double* right, int frames) override;

 private:
  // Pools larger than the instrument's render frame by frame.
  static constexpr int kBlockVoices = 24;
  static constexpr int kMaxSums = kBlockVoices * 2 * kMaxBlockFrames;
  // Frame by frame, voices together: the general order, for any block.
  void controlFramesInOrder(int frames);
  // Shared components and wave sweep frame by frame ahead of the voices,
  // then each voice through the whole block; for blocks in which every
  // sounding voice sounds throughout (the frames then all run alike).
  void controlVoicesInTurn(int frames);
  // Its parts: frame f of the shared components and the wave sweep of the
  // voices up to `last`; whether, after a frame, every LFO rests silent, so
  // the further frames repeat it (repeatSilentFrames) but for the phases.
  void runSharedFrame(int f, int last);
  bool lfosRestSilent(int last) const;
  // Whether, after a frame, the tempo and every LFO's settings rest (each
  // LFO then moves by its phase and its output smoother alone) and every
  // voice reads the wave sweep through the shared terms: the further frames
  // run as runRestingFrames forms them.
  bool lfosRest(int last) const;
  void runRestingFrames(int frames, int last);
  // The LFOs' phases (the shared four, at the periods of their terms, and
  // every voice's wave-sweep phase) stepped `steps` frames side by side in
  // lfoLanes_, whose history then holds each frame's phases; the lane of
  // each voice's wave-sweep phase in sweepLane.
  void stepLFOPhases(const LFO::SharedFrame* terms, int steps, int last, int* sweepLane);
  // Whether every sounding voice reads the wave sweep through the frame's
  // shared terms; then runSharedFrame takes their phases side by side
  // between gatherSweepPhases and scatterSweepPhases.
  bool voicesShareWaveSweep(int last) const;
  void gatherSweepPhases(int last);
  void scatterSweepPhases();
  void repeatSilentFrames(int frames, int last);
  bool voicesSoundThrough(int frames) const;
  // Pushes changed settings into the sounding voices, as the block's first
  // frame would.
  void applyPendingSettings();
  void controlVoiceFrame(DSFSynthVoice* v, int frame, float modShift);
  // The steady voices of a block (DSFSynthVoice::frequenciesHold and
  // levelsHold), after the lanes ran.
  void controlSteadyVoices(const int* steady, int count, int frames);
  DSFBlockInputs blockInputs(int frames);

  DSFFrameValues frame_;
  DSFFrameInputs frameInputs_[kMaxBlockFrames];
  // frameInputs_ field by field (DSFBlockInputs), for controlVoicesInTurn.
  double keepAmp_[kMaxBlockFrames], keepBright_[kMaxBlockFrames], vibratoFactor_[kMaxBlockFrames];
  float vibrato_[kMaxBlockFrames];
  bool frameRan_[kMaxBlockFrames];
  float frameGain_[kMaxBlockFrames];
  float modShift_[kBlockVoices][kMaxBlockFrames];
  // 2^modShift_ of the voice shiftFactorsFor_ (-1: none yet this block).
  double shiftFactors_[kMaxBlockFrames];
  int shiftFactorsFor_ = -1;
  const double* shiftFactorsOf(int voice, int frames);
  PhaseLanes lanes_;        // the phases of voices whose frequencies move
  PhaseLanes steadyLanes_;  // and of those whose frequencies hold
  PhaseLanes lfoLanes_;  // the LFOs' phases through silent or resting frames
  // The gathered wave-sweep phases and their voices (sweepCount_ 0: each
  // voice keeps its own).
  alignas(16) float sweepPhases_[kBlockVoices];
  int sweepVoice_[kBlockVoices];
  int sweepCount_ = 0;
  DSFSumBatch<kMaxSums> sums_;
  static constexpr int kRunAlignment = 8;
  static constexpr int kResultRoom = kMaxSums + kBlockVoices * 2 * (kRunAlignment - 1);
  // The steady runs of the block. Their results, levels and places lie at
  // the top of results_ and of the arrays beside it, from runsFrom_ up,
  // each run's first on a whole vector of the widest kernel; the batch
  // fills results_ from the bottom. The two together never hold more than
  // one block's sums and the runs' alignment.
  struct PendingRun {
    DSFSumRunInputs in;
    int count;
    int first;
  };
  PendingRun runs_[kBlockVoices * 2];
  int runCount_ = 0;
  int runsFrom_ = kResultRoom;
  // The run for an oscillator of a steady voice, where it takes one; the
  // place of its first result, or -1.
  int addSteadyRun(const DSFOscillator& osc, const float* ampFactor, const float* brightFactor, bool factorsHold,
                   int lane, int frames);
  alignas(32) float results_[kResultRoom];
  alignas(32) float runA_[kResultRoom];
  alignas(32) float runAmp_[kResultRoom];
};

}  // namespace QD_ENGINE_VARIANT
