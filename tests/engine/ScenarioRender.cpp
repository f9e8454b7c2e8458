/*
 * Renders two seconds of a fixed performance, 40 steps of 2205 frames, and exposes it under one of
 * two names chosen by QD_SETTING_WINDOWS. The scenario has internal linkage, so builds with and
 * without the macro can be linked into one program.
 */
#include "ScenarioRender.h"

#include "DSFSynth.h"
#include "EngineSettings.h"

namespace {
std::vector<double> renderScenario() {
  DSFSynth s;
  s.settings.detuneCents = 7.0f;
  s.settings.brightness = 0.8f;
  s.setLFOAmount(3, 0.3f);  // vibrato
  s.setLFOAmount(4, 0.8f);  // panorama
  s.setLFOAmount(0, 0.4f);  // tremolo
  s.lfo[0].setWaveform(kLFORampDown);
  s.setLFOAmount(1, 0.5f);  // timbre sweep
  s.delay.setFeedback(0.6f);
  s.prepareForPlay(44100);
  s.delay.setDelay_mSec(150.0f);
  std::vector<double> out;
  const int notes[] = {48, 55, 60, 64, 67, 72, 79, 84, 91, 96};
  for (int step = 0; step < 40; ++step) {
    if (step % 4 == 0) s.beginAttack(notes[(step / 4) % 10], 40 + 2 * step);
    // Adding 7 modulo 10 picks the note struck three strikes earlier, so step 14 releases the note
    // from step 0. The first three releases name notes not yet struck.
    if (step % 4 == 2) s.beginRelease(notes[(step / 4 + 7) % 10]);
    if (step == 10) s.pitchBend(0.5f);
    if (step == 20) {
      s.settings.brightness = 0.95f;
      s.settings.modToCarrierRatio = 1.5f;
      s.settingsChanged = true;
    }
    if (step == 25) s.pitchBend(-0.25f);
    for (int i = 0; i < 2205; ++i) {
      double l, r;
      s.process(&l, &r);
      out.push_back(l);
      out.push_back(r);
    }
  }
  return out;
}
}  // namespace

#if defined(QD_SETTING_WINDOWS)
std::vector<double> renderScenarioWindowsSetting() { return renderScenario(); }
#else
std::vector<double> renderScenarioMacSetting() { return renderScenario(); }
#endif
