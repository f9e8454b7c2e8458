/*
 * Plays one known note through a loaded test plug-in and compares the samples exactly with a
 * simple expectation, so a lost, shifted or misrouted frame shows at once. Some tests go through
 * Render, which cuts the note into blocks. Others call the effect's entry points directly on
 * prefilled buffers, whose old content tells whether an output was added to, overwritten or left
 * alone.
 */
#include <cmath>
#include <cstring>

#include "HostFixture.h"
#include "Renderer.h"

namespace {
// With block size 64 the note-on falls at offset 36 of the second block, with 100 on that block's
// first frame. Velocity 127 gives the plug-in a level of exactly 1.
const MidiSequence kNote = {{100, 0x90, 60, 127}, {700, 0x80, 60, 0}};

// Output 0 of the test plug-in for that note at gain g: g while it sounds.
float Expected0(int64_t frame, double gain) {
  return (frame >= 100 && frame < 700) ? static_cast<float>(gain) : 0.0f;
}
}  // namespace

TEST(HostRouting, FloatDoubleAndAccumulatingAgree) {
  for (ProcessMode mode : {ProcessMode::kReplacing, ProcessMode::kDoubleReplacing, ProcessMode::kAccumulating}) {
    for (int block : {64, 100, 512}) {
      LoadedSynth s(48000.0, block);
      RenderSettings settings;
      settings.sampleRate = 48000.0;
      settings.blockSize = block;
      settings.frames = 1000;
      settings.mode = mode;
      const WavData wav = Render(s.d, kNote, settings);
      ASSERT_EQ(wav.channels.size(), 2u);
      ASSERT_EQ(wav.channels[0].size(), 1000u);
      for (int64_t i = 0; i < 1000; ++i) {
        // Exact comparison works because 0.5 and -0.25 are representable in float and double
        // alike, so no entry point may round them.
        ASSERT_EQ(wav.channels[0][i], Expected0(i, 0.5)) << "block " << block << " frame " << i;
        ASSERT_EQ(wav.channels[1][i], -0.5f * Expected0(i, 0.5)) << "block " << block << " frame " << i;
      }
    }
  }
}

TEST(HostRouting, AccumulatingAddsInFloat) {
  LoadedSynth s;
  s.e->setParameter(s.e, kGain, 0.5f);
  s.d.SendMidi({{0, 0x90, 60, 127}});
  std::vector<float> l(256, 0.25f), r(256, 0.25f);
  float* outs[2] = {l.data(), r.data()};
  s.e->process(s.e, nullptr, outs, 256);
  for (int i = 0; i < 256; ++i) {
    // The 0.25 already in each buffer is kept: 0.25 + 0.5 on the left, 0.25 - 0.25 on the right.
    ASSERT_EQ(l[i], 0.75f);
    ASSERT_EQ(r[i], 0.0f);
  }
  // The same held note on the same buffers: replacing discards the 0.75 and leaves 0.5, where
  // adding would give 1.25.
  s.e->processReplacing(s.e, nullptr, outs, 256);
  EXPECT_EQ(l[0], 0.5f);
}

TEST(HostRouting, OneConnectedOutputTakesTheFirstHostBuffer) {
  LoadedSynth s;
  VstSpeakerArrangement mono;
  std::memset(&mono, 0, sizeof(mono));
  mono.numChannels = 1;
  s.Dispatch(effSetSpeakerArrangement, 0, 0, &mono);
  s.d.SendMidi({{0, 0x90, 60, 127}});
  std::vector<float> first(64, 0.0f), second(64, 3.0f);
  float* outs[2] = {first.data(), second.data()};
  s.e->processReplacing(s.e, nullptr, outs, 64);
  EXPECT_EQ(first[10], 0.5f);
  // The prefilled 3.0 shows that the unconnected output's buffer is not even cleared.
  EXPECT_EQ(second, std::vector<float>(64, 3.0f));
}

TEST(HostRouting, BlocksLongerThanTheBlockSize) {
  // The host announced 64 frames and then sends much longer blocks: the
  // plug-in renders them whole, with every MIDI time kept.
  for (ProcessMode mode : {ProcessMode::kReplacing, ProcessMode::kDoubleReplacing}) {
    LoadedSynth s(44100.0, 64);
    RenderSettings settings;
    settings.blockSize = 1000;
    settings.frames = 1000;
    settings.mode = mode;
    const WavData wav = Render(s.d, kNote, settings);
    for (int64_t i = 0; i < 1000; ++i) ASSERT_EQ(wav.channels[0][i], Expected0(i, 0.5)) << i;
  }
}

TEST(HostRouting, OneMidiRequestPerBlock) {
  LoadedSynth s;
  // Counted as a difference, so requests made while loading do not matter.
  const int before = s.d.Host().mWantMidiCount;
  s.Block(128);
  s.Block(128);
  EXPECT_EQ(s.d.Host().mWantMidiCount, before + 2);
}
