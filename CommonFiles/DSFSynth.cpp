#include "DSFSynth.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

namespace {
constexpr int kGlideMs = 5;
constexpr double kHalfPi = 1.5707963267948966;
constexpr int kTremolo = 0, kTimbreSweep = 1, kWaveSweep = 2, kVibrato = 3, kPanorama = 4;
constexpr int kLFOCount = 5;

double panAngle(float pan) { return (static_cast<double>(pan) * 0.5 + 0.5) * kHalfPi; }
double vibratoFactorFor(float semitones) { return std::pow(2.0, semitones / 12.0); }
}  // namespace

inline namespace QD_ENGINE_VARIANT {

void DSFFrameValues::update(float pan, float vibrato) {
  if (pan != panInput) {
    panInput = pan;
    const double phi = panAngle(pan);
    panCos = std::cos(phi);
    panSin = std::sin(phi);
  }
  if (vibrato != vibratoInput) {
    vibratoInput = vibrato;
    vibratoFactor = vibratoFactorFor(vibrato);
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

void DSFSynthVoice::processVoice(double* left, double* right) {
  if (ampEnv.isDone()) return;
  const float e = ampEnv.getLinAndInc();
  const float m = modEnv.getLinAndInc();

  const float tremolo = lfos[kTremolo]->lastOutput;
  const float timbreSweep = lfos[kTimbreSweep]->lastOutput;
  const float vibrato = lfos[kVibrato]->lastOutput;
  const float pan = lfos[kPanorama]->lastOutput;
  LFO* waveSweep = lfos[kWaveSweep];
  float modShift;
  if (frame && frame->waveSweep.source == waveSweep) {
    modShift = waveSweep->oscillateShared(frame->waveSweep, &modShiftPhase);
    waveSweep->incPhaseShared(frame->waveSweep, &modShiftPhase);
  } else {
    modShift = waveSweep->oscillate(false, &modShiftPhase);
    waveSweep->incPhase(&modShiftPhase);
  }

  secondOscOn = secondOscOn || osc1.detuneCents.level != 0.0f;

  const double ampShape = (1.0 - tremolo) * e;
  const double brightShape = (1.0 - timbreSweep) * m;
  if (velocityLevel != velocityKey_ || maxVelocity != maxVelocityKey_) {
    velocityKey_ = velocityLevel;
    maxVelocityKey_ = maxVelocity;
    velocityFactor_ = velocityLevel / maxVelocity;
  }
  const double velocity = velocityFactor_;
  const float ampFactor = static_cast<float>(ampShape * velocity);
  const float brightFactor = static_cast<float>(velocity * brightShape);

  const bool shared = frame && frame->vibratoInput == vibrato;
  const double vibratoFactor = shared ? frame->vibratoFactor : vibratoFactorFor(vibrato);

  osc1.vibratoInput(vibrato, vibratoFactor);
  osc1.modFreqModInput(modShift);
  const float out1 = osc1.oscillate(ampFactor, brightFactor, false);
  osc1.incPhase();
  osc1.updateGradualSettings();

  osc2.vibratoInput(vibrato, vibratoFactor);
  osc2.modFreqModInput(modShift);
  // Without detune the right channel carries the left oscillator's output.
  // The right oscillator still runs in step with the left one, so that detune
  // switched on later continues the right channel's wave where it stands.
  float out2 = out1;
  if (secondOscOn)
    out2 = osc2.oscillate(ampFactor, brightFactor, false);
  else
    osc2.followUnheard(ampFactor);
  osc2.incPhase();
  osc2.updateGradualSettings();

  double gainCos, gainSin;
  if (frame && frame->panInput == pan) {
    gainCos = frame->panCos;
    gainSin = frame->panSin;
  } else {
    const double phi = panAngle(pan);
    gainCos = std::cos(phi);
    gainSin = std::sin(phi);
  }
  // Odd notes pan the opposite way.
  if ((note & 1) == 0) {
    *left += out1 * gainCos;
    *right += out2 * gainSin;
  } else {
    *left += out1 * gainSin;
    *right += out2 * gainCos;
  }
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
  voice->osc1.sharedTerms = &frame_.sumTerms;
  voice->osc2.sharedTerms = &frame_.sumTerms;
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
  for (int i : {kTremolo, kTimbreSweep, kVibrato, kPanorama}) {
    LFO& l = lfo[i];
    l.setTempo(tempoBpm.level);
    l.oscillate(false, &l.phase);
    l.incPhase();
    l.updateGradualSettings();
  }
  // The wave sweep is evaluated per voice with each voice's own phase.
  lfo[kWaveSweep].setTempo(tempoBpm.level);
  lfo[kWaveSweep].updateGradualSettings();
  lfo[kWaveSweep].beginSharedFrame(&frame_.waveSweep);
  frame_.update(lfo[kPanorama].lastOutput, lfo[kVibrato].lastOutput);
}

void DSFSynth::updateVoice(IVoice* voice) {
  auto* v = static_cast<DSFSynthVoice*>(voice);
  v->ampEnv.updateFromSettings(ampEnvSettings, sampleRate);
  v->modEnv.updateFromSettings(settings.modEnv, sampleRate);
  DSFSynthVoice::applySettings(v->osc1, settings, 1.0f);
  DSFSynthVoice::applySettings(v->osc2, settings, -1.0f);
}

void DSFSynth::afterEffects(double* left, double* right) { delay.processAudio(left, right); }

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
