// The instrument's sound through the loaded library: MIDI timing and rules,
// the reset, every factory preset, and the two deliverables' arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "InstrumentTables.h"
#include "LoadedInstrument.h"
#include "MidiFile.h"
#include "NoteList.h"
#include "Renderer.h"
#include "WavFile.h"

using namespace expected;

namespace {

using Midi = EffectDriver::Midi;

struct Stereo {
  std::vector<double> l, r;
  size_t size() const { return l.size(); }
};

// A loaded, started instrument rendered block by block with the host's
// double-precision entry; each block's events are delivered just before it.
class Instrument {
 public:
  explicit Instrument(double rate = 44100.0, int block = 64, bool start = true) : mBlock(block) {
    LoadInstrument(driver);
    if (start) driver.Start(rate, block);
  }
  void Block(const std::vector<Midi>& events = {}) {
    if (!events.empty()) driver.SendMidi(events);
    std::vector<double> l(mBlock), r(mBlock);
    double* outs[2] = {l.data(), r.data()};
    driver.Effect()->processDoubleReplacing(driver.Effect(), nullptr, outs, mBlock);
    out.l.insert(out.l.end(), l.begin(), l.end());
    out.r.insert(out.r.end(), r.begin(), r.end());
  }
  void Blocks(int n) {
    for (int i = 0; i < n; ++i) Block();
  }
  EffectDriver driver;
  Stereo out;

 private:
  int mBlock;
};

double Peak(const Stereo& s, size_t from, size_t to) {
  double p = 0.0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max({p, std::fabs(s.l[i]), std::fabs(s.r[i])});
  return p;
}

// The first frames of `shifted` are silent and the rest is `ref` delayed.
void ExpectDelayedCopy(const Stereo& shifted, const Stereo& ref, size_t delay) {
  for (size_t i = 0; i < delay; ++i) ASSERT_EQ(shifted.l[i], 0.0) << i;
  for (size_t i = delay; i < shifted.size(); ++i) {
    ASSERT_EQ(shifted.l[i], ref.l[i - delay]) << i;
    ASSERT_EQ(shifted.r[i], ref.r[i - delay]) << i;
  }
}

constexpr uint8_t kOn = 0x90, kOff = 0x80;

TEST(InstrumentAudio, NotesSoundAtTheirOffsetInsideTheBlockOrAtItsEdge) {
  Instrument ref;
  ref.Block({{0, kOn, 60, 100}});
  ref.Blocks(15);
  ASSERT_GT(Peak(ref.out, 0, 1024), 1e-3);

  // Offsets belong to the block they come with: one at or past its end acts
  // at its last frame, a negative one at its first, so no message waits in
  // the queue for a later block.
  struct Case {
    int offset;
    size_t frame;
  };
  const Case cases[] = {{10, 10}, {63, 63}, {64, 63}, {100, 63}, {1000000000, 63}, {INT_MAX, 63},
                        {-5, 0},  {INT_MIN, 0}};
  for (const Case& c : cases) {
    Instrument played;  // 64-frame blocks
    played.Block({{c.offset, kOn, 60, 100}});
    played.Blocks(15);
    ExpectDelayedCopy(played.out, ref.out, c.frame);
  }
}

// The engine renders a host block in runs of at most 64 frames, cut again at
// every message: a note anywhere in a large block, on or off a run's edge,
// still starts on its own frame, and that first frame is silent (both
// phases start at 0).
TEST(InstrumentAudio, NotesKeepTheirFrameAcrossTheEnginesRuns) {
  constexpr int kBlock = 512;
  Instrument ref(44100.0, kBlock);
  ref.Block({{0, kOn, 60, 100}, {0, kOn, 67, 90}});
  ref.Blocks(3);
  EXPECT_EQ(ref.out.l[0], 0.0);
  EXPECT_EQ(ref.out.r[0], 0.0);
  EXPECT_GT(Peak(ref.out, 1, 2), 0.0);
  for (int offset : {1, 63, 64, 65, 100, 300, 511}) {
    Instrument late(44100.0, kBlock);
    late.Block({{offset, kOn, 60, 100}, {offset, kOn, 67, 90}});
    late.Blocks(3);
    SCOPED_TRACE(offset);
    ExpectDelayedCopy(late.out, ref.out, static_cast<size_t>(offset));
  }
}

TEST(InstrumentAudio, AudioBeforeTheFirstResetIsSilence) {
  Instrument early(44100.0, 64, false);  // no sample rate, block size or reset yet
  early.Block({{0, kOn, 60, 100}, {3, 0xE0, 0, 0}});
  early.Blocks(3);
  EXPECT_EQ(Peak(early.out, 0, early.out.size()), 0.0);
  // Once started, it plays.
  early.driver.Start(44100.0, 64);
  early.Block({{0, kOn, 60, 100}});
  early.Blocks(3);
  EXPECT_GT(Peak(early.out, 256, early.out.size()), 1e-3);
}

TEST(InstrumentAudio, ABurstFarBeyondTheBlockSizePlaysWhole) {
  // A block of 100 frames with 1200 messages (pitch wheel at its centre,
  // which changes nothing) and a note at its end must still play the note.
  Instrument ref(44100.0, 100);
  ref.Block({{99, kOn, 60, 100}});
  ref.Blocks(10);
  Instrument crowded(44100.0, 100);
  std::vector<Midi> events;
  for (int i = 0; i < 1200; ++i) events.push_back({i / 13, 0xE0, 0, 64});
  events.push_back({99, kOn, 60, 100});
  crowded.Block(events);
  crowded.Blocks(10);
  ASSERT_GT(Peak(ref.out, 0, ref.out.size()), 1e-3);
  ExpectDelayedCopy(crowded.out, ref.out, 0);
}

// One host block of `frames` frames through the float replacing entry (the
// path through the plug-in's own buffers) or the double one, its events
// delivered just before it; the output is appended to `out`.
void HostBlock(EffectDriver& d, int frames, const std::vector<Midi>& events, bool useDouble, Stereo* out) {
  if (!events.empty()) d.SendMidi(events);
  std::vector<float> fl(frames), fr(frames);
  std::vector<double> dl(frames), dr(frames);
  if (useDouble) {
    double* outs[2] = {dl.data(), dr.data()};
    d.Effect()->processDoubleReplacing(d.Effect(), nullptr, outs, frames);
  } else {
    float* outs[2] = {fl.data(), fr.data()};
    d.Effect()->processReplacing(d.Effect(), nullptr, outs, frames);
    dl.assign(fl.begin(), fl.end());
    dr.assign(fr.begin(), fr.end());
  }
  out->l.insert(out->l.end(), dl.begin(), dl.end());
  out->r.insert(out->r.end(), dr.begin(), dr.end());
}

TEST(InstrumentAudio, AHostBlockLongerThanThePlugInRendersAtOnceSoundsAsItsPieces) {
  // A host that names a block size of 65536 and sends 40000 frames at once
  // hears what a host sending the same frames in five blocks hears, with
  // each message on its own frame; the one stamped past the block's end
  // acts at its last frame, not at the end of some piece inside it.
  const std::vector<Midi> events = {{0, kOn, 60, 100}, {17000, kOn, 67, 90}, {30000, kOff, 60, 0},
                                    {50000, kOff, 67, 0}};
  for (bool useDouble : {false, true}) {
    Instrument whole(44100.0, 65536);
    HostBlock(whole.driver, 40000, events, useDouble, &whole.out);
    Instrument pieces(44100.0, 8000);
    for (int start = 0; start < 40000; start += 8000) {
      std::vector<Midi> due;
      for (const Midi& m : events) {
        const bool last = start + 8000 == 40000;
        if ((m.offset >= start && m.offset < start + 8000) || (last && m.offset >= 40000))
          due.push_back({std::min(m.offset - start, 7999), m.status, m.data1, m.data2});
      }
      HostBlock(pieces.driver, 8000, due, useDouble, &pieces.out);
    }
    // Both go on alike afterwards: the last note off reached the engine.
    HostBlock(whole.driver, 4000, {}, useDouble, &whole.out);
    HostBlock(pieces.driver, 4000, {}, useDouble, &pieces.out);
    ASSERT_GT(Peak(pieces.out, 35000, 40000), 1e-3) << useDouble;
    ExpectDelayedCopy(whole.out, pieces.out, 0);
  }
}

TEST(InstrumentAudio, MessagesOfABlockActInOffsetOrder) {
  Instrument inOrder;
  inOrder.Block({{5, kOn, 64, 90}, {20, kOn, 60, 100}, {40, kOff, 64, 0}});
  inOrder.Blocks(15);
  Instrument outOfOrder;
  outOfOrder.Block({{40, kOff, 64, 0}, {20, kOn, 60, 100}, {5, kOn, 64, 90}});
  outOfOrder.Blocks(15);
  ExpectDelayedCopy(outOfOrder.out, inOrder.out, 0);
}

TEST(InstrumentAudio, NoteOnWithVelocityZeroReleasesTheNote) {
  const int releaseAt = 2240;  // frames; block size 64
  auto play = [&](const Midi& release, bool sendRelease) {
    Instrument inst;
    inst.Block({{0, kOn, 60, 100}});
    for (int f = 64; f < 44100; f += 64) {
      if (sendRelease && f == releaseAt) inst.Block({release});
      else inst.Block();
    }
    return inst.out;
  };
  const Stereo noteOff = play({0, kOff, 60, 0}, true);
  const Stereo velocityZero = play({0, kOn, 60, 0}, true);
  const Stereo held = play({0, kOn, 60, 0}, false);
  ExpectDelayedCopy(velocityZero, noteOff, 0);
  // The default release is 705 ms: silent well before one second, while the
  // held note still sounds.
  const size_t tail = static_cast<size_t>(releaseAt + 0.75 * 44100);
  EXPECT_EQ(Peak(velocityZero, tail, velocityZero.size()), 0.0);
  EXPECT_GT(Peak(held, tail, held.size()), 1e-2);
}

TEST(InstrumentAudio, OnlyNoteOnNoteOffAndPitchWheelChangeTheSound) {
  Instrument plain;
  plain.Block({{0, kOn, 60, 100}});
  plain.Blocks(31);

  Instrument noisy;
  noisy.Block({{0, kOn, 60, 100},
               {1, 0xC0, 5, 0},     // program change
               {2, 0xB3, 7, 0},     // control change (volume) on channel 4
               {3, 0xD0, 100, 0},   // channel aftertouch
               {4, 0xA0, 60, 127},  // poly aftertouch
               {5, 0xF8, 0, 0},     // clock
               {6, 0xE0, 0, 64}});  // pitch wheel at its centre
  noisy.Blocks(31);
  ExpectDelayedCopy(noisy.out, plain.out, 0);

  Instrument otherChannel;  // notes count on every channel
  otherChannel.Block({{0, 0x9B, 60, 100}});
  otherChannel.Blocks(31);
  ExpectDelayedCopy(otherChannel.out, plain.out, 0);
}

// Energy of one frequency (Goertzel), over the left channel.
double ToneLevel(const Stereo& s, size_t from, size_t to, double hz, double rate) {
  const double w = 2.0 * M_PI * hz / rate, c = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (size_t i = from; i < to; ++i) {
    const double s0 = s.l[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(to - from);
}

TEST(InstrumentAudio, DataBytesAreTakenAsTheirLowSevenBits) {
  // A host's data byte of 0x80 or more plays as MIDI sources send it: its
  // low seven bits, never a velocity above 127 or a note above 127.
  struct Case {
    const char* what;
    std::vector<Midi> host, sevenBit;
  };
  const Case cases[] = {
      {"velocity 200", {{0, kOn, 60, 200}}, {{0, kOn, 60, 72}}},
      {"note 0xBC", {{0, kOn, 0xBC, 100}}, {{0, kOn, 60, 100}}},
      {"note off 0xBC", {{0, kOn, 60, 100}, {900, kOff, 0xBC, 0xFF}}, {{0, kOn, 60, 100}, {900, kOff, 60, 0x7F}}},
      {"pitch wheel 0xFF 0xFF", {{0, kOn, 60, 100}, {5, 0xE0, 0xFF, 0xFF}}, {{0, kOn, 60, 100}, {5, 0xE0, 127, 127}}},
  };
  for (const Case& c : cases) {
    Instrument host(44100.0, 1024), sevenBit(44100.0, 1024);
    host.Block(c.host);
    sevenBit.Block(c.sevenBit);
    host.Blocks(3);
    sevenBit.Blocks(3);
    ASSERT_GT(Peak(sevenBit.out, 0, sevenBit.out.size()), 1e-3) << c.what;
    EXPECT_TRUE(host.out.l == sevenBit.out.l && host.out.r == sevenBit.out.r) << c.what;
  }
}

TEST(InstrumentAudio, PitchWheelBendsUpToAnOctave) {
  // Note 69 is 440 Hz; the default sound has odd partials only (ratio 2), so
  // 220 Hz is silent unless the note is bent an octave down.
  const struct {
    uint8_t lsb, msb;
    bool bentDown;  // -1 octave; the centre position bends nothing
  } cases[] = {{0, 64, false}, {0, 0, true}};
  for (const auto& c : cases) {
    Instrument inst;
    inst.Block({{0, 0xE0, c.lsb, c.msb}, {0, kOn, 69, 100}});
    inst.Blocks(300);
    const double at220 = ToneLevel(inst.out, 4410, inst.out.size(), 220.0, 44100.0);
    const double at440 = ToneLevel(inst.out, 4410, inst.out.size(), 440.0, 44100.0);
    if (c.bentDown) {
      EXPECT_GT(at220, 100.0 * at440);
    } else {
      EXPECT_GT(at440, 100.0 * at220);
    }
  }
}

TEST(InstrumentAudio, NotesAtOrAboveTheBandCeilingAreSilent) {
  // The ceiling is 22 kHz, or half the sample rate below 44 kHz. Note 127 is
  // 12544 Hz, bent fully up 25084 Hz; note 108 is 4186 Hz, note 107 3951 Hz.
  const struct {
    double rate;
    uint8_t note;
    bool bentUp, sounds;
  } cases[] = {
      {44100.0, 127, false, true}, {44100.0, 127, true, false}, {8000.0, 107, false, true},
      {8000.0, 108, false, false}, {8000.0, 127, false, false}, {8000.0, 96, true, false},
  };
  for (const auto& c : cases) {
    Instrument inst(c.rate);
    std::vector<Midi> start;
    if (c.bentUp) start.push_back({0, 0xE0, 0x7F, 0x7F});
    start.push_back({0, kOn, c.note, 100});
    inst.Block(start);
    inst.Blocks(static_cast<int>(c.rate * 0.2) / 64);
    // After the 5 ms of the bend's glide.
    const double peak = Peak(inst.out, static_cast<size_t>(c.rate * 0.02), inst.out.size());
    if (c.sounds) {
      EXPECT_GT(peak, 1e-2) << c.rate << " " << int{c.note};
    } else {
      EXPECT_EQ(peak, 0.0) << c.rate << " " << int{c.note};
    }
  }
}

// Largest change from one frame to the next of the right channel.
double LargestRightStep(const Stereo& s, size_t from, size_t to) {
  double step = 0.0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) step = std::max(step, std::fabs(s.r[i] - s.r[i - 1]));
  return step;
}

TEST(InstrumentAudio, UnisonSwitchedOnDuringANoteGoesOnSmoothly) {
  // Without detune the right channel carries the left oscillator; once
  // "Unison" is raised the right oscillator takes over from the same point
  // of its wave, also after a bend made while it was not heard.
  for (bool bentFirst : {false, true}) {
    Instrument inst;
    inst.Block({{0, kOn, 60, 100}});
    inst.Blocks(30);
    if (bentFirst) inst.Block({{0, 0xE0, 0, 0x50}});
    inst.Blocks(40);
    const size_t switchAt = inst.out.size();
    inst.driver.SetParameter(29, 1.0f);  // 25: 12.5 cents apart
    inst.Blocks(30);
    const double usual = LargestRightStep(inst.out, switchAt - 2000, switchAt);
    ASSERT_GT(usual, 1e-3);
    EXPECT_LT(LargestRightStep(inst.out, switchAt, inst.out.size()), 1.2 * usual) << "bent first " << bentFirst;
  }
}

TEST(InstrumentAudio, AfterABurstOfNotesANewNoteSoundsAsWithoutTheBurst) {
  // Note-ons one frame apart, up and down the keyboard: every voice is
  // stolen and struck again over and over, then every note is released.
  const int burst = 16000;
  Instrument played;
  for (int f = 0; f < burst; f += 64) {
    std::vector<Midi> block;
    for (int i = f; i < f + 64 && i < burst; ++i) block.push_back({i - f, kOn, static_cast<uint8_t>(i % 128), 100});
    played.Block(block);
  }
  std::vector<Midi> allOff;
  for (int n = 0; n < 128; ++n) allOff.push_back({0, kOff, static_cast<uint8_t>(n), 0});
  played.Block(allOff);
  played.Blocks(10);  // well past the 5 ms in which stolen voices fade out

  // The same instrument after one ordinary note, whose voice has ended: a
  // voice's first note on a fresh instance glides in from its start values.
  Instrument calm;
  calm.Block({{0, kOn, 60, 100}});
  calm.Blocks(10);
  calm.Block({{0, kOff, 60, 0}});
  calm.Blocks(44100 / 64);

  for (Instrument* inst : {&played, &calm}) {
    inst->out = {};
    inst->Block({{0, kOn, 60, 100}});
    inst->Blocks(40);
  }
  ASSERT_GT(Peak(calm.out, 0, calm.out.size()), 1e-2);
  ExpectDelayedCopy(played.out, calm.out, 0);
}

TEST(InstrumentAudio, EveryPresetStaysFiniteAtTheLowestRates) {
  // Around the lowest rate the instrument accepts, and below it (silence):
  // glides and the LFOs' smoothing are shorter than a sample there.
  for (double rate : {1.0, 2.0, 100.0, 999.0, 1000.0, 1500.0}) {
    for (int p = 0; p < kPresets; ++p) {
      Instrument inst(rate);
      inst.driver.Dispatch(effSetProgram, 0, p);
      inst.Block({{0, kOn, 28, 100}, {0, kOn, 40, 100}, {3, 0xE0, 0, 0x70}, {20, kOn, 52, 60}});
      inst.Blocks(30);
      for (size_t i = 0; i < inst.out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(inst.out.l[i]) && std::isfinite(inst.out.r[i]))
            << rate << " " << kPresetNames[p] << " frame " << i;
      }
      EXPECT_LT(Peak(inst.out, 0, inst.out.size()), 1.0) << rate << " " << kPresetNames[p];
    }
  }
}

// A Standard MIDI File as sequencers write it: format 0, 96 ticks per
// quarter at 120 bpm, a C major chord for one beat whose notes end with
// note-ons of velocity 0 in running status.
std::vector<uint8_t> ChordMidiFile() {
  const std::vector<uint8_t> track = {0x00, 0x90, 60, 90, 0x00, 64, 90, 0x00, 67, 90,  // chord at tick 0
                                      0x60, 60, 0, 0x00, 64, 0, 0x00, 67, 0,          // tick 96: all off
                                      0x00, 0xFF, 0x2F, 0x00};
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                            static_cast<uint8_t>(track.size())};
  for (uint8_t b : track) f.push_back(b);
  return f;
}

TEST(InstrumentAudio, TestHostRendersAMidiFileAndANoteList) {
  MidiSequence fromFile, fromList;
  std::string error;
  ASSERT_TRUE(ParseMidiFile(ChordMidiFile(), 44100.0, &fromFile, &error)) << error;
  ASSERT_TRUE(ParseNoteList("on@0:60:90,on@0:64:90,on@0:67:90,off@22050:60,off@22050:64,off@22050:67",
                            &fromList, &error))
      << error;
  RenderSettings s;
  s.frames = 2 * 44100;
  std::vector<WavData> renders;
  for (const MidiSequence* seq : {&fromFile, &fromList}) {
    EffectDriver d;
    LoadInstrument(d);
    d.Start(s.sampleRate, s.blockSize);
    renders.push_back(Render(d, *seq, s));
  }
  for (const WavData& w : renders) {
    ASSERT_EQ(w.channels.size(), 2u);
    float held = 0.0f, end = 0.0f;
    for (size_t i = 0; i < w.channels[0].size(); ++i) {
      const float a = std::fabs(w.channels[0][i]);
      if (i < 22050) held = std::max(held, a);
      if (i >= 44100 + 22050) end = std::max(end, a);
    }
    EXPECT_GT(held, 1e-2f);
    EXPECT_EQ(end, 0.0f);  // released (705 ms) well before the last half second
  }
  // The file's note-ons of velocity 0 end the chord exactly as note-offs do.
  EXPECT_EQ(renders[0].channels, renders[1].channels);
}

// A short sound with a 300 ms echo: "Percussion" (200 ms decay to silence).
void PercussionWithEcho(EffectDriver& d) {
  d.Dispatch(effSetProgram, 0, 3);
  d.SetParameter(27, 0.5f);  // Delay Time 300 ms
}

// The note has ended before 250 ms; its echo starts at 300 ms.
void ExpectEchoAfter300ms(const Stereo& s, double rate) {
  EXPECT_LT(Peak(s, static_cast<size_t>(0.25 * rate), static_cast<size_t>(0.295 * rate)), 1e-6);
  EXPECT_GT(Peak(s, static_cast<size_t>(0.30 * rate), static_cast<size_t>(0.50 * rate)), 1e-3);
}

TEST(InstrumentAudio, ResetAppliesEveryParameterToTheRebuiltEngine) {
  // A delay time set before the engine has a sample rate, and one set after.
  Instrument before(44100.0, 64, false);
  PercussionWithEcho(before.driver);
  before.driver.Start(44100.0, 64);
  Instrument after;
  PercussionWithEcho(after.driver);
  for (Instrument* inst : {&before, &after}) {
    inst->Block({{0, kOn, 60, 127}});
    inst->Blocks(44100 / 64);
    ExpectEchoAfter300ms(inst->out, 44100.0);
  }

  // A new sample rate rebuilds the engine: the echo stays 300 ms long (kept
  // at 13230 samples it would come at 276 ms).
  Instrument moved(44100.0, 64);
  PercussionWithEcho(moved.driver);
  moved.driver.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  moved.Block({{0, kOn, 60, 127}});
  moved.Blocks(48000 / 64);
  ExpectEchoAfter300ms(moved.out, 48000.0);
}

TEST(InstrumentAudio, DelayKeepsItsTimeAfterTheRateRises) {
  // 600 ms at the new rate is longer than a buffer sized for four seconds
  // at 44.1 kHz once the rate passes 6.66 times that.
  for (double rate : {352800.0, 768000.0}) {
    Instrument inst(44100.0, 512);
    inst.driver.Dispatch(effSetProgram, 0, 3);  // "Percussion": 200 ms to silence
    inst.driver.SetParameter(27, 1.0f);         // Delay Time 600 ms
    inst.driver.Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
    inst.Block({{0, kOn, 60, 127}});
    inst.Blocks(static_cast<int>(0.7 * rate) / 512);
    EXPECT_LT(Peak(inst.out, static_cast<size_t>(0.25 * rate), static_cast<size_t>(0.595 * rate)), 1e-6) << rate;
    EXPECT_GT(Peak(inst.out, static_cast<size_t>(0.6 * rate), inst.out.size()), 1e-3) << rate;
  }
}

TEST(InstrumentAudio, EveryPresetPlaysAChordAndFallsSilent) {
  const double rate = 44100.0;
  for (int p = 0; p < kPresets; ++p) {
    EffectDriver d;
    LoadInstrument(d);
    d.Start(rate, 512);
    d.Dispatch(effSetProgram, 0, p);
    // Long enough for the release and for the echoes to die away.
    const double releaseS = (kPresetValues[4][p] + 5.0) / 1000.0;
    const double delayS = kPresetValues[27][p] / 1000.0, feedback = kPresetValues[28][p] / 100.0;
    const double echoS = delayS > 0.0 ? delayS * std::ceil(std::log(1e-6) / std::log(feedback)) : 0.0;
    const double totalS = 0.5 + releaseS + echoS + 0.5;
    // A C major chord held for half a second, played moderately loud.
    const int64_t held = 22050;
    const MidiSequence chord = {{0, kOn, 60, 80}, {0, kOn, 64, 80}, {0, kOn, 67, 80},
                                {held, kOff, 60, 0}, {held, kOff, 64, 0}, {held, kOff, 67, 0}};
    RenderSettings s;
    s.sampleRate = rate;
    s.frames = static_cast<int64_t>(totalS * rate);
    const WavData wav = Render(d, chord, s);
    ASSERT_EQ(wav.channels.size(), 2u);
    double peakHeld = 0.0, peakAll = 0.0, peakEnd = 0.0;
    const size_t n = wav.channels[0].size(), end = n - static_cast<size_t>(0.25 * rate);
    for (const auto& ch : wav.channels) {
      for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(std::isfinite(ch[i])) << kPresetNames[p] << " frame " << i;
        const double a = std::fabs(ch[i]);
        peakAll = std::max(peakAll, a);
        if (i < static_cast<size_t>(held)) peakHeld = std::max(peakHeld, a);
        if (i >= end) peakEnd = std::max(peakEnd, a);
      }
    }
    EXPECT_GT(peakHeld, 1e-2) << kPresetNames[p];
    EXPECT_LT(peakAll, 1.0) << kPresetNames[p];
    EXPECT_LT(peakEnd, 1e-4) << kPresetNames[p];
  }
}

// The Windows deliverable and the Linux build with the Windows setting render
// the same input to the same samples, within single precision. Both compare
// with one reference render kept as a fixture. The wave sweep draws each
// voice's phase from the C library's rand(), whose sequence differs between
// the platforms' C libraries, so it is switched off here.
#if defined(QD_SETTING_WINDOWS)
std::filesystem::path AudioFixture() {
  return std::filesystem::path(QD_FIXTURE_DIR) / "preset_chords_windows_setting.wav";
}

TEST(InstrumentAudio, WindowsSettingRendersTheReferenceSamples) {
  const int framesPerPreset = 2048;
  WavData all;
  all.sampleRate = 44100;
  all.channels.assign(2, {});
  for (int p = 0; p < kPresets; ++p) {
    EffectDriver d;
    LoadInstrument(d);
    d.Start(44100.0, 256);
    d.Dispatch(effSetProgram, 0, p);
    d.SetParameter(17, 0.0f);  // Wave Sweep Amount
    const MidiSequence chord = {{0, kOn, 57, 110}, {100, kOn, 64, 80}, {300, kOn, 72, 60},
                                {1024, kOff, 57, 0}, {1024, kOff, 64, 0}, {1024, kOff, 72, 0}};
    RenderSettings s;
    s.blockSize = 256;
    s.frames = framesPerPreset;
    s.mode = ProcessMode::kDoubleReplacing;
    const WavData wav = Render(d, chord, s);
    for (int c = 0; c < 2; ++c)
      all.channels[c].insert(all.channels[c].end(), wav.channels[c].begin(), wav.channels[c].end());
  }
  if (std::getenv("QD_WRITE_FIXTURES")) {
    ASSERT_TRUE(WriteWavFloat(AudioFixture().string(), all));
  }
  WavData ref;
  ASSERT_TRUE(ReadWavFloat(AudioFixture().string(), &ref));
  ASSERT_EQ(ref.channels.size(), 2u);
  ASSERT_EQ(ref.channels[0].size(), all.channels[0].size());
  double worst = 0.0;
  for (int c = 0; c < 2; ++c)
    for (size_t i = 0; i < ref.channels[c].size(); ++i)
      worst = std::max(worst, static_cast<double>(std::fabs(ref.channels[c][i] - all.channels[c][i])));
  EXPECT_LT(worst, 2e-6);
  RecordProperty("max_abs_difference", std::to_string(worst));
  std::printf("largest difference from the reference: %g\n", worst);
}
#endif

}  // namespace
