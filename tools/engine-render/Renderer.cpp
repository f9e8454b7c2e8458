/*
 * Plays a score on a DSFSynth and holds the event handling that other synthesizers share.
 * renderScore prepares a fresh synth and passes the local apply to renderEvents, which calls it
 * between frames. apply asks applyPlayingEvent first and looks among the DSF synth's own settings
 * only when that returns false.
 */
#include "Renderer.h"

#include "DSFSynth.h"

namespace {

ASDREnvSettings envelopeFrom(const std::vector<double>& a) {
  // Needs four arguments; the third stays fractional while the others are cut to whole numbers.
  return {static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<float>(a[2]), static_cast<int>(a[3])};
}

void apply(DSFSynth& synth, const ScoreEvent& e) {
  if (applyPlayingEvent(synth, e)) return;
  const std::vector<double>& a = e.args;
  const float v = a.empty() ? 0.0f : static_cast<float>(a[0]);
  const std::string& c = e.command;
  if (c == "gain") {
    synth.setMasterGain(v);
  } else if (c == "tempo") {
    synth.setTempoBpm(v);
    // Has to follow setTempoBpm: each LFO is given its own cyclesPerBeat again, so a rate worked
    // out from the tempo uses the new one.
    for (int i = 0; i < 5; ++i) synth.setLFOCyclesPerBeat(i, synth.lfo[i].cyclesPerBeat);
  } else if (c == "delay") {
    synth.delay.setDelay_mSec(v);
  } else if (c == "feedback") {
    synth.delay.setFeedback(v);
  } else if (c == "lfo") {
    const int i = static_cast<int>(a[0]);
    if (i < 0 || i > 4) return;
    synth.setLFOAmount(i, static_cast<float>(a[1]));
    synth.setLFOCyclesPerBeat(i, static_cast<float>(a[2]));
    synth.lfo[i].setWaveform(static_cast<LFOWaveform>(static_cast<int>(a[3])));
  } else {
    if (c == "brightness") synth.settings.brightness = v;
    if (c == "ratio") synth.settings.modToCarrierRatio = v;
    if (c == "detune") synth.settings.detuneCents = v;
    if (c == "ampenv") synth.ampEnvSettings = envelopeFrom(a);
    if (c == "modenv") synth.settings.modEnv = envelopeFrom(a);
    // Marks the settings as changed for the whole branch, once the new value is stored.
    synth.settingsChanged = true;
  }
}

}  // namespace

bool applyPlayingEvent(ISynth& synth, const ScoreEvent& e) {
  const std::vector<double>& a = e.args;
  const float v = a.empty() ? 0.0f : static_cast<float>(a[0]);
  const std::string& c = e.command;
  if (c == "on") {
    synth.beginAttack(static_cast<int>(a[0]), static_cast<int>(a[1]));
  } else if (c == "off") {
    synth.beginRelease(static_cast<int>(a[0]));
  } else if (c == "bend") {
    synth.pitchBend(v);
  } else if (c == "tuning") {
    synth.setFineTuning440(v);
  } else {
    // Tells the caller that nothing was applied and the command is its own to handle.
    return false;
  }
  return true;
}

std::vector<float> renderScore(const Score& score, int sampleRate, double seconds) {
  DSFSynth synth;
  synth.prepareForPlay(sampleRate);
  return renderEvents(synth, score, sampleRate, seconds, apply);
}
