#include <gtest/gtest.h>

#include <climits>

#include "GradualSetting.h"

namespace {

TEST(GradualSetting, FiveMillisecondGlideAt44100TakesExactSampleCount) {
  GradualSetting s;
  EXPECT_TRUE(s.setTarget(0.5f, 44100, 5));
  EXPECT_FLOAT_EQ(s.step, static_cast<float>(-0.5 / 220.5));
  int changed = 0;
  while (s.incLevel()) {
    ++changed;
    ASSERT_LE(changed, 1000);
    if (changed < 222) {
      EXPECT_NE(s.step, 0.0f);
    }
  }
  // 221 steps reach or pass the target, the 222nd call snaps to it exactly.
  EXPECT_EQ(changed, 222);
  EXPECT_EQ(s.level, 0.5f);
  EXPECT_EQ(s.step, 0.0f);
  EXPECT_FALSE(s.incLevel());
}

TEST(GradualSetting, GlideLengthHoldsAtRatesNearTheTopOfInt) {
  // 5 ms at INT_MAX Hz is about 10.7 million samples; the product of the
  // glide time and the rate does not fit an int.
  GradualSetting s;
  EXPECT_TRUE(s.setTarget(1.0f, INT_MAX, 5));
  const double samples = 5.0 * INT_MAX / 1000.0;
  EXPECT_NEAR(s.step, -1.0 / samples, 1e-6 / samples);
}

TEST(GradualSetting, LastStepMayOvershootByLessThanOneStep) {
  GradualSetting s;
  s.setTarget(0.5f, 44100, 5);
  for (int i = 0; i < 221; ++i) s.incLevel();
  EXPECT_GE(s.level, 0.5f);
  EXPECT_LT(s.level - 0.5f, -s.step);
}

TEST(GradualSetting, GlideShorterThanOneSampleArrivesInOneStep) {
  // 5 ms at 100 Hz or 1 Hz is less than one sample: the glide takes one.
  for (int rate : {1, 2, 100, 199}) {
    GradualSetting s;
    s.initalize(0.25f);
    EXPECT_TRUE(s.setTarget(0.75f, rate, 5)) << rate;
    EXPECT_EQ(s.step, -0.5f) << rate;
    EXPECT_TRUE(s.incLevel());
    EXPECT_EQ(s.level, 0.75f) << rate;
    EXPECT_TRUE(s.incLevel());  // arrived: the step ends
    EXPECT_FALSE(s.incLevel());
    EXPECT_EQ(s.level, 0.75f) << rate;
  }
}

TEST(GradualSetting, RetargetingRules) {
  GradualSetting gliding;
  gliding.setTarget(1.0f, 44100, 5);
  gliding.incLevel();
  const float level = gliding.level, step = gliding.step;
  EXPECT_TRUE(gliding.setTarget(1.0f, 44100, 5));  // same target: glide untouched
  EXPECT_EQ(gliding.level, level);
  EXPECT_EQ(gliding.step, step);

  GradualSetting atRest;
  atRest.initalize(0.25f);
  EXPECT_FALSE(atRest.setTarget(0.25f, 44100, 5));

  // A target equal to the level but not to `target` brings it to rest at once.
  GradualSetting s;
  s.setTarget(1.0f, 44100, 5);
  s.incLevel();
  const float here = s.level;
  EXPECT_FALSE(s.setTarget(here, 44100, 5));
  EXPECT_EQ(s.target, here);
  EXPECT_EQ(s.step, 0.0f);

  GradualSetting unprepared;
  EXPECT_FALSE(unprepared.setTarget(0.7f, 0, 5));
  EXPECT_EQ(unprepared.level, 0.7f);
  EXPECT_EQ(unprepared.step, 0.0f);

  GradualSetting noTime;
  EXPECT_FALSE(noTime.setTarget(0.7f, 44100, 0));
  EXPECT_EQ(noTime.level, 0.7f);
}

TEST(GradualSetting, FallingGlideArrivesFromAbove) {
  GradualSetting s;
  s.initalize(1.0f);
  s.setTarget(0.0f, 48000, 5);  // 240 samples
  int changed = 0;
  while (s.incLevel()) ++changed;
  // 240 float steps may stop just short of the target: one more step, then the snap.
  EXPECT_GE(changed, 241);
  EXPECT_LE(changed, 242);
  EXPECT_EQ(s.level, 0.0f);
}

TEST(GradualSetting, MovingTargetFollowsLikeOnePoleSmoother) {
  // Retargeting every sample makes the level cover 1/n of the remaining
  // distance per sample (n = 44.1 for 1 ms at 44100 Hz).
  GradualSetting s;
  double reference = 0.0;
  for (int i = 0; i < 200; ++i) {
    const float target = 0.01f * static_cast<float>(i + 1);
    s.setTarget(target, 44100, 1);
    s.incLevel();
    reference += (target - reference) / 44.1;
    ASSERT_NEAR(s.level, reference, 1e-5 * (1 + reference)) << "sample " << i;
  }
}

}  // namespace
