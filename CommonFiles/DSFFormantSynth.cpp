/*
 * Renders vowel-like voices sample by sample and carries the synthesizer's settings into them. A
 * setter only stores its value and raises settingsChanged; updateVoice later copies the settings
 * into a voice. For each sample, processVoice works out the fundamental from vibrato, tuning and
 * bend, sums three formant pairs and a source oscillator, and scales the sum by envelope and
 * tremolo. The oscillators read one shared modulator phase, which must advance only after the last
 * of them has run.
 */
#include "DSFFormantSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {
constexpr int kGlideMs = 5;
constexpr int kPartials = 8;
constexpr float kTremoloDepth = 0.15f;
constexpr float kTremoloHz = 4.0f;
constexpr float kVibratoDepth = 0.1f;
constexpr float kVibratoHz = 5.5f;
}  // namespace

inline namespace QD_ENGINE_VARIANT {

DSFFormantSynthVoice::DSFFormantSynthVoice(int rate, ASDREnvSettings amp, const DSFFormantSynthSettings& s)
    : IVoice(rate, amp) {
  tremoloLfo.prepareForPlay(rate);
  tremoloLfo.amplitude.setTarget(kTremoloDepth, rate, kGlideMs);
  tremoloLfo.frequency.setTarget(kTremoloHz, rate, kGlideMs);
  vibratoLfo.prepareForPlay(rate);
  vibratoLfo.amplitude.setTarget(kVibratoDepth, rate, kGlideMs);
  vibratoLfo.frequency.setTarget(kVibratoHz, rate, kGlideMs);
  for (int i = 0; i < 2 * kNumFormants; ++i) {
    // Oscillators 2j and 2j+1 belong to formant j, hence i / 2 here and the same indexing in
    // formantPair.
    DSFOscillator& o = formantOsc[i];
    o.prepareForPlay(rate);
    o.sides = 2;
    o.setNumPartials(kPartials);
    o.partialsAbove = (i % 2) == 1;
    o.brightness.initalize(formantWidth[i / 2]);
    o.amplitude.initalize(formantGain[i / 2]);
  }
  sourceOsc.prepareForPlay(rate);
  sourceOsc.sides = 1;
  sourceOsc.partialsAbove = true;
  sourceOsc.setNumPartials(kPartials);
  sourceOsc.brightness.initalize(sourceBrightness);
  sourceOsc.amplitude.initalize(1.0f);
  tuningFactor.initalize(s.tuningRatio);
}

void DSFFormantSynthVoice::beginAttack() {
  IVoice::beginAttack();
  auxEnv.prepareForPlay();
  auxEnv.beginAttack();
}

void DSFFormantSynthVoice::beginRelease() {
  ampEnv.beginRelease();
  auxEnv.beginRelease();
}

// One formant's pair of oscillators at the harmonics around it; 0 when the
// formant lies below the fundamental.
double DSFFormantSynthVoice::formantPair(int j, float f0) {
  const float position = formantFreq[j] / f0;
  // Also guards a fundamental of 0 Hz or less, where the split means nothing.
  if (!std::isfinite(position) || position < 1.0f) return 0.0;
  // With a formant at 850 Hz and f0 at 200 Hz, position is 4.25, so h is 4 and r 0.25: the first
  // oscillator sits at 800 Hz with weight 0.75, the second at 1000 Hz with 0.25. At position 5.25
  // the first has moved to 1200 Hz with weight 0.25, having passed through weight 0 at position 5.
  const float h = std::trunc(position);
  const float r = position - h;
  const bool evenHarmonic = std::fmod(h, 2.0f) == 0.0f;
  // The first oscillator of the pair always takes the even harmonic, the
  // second the odd one, so each fades out before its carrier jumps by two
  // harmonics as the formant moves.
  const float carrierA = evenHarmonic ? h * f0 : (h + 1.0f) * f0;
  const float carrierB = evenHarmonic ? (h + 1.0f) * f0 : h * f0;
  const float wA = evenHarmonic ? 1.0f - r : r;
  const float wB = evenHarmonic ? r : 1.0f - r;
  DSFOscillator& a = formantOsc[2 * j];
  DSFOscillator& b = formantOsc[2 * j + 1];
  for (DSFOscillator* o : {&a, &b}) {
    o->brightness.setTarget(formantWidth[j], o->sampleRate, kGlideMs);
    o->amplitude.setTarget(formantGain[j], o->sampleRate, kGlideMs);
  }
  a.initCarrierAndModulationFreq(carrierA, f0);
  const float yA = a.oscillateWithModPhase(&modPhase) * wA;
  a.incCarrierPhase();
  b.initCarrierAndModulationFreq(carrierB, f0);
  const float yB = b.oscillateWithModPhase(&modPhase) * wB;
  b.incCarrierPhase();
  a.updateGradualSettings();
  b.updateGradualSettings();
  // Keeps the pair's loudness steady through the cross-fade.
  const float wMax = std::max(wA, wB);
  const float wMin = std::min(wA, wB);
  // The weights add up to 1, so wMax is at least 0.5 and the divisor cannot be 0 for a width of 0
  // or more. At width 0.1 the factor is 1 on a harmonic and about 0.91 midway between two.
  double pair = (static_cast<double>(yA) + yB) * (wMax / (wMin * formantWidth[j] + wMax));
  // A formant just above the fundamental fades in as it rises.
  if (h == 1.0f) pair *= r;
  return pair;
}

void DSFFormantSynthVoice::processVoice(double* left, double* right) {
  // A finished voice adds nothing and advances nothing, so its LFOs, glides and phases stay put
  // until it sounds again.
  if (ampEnv.isDone()) return;
  const float v = vibratoLfo.oscillate(false, &vibratoLfo.phase);
  vibratoLfo.incPhase();
  vibratoLfo.updateGradualSettings();

  float f0 = frequency * tuningFactor.level;
  // The LFO output counts in semitones: 0.1 raises 440 Hz to about 442.5 Hz. The bend below counts
  // in octaves, so 1 doubles the frequency.
  if (v != 0.0f) f0 = static_cast<float>(std::pow(2.0, v / 12.0) * f0);
  const float bend = bendOctaves.level;
  if (bend != 0.0f) f0 = static_cast<float>(std::pow(2.0, static_cast<double>(bend)) * f0);
  bendOctaves.incLevel();
  tuningFactor.incLevel();

  const float e = ampEnv.getLinAndInc();
  const float t = tremoloLfo.oscillate(false, &tremoloLfo.phase);
  tremoloLfo.incPhase();
  tremoloLfo.updateGradualSettings();

  double sum = 0.0;
  for (int j = 0; j < kNumFormants; ++j) sum += formantPair(j, f0);

  sourceOsc.brightness.setTarget(sourceBrightness, sourceOsc.sampleRate, kGlideMs);
  sourceOsc.initCarrierAndModulationFreq(f0, f0);
  sum += sourceOsc.oscillateWithModPhase(&modPhase);
  sourceOsc.incCarrierPhase();
  sourceOsc.updateGradualSettings();
  // One step per sample at the fundamental, after all the oscillators have read the phase; a step
  // for each would run the modulator too fast.
  sourceOsc.incPhase(f0, &modPhase);

  const double out = static_cast<double>(e) * sum * (1.0 - t);
  *left += out;
  *right += out;
}

DSFFormantSynth::DSFFormantSynth() {
  osc.brightness.initalize(0.1f);
  masterGain.initalize(0.2f);
  ampEnvSettings = {100, 5, 1.0f, 800};
}

void DSFFormantSynth::prepareForPlay(int rate) {
  // The voices first: a failed allocation leaves the synthesizer as it was.
  VoicePool pool = buildVoices(rate);
  sampleRate = rate;
  installVoices(std::move(pool));
}

// The voice constructor takes just the tuning ratio from the settings; formants, source brightness
// and bend reach the voice through updateVoice.
std::unique_ptr<IVoice> DSFFormantSynth::makeVoice(int rate) {
  return std::make_unique<DSFFormantSynthVoice>(rate, ampEnvSettings, settings);
}

// A reference of 442 Hz gives a ratio of about 1.0045, by which processVoice multiplies each
// note's frequency.
void DSFFormantSynth::setFineTuning440(float hz) {
  settings.tuningRatio = hz / 440.0f;
  settingsChanged = true;
}

void DSFFormantSynth::pitchBend(float octaves) {
  settings.pitchBendOctaves = octaves;
  settingsChanged = true;
}

void DSFFormantSynth::updateSynthComponents() {
  osc.updateGradualSettings();
  masterGain.incLevel();
}

void DSFFormantSynth::afterEffects(double*, double*) {}

// The cast relies on makeVoice building no other voice type. A new formant frequency counts from
// the voice's next sample, while gains and widths serve formantPair as glide targets.
void DSFFormantSynth::updateVoice(IVoice* voice) {
  ISynth::updateVoice(voice);
  auto* v = static_cast<DSFFormantSynthVoice*>(voice);
  for (int j = 0; j < DSFFormantSynthVoice::kNumFormants; ++j) {
    v->formantFreq[j] = settings.formantFreq[j];
    v->formantGain[j] = static_cast<float>(settings.formantGain[j]);
    v->formantWidth[j] = static_cast<float>(settings.formantWidth[j]);
  }
  v->sourceBrightness = settings.sourceBrightness;
  v->tuningFactor.setTarget(settings.tuningRatio, sampleRate, kGlideMs);
  v->bendOctaves.setTarget(settings.pitchBendOctaves, sampleRate, kGlideMs);
}

}  // namespace QD_ENGINE_VARIANT
