#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Buffer.h"
#include "StereoDelay.h"

namespace {

constexpr int kRate = 44100;

SimpleStereoDelay echo(float ms, float feedback) {
  SimpleStereoDelay d;
  d.prepareForPlay(kRate, 4000);
  d.setDelay_mSec(ms);
  d.setFeedback(feedback);
  return d;
}

// Left channel of the effect for an input signal (the right gets the same).
std::vector<double> run(SimpleStereoDelay& d, const std::vector<double>& input) {
  std::vector<double> out;
  out.reserve(input.size());
  for (double x : input) {
    double l = x, r = x;
    d.processAudio(&l, &r);
    if (!std::isnan(l)) {
      EXPECT_EQ(l, r);
    }
    out.push_back(l);
  }
  return out;
}

// A line whose output is the tap sum itself: unit output gain, no feedback.
SmoothDelay bareLine(int rate, float maxMs, float delayMs) {
  SmoothDelay line;
  line.prepareForPlay(rate, maxMs);
  line.outputAttenuation = 1.0f;
  line.feedback = 0.0f;
  line.setDelay_mSec(delayMs);
  return line;
}

std::vector<double> impulse(size_t length, size_t at = 0) {
  std::vector<double> v(length, 0.0);
  v[at] = 1.0;
  return v;
}

TEST(StereoDelay, ImpulseResponseWithFeedbackAfterTheFadeIn) {
  struct Case {
    float feedback;
    int echoes;
  } cases[] = {{0.5f, 3}, {1.0f, 20}, {0.25f, 4}};
  for (const Case& c : cases) {
    SimpleStereoDelay d = echo(10.0f, c.feedback);
    run(d, std::vector<double>(5000, 0.0));  // past the 4000-sample fade-in
    const std::vector<double> out = run(d, impulse(441 * (c.echoes + 1) + 10));
    EXPECT_EQ(out[0], 1.0);  // the dry sample stays
    for (size_t i = 1; i < out.size(); ++i) {
      const double expected = i % 441 == 0 ? std::pow(c.feedback, i / 441) : 0.0;
      ASSERT_NEAR(out[i], expected, 1e-6) << "feedback " << c.feedback << " sample " << i;
    }
  }
}

TEST(StereoDelay, EchoFadesInLinearlyOverFourThousandSamples) {
  for (size_t at : {1u, 1000u, 2500u}) {
    SimpleStereoDelay d = echo(10.0f, 0.5f);
    const std::vector<double> out = run(d, impulse(at + 442, at));
    // The tap's gain when the echo is read: one step per processed frame.
    const double gain = (at + 441.0) / 4000.0;
    EXPECT_NEAR(out[at + 441], 0.5 * gain, 1e-3 * gain) << at;
  }
}

TEST(StereoDelay, TimeChangeCrossFadesBothEchoesWithGainsSummingToOne) {
  // Without feedback each echo shows its tap's gain directly.
  SmoothDelay taps = bareLine(kRate, 1000.0f, 10.0f);
  for (int i = 0; i < 5000; ++i) taps.processAudio_mono(0.0);
  taps.setDelay_mSec(20.0f);
  EXPECT_EQ(taps.readIndices.size(), 2u);
  for (int i = 0; i < 2000; ++i) taps.processAudio_mono(0.0);
  std::vector<double> out;
  for (int i = 0; i < 900; ++i) out.push_back(taps.processAudio_mono(i == 0 ? 1.0 : 0.0));
  EXPECT_NEAR(out[441], 1.0 - (2000 + 441) / 4000.0, 1e-3);
  EXPECT_NEAR(out[882], (2000 + 882) / 4000.0, 1e-3);

  // A constant input read through both taps shows the summed gain.
  SmoothDelay line = bareLine(kRate, 1000.0f, 10.0f);
  for (int i = 0; i < 5000; ++i) line.processAudio_mono(1.0);
  line.setDelay_mSec(20.0f);
  for (int i = 0; i < 4000; ++i) ASSERT_NEAR(line.processAudio_mono(1.0), 1.0, 1e-4) << i;
  line.processAudio_mono(1.0);
  line.processAudio_mono(1.0);
  EXPECT_EQ(line.readIndices.size(), 1u);
}

TEST(StereoDelay, TimeChangedEverySixtyFourSamplesKeepsTapsInTheirRoomAndGainsSummingToOne) {
  // Each change starts a 4000-sample cross-fade, so changes every 64 samples
  // overlap by dozens. The list stays in the room reserved at construction
  // (never reallocated) and a constant input still comes out at gain 1.
  SmoothDelay line;
  line.prepareForPlay(kRate, 1000.0f);
  line.outputAttenuation = 1.0f;
  line.feedback = 0.0f;
  line.setDelay_mSec(10.0f);
  const ReadIndex* storage = line.readIndices.data();
  for (int i = 0; i < 5000; ++i) line.processAudio_mono(1.0);
  for (int change = 0; change < 1000; ++change) {
    line.setDelay_mSec(10.0f + static_cast<float>(change % 50));
    for (int i = 0; i < 64; ++i) ASSERT_NEAR(line.processAudio_mono(1.0), 1.0, 1e-4) << change;
    ASSERT_LE(line.readIndices.size(), 64u) << change;
  }
  EXPECT_EQ(line.readIndices.data(), storage);
  // Once the changes stop, the taps fade out to the last one.
  for (int i = 0; i < 4001; ++i) ASSERT_NEAR(line.processAudio_mono(1.0), 1.0, 1e-4) << i;
  EXPECT_EQ(line.readIndices.size(), 1u);
}

TEST(StereoDelay, FractionalDelayAveragesNeighbouringSamples) {
  SmoothDelay line = bareLine(1000, 4000.0f, 10.5f);
  std::vector<double> out;
  for (int i = 0; i < 4100; ++i) line.processAudio_mono(0.0);
  for (int i = 0; i < 20; ++i) out.push_back(line.processAudio_mono(i == 0 ? 1.0 : 0.0));
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(out[i], (i == 10 || i == 11) ? 0.5 : 0.0, 1e-9) << i;
}

TEST(StereoDelay, ZeroTimeOrFeedbackPassesAudioAndStandsStill) {
  struct Case {
    float ms, feedback;
  } cases[] = {{0.0f, 0.5f}, {10.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.5f}};
  for (const Case& c : cases) {
    SimpleStereoDelay d = echo(c.ms, c.feedback);
    const int writeBefore = d.stereoDelay.left.writeIndex;
    const std::vector<double> in = {0.3, -0.7, 1.0, 0.0, 0.25};
    EXPECT_EQ(run(d, in), in);
    EXPECT_EQ(d.stereoDelay.left.writeIndex, writeBefore);
  }
}

TEST(StereoDelay, FeedbackZeroClearsPreviousEchoes) {
  SimpleStereoDelay d = echo(10.0f, 0.5f);
  run(d, std::vector<double>(5000, 0.0));
  run(d, impulse(100));
  d.setFeedback(0.0f);
  d.setFeedback(0.5f);
  const std::vector<double> out = run(d, std::vector<double>(2000, 0.0));
  for (double v : out) ASSERT_EQ(v, 0.0);
}

TEST(StereoDelay, FirstFrameAfterConstructionNeitherEchoesNorRecords) {
  SmoothDelay line;
  line.prepareForPlay(kRate, 100.0f);
  line.setDelay_mSec(1.0f);
  EXPECT_EQ(line.processAudio_mono(1.0), 0.0);
  EXPECT_EQ(line.buffer[0], 0.0);
  line.processAudio_mono(1.0);
  EXPECT_EQ(line.buffer[1], 1.0);
}

TEST(StereoDelay, PrepareAtANewRateResizesTheBuffer) {
  // The buffer holds the longest time at the rate the line runs at; the same
  // rate again keeps the buffer and its content.
  SimpleStereoDelay d;
  d.prepareForPlay(44100, 4000);
  EXPECT_EQ(d.stereoDelay.left.bufferLength, 4 * 44100);
  d.stereoDelay.left.buffer[7] = 0.5;
  d.prepareForPlay(44100, 4000);
  EXPECT_EQ(d.stereoDelay.left.buffer[7], 0.5);
  d.prepareForPlay(96000, 4000);
  for (const SmoothDelay* line : {&d.stereoDelay.left, &d.stereoDelay.right}) {
    EXPECT_EQ(line->bufferLength, 4 * 96000);
    EXPECT_EQ(line->buffer.size(), 4u * 96000);
    EXPECT_EQ(line->buffer[7], 0.0);
    EXPECT_EQ(line->sampleRate, 96000);
  }
  EXPECT_EQ(d.sampleRate, 96000);
}

TEST(StereoDelay, StoredValuesFlushDenormalsAndNonFiniteValues) {
  struct Case {
    double value, stored;
  } cases[] = {
      {1e-39, 0.0},
      {-1.17549435e-38, 0.0},  // the smallest normal float itself
      {1.2e-38, 1.2e-38},
      {0.1, 0.1},
      {std::numeric_limits<double>::quiet_NaN(), 0.0},
      {std::numeric_limits<double>::infinity(), 0.0},
      {-std::numeric_limits<double>::infinity(), 0.0},
  };
  for (const Case& c : cases) {
    Delay line;
    line.createBuffer_samples(4);
    line.firstPass = false;
    line.writeBuffer(c.value);
    EXPECT_EQ(line.buffer[0], c.stored) << c.value;
  }
}

TEST(StereoDelay, NaNInputDoesNotCirculate) {
  SimpleStereoDelay d = echo(1.0f, 0.9f);
  run(d, std::vector<double>(5000, 0.0));
  std::vector<double> in(5000, 0.0);
  in[0] = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> out = run(d, in);
  for (size_t i = 1; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << i;
}

TEST(DelayLine, LineWithoutBufferIsSilentAndDoesNothing) {
  Delay plain;
  SmoothDelay smooth;
  for (Delay* line : {&plain, static_cast<Delay*>(&smooth)}) {
    line->sampleRate = 44100;  // a rate but no buffer
    line->setDelay_mSec(10.0f);
    line->resetBuffer();
    line->firstPass = false;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(line->processAudio_mono(1.0), 0.0);
    line->writeBuffer(1.0);
    line->incReadWrite();
    EXPECT_EQ(line->readBuffer(), 0.0);
    EXPECT_EQ(line->readBufferAt_ms(1.0f), 0.0);
    EXPECT_EQ(line->writeIndex, 0);
  }
  EXPECT_TRUE(smooth.readIndices.empty());

  SimpleStereoDelay unprepared;
  unprepared.setDelay_mSec(100.0f);
  unprepared.setFeedback(0.5f);
  double l = 0.5, r = -0.5;
  unprepared.processAudio(&l, &r);
  EXPECT_EQ(l, 0.5);
  EXPECT_EQ(r, -0.5);
}

TEST(DelayLine, DelayLongerThanTheBufferWrapsTapIndices) {
  // 590 ms at 96 kHz is 56640 samples in a line sized for 100 ms at 8 kHz,
  // i.e. 640 slots behind.
  SmoothDelay line;
  line.sampleRate = 8000;
  line.createBuffer_ms(100);
  line.sampleRate = 96000;
  ASSERT_EQ(line.bufferLength, 800);
  line.outputAttenuation = 1.0f;
  line.feedback = 0.0f;
  line.setDelay_mSec(590.0f);
  ASSERT_EQ(line.readIndices.size(), 1u);
  EXPECT_GE(line.readIndices[0].index, 0);
  EXPECT_LT(line.readIndices[0].index, 800);
  for (int i = 0; i < 4100; ++i) line.processAudio_mono(0.0);
  std::vector<double> out;
  for (int i = 0; i < 700; ++i) out.push_back(line.processAudio_mono(i == 0 ? 1.0 : 0.0));
  for (int i = 0; i < 700; ++i) ASSERT_NEAR(out[i], i == 640 ? 1.0 : 0.0, 1e-9) << i;
}

TEST(DelayLine, PlainLineReadsBehindTheWritePosition) {
  Delay line;
  line.prepareForPlay(1000, 20.0f);  // 20 slots
  line.outputAttenuation = 1.0f;
  line.feedback = 0.0f;
  line.setDelay_mSec(5.0f);
  // A plain line neither records nor plays during its first pass.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(line.processAudio_mono(1.0), 0.0);
  std::vector<double> out;
  for (int i = 0; i < 10; ++i) out.push_back(line.processAudio_mono(i == 0 ? 1.0 : 0.0));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], i == 5 ? 1.0 : 0.0) << i;

  // A read position found outside the buffer is derived again.
  line.readPosition = static_cast<float>(line.bufferLength);
  EXPECT_EQ(line.readBuffer(), 0.0);
  EXPECT_LT(line.readPosition, static_cast<float>(line.bufferLength));
}

TEST(DelayLine, PlainLineReadsInsideBuffersLongerThanAFloatCounts) {
  // Above 2^24 a float no longer holds every slot number: slot 2^24 + 3
  // rounds to 2^24 + 4, one past the end of this line.
  constexpr int32_t kSlots = (1 << 24) + 4;
  Delay line;
  line.createBuffer_samples(kSlots);
  line.sampleRate = 1000;
  line.firstPass = false;
  line.buffer[kSlots - 1] = 0.75;
  line.setDelay_mSec(1.0f);  // one sample behind slot 0: the last slot
  EXPECT_EQ(line.readBuffer(), 0.75);
}

TEST(DelayLine, StereoSettersReachBothLines) {
  StereoDelay d;
  d.prepareForPlay(1000, 10);
  d.setOutputAttenuation_dB(-6.0f);
  EXPECT_FLOAT_EQ(d.left.outputAttenuation, 0.5011872f);
  EXPECT_EQ(d.left.outputAttenuation, d.right.outputAttenuation);
  d.setInputAttenuation_dB(0.0f);
  EXPECT_EQ(d.right.inputAttenuation, 1.0f);
  d.setFeedback(0.3f);
  EXPECT_EQ(d.left.feedback, 0.3f);
  EXPECT_EQ(d.readLeftBufferAt_sample(-1), 0.0f);
  EXPECT_EQ(d.readRightBufferAt_sample(10), 0.0f);
}

}  // namespace
