#include "SubtractiveSynth.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {
constexpr int kGlideMs = 5;
}

inline namespace QD_ENGINE_VARIANT {

SubSynthVoice::SubSynthVoice(int rate, ASDREnvSettings amp, SubSynthSettings s)
    : IVoice(rate, amp), oscs{s.oscs[0], s.oscs[1]}, lfos{s.lfos[0], s.lfos[1], s.lfos[2]} {
  filter.prepareForPlay(rate);
  filterEnv.updateFromSettings(s.filterEnv, rate);
  filter.updateFromSettings(s.filter);
}

void SubSynthVoice::beginAttack() {
  IVoice::beginAttack();
  filterEnv.prepareForPlay();
  filterEnv.beginAttack();
  filter.prepareForPlay(sampleRate);
  oscPhase[0] = oscPhase[1] = 0.0f;
}

void SubSynthVoice::beginRelease() {
  ampEnv.beginRelease();
  filterEnv.beginRelease();
}

void SubSynthVoice::processVoice(double* left, double* right) {
  if (ampEnv.isDone()) return;
  const float e = ampEnv.getLinAndInc();
  const float k = static_cast<float>(velocityLevel) / maxVelocity;
  // The tremolo LFO is inverted and unipolar (−amount..0) and the sound is
  // multiplied by it directly: silent until its amount is raised.
  const float tremolo = lfos[0]->lastOutput;
  double channel[2];
  for (int n = 0; n < 2; ++n) {
    Oscillator* osc = oscs[n];
    // The oscillators are shared: load this voice's frequency and phase.
    osc->frequency.initalize(frequency);
    osc->phase = oscPhase[n];
    osc->vibratoSemitones = lfos[2]->lastOutput;
    const float s = osc->oscillate(false, &osc->phase);
    osc->incPhase(&oscPhase[n]);
    channel[n] = k * (e * s * tremolo);
  }
  // The filter envelope sweeps the cutoff over four octaves (1/16 at level
  // 0, 1 at level 1), the filter-sweep LFO by up to ±3 octaves.
  const float f = filterEnv.getLinAndInc();
  const float mod = static_cast<float>(std::pow(8.0, static_cast<double>(lfos[1]->lastOutput)) *
                                       std::pow(16.0, static_cast<double>(f) - 1.0));
  filter.setCutoffMod(mod);
  filter.filterStereo(&channel[0], &channel[1]);
  *left += channel[0];
  *right += channel[1];
}

SubtractiveSynth::SubtractiveSynth() {
  masterGain.initalize(0.8f);
  ampEnvSettings = {5, 5, 1.0f, 10};
  settings.filterEnv = {5, 5, 1.0f, 10};
  // The cutoff modulation is set per sample by the voices.
  settings.filter = {8000.0f, 0.5f, 0.0f, 0.0f, 0};
  settings.oscs[0] = &osc1;
  settings.oscs[1] = &osc2;
  for (int i = 0; i < 3; ++i) settings.lfos[i] = &lfo[i];
  osc1.setWaveform(kWaveSquare);
  osc2.setWaveform(kWaveSquare);
  delay.setDelay_mSec(0.0f);
  delay.setFeedback(0.5f);
  lfo[0].inverted = true;
  lfo[0].bipolar = false;
  settingsChanged = true;
}

void SubtractiveSynth::prepareForPlay(int rate) {
  // What allocates first, each step whole or not at all: a failed
  // allocation leaves the synthesizer as it was.
  VoicePool pool = buildVoices(rate);
  delay.prepareForPlay(rate, maxDelayMs);
  sampleRate = rate;
  osc1.prepareForPlay(rate);
  osc2.prepareForPlay(rate);
  for (LFO& l : lfo) l.prepareForPlay(rate);
  installVoices(std::move(pool));
}

std::unique_ptr<IVoice> SubtractiveSynth::makeVoice(int rate) {
  return std::make_unique<SubSynthVoice>(rate, ampEnvSettings, settings);
}

void SubtractiveSynth::setFineTuning440(float hz) {
  osc1.tuningMultiplier.setTarget(hz / 440.0f, osc1.sampleRate, kGlideMs);
  osc2.tuningMultiplier.setTarget(hz / 440.0f, osc2.sampleRate, kGlideMs);
}

void SubtractiveSynth::pitchBend(float octaves) {
  osc1.octaveShift.setTarget(octaves, osc1.sampleRate, kGlideMs);
  osc2.octaveShift.setTarget(octaves, osc2.sampleRate, kGlideMs);
}

void SubtractiveSynth::updateSynthComponents() {
  masterGain.incLevel();
  for (LFO& l : lfo) {
    l.oscillate(false, &l.phase);
    l.incPhase();
    l.updateGradualSettings();
  }
  osc1.updateGradualSettings();
  osc2.updateGradualSettings();
}

void SubtractiveSynth::afterEffects(double* left, double* right) { delay.processAudio(left, right); }

void SubtractiveSynth::updateVoice(IVoice* voice) {
  ISynth::updateVoice(voice);
  auto* v = static_cast<SubSynthVoice*>(voice);
  v->filterEnv.updateFromSettings(settings.filterEnv, sampleRate);
  v->filter.updateFromSettings(settings.filter);
}

void SubtractiveSynth::setWaveType(Waveform w) {
  osc1.setWaveform(w);
  osc2.setWaveform(w);
}

void SubtractiveSynth::setDetune(float cents) {
  osc1.detuneCents.setTarget(cents, osc1.sampleRate, kGlideMs);
  osc2.detuneCents.setTarget(-cents, osc2.sampleRate, kGlideMs);
}

}  // namespace QD_ENGINE_VARIANT
