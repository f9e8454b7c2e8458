/*
 * Scripted note-ons, note-offs and waits drive a DSFSynth frame by frame, and the resulting map of
 * voice index to note is compared with a hand-built one. The step helpers build the script, play()
 * feeds it to the synth, and sounding() reads the voices back afterwards. Every test makes its own
 * synth, so nothing carries over between cases. A synth must be given its sample rate through
 * prepareForPlay() before notes have any effect, and envelopes move on only as frames are
 * processed.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DSFSynth.h"

namespace {

struct Step {
  enum Kind { On, Off, Wait } kind;
  int value;  // note, or frames to wait
};
Step on(int n) { return {Step::On, n}; }
Step off(int n) { return {Step::Off, n}; }
Step wait(int frames) { return {Step::Wait, frames}; }

// No waits are inserted, so the whole chord starts within one frame. On a fresh synth held(40, 16)
// puts notes 40 to 55 on voices 0 to 15.
std::vector<Step> held(int first, int count) {
  std::vector<Step> s;
  for (int i = 0; i < count; ++i) s.push_back(on(first + i));
  return s;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Velocity is fixed at 100 and the audio is discarded, since only the voice state matters here.
void play(DSFSynth& synth, const std::vector<Step>& steps) {
  double l, r;
  for (const Step& s : steps) {
    if (s.kind == Step::On) synth.beginAttack(s.value, 100);
    if (s.kind == Step::Off) synth.beginRelease(s.value);
    if (s.kind == Step::Wait)
      for (int i = 0; i < s.value; ++i) synth.process(&l, &r);
  }
}

// Voice index -> note of every sounding voice.
std::map<int, int> sounding(const DSFSynth& synth) {
  std::map<int, int> m;
  // A voice that is releasing or fading still counts as sounding, so a script must wait out a fade
  // before the stolen note leaves the map.
  for (size_t i = 0; i < synth.voices.size(); ++i)
    if (!synth.voices[i]->ampEnv.isDone()) m[static_cast<int>(i)] = synth.voices[i]->note;
  return m;
}

// Both voice bounds are inclusive: range(1, 15, 41) maps voice 1 to note 41 and voice 15 to note
// 55.
std::map<int, int> range(int firstVoice, int lastVoice, int firstNote) {
  std::map<int, int> m;
  for (int v = firstVoice; v <= lastVoice; ++v) m[v] = firstNote + v - firstVoice;
  return m;
}

// Entries in more overwrite existing ones, so {0, 81} replaces note 40 on voice 0. Removal comes
// last and wins over both.
std::map<int, int> with(std::map<int, int> m, std::map<int, int> more, std::vector<int> without = {}) {
  for (auto& kv : more) m[kv.first] = kv.second;
  for (int v : without) m.erase(v);
  return m;
}

// Note-ons one frame apart, cycling up the keyboard, then every note off.
std::vector<Step> burstThenAllOff(int count) {
  std::vector<Step> s;
  // A count of 16000 strikes each of the 128 notes 125 times.
  for (int i = 0; i < count; ++i) {
    s.push_back(on(i % 128));
    s.push_back(wait(1));
  }
  for (int n = 0; n < 128; ++n) s.push_back(off(n));
  return s;
}

// 300 frames at 44.1 kHz: longer than the 5 ms fade of a stolen voice.
constexpr int kFade = 300;

// The long waits cover the 1200 ms release: 52920 frames at 44.1 kHz, plus 40 to spare.
TEST(VoiceAllocation, NoteSequencesAgainstTheVoicesThatSound) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::map<int, int> expected;
  } cases[] = {
      {"one note takes voice 0", {on(60), wait(10)}, {{0, 60}}},
      {"17th note takes a spare, voice 0 fades", held(40, 16) + std::vector<Step>{wait(50), on(80), wait(kFade)},
       with(range(1, 15, 41), {{16, 80}})},
      {"18th note later takes voice 0 again", held(40, 16) + std::vector<Step>{on(80), wait(kFade), on(81), wait(10)},
       with(range(0, 15, 40), {{0, 81}, {16, 80}})},
      {"a releasing main voice is stolen instead of voice 0",
       held(40, 16) + std::vector<Step>{wait(50), off(45), wait(10), on(80), wait(kFade)},
       with(range(0, 15, 40), {{16, 80}}, {5})},
      {"same note struck twice restarts on another voice", {on(60), wait(50), on(60), wait(kFade)}, {{1, 60}}},
      {"retrigger with every main voice busy cuts no other note",
       held(40, 16) + std::vector<Step>{wait(50), on(43), wait(kFade)}, with(range(0, 15, 40), {{16, 43}}, {3})},
      {"all 24 busy: the new note is dropped, releasing spares finish",
       held(40, 16) + held(60, 8) + std::vector<Step>{wait(kFade), on(90), wait(50), off(61), on(91), wait(kFade)},
       with(with(range(1, 15, 41), {{0, 90}}), {{16, 60}, {18, 62}, {19, 63}, {20, 64}, {21, 65}, {22, 66}, {23, 67}})},
      {"note-off after a retrigger releases the new voice only", {on(60), wait(20), on(60), wait(20), off(60), wait(kFade)},
       {{1, 60}}},
      {"a released note ends after its 1200 ms release", {on(60), wait(5), off(60), wait(52960)}, {}},
      {"a burst of 16000 notes has faded out once released", burstThenAllOff(16000) + std::vector<Step>{wait(52960)},
       {}},
  };
  for (const Case& c : cases) {
    DSFSynth synth;
    synth.prepareForPlay(44100);
    play(synth, c.steps);
    EXPECT_EQ(sounding(synth), c.expected) << c.name;
  }
}

TEST(VoiceAllocation, RetriggeredVoiceFadesWithinFiveMilliseconds) {
  DSFSynth synth;
  synth.prepareForPlay(44100);
  // No frame runs after the second note-on, so both voices are seen exactly at the handover.
  play(synth, {on(60), wait(300), on(60)});
  EXPECT_EQ(synth.voices[0]->ampEnv.getStage(), kEnvFinish);
  EXPECT_EQ(synth.voices[1]->ampEnv.getLin(), 0.0f);  // the restart begins at level 0
  // Both voices carry note 60, yet the note-off must leave the fading one in its finish stage.
  synth.beginRelease(60);
  EXPECT_EQ(synth.voices[0]->ampEnv.getStage(), kEnvFinish);
  EXPECT_EQ(synth.voices[1]->ampEnv.getStage(), kEnvRelease);
  // 5 ms is 220.5 frames, rounded up.
  play(synth, {wait(221)});
  EXPECT_TRUE(synth.voices[0]->ampEnv.isDone());
}

TEST(VoiceAllocation, IgnoredNoteOns) {
  for (auto [note, velocity] : std::vector<std::pair<int, int>>{{60, 0}, {128, 100}, {-1, 100}, {60, -5}}) {
    DSFSynth synth;
    synth.prepareForPlay(44100);
    synth.beginAttack(note, velocity);
    EXPECT_FALSE(synth.hasActiveVoices);
    EXPECT_TRUE(sounding(synth).empty());
    synth.beginRelease(note);
  }
}

TEST(VoiceAllocation, NotesBeforeThePoolExistDoNothing) {
  DSFSynth synth;
  synth.beginAttack(60, 100);
  synth.beginRelease(60);
  synth.activateVoice(0, 60, 100);
  EXPECT_FALSE(synth.hasActiveVoices);
  // Nonzero start values show that process() itself writes the silence.
  double l = 1, r = 1;
  synth.process(&l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 0.0);
}

TEST(VoiceAllocation, NoteStartSetsFrequencyAndLevel) {
  DSFSynth synth;
  synth.prepareForPlay(44100);
  EXPECT_FLOAT_EQ(synth.noteFreqTable[69], 440.00009f);
  EXPECT_FLOAT_EQ(synth.noteFreqTable[60], 261.62561f);
  EXPECT_FLOAT_EQ(synth.noteFreqTable[127], 12543.856f);
  synth.beginAttack(69, 127);
  EXPECT_EQ(synth.voices[0]->frequency, synth.noteFreqTable[69]);
  EXPECT_EQ(synth.voices[0]->velocityLevel, 127);
  struct Case {
    int velocity, level;
  } cases[] = {{1, 43}, {64, 85}, {100, 109}, {127, 127}};
  for (const Case& c : cases) EXPECT_EQ(IVoice::velocityLevelFor(127.0f, c.velocity), c.level);
}

TEST(VoiceAllocation, LastVoiceEndingAdvancesSharedComponentsOneMoreFrame) {
  DSFSynth synth;
  synth.ampEnvSettings = {0, 0, 0.0f, 0};  // ends on its first sample
  synth.prepareForPlay(44100);
  // The LFO amplitude moves gradually towards this amount, so its level reveals whether a frame
  // advanced the shared components.
  synth.setLFOAmount(0, 1.0f);
  synth.beginAttack(60, 100);
  double l, r;
  synth.process(&l, &r);  // the voice sounds and ends in this frame
  EXPECT_TRUE(synth.hasActiveVoices);
  const float afterFirst = synth.lfo[0].amplitude.level;
  synth.process(&l, &r);  // advances once more, finds nothing
  EXPECT_FALSE(synth.hasActiveVoices);
  EXPECT_EQ(synth.maxActiveVoice, 0);
  const float afterSecond = synth.lfo[0].amplitude.level;
  EXPECT_GT(afterSecond, afterFirst);
  for (int i = 0; i < 100; ++i) synth.process(&l, &r);
  EXPECT_EQ(synth.lfo[0].amplitude.level, afterSecond);  // silence: standing still
}

}  // namespace
