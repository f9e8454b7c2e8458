// Every parameter's value in its own units, mapped onto the sound engine.
#include <gtest/gtest.h>

#include "QuillotoneDemo.h"
#include "RecordingHost.h"

namespace {

// The engine setting each parameter drives, read back as a number.
double EngineSetting(DSFSynth& s, int param) {
  switch (param) {
    // Settings that glide are read through their target, which takes the new value at once, while
    // level gets there only as the steps run.
    case 0: return s.masterGain.target;
    case 1: return s.ampEnvSettings.attackMs;
    case 2: return s.ampEnvSettings.decayMs;
    case 3: return s.ampEnvSettings.sustain;
    case 4: return s.ampEnvSettings.releaseMs;
    case 8: return s.settings.brightness;
    case 9: return s.settings.modEnv.attackMs;
    case 10: return s.settings.modEnv.decayMs;
    case 11: return s.settings.modEnv.sustain;
    case 12: return s.settings.modEnv.releaseMs;
    case 16: return s.settings.modToCarrierRatio;
    case 26: return s.tempoBpm.target;
    case 27: return s.delay.delayMs;
    case 28: return s.delay.feedback;
    case 29: return s.settings.detuneCents;
    case 30: return s.settings.tuning440;
    default: break;
  }
  // The five LFO sections: amount, rate, shape, for LFOs 0 (tremolo),
  // 1 (timbre sweep), 2 (wave sweep), 3 (vibrato), 4 (panorama).
  const int sections[5][3] = {{5, 6, 7}, {13, 14, 15}, {17, 18, 19}, {20, 21, 22}, {23, 24, 25}};
  // Finds the parameter as one column of a section row: 21 sits in row 3, column 1, so it reads
  // cyclesPerBeat of LFO 3.
  for (int lfo = 0; lfo < 5; ++lfo) {
    if (param == sections[lfo][0]) return s.lfo[lfo].amplitude.target;
    if (param == sections[lfo][1]) return s.lfo[lfo].cyclesPerBeat;
    if (param == sections[lfo][2]) return s.lfo[lfo].waveform;
  }
  // Reached only by an index in neither the switch nor the table, so a parameter without a mapping
  // here fails the test instead of passing on a 0.
  ADD_FAILURE() << "no setting for parameter " << param;
  return 0.0;
}

TEST(ParameterMapping, EveryParameterReachesItsEngineSetting) {
  const struct {
    int param;
    double value;     // in the parameter's own units
    double expected;  // the engine's setting
    bool flagsVoices; // voices must re-read their settings
  } cases[] = {
      {0, 100, 0.5, false},   {0, 33, 0.165, false},       // gain = Volume / 200
      {1, 0, 5, true},        {1, 4000, 4005, true},       // envelope times + 5 ms
      {2, 300, 305, true},    {3, 70, 0.7, true},          {4, 4000, 4005, true},
      {5, 47, 0.47, false},   {6, 4.46, 4.46, false},      {7, 2, 2, false},
      {8, 100, 0.99, true},   {8, 50, 0.495, true},        // brightness = Timbre / 100 * 0.99
      {9, 600, 605, true},    {10, 1450, 1455, true},      {11, 24, 0.24, true},
      {12, 2961, 2966, true}, {13, 12, 0.12, false},       {14, 9, 9, false},
      {15, 0, 0, false},      {16, 5.92, 5.92, true},      {17, 87, 0.87, false},
      {18, 0.15, 0.15, false}, {19, 1, 1, false},          {20, 40, 0.4, false},
      {21, 6.9, 6.9, false},  {22, 3, 3, false},           {23, 60, 0.6, false},
      {24, 2, 2, false},      {25, 2, 2, false},           {26, 240, 240, false},
      {27, 300, 300, false},  {28, 94, 0.94, false},       {29, 25, 12.5, true},
      {30, 466, 466, true},
  };
  RecordingHost host;
  host.Start();
  DSFSynth& synth = static_cast<QuillotoneDemo*>(host.Plug())->GetSynth();
  bool covered[31] = {};
  for (const auto& c : cases) {
    // Set stores the value in the parameter and OnParamChange then hands it to the engine, so the
    // order matters.
    host.Plug()->GetParam(c.param)->Set(c.value);
    // Cleared for each row, since a flag left up by an earlier row would hide a parameter that
    // fails to raise it.
    synth.settingsChanged = false;
    host.Plug()->OnParamChange(c.param);
    // Compared at float precision, because values such as 0.165 differ between float and double in
    // the last digits.
    EXPECT_FLOAT_EQ(static_cast<float>(EngineSetting(synth, c.param)), static_cast<float>(c.expected))
        << host.Plug()->GetParam(c.param)->GetNameForHost() << " = " << c.value;
    EXPECT_EQ(synth.settingsChanged, c.flagsVoices) << host.Plug()->GetParam(c.param)->GetNameForHost();
    covered[c.param] = true;
  }
  // Catches an index from 0 to 30 that has lost its row in the table.
  for (int i = 0; i < 31; ++i) EXPECT_TRUE(covered[i]) << i;
}

TEST(ParameterMapping, GlidesRunAtTheEngineRateAndLfoRatesFollowTheTempo) {
  RecordingHost host;
  host.Start(48000.0, 256);
  DSFSynth& synth = static_cast<QuillotoneDemo*>(host.Plug())->GetSynth();
  IPluginBase* plug = host.Plug();
  // Gain, tempo and LFO amounts glide over 5 ms: 240 steps at 48 kHz.
  plug->GetParam(0)->Set(100.0);
  plug->OnParamChange(0);
  // The step is level minus target, so a rising gain has a negative one: from 0.25 to 0.5 it is
  // -0.25 / 240. No block is processed in this test, so level still holds the value the glide
  // started from.
  EXPECT_FLOAT_EQ(synth.masterGain.step, (synth.masterGain.level - 0.5f) / 240.0f);
  plug->GetParam(5)->Set(100.0);
  plug->OnParamChange(5);
  EXPECT_FLOAT_EQ(synth.lfo[0].amplitude.step, (synth.lfo[0].amplitude.level - 1.0f) / 240.0f);
  // A rate is cycles per beat at the tempo's current level.
  plug->GetParam(26)->Set(90.0);
  plug->OnParamChange(26);
  plug->GetParam(21)->Set(2.0);
  plug->OnParamChange(21);
  EXPECT_FLOAT_EQ(synth.lfo[3].tempo, synth.tempoBpm.level);
  // With the tempo level at 120, 2 cycles per beat give 120 * 2 / 60 = 4 Hz, although the tempo's
  // target is already 90, which would give 3 Hz.
  EXPECT_FLOAT_EQ(synth.lfo[3].frequency.target, synth.tempoBpm.level * 2.0f / 60.0f);
}

// Nothing but construction has run, so the defaults must reach the engine from there. Checking
// level rather than target shows that they are in place at once, with no glide still to finish.
TEST(ParameterMapping, EngineStartsWithTheDefaultsMapped) {
  RecordingHost host;  // constructed only: no sample rate, no reset
  DSFSynth& s = static_cast<QuillotoneDemo*>(host.Plug())->GetSynth();
  EXPECT_FLOAT_EQ(s.tempoBpm.level, 120.0f);
#if defined(QD_SETTING_WINDOWS)
  EXPECT_FLOAT_EQ(s.masterGain.level, 0.4f);
#else
  // With gain = Volume / 200, this is a Volume of 50, and the 0.4 of the other branch is a Volume
  // of 80.
  EXPECT_FLOAT_EQ(s.masterGain.level, 0.25f);
#endif
  EXPECT_EQ(s.ampEnvSettings.attackMs, 5);
  EXPECT_EQ(s.ampEnvSettings.decayMs, 5);
  EXPECT_FLOAT_EQ(s.ampEnvSettings.sustain, 1.0f);
  // A default of 700 ms plus the 5 ms added to envelope times; the attack and decay of 5 are
  // therefore defaults of 0.
  EXPECT_EQ(s.ampEnvSettings.releaseMs, 705);
  EXPECT_FLOAT_EQ(s.settings.brightness, 0.495f);
  EXPECT_EQ(s.settings.modEnv.releaseMs, 4005);
  EXPECT_FLOAT_EQ(s.settings.modToCarrierRatio, 2.0f);
  EXPECT_FALSE(s.settings.integerRatio);
  const float cycles[5] = {1.0f, 1.0f, 0.25f, 4.0f, 0.5f};
  const int shapes[5] = {0, 1, 2, 0, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(s.lfo[i].amplitude.level, 0.0f) << i;
    EXPECT_FLOAT_EQ(s.lfo[i].cyclesPerBeat, cycles[i]) << i;
    EXPECT_EQ(s.lfo[i].waveform, shapes[i]) << i;
  }
  EXPECT_FLOAT_EQ(s.delay.delayMs, 0.0f);
  EXPECT_FLOAT_EQ(s.delay.feedback, 0.5f);
  EXPECT_FLOAT_EQ(s.settings.detuneCents, 0.0f);
  EXPECT_FLOAT_EQ(s.settings.tuning440, 440.0f);
}

}  // namespace
