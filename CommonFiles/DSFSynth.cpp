#include "DSFSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "FastMath.h"

namespace {
constexpr int kGlideMs = 5;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kTremolo = 0, kTimbreSweep = 1, kWaveSweep = 2, kVibrato = 3, kPanorama = 4;
constexpr int kLFOCount = 5;
// The LFOs every voice reads alike; the wave sweep each voice reads at its own phase.
constexpr int kSharedLFOs[4] = {kTremolo, kTimbreSweep, kVibrato, kPanorama};

double panAngle(float pan) { return (static_cast<double>(pan) * 0.5 + 0.5) * kHalfPi; }
// 2^(semitones / 12); updateEach forms the same for a block.
double vibratoFactorFor(float semitones) { return fast_math::exp2(semitones / 12.0); }
}  // namespace

inline namespace QD_ENGINE_VARIANT {

void DSFFrameValues::update(LFO* const lfos[5]) {
  inputs.tremolo = lfos[kTremolo]->lastOutput;
  inputs.timbreSweep = lfos[kTimbreSweep]->lastOutput;
  const float vibrato = lfos[kVibrato]->lastOutput;
  const float pan = lfos[kPanorama]->lastOutput;
  inputs.vibrato = vibrato;
  if (pan != panInput) {
    panInput = pan;
    fast_math::sinCos(panAngle(pan), &inputs.panSin, &inputs.panCos);
  }
  if (vibrato != vibratoInput) {
    vibratoInput = vibrato;
    inputs.vibratoFactor = vibratoFactorFor(vibrato);
  }
}

void DSFFrameValues::updateEach(const float* tremolo, const float* timbreSweep, const float* vibrato, const float* pan,
                                int frames, DSFFrameInputs* out) {
  constexpr int kMax = ISynth::kMaxBlockFrames;
  // Zeroed: the compiler cannot tell that only the values formed are read.
  double angles[kMax] = {}, twelfths[kMax] = {}, sines[kMax], cosines[kMax], factors[kMax];
  int panFrame[kMax], vibratoFrame[kMax];
  int pans = 0, vibratos = 0;
  for (int f = 0; f < frames; ++f) {
    if (pan[f] != panInput) {
      panInput = pan[f];
      angles[pans] = panAngle(pan[f]);
      panFrame[pans++] = f;
    }
    if (vibrato[f] != vibratoInput) {
      vibratoInput = vibrato[f];
      twelfths[vibratos] = vibrato[f] / 12.0;
      vibratoFrame[vibratos++] = f;
    }
  }
  fast_math::sinCosEach(angles, pans, sines, cosines);
  fast_math::exp2Each(twelfths, vibratos, factors);
  int p = 0, v = 0;
  for (int f = 0; f < frames; ++f) {
    inputs.tremolo = tremolo[f];
    inputs.timbreSweep = timbreSweep[f];
    inputs.vibrato = vibrato[f];
    if (p < pans && panFrame[p] == f) {
      inputs.panSin = sines[p];
      inputs.panCos = cosines[p++];
    }
    if (v < vibratos && vibratoFrame[v] == f) inputs.vibratoFactor = factors[v++];
    out[f] = inputs;
  }
}

// ---------------------------------------------------------------- voice

void DSFSynthVoice::applySettings(DSFOscillator& osc, const DSFSynthSettings& s, float detuneSign) {
  const int rate = osc.sampleRate;
  osc.tuningMultiplier.setTarget(s.tuning440 / 440.0f, rate, kGlideMs);
  osc.octaveShift.setTarget(s.pitchBendOctaves, rate, kGlideMs);
  osc.brightness.setTarget(s.brightness, rate, kGlideMs);
  osc.setModToCarrierRatio(s.modToCarrierRatio, s.integerRatio);
  osc.detuneCents.setTarget(detuneSign * s.detuneCents, rate, kGlideMs);
}

DSFSynthVoice::DSFSynthVoice(int rate, ASDREnvSettings amp, DSFSynthSettings s) : IVoice(rate, amp) {
  osc1.prepareForPlay(rate);
  applySettings(osc1, s, 1.0f);
  osc2.prepareForPlay(rate);
  applySettings(osc2, s, -1.0f);
  secondOscOn = false;
  for (int i = 0; i < kLFOCount; ++i) lfos[i] = s.lfos[i];
  if (lfos[kWaveSweep]) lfos[kWaveSweep]->randomizePhase(&modShiftPhase);
  modEnv.updateFromSettings(s.modEnv, rate);
}

void DSFSynthVoice::beginAttack() {
  ampEnv.prepareForPlay();
  ampEnv.beginAttack();
  modEnv.prepareForPlay();
  modEnv.beginAttack();
  for (DSFOscillator* osc : {&osc1, &osc2}) {
    osc->initCarrierFreq(frequency);
    osc->carrierPhase = 0.0f;
    osc->modPhase = 0.0f;
  }
  secondOscOn = false;
}

void DSFSynthVoice::beginRelease() {
  ampEnv.beginRelease();
  modEnv.beginRelease();
}

// Once per voice and frame; inlined where the block is controlled.
inline float DSFSynthVoice::advanceWaveSweep() {
  LFO* waveSweep = lfos[kWaveSweep];
  float modShift;
  if (frame && frame->waveSweep.source == waveSweep) {
    modShift = waveSweep->oscillateShared(frame->waveSweep, &modShiftPhase);
    waveSweep->incPhaseShared(frame->waveSweep, &modShiftPhase);
  } else {
    modShift = waveSweep->oscillate(false, &modShiftPhase);
    waveSweep->incPhase(&modShiftPhase);
  }
  return modShift;
}

float DSFSynthVoice::velocityFactor() {
  if (velocityLevel != velocityKey_ || maxVelocity != maxVelocityKey_) {
    velocityKey_ = velocityLevel;
    maxVelocityKey_ = maxVelocity;
    velocityFactor_ = velocityLevel / maxVelocity;
  }
  return velocityFactor_;
}

void DSFSynthVoice::takeShiftFactors(const float* modShift, const double* factors, int frames) {
  // modShiftFactor frame by frame gives 2^shift for every frame (its cache
  // only saves the work), and leaves the last one cached.
  if (frames > 0) {
    modShiftKey_ = modShift[frames - 1];
    modShiftFactor_ = factors[frames - 1];
  }
}

double DSFSynthVoice::modShiftFactor(float modShift) {
  // Once for both oscillators.
  if (!(modShift == modShiftKey_)) {
    modShiftKey_ = modShift;
    modShiftFactor_ = fast_math::exp2(modShift);
  }
  return modShiftFactor_;
}

void DSFSynthVoice::takeUpDetune() { secondOscOn = secondOscOn || osc1.detuneCents.level != 0.0f; }

void DSFSynthVoice::controlFrame(const DSFFrameInputs& in, float modShift, DSFVoiceFrame* out) {
  const float e = ampEnv.getLinAndInc();
  const float m = modEnv.getLinAndInc();
  takeUpDetune();
  float ampFactor, brightFactor;
  frameFactors(1.0 - in.tremolo, 1.0 - in.timbreSweep, e, m, velocityFactor(), &ampFactor, &brightFactor);
  const double shiftFactor = modShiftFactor(modShift);

  osc1.vibratoInput(in.vibrato, in.vibratoFactor);
  osc1.modFreqModInput(modShift, shiftFactor);
  out->sounds1 = osc1.sumEntry(osc1.carrierPhase, osc1.modPhase, ampFactor, brightFactor, &out->sum1);
  osc1.incPhase();
  osc1.updateGradualSettings();

  osc2.vibratoInput(in.vibrato, in.vibratoFactor);
  osc2.modFreqModInput(modShift, shiftFactor);
  // Without detune the right channel carries the left oscillator's output.
  // The right oscillator still runs in step with the left one, so that detune
  // switched on later continues the right channel's wave where it stands.
  out->own2 = secondOscOn;
  out->sounds2 = secondOscOn && osc2.sumEntry(osc2.carrierPhase, osc2.modPhase, ampFactor, brightFactor, &out->sum2);
  if (!secondOscOn) osc2.followUnheard(ampFactor);
  osc2.incPhase();
  osc2.updateGradualSettings();
}

void DSFSynthVoice::addPhaseLanes(PhaseLanes* lanes) {
  leftLanes_ = osc1.addPhaseLanes(lanes);
  rightLanes_ = osc2.addPhaseLanes(lanes);
  entriesAwaitPhases_ = false;
}

void DSFSynthVoice::addSteadyLanes(PhaseLanes* lanes) {
  leftLanes_ = osc1.addHeldPhaseLanes(lanes);
  rightLanes_ = osc2.stepsAsHeld(osc1) ? leftLanes_ : osc2.addHeldPhaseLanes(lanes);
  entriesAwaitPhases_ = false;
}

bool DSFSynthVoice::frequenciesHold(float vibrato, const float* modShift, int frames, bool shiftsRepeat) const {
  // Heard or not, the right oscillator takes up changed frequencies as the
  // left one does, so both caches must be fresh. The inputs must stay at
  // the values both oscillators hold.
  if (frames < 1 || !osc1.frequenciesHold(vibrato, modShift[0]) || !osc2.frequenciesHold(vibrato, modShift[0]))
    return false;
  if (shiftsRepeat) return true;
  const float shift = modShift[0];
  for (int f = 1; f < frames; ++f)
    if (!(modShift[f] == shift)) return false;
  return true;
}

bool DSFSynthVoice::levelsHold() const {
  return osc1.amplitude.step == 0.0f && osc1.brightness.step == 0.0f && osc2.amplitude.step == 0.0f &&
         osc2.brightness.step == 0.0f;
}

namespace {
// Whether every value of the block has the first one's bits, so that what
// is formed from them is the first frame's too.
template <class T>
bool allAsFirst(const T* values, int frames) {
  return frames < 2 || std::memcmp(values, values + 1, sizeof(T) * static_cast<size_t>(frames - 1)) == 0;
}
}  // namespace

bool DSFSynthVoice::steadyFactors(const double* keepAmp, const double* keepBright, bool keepsHold, int frames,
                                  float* ampFactor, float* brightFactor) {
  // An envelope that sustains gives its level in every frame.
  const bool ampHolds = ampEnv.holdSustain(), modHolds = modEnv.holdSustain();
  float e[ISynth::kMaxBlockFrames], m[ISynth::kMaxBlockFrames];
  if (!ampHolds) ampEnv.getLinAndIncInto(e, frames);
  if (!modHolds) modEnv.getLinAndIncInto(m, frames);
  // The detune rests, so what the first frame decides holds for the block.
  takeUpDetune();
  const double velocity = velocityFactor();
  if (keepsHold && ampHolds && modHolds) {
    frameFactors(keepAmp[0], keepBright[0], ampEnv.level, modEnv.level, velocity, &ampFactor[0], &brightFactor[0]);
    return true;
  }
  if (ampHolds) std::fill(e, e + frames, ampEnv.level);
  if (modHolds) std::fill(m, m + frames, modEnv.level);
  for (int f = 0; f < frames; ++f)
    frameFactors(keepAmp[f], keepBright[f], e[f], m[f], velocity, &ampFactor[f], &brightFactor[f]);
  return false;
}

template <class Batch>
void DSFSynthVoice::controlMovingBlock(const DSFBlockInputs& block, const float* modShift, const double* shiftFactor,
                                       int frames, PhaseLanes* lanes, Batch* sums) {
  // The envelopes and the shift factors depend on nothing else of the
  // frame: taken for the whole block first, their steps overlap.
  float e[ISynth::kMaxBlockFrames], m[ISynth::kMaxBlockFrames];
  ampEnv.getLinAndIncInto(e, frames);
  modEnv.getLinAndIncInto(m, frames);
  takeShiftFactors(modShift, shiftFactor, frames);
  if (osc1.settingsRest() && osc2.settingsRest()) {
    controlRestingBlock(block, modShift, shiftFactor, e, m, frames, lanes, sums);
    return;
  }
  const DSFFrameInputs* in = block.frames;
  auto entryIndex = [sums](bool sounds, const DSFSumEntry& entry) {
    return sounds ? static_cast<int16_t>(sums->add(entry)) : kSilent;
  };
  const double velocity = velocityFactor();
  for (int f = 0; f < frames; ++f) {
    takeUpDetune();
    float ampFactor, brightFactor;
    frameFactors(1.0 - in[f].tremolo, 1.0 - in[f].timbreSweep, e[f], m[f], velocity, &ampFactor, &brightFactor);
    DSFSumEntry entry;
    // Each oscillator as in controlFrame, its phase step taken by the lanes
    // at the period incPhase would use now.
    osc1.vibratoInput(in[f].vibrato, in[f].vibratoFactor);
    osc1.modFreqModInput(modShift[f], shiftFactor[f]);
    sum1Index_[f] = entryIndex(osc1.sumEntry(0.0f, 0.0f, ampFactor, brightFactor, &entry), entry);
    osc1.setLanePeriods(lanes, leftLanes_, f);
    osc1.updateGradualSettings();

    osc2.vibratoInput(in[f].vibrato, in[f].vibratoFactor);
    osc2.modFreqModInput(modShift[f], shiftFactor[f]);
    if (secondOscOn) {
      sum2Index_[f] = entryIndex(osc2.sumEntry(0.0f, 0.0f, ampFactor, brightFactor, &entry), entry);
    } else {
      sum2Index_[f] = kSameAsLeft;
      osc2.followUnheard(ampFactor);
    }
    osc2.setLanePeriods(lanes, rightLanes_, f);
    osc2.updateGradualSettings();
  }
  blockFrames_ = frames;
  entriesAwaitPhases_ = true;
}

template <class Batch>
void DSFSynthVoice::controlRestingBlock(const DSFBlockInputs& in, const float* modShift, const double* shiftFactor,
                                        const float* e, const float* m, int frames, PhaseLanes* lanes, Batch* sums) {
  // The detune rests, so what the first frame decides holds for the block.
  takeUpDetune();
  const double velocity = velocityFactor();
  float ampFactor[ISynth::kMaxBlockFrames], brightFactor[ISynth::kMaxBlockFrames];
  for (int f = 0; f < frames; ++f)
    frameFactors(in.keepAmp[f], in.keepBright[f], e[f], m[f], velocity, &ampFactor[f], &brightFactor[f]);
  const DSFOscillator::BlockInputs inputs{in.vibrato, in.vibratoFactor, modShift, shiftFactor, ampFactor, brightFactor};
  const DSFSumRun left = sums->appendRun(frames);
  const int kept1 = osc1.restingBlock(inputs, frames, true, lanes, leftLanes_, left, sum1Index_);
  sums->truncate(left.first + kept1);
  leftRun_ = kept1 == frames ? left.first : kSilent;
  if (secondOscOn) {
    const DSFSumRun right = sums->appendRun(frames);
    const int kept2 = osc2.restingBlock(inputs, frames, true, lanes, rightLanes_, right, sum2Index_);
    sums->truncate(right.first + kept2);
    rightRun_ = kept2 == frames ? right.first : kSilent;
  } else {
    osc2.restingBlock(inputs, frames, false, lanes, rightLanes_, left, nullptr);
    std::fill(sum2Index_, sum2Index_ + frames, kSameAsLeft);
    rightRun_ = kSameAsLeft;
  }
  blockFrames_ = frames;
  entriesAwaitPhases_ = true;
}

template <class Batch>
void DSFSynthVoice::takeLanePhases(const PhaseLanes& lanes, Batch* sums) {
  if (entriesAwaitPhases_) {
    const float* carrier1 = lanes.history(leftLanes_);
    const float* mod1 = lanes.history(leftLanes_ + 1);
    const float* carrier2 = lanes.history(rightLanes_);
    const float* mod2 = lanes.history(rightLanes_ + 1);
    // Entries in a row take their phases as a row.
    if (leftRun_ >= 0) {
      sums->setPhaseRun(leftRun_, carrier1, mod1, blockFrames_);
    } else {
      for (int f = 0; f < blockFrames_; ++f)
        if (sum1Index_[f] >= 0) sums->setPhases(sum1Index_[f], carrier1[f], mod1[f]);
    }
    if (rightRun_ >= 0) {
      sums->setPhaseRun(rightRun_, carrier2, mod2, blockFrames_);
    } else {
      for (int f = 0; f < blockFrames_; ++f)
        if (sum2Index_[f] >= 0) sums->setPhases(sum2Index_[f], carrier2[f], mod2[f]);
    }
    entriesAwaitPhases_ = false;
  }
  osc1.takeLanePhases(lanes, leftLanes_);
  osc2.takeLanePhases(lanes, rightLanes_);
}

void DSFSynthVoice::mix(const DSFFrameInputs& in, float out1, float out2, double* left, double* right) const {
  const bool mirrored = panMirrored();
  *left += out1 * (mirrored ? in.panSin : in.panCos);
  *right += out2 * (mirrored ? in.panCos : in.panSin);
}

void DSFSynthVoice::mixBlock(const float* results, const double* panCos, const double* panSin, double* left,
                             double* right) const {
  const bool mirrored = panMirrored();
  const double* toLeft = mirrored ? panSin : panCos;
  const double* toRight = mirrored ? panCos : panSin;
  if (leftRun_ >= 0 && (rightRun_ >= 0 || rightRun_ == kSameAsLeft)) {
    // Every frame sounds, its results in a row.
    const float* out1 = results + leftRun_;
    const float* out2 = rightRun_ == kSameAsLeft ? out1 : results + rightRun_;
    for (int f = 0; f < blockFrames_; ++f) {
      left[f] += out1[f] * toLeft[f];
      right[f] += out2[f] * toRight[f];
    }
    return;
  }
  for (int f = 0; f < blockFrames_; ++f) {
    const int i1 = leftRun_ >= 0 ? leftRun_ + f : sum1Index_[f];
    const int i2 = rightRun_ >= 0 ? rightRun_ + f : sum2Index_[f];
    const float out1 = i1 >= 0 ? results[i1] : 0.0f;
    const float out2 = i2 == kSameAsLeft ? out1 : (i2 >= 0 ? results[i2] : 0.0f);
    left[f] += out1 * toLeft[f];
    right[f] += out2 * toRight[f];
  }
}

void DSFSynthVoice::processVoice(double* left, double* right) {
  if (ampEnv.isDone()) return;
  DSFFrameValues own;
  DSFFrameValues* values = frame;
  if (!values) {
    values = &own;
    own.update(lfos);
  }
  const float modShift = advanceWaveSweep();
  DSFVoiceFrame f;
  controlFrame(values->inputs, modShift, &f);
  DSFSumBatch<2> sums;
  if (f.sounds1) sums.add(f.sum1);
  if (f.sounds2) sums.add(f.sum2);
  float out[2] = {0.0f, 0.0f};
  sums.evaluate(out);
  const float out1 = f.sounds1 ? out[0] : 0.0f;
  const float out2 = !f.own2 ? out1 : (f.sounds2 ? out[f.sounds1 ? 1 : 0] : 0.0f);
  mix(values->inputs, out1, out2, left, right);
}

// ---------------------------------------------------------------- synth

DSFSynth::DSFSynth() {
  masterGain.initalize(0.8f);
  ampEnvSettings = {5, 5, 1.0f, 1200};
  settingsChanged = true;
  tempoBpm.initalize(120.0f);

  // Tremolo and timbre sweep scale down from 1, so they run 0..amount.
  for (int i : {kTremolo, kTimbreSweep}) {
    lfo[i].bipolar = false;
    lfo[i].flipRamps = true;
  }
  for (int i = 0; i < kLFOCount; ++i) lfo[i].cyclesPerBeat = 0.5f;
  lfo[kVibrato].setTempoCyclesPerBeat(tempoBpm.level, 4.0f);

  delay.setDelay_mSec(0.0f);
  delay.setFeedback(0.5f);

  settings.modEnv = {5, 5, 1.0f, 1200};
  settings.tuning440 = 440.0f;
  settings.pitchBendOctaves = 0.0f;
  settings.detuneCents = 0.0f;
  settings.brightness = 0.5f;
  settings.modToCarrierRatio = 1.0f;
  settings.integerRatio = false;
  for (int i = 0; i < kLFOCount; ++i) settings.lfos[i] = &lfo[i];
}

void DSFSynth::prepareForPlay(int rate) {
  // The LFOs take the rate first (each new voice draws its wave-sweep phase
  // from the LFO's period), then the voices are built aside and the delay
  // takes its storage whole or not at all: a failed allocation puts the
  // LFOs back and leaves the engine as it was.
  LFO lfoBefore[kLFOCount];
  std::copy(std::begin(lfo), std::end(lfo), lfoBefore);
  for (LFO& l : lfo) l.prepareForPlay(rate);
  VoicePool pool;
  try {
    pool = buildVoices(rate);
    delay.prepareForPlay(rate, maxDelayMs);
  } catch (...) {
    std::copy(std::begin(lfoBefore), std::end(lfoBefore), lfo);
    throw;
  }
  sampleRate = rate;
  installVoices(std::move(pool));
}

void DSFSynth::setFineTuning440(float hz) {
  settings.tuning440 = hz;
  settingsChanged = true;
}

void DSFSynth::pitchBend(float octaves) {
  settings.pitchBendOctaves = octaves;
  settingsChanged = true;
}

std::unique_ptr<IVoice> DSFSynth::makeVoice(int rate) {
  auto voice = std::make_unique<DSFSynthVoice>(rate, ampEnvSettings, settings);
  voice->frame = &frame_;
  return voice;
}

void DSFSynth::setMasterGain(float gain) { masterGain.setTarget(gain, sampleRate, kGlideMs); }

void DSFSynth::setTempoBpm(float bpm) { tempoBpm.setTarget(bpm, sampleRate, kGlideMs); }

void DSFSynth::setLFOAmount(int index, float amount) {
  if (index < 0 || index >= kLFOCount) return;
  lfo[index].amplitude.setTarget(amount, lfo[index].sampleRate, kGlideMs);
}

void DSFSynth::setLFOCyclesPerBeat(int index, float cycles) {
  if (index < 0 || index >= kLFOCount) return;
  lfo[index].setTempoCyclesPerBeat(tempoBpm.level, cycles);
}

void DSFSynth::updateSynthComponents() {
  masterGain.incLevel();
  tempoBpm.incLevel();
  for (int k : kSharedLFOs) {
    // oscillate(false, &phase) and incPhase() through the terms of the
    // frame, which form the LFO's frequency once instead of twice.
    LFO* l = &lfo[k];
    l->setTempo(tempoBpm.level);
    LFO::SharedFrame terms;
    l->beginSharedFrame(&terms);
    l->oscillateShared(terms, &l->phase);
    l->incPhaseShared(terms, &l->phase);
    l->updateGradualSettings();
  }
  // The wave sweep is evaluated per voice with each voice's own phase.
  lfo[kWaveSweep].setTempo(tempoBpm.level);
  lfo[kWaveSweep].updateGradualSettings();
  lfo[kWaveSweep].beginSharedFrame(&frame_.waveSweep);
  LFO* const lfos[kLFOCount] = {&lfo[0], &lfo[1], &lfo[2], &lfo[3], &lfo[4]};
  frame_.update(lfos);
}

void DSFSynth::updateVoice(IVoice* voice) {
  auto* v = static_cast<DSFSynthVoice*>(voice);
  v->ampEnv.updateFromSettings(ampEnvSettings, sampleRate);
  v->modEnv.updateFromSettings(settings.modEnv, sampleRate);
  DSFSynthVoice::applySettings(v->osc1, settings, 1.0f);
  DSFSynthVoice::applySettings(v->osc2, settings, -1.0f);
}

void DSFSynth::afterEffects(double* left, double* right) { delay.processAudio(left, right); }

// ---------------------------------------------------------------- blocks

void DSFSynth::controlVoiceFrame(DSFSynthVoice* v, int f, float modShift) {
  DSFVoiceFrame out;
  v->controlFrame(frameInputs_[f], modShift, &out);
  v->sum1Index_[f] = out.sounds1 ? static_cast<int16_t>(sums_.add(out.sum1)) : DSFSynthVoice::kSilent;
  v->sum2Index_[f] = !out.own2 ? DSFSynthVoice::kSameAsLeft
                     : out.sounds2 ? static_cast<int16_t>(sums_.add(out.sum2))
                                   : DSFSynthVoice::kSilent;
  v->blockFrames_ = f + 1;
}

void DSFSynth::controlFramesInOrder(int frames) {
  for (int f = 0; f < frames; ++f) {
    // ISynth::process up to the voices' sums.
    frameRan_[f] = hasActiveVoices;
    if (hasActiveVoices) {
      updateSynthComponents();
      frameInputs_[f] = frame_.inputs;
      hasActiveVoices = false;
      int highest = 0;
      const int last = std::min(maxActiveVoice, static_cast<int>(voices.size()) - 1);
      for (int i = 0; i <= last; ++i) {
        auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
        if (v->ampEnv.isDone()) continue;
        hasActiveVoices = true;
        if (settingsChanged) updateVoice(v);
        const float modShift = v->advanceWaveSweep();
        controlVoiceFrame(v, f, modShift);
        highest = i;
      }
      maxActiveVoice = highest;
      settingsChanged = false;
    }
    frameGain_[f] = masterGain.level;
  }
}

void DSFSynth::applyPendingSettings() {
  // Frame by frame, a frame that finds a voice sounding pushes the settings
  // into every sounding voice before its own work; nothing else in the frame
  // reads what they change.
  if (!settingsChanged || !hasActiveVoices) return;
  const int last = std::min(maxActiveVoice, static_cast<int>(voices.size()) - 1);
  bool anySounds = false;
  for (int i = 0; i <= last; ++i) {
    IVoice* v = voices[static_cast<size_t>(i)].get();
    if (v->ampEnv.isDone()) continue;
    updateVoice(v);
    anySounds = true;
  }
  if (anySounds) settingsChanged = false;
}

bool DSFSynth::voicesSoundThrough(int frames) const {
  if (!hasActiveVoices) return false;
  const int last = std::min(maxActiveVoice, static_cast<int>(voices.size()) - 1);
  // With none sounding the frames would find the pool silent and stop the
  // shared components: only frame by frame does that.
  bool anySounds = false;
  for (int i = 0; i <= last; ++i) {
    const Envelope& env = voices[static_cast<size_t>(i)]->ampEnv;
    if (env.isDone()) continue;
    if (!env.soundsThrough(frames)) return false;
    anySounds = true;
  }
  return anySounds;
}

void DSFSynth::runSharedFrame(int f, int last) {
  frameRan_[f] = true;
  updateSynthComponents();
  frameInputs_[f] = frame_.inputs;
  if (sweepCount_ > 0) {
    // What every voice's advanceWaveSweep does in turn, for all at once.
    float shifts[kBlockVoices];
    lfo[kWaveSweep].oscillateSharedEach(frame_.waveSweep, sweepPhases_, sweepCount_, shifts);
    for (int k = 0; k < sweepCount_; ++k) modShift_[sweepVoice_[k]][f] = shifts[k];
    PhaseLanes::stepEach(sweepPhases_, sweepCount_, static_cast<float>(lfo[kWaveSweep].sampleRate),
                         frame_.waveSweep.periodSamples);
  } else {
    for (int i = 0; i <= last; ++i) {
      auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
      if (!v->ampEnv.isDone()) modShift_[i][f] = v->advanceWaveSweep();
    }
  }
  frameGain_[f] = masterGain.level;
}

bool DSFSynth::voicesShareWaveSweep(int last) const {
  for (int i = 0; i <= last; ++i) {
    const auto* v = static_cast<const DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (!v->ampEnv.isDone() && (v->frame != &frame_ || v->lfos[kWaveSweep] != &lfo[kWaveSweep])) return false;
  }
  return true;
}

void DSFSynth::gatherSweepPhases(int last) {
  sweepCount_ = 0;
  if (!voicesShareWaveSweep(last)) return;
  for (int i = 0; i <= last; ++i) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (v->ampEnv.isDone()) continue;
    sweepVoice_[sweepCount_] = i;
    sweepPhases_[sweepCount_++] = v->modShiftPhase;
  }
}

void DSFSynth::scatterSweepPhases() {
  for (int k = 0; k < sweepCount_; ++k)
    static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(sweepVoice_[k])].get())->modShiftPhase = sweepPhases_[k];
  sweepCount_ = 0;
}

bool DSFSynth::lfosRestSilent(int last) const {
  if (!lfosRest(last)) return false;
  for (const LFO& l : lfo)
    if (!l.restsSilent()) return false;
  return true;
}

void DSFSynth::stepLFOPhases(const LFO::SharedFrame* terms, int steps, int last, int* sweepLane) {
  lfoLanes_.clear();
  for (int k = 0; k < 4; ++k) {
    LFO& l = lfo[kSharedLFOs[k]];
    lfoLanes_.addHeld(l.phase, static_cast<float>(l.sampleRate), terms[k].periodSamples);
  }
  const float sweepRate = static_cast<float>(lfo[kWaveSweep].sampleRate);
  for (int i = 0; i <= last; ++i) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (!v->ampEnv.isDone()) sweepLane[i] = lfoLanes_.addHeld(v->modShiftPhase, sweepRate, frame_.waveSweep.periodSamples);
  }
  lfoLanes_.run(steps);
  for (int k = 0; k < 4; ++k) lfo[kSharedLFOs[k]].phase = lfoLanes_.phase(k);
  for (int i = 0; i <= last; ++i) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (!v->ampEnv.isDone()) v->modShiftPhase = lfoLanes_.phase(sweepLane[i]);
  }
}

void DSFSynth::repeatSilentFrames(int frames, int last) {
  // The first frame ran in full and left every LFO where the next frames
  // leave it too: they read the same outputs, the master gain still
  // glides, and the LFOs' phases step by the periods of the first frame.
  LFO::SharedFrame terms[4];
  for (int k = 0; k < 4; ++k) lfo[kSharedLFOs[k]].beginSharedFrame(&terms[k]);
  int sweepLane[kBlockVoices];
  stepLFOPhases(terms, frames - 1, last, sweepLane);
  for (int i = 0; i <= last; ++i)
    if (!voices[static_cast<size_t>(i)]->ampEnv.isDone())
      std::fill(modShift_[i] + 1, modShift_[i] + frames, modShift_[i][0]);
  for (int f = 1; f < frames; ++f) {
    frameRan_[f] = true;
    // As updateSynthComponents steps them; the tempo rests.
    masterGain.incLevel();
    tempoBpm.incLevel();
    frameInputs_[f] = frameInputs_[0];
    frameGain_[f] = masterGain.level;
  }
}

bool DSFSynth::lfosRest(int last) const {
  if (tempoBpm.step != 0.0f) return false;
  for (const LFO& l : lfo)
    if (!l.settingsRest()) return false;
  // Every voice reads the wave sweep through the frame's shared terms.
  return voicesShareWaveSweep(last);
}

static_assert(LFO::kMaxBlockFrames >= ISynth::kMaxBlockFrames, "an LFO follows every frame of a block but its first");

void DSFSynth::runRestingFrames(int frames, int last) {
  // What updateSynthComponents and the voices' wave sweeps do frame by
  // frame from the second frame on, when nothing but the LFOs' phases and
  // output smoothers moves: the terms of the second frame hold for the
  // rest, and so does each LFO's frequency target (the tempo it is handed
  // rests), so each LFO's wave values for the block are formed at once.
  const int steps = frames - 1;
  LFO::SharedFrame terms[4];
  for (int k = 0; k < 4; ++k) lfo[kSharedLFOs[k]].beginSharedFrame(&terms[k]);
  LFO& sweep = lfo[kWaveSweep];
  sweep.beginSharedFrame(&frame_.waveSweep);
  int sweepLane[kBlockVoices];
  stepLFOPhases(terms, steps, last, sweepLane);
  float outputs[4][kMaxBlockFrames];
  for (int k = 0; k < 4; ++k) lfo[kSharedLFOs[k]].restingWaveValues(terms[k], lfoLanes_.history(k), steps, outputs[k]);
  int readers[kBlockVoices];
  int count = 0;
  for (int i = 0; i <= last; ++i)
    if (!voices[static_cast<size_t>(i)]->ampEnv.isDone()) readers[count++] = i;
  // Frame by frame only the output smoothers, whose glides are chains of
  // dependent steps: the five side by side. The wave sweep steps its
  // smoother, then every voice reads it in turn at a phase of its own.
  // Where every voice hears the smoother's level, only the last voice's
  // values move it, and those are formed for the whole block first; where
  // every voice hears its own value, all of them are, straight into the
  // voices' shifts.
  const bool sweepHeardAlike = count > 0 && sweep.readersHearTheSame();
  const bool sweepHeardOwn = count > 0 && sweep.readersHearTheirOwn();
  float lastValues[kMaxBlockFrames], heard[kMaxBlockFrames];
  if (sweepHeardAlike)
    sweep.restingWaveValues(frame_.waveSweep, lfoLanes_.history(sweepLane[readers[count - 1]]), steps, lastValues);
  if (sweepHeardOwn)
    for (int k = 0; k < count; ++k)
      sweep.restingWaveValues(frame_.waveSweep, lfoLanes_.history(sweepLane[readers[k]]), steps,
                              modShift_[readers[k]] + 1);
  for (int s = 0; s < steps; ++s) {
    for (int k = 0; k < 4; ++k) outputs[k][s] = lfo[kSharedLFOs[k]].followRestingValue(outputs[k][s]);
    if (sweepHeardAlike) {
      auto phaseOf = [&](int k) { return lfoLanes_.history(sweepLane[readers[k]])[s]; };
      heard[s] = sweep.readersFollowResting(frame_.waveSweep, lastValues[s], count, phaseOf);
      continue;
    }
    if (sweepHeardOwn) {
      sweep.readersFollowRestingOwn(count, [&](int k) { return modShift_[readers[k]][s + 1]; });
      continue;
    }
    float phases[kBlockVoices], shifts[kBlockVoices];
    for (int k = 0; k < count; ++k) phases[k] = lfoLanes_.history(sweepLane[readers[k]])[s];
    sweep.updateGradualSettings();
    sweep.oscillateSharedEach(frame_.waveSweep, phases, count, shifts);
    for (int k = 0; k < count; ++k) modShift_[readers[k]][s + 1] = shifts[k];
  }
  if (sweepHeardAlike)
    for (int k = 0; k < count; ++k) std::copy(heard, heard + steps, modShift_[readers[k]] + 1);
  frame_.updateEach(outputs[0], outputs[1], outputs[2], outputs[3], steps, frameInputs_ + 1);
  for (int f = 1; f < frames; ++f) {
    frameRan_[f] = true;
    masterGain.incLevel();
    tempoBpm.incLevel();
    frameGain_[f] = masterGain.level;
  }
}

const double* DSFSynth::shiftFactorsOf(int voice, int frames) {
  // A wave sweep whose smoothed output every voice reads alike gives all
  // voices the same shifts: their factors are formed once.
  const size_t bytes = sizeof(float) * static_cast<size_t>(frames);
  if (shiftFactorsFor_ >= 0 && std::memcmp(modShift_[shiftFactorsFor_], modShift_[voice], bytes) == 0)
    return shiftFactors_;
  fast_math::exp2Each(modShift_[voice], frames, shiftFactors_);
  shiftFactorsFor_ = voice;
  return shiftFactors_;
}

void DSFSynth::controlVoicesInTurn(int frames) {
  const int last = std::min(maxActiveVoice, static_cast<int>(voices.size()) - 1);
  // No voice starts or ends inside the block, so the same voices sound in
  // every frame. What they share moves frame by frame: the LFOs, and the
  // wave sweep, whose one output smoother every voice retargets in turn.
  int highest = 0;
  for (int i = 0; i <= last; ++i)
    if (!voices[static_cast<size_t>(i)]->ampEnv.isDone()) highest = i;
  runSharedFrame(0, last);
  int f = 1;
  const bool silent = frames > 1 && lfosRestSilent(last);
  if (silent) {
    repeatSilentFrames(frames, last);
    f = frames;
  } else if (frames > 1 && lfosRest(last)) {
    runRestingFrames(frames, last);
    f = frames;
  }
  if (f < frames) {
    // The voices' wave-sweep phases are held side by side through the rest.
    gatherSweepPhases(last);
    for (; f < frames; ++f) runSharedFrame(f, last);
    scatterSweepPhases();
  }
  hasActiveVoices = true;
  maxActiveVoice = highest;
  // The rest of each voice's work depends on the voice alone. The vibrato
  // is the same for every voice: whether it holds through the block is
  // asked once.
  bool vibratoHolds = true;
  for (int f = 1; f < frames; ++f) vibratoHolds = vibratoHolds && frameInputs_[f].vibrato == frameInputs_[0].vibrato;
  const DSFBlockInputs block = blockInputs(frames);
  lanes_.clear();
  steadyLanes_.clear();
  shiftFactorsFor_ = -1;
  int steady[kBlockVoices];
  bool isSteady[kBlockVoices];
  int steadyCount = 0;
  for (int i = 0; i <= last; ++i) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (v->ampEnv.isDone()) continue;
    isSteady[i] =
        vibratoHolds && v->frequenciesHold(frameInputs_[0].vibrato, modShift_[i], frames, silent) && v->levelsHold();
    if (isSteady[i]) {
      v->addSteadyLanes(&steadyLanes_);
      steady[steadyCount++] = i;
    } else {
      v->addPhaseLanes(&lanes_);
      v->controlMovingBlock(block, modShift_[i], shiftFactorsOf(i, frames), frames, &lanes_, &sums_);
    }
  }
  lanes_.run(frames);
  steadyLanes_.run(frames);
  for (int i = 0; i <= last; ++i) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(i)].get());
    if (!v->ampEnv.isDone()) v->takeLanePhases(isSteady[i] ? steadyLanes_ : lanes_, &sums_);
  }
  if (steadyCount > 0) controlSteadyVoices(steady, steadyCount, frames);
}

DSFBlockInputs DSFSynth::blockInputs(int frames) {
  for (int f = 0; f < frames; ++f) {
    keepAmp_[f] = 1.0 - frameInputs_[f].tremolo;
    keepBright_[f] = 1.0 - frameInputs_[f].timbreSweep;
    vibrato_[f] = frameInputs_[f].vibrato;
    vibratoFactor_[f] = frameInputs_[f].vibratoFactor;
  }
  return {frameInputs_, keepAmp_, keepBright_, vibrato_, vibratoFactor_};
}

void DSFSynth::controlSteadyVoices(const int* steady, int count, int frames) {
  const double* const keepAmp = keepAmp_;
  const double* const keepBright = keepBright_;
  const bool keepsHold = allAsFirst(keepAmp, frames) && allAsFirst(keepBright, frames);
  for (int k = 0; k < count; ++k) {
    auto* v = static_cast<DSFSynthVoice*>(voices[static_cast<size_t>(steady[k])].get());
    float ampFactor[kMaxBlockFrames], brightFactor[kMaxBlockFrames];
    bool factorsHold = v->steadyFactors(keepAmp, keepBright, keepsHold, frames, ampFactor, brightFactor);
    // Each oscillator's block as a run where every frame sounds, else as
    // entries of the batch, which take the factors frame by frame.
    auto steadySums = [&](const DSFOscillator& osc, int lane, int16_t* index) {
      const int first = addSteadyRun(osc, ampFactor, brightFactor, factorsHold, lane, frames);
      if (first >= 0) return first;
      if (factorsHold) {
        std::fill(ampFactor + 1, ampFactor + frames, ampFactor[0]);
        std::fill(brightFactor + 1, brightFactor + frames, brightFactor[0]);
        factorsHold = false;
      }
      const DSFSumRun run = sums_.appendRun(frames);
      const int kept = osc.steadyEntries(ampFactor, brightFactor, steadyLanes_, lane, lane + 1, frames, run, index);
      sums_.truncate(run.first + kept);
      return kept == frames ? run.first : static_cast<int>(DSFSynthVoice::kSilent);
    };
    v->leftRun_ = steadySums(v->osc1, v->leftLanes_, v->sum1Index_);
    if (v->secondOscOn) {
      v->rightRun_ = steadySums(v->osc2, v->rightLanes_, v->sum2Index_);
    } else {
      std::fill(v->sum2Index_, v->sum2Index_ + frames, DSFSynthVoice::kSameAsLeft);
      v->rightRun_ = DSFSynthVoice::kSameAsLeft;
    }
    v->blockFrames_ = frames;
  }
}

int DSFSynth::addSteadyRun(const DSFOscillator& osc, const float* ampFactor, const float* brightFactor,
                           bool factorsHold, int lane, int frames) {
  const int first = (runsFrom_ - frames) / kRunAlignment * kRunAlignment;
  PendingRun& run = runs_[runCount_];
  if (!osc.steadyRun(ampFactor, brightFactor, factorsHold, steadyLanes_, lane, lane + 1, frames, runA_ + first,
                     runAmp_ + first, &run.in))
    return -1;
  run.count = frames;
  run.first = first;
  ++runCount_;
  runsFrom_ = first;
  return first;
}

void DSFSynth::processBlock(double* left, double* right, int frames) {
  if (frames > kMaxBlockFrames || static_cast<int>(voices.size()) > kBlockVoices) {
    ISynth::processBlock(left, right, frames);
    return;
  }
  sums_.clear();
  runCount_ = 0;
  runsFrom_ = kResultRoom;
  for (auto& voice : voices) {
    auto* v = static_cast<DSFSynthVoice*>(voice.get());
    v->blockFrames_ = 0;
    v->leftRun_ = DSFSynthVoice::kSilent;
    v->rightRun_ = DSFSynthVoice::kSilent;
  }
  // The settings reach the voices before the block's way is chosen: they
  // may end a voice's envelope within it.
  applyPendingSettings();
  if (voicesSoundThrough(frames))
    controlVoicesInTurn(frames);
  else
    controlFramesInOrder(frames);

  sumEvaluator(sums_.inputs(), sums_.size(), results_);
  for (int k = 0; k < runCount_; ++k) sumRunEvaluator(runs_[k].in, runs_[k].count, results_ + runs_[k].first);

  // Voice by voice over the block: each frame still adds its voices in
  // index order, as process does.
  double l[kMaxBlockFrames], r[kMaxBlockFrames], panCos[kMaxBlockFrames], panSin[kMaxBlockFrames];
  for (int f = 0; f < frames; ++f) {
    l[f] = 0.0;
    r[f] = 0.0;
    panCos[f] = frameInputs_[f].panCos;
    panSin[f] = frameInputs_[f].panSin;
  }
  for (auto& voice : voices) static_cast<const DSFSynthVoice*>(voice.get())->mixBlock(results_, panCos, panSin, l, r);
  for (int f = 0; f < frames; ++f) {
    afterEffects(&l[f], &r[f]);
    left[f] = l[f] * frameGain_[f];
    right[f] = r[f] * frameGain_[f];
  }
}

void DSFSynth::loadPresetPurcussion() {
  masterGain.setTarget(0.9f, sampleRate, kGlideMs);
  settings.brightness = 1.0f;
  settings.modToCarrierRatio = 1.4142135f;
  settings.integerRatio = false;
  ampEnvSettings = {1, 250, 0.0f, 5};
  settings.modEnv = {0, 200, 0.0f, 5};
  settingsChanged = true;
  for (LFO& l : lfo) l.amplitude.setTarget(0.0f, l.sampleRate, kGlideMs);
  delay.setDelay_mSec(0.0f);
}

}  // namespace QD_ENGINE_VARIANT
