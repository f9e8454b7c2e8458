#include <cmath>
#include <cstddef>
#include <cstdio>
#include <limits>

#include "HostFixture.h"
#include "MidiFile.h"
#include "NoteList.h"
#include "Renderer.h"
#include "WavFile.h"

namespace {
void Be32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
// A chunk of any type (four characters) with its body, as `at` in the file.
void Chunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& body, size_t at) {
  std::vector<uint8_t> chunk(type, type + 4);
  Be32(chunk, static_cast<uint32_t>(body.size()));
  chunk.insert(chunk.end(), body.begin(), body.end());
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
}
void Track(std::vector<uint8_t>& file, const std::vector<uint8_t>& body) { Chunk(file, "MTrk", body, file.size()); }

// Format 1, 480 ticks per quarter: a tempo track (120 bpm, then 240 bpm from
// tick 960) and a note track in running status with a two-byte delta.
std::vector<uint8_t> TwoTrackFile() {
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  Track(f, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,   // 500000 us per quarter
            0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // delta 960: 250000 us per quarter
            0x00, 0xFF, 0x2F, 0x00});
  Track(f, {0x83, 0x60, 0x90, 60, 127,  // delta 480: note on
            0x87, 0x40, 60, 0,          // delta 960, running status: velocity 0 ends it
            0x00, 0xFF, 0x2F, 0x00});
  return f;
}
}  // namespace

TEST(NoteList, ParsesEntriesInTimeOrder) {
  MidiSequence seq;
  std::string error;
  ASSERT_TRUE(ParseNoteList("off@300:60,on@0:60:100,on@300:64:1", &seq, &error)) << error;
  ASSERT_EQ(seq.size(), 3u);
  EXPECT_EQ(seq[0].frame, 0);
  EXPECT_EQ(seq[0].status, 0x90);
  EXPECT_EQ(seq[1].status, 0x80);  // same frame: the given order stays
  EXPECT_EQ(seq[2].data1, 64);
  for (const char* bad : {"on@5:60", "on@-1:60:100", "off@1:200", "hello", "on@1:60:100x"}) {
    MidiSequence s;
    EXPECT_FALSE(ParseNoteList(bad, &s, &error)) << bad;
  }
}

TEST(MidiFile, TempoMapAndRunningStatus) {
  MidiSequence seq;
  std::string error;
  ASSERT_TRUE(ParseMidiFile(TwoTrackFile(), 48000.0, &seq, &error)) << error;
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0].frame, 24000);  // tick 480 at 120 bpm: 0.5 s
  EXPECT_EQ(seq[0].data2, 127);
  EXPECT_EQ(seq[1].frame, 60000);  // 1.0 s to tick 960, then 480 ticks at 240 bpm: 1.25 s
  EXPECT_EQ(seq[1].status, 0x90);
  EXPECT_EQ(seq[1].data2, 0);
}

TEST(MidiFile, CorruptFilesAreRefused) {
  std::vector<uint8_t> cut = TwoTrackFile();
  cut.resize(cut.size() - 6);
  std::vector<uint8_t> smpte = TwoTrackFile();
  smpte[12] = 0xE7;
  std::vector<uint8_t> noRunning = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
  Track(noRunning, {0x00, 60, 100});
  for (const std::vector<uint8_t>& bad : {cut, smpte, noRunning, std::vector<uint8_t>{'M', 'T'}}) {
    MidiSequence seq;
    std::string error;
    EXPECT_FALSE(ParseMidiFile(bad, 48000.0, &seq, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(MidiFile, ChunksOfUnknownTypesAreSkipped) {
  // A reader skips the chunks it does not know, wherever they stand between
  // the header and the tracks; one that claims more bytes than the file has
  // leaves the tracks behind it missing.
  MidiSequence plain;
  std::string error;
  ASSERT_TRUE(ParseMidiFile(TwoTrackFile(), 48000.0, &plain, &error)) << error;
  const size_t afterHeader = 14;
  const size_t afterFirstTrack = afterHeader + 8 + TwoTrackFile()[afterHeader + 7];  // a body under 256 bytes
  std::vector<uint8_t> aliens = TwoTrackFile();
  Chunk(aliens, "XFIH", {1, 2, 3}, afterFirstTrack);
  Chunk(aliens, "MTrj", {}, afterFirstTrack);
  Chunk(aliens, "Alie", {'M', 'T', 'r', 'k', 0, 0, 0, 0}, afterHeader);  // holds what looks like a track
  aliens.insert(aliens.end(), {'J', 'u', 'n', 'k', 0, 0, 0, 1, 0x90});  // behind the last track: never read
  MidiSequence seq;
  ASSERT_TRUE(ParseMidiFile(aliens, 48000.0, &seq, &error)) << error;
  ASSERT_EQ(seq.size(), plain.size());
  for (size_t i = 0; i < seq.size(); ++i) {
    EXPECT_EQ(seq[i].frame, plain[i].frame) << i;
    EXPECT_EQ(seq[i].status, plain[i].status) << i;
    EXPECT_EQ(seq[i].data1, plain[i].data1) << i;
    EXPECT_EQ(seq[i].data2, plain[i].data2) << i;
  }
  for (uint32_t claimed : {uint32_t(1000), uint32_t(0xFFFFFFFF)}) {
    std::vector<uint8_t> runaway = TwoTrackFile();
    Chunk(runaway, "XFIH", {}, afterFirstTrack);
    for (int k = 0; k < 4; ++k) runaway[afterFirstTrack + 4 + k] = static_cast<uint8_t>(claimed >> (24 - 8 * k));
    MidiSequence none;
    EXPECT_FALSE(ParseMidiFile(runaway, 48000.0, &none, &error)) << claimed;
    EXPECT_TRUE(none.empty()) << claimed;
  }
}

// Format 0, one quarter per tick: a file of one track with this body.
std::vector<uint8_t> OneTrackFile(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x00, 0x01};
  Track(f, body);
  return f;
}

TEST(MidiFile, AFileLongerThanTheBoundIsRefused) {
  // 40 bytes: the slowest tempo and the longest delta put the note about
  // 143 years in; rendering that would need about 2e14 frames.
  const std::vector<uint8_t> ages = OneTrackFile({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF,  // 16.8 s per quarter
                                                  0xFF, 0xFF, 0xFF, 0x7F, 0x90, 60, 100,
                                                  0x00, 0x80, 60, 0});
  ASSERT_EQ(ages.size(), 40u);
  // At 120 bpm, 1 tick = 0.5 s: a note at the bound is read, one tick later is not.
  const uint32_t lastTick = static_cast<uint32_t>(kMaxMidiFileSeconds * 2.0);
  auto noteAt = [](uint32_t tick) {
    std::vector<uint8_t> body;
    std::vector<uint8_t> delta;
    for (uint32_t v = tick; ; v >>= 7) {
      delta.insert(delta.begin(), static_cast<uint8_t>((v & 0x7F) | (delta.empty() ? 0 : 0x80)));
      if (v < 0x80) break;
    }
    body = delta;
    body.insert(body.end(), {0x90, 60, 100});
    return OneTrackFile(body);
  };
  MidiSequence seq;
  std::string error;
  ASSERT_TRUE(ParseMidiFile(noteAt(lastTick), 44100.0, &seq, &error)) << error;
  ASSERT_EQ(seq.size(), 1u);
  EXPECT_EQ(seq[0].frame, static_cast<int64_t>(kMaxMidiFileSeconds * 44100.0));
  for (const std::vector<uint8_t>& bad : {ages, noteAt(lastTick + 1)}) {
    MidiSequence s;
    EXPECT_FALSE(ParseMidiFile(bad, 44100.0, &s, &error));
    EXPECT_NE(error.find("longer"), std::string::npos) << error;
  }
}

TEST(MidiFile, FrameNumbersStayInRangeAtAnyRate) {
  // A frame past what 64 bits hold, or a rate that is no rate, is an error,
  // never an undefined conversion.
  const std::vector<uint8_t> file = OneTrackFile({0x01, 0x90, 60, 100});
  const double rates[] = {1e300, std::numeric_limits<double>::infinity(), std::nan(""), 0.0, -44100.0};
  for (double rate : rates) {
    MidiSequence seq;
    std::string error;
    EXPECT_FALSE(ParseMidiFile(file, rate, &seq, &error)) << rate;
    EXPECT_TRUE(seq.empty()) << rate;
  }
}

TEST(MidiFile, SystemMessagesAsTheFileFormatDefinesThem) {
  // In a track only channel messages, SysEx (F0, F7 escapes) and meta
  // events (FF) may stand; SysEx and meta events end running status; data
  // bytes are 7-bit.
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
    bool reads;
  };
  const Case cases[] = {
      {"escaped system message", {0x00, 0xF7, 0x01, 0xF8, 0x00, 0x90, 60, 100}, true},
      {"running status after a channel message", {0x00, 0x90, 60, 100, 0x00, 62, 100}, true},
      {"timing clock in the track", {0x00, 0x90, 60, 100, 0x00, 0xF8, 0x00, 62, 100}, false},
      {"song position in the track", {0x00, 0xF2, 0x10, 0x20}, false},
      {"tune request in the track", {0x00, 0xF6, 0x00, 0x90, 60, 100}, false},
      {"running status after SysEx", {0x00, 0x90, 60, 100, 0x00, 0xF0, 0x01, 0xF7, 0x00, 62, 100}, false},
      {"running status after a meta event", {0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x00, 0x00, 62, 100}, false},
      {"status byte in place of a data byte", {0x00, 0x90, 60, 0xC8}, false},
  };
  for (const Case& c : cases) {
    MidiSequence seq;
    std::string error;
    EXPECT_EQ(ParseMidiFile(OneTrackFile(c.body), 48000.0, &seq, &error), c.reads) << c.what << ": " << error;
    for (const TimedMidi& m : seq) {
      EXPECT_EQ(m.status & 0xF0, 0x90) << c.what;
      EXPECT_LT(m.data2, 0x80) << c.what;
    }
  }
}

TEST(Render, MidiFileToWavAndBack) {
  MidiSequence seq;
  std::string error;
  ASSERT_TRUE(ParseMidiFile(TwoTrackFile(), 48000.0, &seq, &error));
  for (ProcessMode mode : {ProcessMode::kReplacing, ProcessMode::kDoubleReplacing}) {
    LoadedSynth s(48000.0, 480);
    RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 480;
    settings.frames = 72000;
    settings.mode = mode;
    const WavData wav = Render(s.d, seq, settings);
    ASSERT_TRUE(WriteWavFloat("render_test.wav", wav));
    WavData back;
    ASSERT_TRUE(ReadWavFloat("render_test.wav", &back));
    std::remove("render_test.wav");
    EXPECT_EQ(back.sampleRate, 48000);
    ASSERT_EQ(back.channels.size(), 2u);
    ASSERT_EQ(back.channels[0].size(), 72000u);
    EXPECT_EQ(back.channels, wav.channels);
    for (int64_t i : {int64_t(0), int64_t(23999), int64_t(60000), int64_t(71999)})
      EXPECT_EQ(back.channels[0][i], 0.0f) << i;
    for (int64_t i : {int64_t(24000), int64_t(40000), int64_t(59999)}) EXPECT_EQ(back.channels[0][i], 0.5f) << i;
    EXPECT_EQ(back.channels[1][30000], -0.25f);
  }
}
