// The offline renderer plays each synthesizer of the library.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LibrarySynths.h"
#include "Score.h"

namespace {

// Matching is exact and case-sensitive: "sine" is known, while "Sine" and the empty name are
// rejected.
TEST(LibrarySynthRender, ChoosesSynthesizersByName) {
  struct Case {
    const char* name;
    bool known;
    SynthChoice choice;
  };
  const Case cases[] = {{"dsf", true, SynthChoice::kDSF},
                        {"subtractive", true, SynthChoice::kSubtractive},
                        {"sine", true, SynthChoice::kSine},
                        {"formant", true, SynthChoice::kFormant},
                        {"Sine", false, SynthChoice::kDSF},
                        {"", false, SynthChoice::kDSF}};
  for (const Case& c : cases) {
    SynthChoice got = SynthChoice::kDSF;
    EXPECT_EQ(synthChoiceFromName(c.name, &got), c.known) << c.name;
    // For a rejected name only the return value is checked; the choice in its row is a filler that
    // is not compared.
    if (c.known) {
      EXPECT_EQ(got, c.choice) << c.name;
    }
  }
}

TEST(LibrarySynthRender, EverySynthesizerPlaysAScoreAndFallsSilent) {
  Score score;
  std::string error;
  // The tremolo at full amount: the subtractive synthesizer is silent without it.
  ASSERT_TRUE(parseScore("0 lfo 0 1 1 0\n0 on 57 100\n0 on 64 80\n0.1 bend 0.0833\n0.2 tuning 442\n0.3 off 57\n"
                         "0.3 off 64\n",
                         &score, &error))
      << error;
  const int rate = 44100;
  for (SynthChoice c : {SynthChoice::kDSF, SynthChoice::kSubtractive, SynthChoice::kSine, SynthChoice::kFormant}) {
    const std::vector<float> frames = renderScoreOn(c, score, rate, 2.0);
    // Interleaved stereo: 2 channels × 2 s × 44100 = 176400 samples, so i / 2 below is the frame.
    ASSERT_EQ(frames.size(), 2u * 2 * rate);
    double held = 0.0, tail = 0.0;
    for (size_t i = 0; i < frames.size(); ++i) {
      // This has to come before the peaks, since fmax drops a NaN and would hide it.
      ASSERT_TRUE(std::isfinite(frames[i])) << static_cast<int>(c);
      const size_t frame = i / 2;
      // Frames 4411 to 13229, after the first 0.1 s and before the note-offs at 0.3 s.
      if (frame > rate / 10 && frame < rate * 3 / 10) held = std::fmax(held, std::fabs(frames[i]));
      // From 1.7 s on, 1.4 s after the note-offs, which outlasts the longest default release, the
      // sine synthesizer's 1200 ms.
      if (frame > rate * 17 / 10) tail = std::fmax(tail, std::fabs(frames[i]));
    }
    EXPECT_GT(held, 0.01) << static_cast<int>(c);
    // Exactly zero, so a voice that merely fades very low still fails.
    EXPECT_EQ(tail, 0.0) << static_cast<int>(c);
  }
}

}  // namespace
