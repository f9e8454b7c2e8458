/*
 * Follows the render tool's path from score text through parsed events and rendered frames to the
 * bytes of a WAV file. Parsing must sort events by time and name the offending line on failure;
 * rendering yields interleaved stereo floats, which the writer must store unchanged behind a
 * 44-byte header.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Renderer.h"
#include "Score.h"
#include "WavWriter.h"

namespace {

TEST(RenderTool, ParsesScoresAndRejectsBadLines) {
  Score s;
  std::string error;
  ASSERT_TRUE(parseScore("# comment\n0.5 off 60\n\n0 on 60 100  # start\n0.2 lfo 3 0.5 4 1\n", &s, &error)) << error;
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].command, "on");  // sorted by time
  EXPECT_EQ(s.events[2].command, "off");
  EXPECT_EQ(s.events[1].args, (std::vector<double>{3, 0.5, 4, 1}));

  // Line numbers in the messages start at 1 and count blank lines, as the third case shows.
  struct Case {
    const char* text;
    const char* message;
  } bad[] = {
      {"0 hum 1\n", "line 1: unknown command 'hum'"},
      {"0 on 60\n", "line 1: 'on' takes 2 numbers"},
      {"\n0 on 60 1 2\n", "line 2: 'on' takes 2 numbers"},
      {"soon on 60 1\n", "line 1: expected a time in seconds"},
      {"0 on 60 loud\n", "line 1: 'on' takes 2 numbers"},
      {"-1 off 60\n", "line 1: 'off' takes 1 numbers"},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(parseScore(c.text, &s, &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(RenderTool, RendersNotesIntoFloatWav) {
  Score s;
  std::string error;
  ASSERT_TRUE(parseScore("0 on 69 127\n0.05 off 69\n", &s, &error));
  const std::vector<float> frames = renderScore(s, 44100, 0.1);
  // 0.1 s at 44100 Hz is 4410 frames of two samples each.
  ASSERT_EQ(frames.size(), 2u * 4410);
  EXPECT_EQ(frames[0], 0.0f);  // silent first frame of a fresh engine
  float peak = 0;
  for (float x : frames) {
    ASSERT_TRUE(std::isfinite(x));
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_GT(peak, 0.3f);

  const std::vector<uint8_t> wav = floatWavBytes(frames, 2, 44100);
  ASSERT_EQ(wav.size(), 44 + frames.size() * 4);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  // These fields are 16 bits wide, low byte first; the values are small enough that checking the
  // low byte suffices.
  EXPECT_EQ(wav[20], 3);   // IEEE float
  EXPECT_EQ(wav[22], 2);   // channels
  EXPECT_EQ(wav[34], 32);  // bits per sample
  uint32_t rate, dataBytes;
  std::memcpy(&rate, wav.data() + 24, 4);
  std::memcpy(&dataBytes, wav.data() + 40, 4);
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(dataBytes, frames.size() * 4);
  float sample;
  // Odd indexes hold the right channel, so sample 1001 is the right side of frame 500; swapped
  // channels would show up here.
  std::memcpy(&sample, wav.data() + 44 + 4 * 1001, 4);
  EXPECT_EQ(sample, frames[1001]);
}

}  // namespace
