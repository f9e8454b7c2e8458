/*
 * Renders a score on a synthesizer chosen by name. renderScoreOn passes kDSF straight to
 * renderScore; for the others it makes the object, prepares it and gives it to renderEvents
 * together with the local apply, which is called for each event as it falls due.
 */
#include "LibrarySynths.h"

#include <memory>

#include "DSFFormantSynth.h"
#include "Renderer.h"
#include "SineSynth.h"
#include "SubtractiveSynth.h"

namespace {

constexpr int kGlideMs = 5;

void apply(ISynth& synth, const ScoreEvent& e) {
  // Notes, bends and tuning are taken here, so only the remaining commands are compared below.
  if (applyPlayingEvent(synth, e)) return;
  const std::vector<double>& a = e.args;
  const float v = a.empty() ? 0.0f : static_cast<float>(a[0]);
  const std::string& c = e.command;
  if (c == "gain") {
    synth.masterGain.setTarget(v, synth.sampleRate, kGlideMs);
  } else if (auto* sub = dynamic_cast<SubtractiveSynth*>(&synth)) {
    if (c == "delay") sub->delay.setDelay_mSec(v);
    if (c == "feedback") sub->delay.setFeedback(v);
    if (c == "detune") sub->setDetune(v);
    // Its voices sound only as loud as the tremolo LFO's amount.
    const int lfo = static_cast<int>(v);
    if (c == "lfo" && lfo >= 0 && lfo < 3) {
      LFO& l = sub->lfo[lfo];
      // An "lfo" event needs four arguments: index, amplitude, cycles per beat and waveform. With
      // 1, 0.5, 2, 0 the amplitude of lfo[1] glides to 0.5.
      l.amplitude.setTarget(static_cast<float>(a[1]), l.sampleRate, kGlideMs);
      l.setTempoCyclesPerBeat(l.tempo, static_cast<float>(a[2]));
      l.setWaveform(static_cast<LFOWaveform>(static_cast<int>(a[3])));
    }
  }
}

std::unique_ptr<ISynth> make(SynthChoice choice) {
  switch (choice) {
    case SynthChoice::kSubtractive:
      return std::make_unique<SubtractiveSynth>();
    case SynthChoice::kSine:
      return std::make_unique<SineSynth>();
    case SynthChoice::kFormant:
      return std::make_unique<DSFFormantSynth>();
    case SynthChoice::kDSF:
      // Leaves the switch for the null return; renderScoreOn handles this choice before it calls
      // make.
      break;
  }
  return nullptr;
}

}  // namespace

bool synthChoiceFromName(const std::string& name, SynthChoice* choice) {
  if (name == "dsf") {
    *choice = SynthChoice::kDSF;
  } else if (name == "subtractive") {
    *choice = SynthChoice::kSubtractive;
  } else if (name == "sine") {
    *choice = SynthChoice::kSine;
  } else if (name == "formant") {
    *choice = SynthChoice::kFormant;
  } else {
    // *choice keeps its former value for an unknown name.
    return false;
  }
  return true;
}

std::vector<float> renderScoreOn(SynthChoice choice, const Score& score, int sampleRate, double seconds) {
  if (choice == SynthChoice::kDSF) return renderScore(score, sampleRate, seconds);
  std::unique_ptr<ISynth> synth = make(choice);
  synth->prepareForPlay(sampleRate);
  return renderEvents(*synth, score, sampleRate, seconds, apply);
}
