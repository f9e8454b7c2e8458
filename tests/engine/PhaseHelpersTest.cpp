/*
 * Pins the static phase helpers that oscillators share. A phase is a time in seconds: it grows by
 * 1 / rate per sample and wraps once it reaches the period, 1 / frequency. A sudden frequency
 * change must therefore rescale the phase to keep the same point in the wave.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GradualSetting.h"
#include "SoundObject.h"

namespace {

// A step of 1/8 and a period of 1/2 are exact in binary, so equality is fair. The fourth call
// lands exactly on the period, which already counts as a wrap.
TEST(PhaseHelpers, IncPhaseAdvancesOneSampleAndWraps) {
  float p = 0.0f;
  const float expected[] = {0.125f, 0.25f, 0.375f};
  for (float e : expected) {
    EXPECT_FALSE(ISoundObject::incPhase(8, 2.0f, &p));
    EXPECT_EQ(p, e);
  }
  EXPECT_TRUE(ISoundObject::incPhase(8, 2.0f, &p));
  EXPECT_EQ(p, 0.0f);
}

TEST(PhaseHelpers, RoundingDriftMakesA100SamplePeriodWrapOnThe101stCall) {
  float p = 0.0f;
  int firstWrap = 0;
  for (int call = 1; call <= 200 && firstWrap == 0; ++call)
    if (ISoundObject::incPhase(44100, 441.0f, &p)) firstWrap = call;
  EXPECT_EQ(firstWrap, 101);
  EXPECT_GT(p, 0.0f);
  // One sample is 0.01 of this period, so 0.02 leaves room for rounding but not for a second
  // sample.
  EXPECT_LT(p * 441.0f, 0.02f);  // one sample into the next period
}

TEST(PhaseHelpers, ZeroFrequencyNeverWraps) {
  float p = 0.0f;
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(ISoundObject::incPhase(44100, 0.0f, &p));
  EXPECT_NEAR(p, 1000.0 / 44100.0, 1e-6);
}

// The result keeps the sign of the input, so negative phases are not lifted into the positive
// range.
TEST(PhaseHelpers, DomainsTruncateTowardZero) {
  EXPECT_EQ(ISoundObject::domain0to2pi(-1.0f), -1.0f);
  EXPECT_EQ(ISoundObject::domain0to2pi(7.0f), 7.0f - 6.2831855f);
  EXPECT_EQ(ISoundObject::domain0to2pi(-7.0f), -7.0f + 6.2831855f);
  EXPECT_FLOAT_EQ(ISoundObject::domain0to1(2.25f), 0.25f);
  EXPECT_FLOAT_EQ(ISoundObject::domain0to1(-2.25f), -0.25f);
}

TEST(PhaseHelpers, FractionConversions) {
  EXPECT_FLOAT_EQ(ISoundObject::getPhaseAsPct(440.0f, 0.5f / 440.0f), 0.5f);
  EXPECT_FLOAT_EQ(ISoundObject::getPhaseFromPct(440.0f, 0.25f), 0.25f / 440.0f);
}

TEST(PhaseHelpers, InstantFreqChangeKeepsFractionOfPeriod) {
  float f = 440.0f, p = 0.001f;
  // 0.001 s at 440 Hz is 0.44 of a period; at 880 Hz the same point lies at 0.0005 s.
  ISoundObject::instantFreqChange(880.0f, &f, &p);
  EXPECT_FLOAT_EQ(p, 0.0005f);
  EXPECT_EQ(f, 880.0f);

  GradualSetting g;
  g.initalize(440.0f);
  g.setTarget(500.0f, 44100, 5);
  g.incLevel();
  p = 0.001f;
  // In mid-glide the fraction follows the current level, not the target of 500.
  const float fraction = g.level * p;
  ISoundObject::instantFreqChange(220.0f, &g, &p);
  EXPECT_FLOAT_EQ(p * 220.0f, fraction);
  EXPECT_EQ(g.level, 220.0f);
  EXPECT_EQ(g.target, 220.0f);
  EXPECT_EQ(g.step, 0.0f);
}

TEST(PhaseHelpers, InstantFreqChangeTowardZeroKeepsThePhase) {
  float f = 440.0f, p = 0.001f;
  ISoundObject::instantFreqChange(0.0f, &f, &p);
  EXPECT_EQ(p, 0.001f);
  EXPECT_EQ(f, 0.0f);

  GradualSetting g;
  g.initalize(440.0f);
  p = 0.002f;
  ISoundObject::instantFreqChange(0.0f, &g, &p);
  EXPECT_EQ(p, 0.002f);
  EXPECT_EQ(g.level, 0.0f);
}

}  // namespace
