// The rings of the last output frames and the trigger the display anchors at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "OscilloscopeBuffer.h"

namespace {

TEST(OscilloscopeBuffer, RingsOfTheLast2048FramesWrapAround) {
  OscilloscopeBuffer b;
  EXPECT_EQ(b.length(), 2048);
  EXPECT_EQ(b.triggerIdx(), -1);
  EXPECT_TRUE(b.hasNewData());
  for (int i = 0; i < b.length(); ++i) {
    EXPECT_EQ(b.left(i), 0.0);
    EXPECT_EQ(b.right(i), 0.0);
  }
  for (int i = 0; i < 2048 + 5; ++i) b.addFrame(-1.0 - i, -2.0 - i);
  EXPECT_EQ(b.writeIdx(), 5);
  EXPECT_EQ(b.left(4), -1.0 - 2052);   // the newest frame
  EXPECT_EQ(b.right(5), -2.0 - 5);     // the oldest one still kept
  EXPECT_EQ(b.left(-1), b.left(2047)); // positions outside the ring wrap
  EXPECT_EQ(b.left(2048 + 4), b.left(4));
  b.clearNewData();
  EXPECT_FALSE(b.hasNewData());
  b.addFrame(-1.0, -1.0);
  EXPECT_TRUE(b.hasNewData());
}

// Frames that never rise through zero, then `n` more.
void FeedNegative(OscilloscopeBuffer& b, int n) {
  for (int i = 0; i < n; ++i) b.addFrame(-0.5, 0.0);
}

TEST(OscilloscopeBuffer, TriggerIsTheLargestRisingCrossingAfterQuiet) {
  OscilloscopeBuffer b;
  FeedNegative(b, 30);
  b.addFrame(0.5, 0.0);  // crossing at 30 after 19 quiet samples
  EXPECT_EQ(b.triggerIdx(), 30);
  b.addFrame(0.7, 0.0);  // the sample before it is above zero: no crossing
  EXPECT_EQ(b.triggerIdx(), 30);

  // A lower crossing loses and decays the stored peak (0.5 -> 0.1); an equal
  // one afterwards takes over.
  FeedNegative(b, 19);
  b.addFrame(0.1, 0.0);
  EXPECT_EQ(b.triggerIdx(), 30);
  FeedNegative(b, 19);
  b.addFrame(0.1, 0.0);
  EXPECT_EQ(b.triggerIdx(), b.writeIdx() - 1);

  // Fewer than 19 quiet samples before a rise: no trigger.
  const int before = b.triggerIdx();
  FeedNegative(b, 18);
  b.addFrame(0.9, 0.0);
  EXPECT_EQ(b.triggerIdx(), before);
}

TEST(OscilloscopeBuffer, QuietStretchIsReadAcrossTheRingStart) {
  OscilloscopeBuffer b;
  FeedNegative(b, 2040);
  b.addFrame(0.3, 0.0);  // at 2040: not preceded by a crossing of its own
  ASSERT_EQ(b.triggerIdx(), 2040);
  FeedNegative(b, 7 + 3);  // up to ring position 2 after wrapping
  ASSERT_EQ(b.writeIdx(), 3);
  // The 19 samples before position 3 reach back to 2032 and include the
  // positive one at 2040.
  b.addFrame(0.3, 0.0);
  EXPECT_EQ(b.triggerIdx(), 2040);
  FeedNegative(b, 19);
  b.addFrame(0.3, 0.0);
  EXPECT_EQ(b.triggerIdx(), 23);
}

TEST(OscilloscopeBuffer, SineWaveTriggersAtItsRisingCrossings) {
  OscilloscopeBuffer b;
  // Every period exactly alike, so each crossing is as high as the last one.
  const int period = 100;
  double wave[period];
  for (int k = 0; k < period; ++k) wave[k] = std::sin(2.0 * M_PI * (k + 0.5) / period);
  int lastRise = -1;
  for (int k = 0; k < 5000; ++k) {
    if (k % period == period / 2) lastRise = k % 2048;  // the first sample of the rising half
    b.addFrame(wave[k % period] * -1.0, 0.0);
  }
  EXPECT_EQ(b.triggerIdx(), lastRise);

  // A channel that stays above zero crosses once, at its first sample after
  // the silent start, and never again.
  OscilloscopeBuffer up;
  for (int k = 0; k < 5000; ++k) up.addFrame(0.25 + 0.1 * std::sin(0.01 * k), 0.0);
  EXPECT_EQ(up.triggerIdx(), 0);
}

// The trigger over a long irregular signal (quiet stretches of every length
// around 19, NaN frames, zeros, crossings of every size, the ring wrapping)
// is the one found by looking back along the ring at every frame.
TEST(OscilloscopeBuffer, TriggerFollowsTheLookBackRuleOverALongSignal) {
  OscilloscopeBuffer b;
  double ring[OscilloscopeBuffer::kRingLength] = {};
  int expected = -1;
  double peak = 0.0;
  uint32_t seed = 12345u;
  for (int k = 0; k < 20000; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const int pick = static_cast<int>(seed >> 24);
    const double l = pick < 8 ? std::nan("") : pick < 40 ? 0.0 : pick < 200 ? -0.001 * pick : 0.002 * (pick - 199);
    const int w = k % OscilloscopeBuffer::kRingLength;
    bool quiet = true;
    for (int back = 1; back <= OscilloscopeBuffer::kTriggerQuietSamples; ++back)
      if (ring[(w - back + OscilloscopeBuffer::kRingLength) % OscilloscopeBuffer::kRingLength] > 0.0) quiet = false;
    ring[w] = l;
    if (quiet && l >= 0.0) {
      if (l >= peak) {
        expected = w;
        peak = l;
      } else {
        peak *= OscilloscopeBuffer::kTriggerPeakDecay;
      }
    }
    b.addFrame(l, 0.0);
    ASSERT_EQ(b.triggerIdx(), expected) << "frame " << k;
  }
}

}  // namespace
