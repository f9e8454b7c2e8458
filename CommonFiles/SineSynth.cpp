/*
 * Plays its voices through one shared oscillator. A voice loads its frequency and phase into it,
 * reads a sample and then advances its own phase, so voices must be processed one after another.
 * Tuning and pitch bend glide in that oscillator and so reach the voices together, moved on by
 * updateSynthComponents.
 */
#include "SineSynth.h"

#include <memory>
#include <utility>

namespace {
constexpr int kGlideMs = 5;
}

SineSynthVoice::SineSynthVoice(int rate, ASDREnvSettings amp, SineSynthSettings s)
    : IVoice(rate, amp), osc(s.osc) {}

void SineSynthVoice::beginAttack() {
  IVoice::beginAttack();
  phase = 0.0f;
}

void SineSynthVoice::processVoice(double* left, double* right) {
  if (ampEnv.isDone()) return;
  const float e = ampEnv.getLinAndInc();
  const float k = static_cast<float>(velocityLevel) / maxVelocity;
  // The oscillator is shared: load this voice's frequency and phase first.
  osc->frequency.initalize(frequency);
  osc->phase = phase;
  const float s = osc->oscillate(false, &osc->phase);
  const float x = k * (s * e);
  // Advances the voice's own phase; the copy in the oscillator is overwritten by the next voice.
  osc->incPhase(&phase);
  *left += x;
  *right += x;
}

SineSynth::SineSynth() : settings{&osc} {
  masterGain.initalize(0.8f);
  ampEnvSettings = {5, 5, 1.0f, 1200};
}

void SineSynth::prepareForPlay(int rate) {
  // The voices first: a failed allocation leaves the synthesizer as it was.
  VoicePool pool = buildVoices(rate);
  sampleRate = rate;
  osc.prepareForPlay(rate);
  installVoices(std::move(pool));
}

std::unique_ptr<IVoice> SineSynth::makeVoice(int rate) {
  return std::make_unique<SineSynthVoice>(rate, ampEnvSettings, settings);
}

// The setting is a ratio to 440 Hz: 440 gives 1, and 442 about 1.0045.
void SineSynth::setFineTuning440(float hz) { osc.tuningMultiplier.setTarget(hz / 440.0f, osc.sampleRate, kGlideMs); }

void SineSynth::pitchBend(float octaves) { osc.octaveShift.setTarget(octaves, osc.sampleRate, kGlideMs); }

void SineSynth::updateSynthComponents() {
  masterGain.incLevel();
  osc.updateGradualSettings();
}

void SineSynth::afterEffects(double*, double*) {}
