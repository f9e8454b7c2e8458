#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cmath>
#include <optional>

#include "DenormalFlush.h"
#include "Envelope.h"

namespace {

Envelope started(ASDREnvSettings s, int rate = 44100) {
  Envelope e;
  e.updateFromSettings(s, rate);
  e.prepareForPlay();
  e.beginAttack();
  return e;
}

// Runs until done; returns the number of calls that ended the envelope.
int callsUntilDone(Envelope& e, int limit = 1000000) {
  for (int call = 1; call <= limit; ++call) {
    const float v = e.getLinAndInc();
    if (e.isDone()) {
      EXPECT_EQ(v, 0.0f);
      return call;
    }
  }
  return -1;
}

TEST(Envelope, DefaultSettingsDurationsInSamples) {
  Envelope e;
  EXPECT_TRUE(e.isDone());
  EXPECT_EQ(e.sustain, 1.0f);
  e.updateFromSettings({5, 5, 1.0f, 1200}, 44100);
  EXPECT_EQ(e.attackSamples, 220.5f);
  EXPECT_EQ(e.decaySamples, 220.5f);
  EXPECT_EQ(e.releaseSamples, 52920.0f);
  EXPECT_EQ(e.finishSamples, 220.5f);
  e.setRelease(10.0f, 48000);
  EXPECT_EQ(e.releaseSamples, 480.0f);
  EXPECT_EQ(e.finishSamples, 240.0f);
}

TEST(Envelope, FinishTimeHoldsAtRatesNearTheTopOfInt) {
  // The 5 ms finish at INT_MAX Hz: the product of rate and time does not fit an int.
  Envelope e;
  e.setRelease(10.0f, INT_MAX);
  EXPECT_FLOAT_EQ(e.finishSamples, static_cast<float>(5.0 * INT_MAX / 1000.0));
}

TEST(Envelope, AttackCompletesOnThe221stCallWithTheFirstDecayValue) {
  Envelope e = started({5, 5, 0.5f, 100});
  double reference = 0.0;
  for (int call = 1; call <= 220; ++call) {
    reference = static_cast<float>(reference + 1.0 / 220.5);
    ASSERT_EQ(e.getLinAndInc(), static_cast<float>(reference)) << call;
    ASSERT_EQ(e.getStage(), kEnvAttack);
  }
  EXPECT_EQ(e.getLinAndInc(), static_cast<float>(1.0 - 0.5 / 220.5));
  EXPECT_EQ(e.getStage(), kEnvDecay);
}

TEST(Envelope, ZeroTimesHandOverInTheSameCall) {
  struct Case {
    ASDREnvSettings s;
    float firstValue;
    int stageAfter;
  } cases[] = {
      {{0, 5, 0.5f, 10}, static_cast<float>(1.0 - 0.5 / 220.5), kEnvDecay},
      {{0, 0, 0.5f, 10}, 0.5f, kEnvSustain},
      {{0, 0, 0.0f, 10}, 0.0f, kEnvDone},
      {{5, 5, 1.0f, 10}, static_cast<float>(1.0 / 220.5), kEnvAttack},
  };
  for (const Case& c : cases) {
    Envelope e = started(c.s);
    EXPECT_EQ(e.getLinAndInc(), c.firstValue);
    EXPECT_EQ(e.getStage(), c.stageAfter);
  }
}

TEST(Envelope, SustainOneHoldsExactlyOneWithoutDecaySteps) {
  Envelope e = started({5, 5, 1.0f, 1200});
  for (int i = 0; i < 220; ++i) e.getLinAndInc();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(e.getLinAndInc(), 1.0f);
    ASSERT_EQ(e.getStage(), kEnvSustain);
  }
  e.setSustain(0.25f);  // takes effect on the next sample, no glide
  EXPECT_EQ(e.getLinAndInc(), 0.25f);
}

TEST(Envelope, SustainZeroEndsWithoutRelease) {
  Envelope e = started({1, 250, 0.0f, 5});
  const int calls = callsUntilDone(e);
  // 44.1 attack samples (the 45th call already decays), then 11025 decay samples.
  EXPECT_GE(calls, 11025 + 44);
  EXPECT_LT(calls, 11025 + 50);
}

// The default envelope at 44.1 kHz, released or finished from `level`.
Envelope fadingFrom(float level, bool finish) {
  Envelope e = started({5, 5, 1.0f, 1200});
  e.level = level;
  if (finish)
    e.beginFinish();
  else
    e.beginRelease();
  return e;
}

TEST(Envelope, ReleaseAndFinishLastTheirFullDurationFromAnyLevel) {
  struct Case {
    float startLevel;
    bool finish;
    int expectedCalls;
  } cases[] = {
      {0.3f, false, 52954},  // 0.3/52920 repeated in float runs slightly long
      {0.8f, true, 221},
      {0.0f, false, 1},
  };
  for (const Case& c : cases) {
    Envelope e = fadingFrom(c.startLevel, c.finish);
    EXPECT_EQ(callsUntilDone(e), c.expectedCalls) << c.startLevel;
  }
}

TEST(Envelope, FadeFromALevelTooSmallForItsStepEnds) {
  // A fade started near the bottom of the float range has a step that
  // rounds to nothing (denormal arithmetic, or denormals flushed): it ends
  // at once instead of holding its level for ever.
  struct Case {
    float startLevel;
    bool finish, flushDenormals;
  } cases[] = {
      {1e-43f, true, false},
      {1e-43f, false, false},
      {1e-36f, true, true},
      {1e-34f, false, true},
  };
  for (const Case& c : cases) {
    std::optional<ScopedFlushDenormals> flush;
    if (c.flushDenormals) flush.emplace();
    Envelope e = fadingFrom(c.startLevel, c.finish);
    EXPECT_EQ(callsUntilDone(e, 100000), 1) << c.startLevel << (c.finish ? " finish" : " release");
  }
}

TEST(Envelope, ReleaseFromAttackLevelStepsByStartLevelOverDuration) {
  Envelope e = started({5, 5, 1.0f, 1200});
  while (e.getLin() < 0.3f) e.getLinAndInc();
  const float start = e.getLin();
  e.beginRelease();
  EXPECT_EQ(e.releaseStartLevel, start);
  EXPECT_EQ(e.getLinAndInc(), start - start / 52920.0f);
  // New settings during the release change the step, not the level.
  e.updateFromSettings({5, 5, 1.0f, 100}, 44100);
  const float before = e.getLin();
  EXPECT_EQ(e.getLinAndInc(), before - start / 4410.0f);
}

TEST(Envelope, ShapedReadoutsAdvanceLikeTheLinearOne) {
  Envelope a = started({0, 0, 0.5f, 10}), b = a, c = a;
  EXPECT_EQ(a.getLinAndInc(), 0.5f);
  EXPECT_EQ(b.getExpAndInc(), 0.25f);
  EXPECT_NEAR(c.getLogAndInc(), 0.70710678f, 1e-7);
  EXPECT_EQ(b.getLin(), 0.5f);
  EXPECT_EQ(c.getStage(), a.getStage());
}

TEST(Envelope, UnknownStageReturnsLevelUnchanged) {
  Envelope e;
  e.level = 0.4f;
  e.stage = 9;
  EXPECT_EQ(e.getLinAndInc(), 0.4f);
  EXPECT_EQ(e.stage, 9);
}

// Block rendering takes a voice whose envelope "sounds through" the block as
// sounding in every frame: the promise must hold whenever it is given, and it
// is given for the long stretches of a note.
TEST(Envelope, SoundsThroughPromisesOnlyWhatHolds) {
  struct Case {
    ASDREnvSettings settings;
    int advanceBefore;  // samples before the question
    int event;          // 0 none, 1 release, 2 finish, 3 finish from a far lower start
    float startLevel;   // level forced before the event (negative: leave)
  };
  const Case cases[] = {
      {{5, 5, 1.0f, 1200}, 10, 0, -1.0f},     {{5, 5, 1.0f, 1200}, 500, 0, -1.0f},
      {{1, 250, 0.0f, 5}, 100, 0, -1.0f},     {{1, 250, 0.0f, 5}, 11000, 0, -1.0f},
      {{0, 0, 0.0f, 0}, 0, 0, -1.0f},         {{5, 5, 0.6f, 300}, 500, 1, -1.0f},
      {{5, 5, 0.6f, 300}, 500, 1, 0.002f},    {{5, 5, 1.0f, 1200}, 500, 2, -1.0f},
      {{5, 5, 1.0f, 1200}, 500, 2, 0.01f},    {{5, 5, 1.0f, 1200}, 500, 1, 1e-30f},
      {{5, 5, 1.0f, 0}, 500, 1, -1.0f},       {{5, 5, 1.0f, 1200}, 500, 2, 3e-39f},
      {{5, 5, 1.0f, 1200}, 500, 3, -1.0f},
  };
  for (const Case& c : cases) {
    for (int frames : {1, 7, 64}) {
      Envelope env;
      env.updateFromSettings(c.settings, 44100);
      env.prepareForPlay();
      env.beginAttack();
      for (int i = 0; i < c.advanceBefore; ++i) env.getLinAndInc();
      if (c.startLevel >= 0.0f) env.level = c.startLevel;
      if (c.event == 1) env.beginRelease();
      if (c.event >= 2) env.beginFinish();
      // A step too small to lower the level: the fade ends at once.
      if (c.event == 3) env.finishStartLevel = 1e-9f;
      // Repeatedly: ask, then play the frames asked about.
      for (int block = 0; block < 2000 && !env.isDone(); ++block) {
        const bool promised = env.soundsThrough(frames);
        bool sounded = true;
        for (int i = 0; i < frames; ++i) {
          env.getLinAndInc();
          sounded = sounded && !env.isDone();
        }
        if (promised) {
          ASSERT_TRUE(sounded) << "stage " << env.stage << " frames " << frames;
        }
      }
    }
  }
  // A held note and a long release promise their blocks.
  Envelope held;
  held.updateFromSettings({5, 5, 0.8f, 1200}, 44100);
  held.prepareForPlay();
  held.beginAttack();
  EXPECT_TRUE(held.soundsThrough(64));
  for (int i = 0; i < 1000; ++i) held.getLinAndInc();
  EXPECT_TRUE(held.soundsThrough(64));
  held.beginRelease();
  EXPECT_TRUE(held.soundsThrough(64));
}

// A block of levels taken at once is the same, bit for bit, as the calls
// one by one, through every stage and every hand-over, with blocks that
// start and end anywhere; the state left behind is the same too.
TEST(Envelope, LevelsOfABlockAreTheLevelsOfItsCalls) {
  struct Case {
    ASDREnvSettings settings;
    int releaseAt;  // call at which the note is released (-1: never)
    int finishAt;   // call at which a steal starts the finish fade (-1: never)
  };
  const Case cases[] = {
      {{5, 5, 0.8f, 1200}, 3000, -1},
      {{0, 0, 1.0f, 0}, 10, -1},          // no attack, no decay, no release
      {{1, 250, 0.0f, 5}, -1, -1},        // decays to silence
      {{3, 7, 0.37f, 11}, 200, 350},      // finish during the release
      {{20, 80, 0.6f, 300}, 1500, -1},
      {{2, 300, 0.3f, 600}, 17, -1},      // released during the attack
      {{5, 5, 0.999999f, 1200}, -1, 40},  // a decay that barely moves
  };
  for (int block : {1, 7, 64}) {
    for (const Case& c : cases) {
      Envelope byCall = started(c.settings), byBlock = started(c.settings);
      for (int call = 0, piece = 0; call < 80000; ++piece) {
        const int n = block > 3 ? block - piece % 3 : block;
        float levels[64];
        // Releases and steals land on block edges, as the synthesizer makes them.
        if (c.releaseAt >= 0 && call >= c.releaseAt && call < c.releaseAt + n) {
          byCall.beginRelease();
          byBlock.beginRelease();
        }
        if (c.finishAt >= 0 && call >= c.finishAt && call < c.finishAt + n) {
          byCall.beginFinish();
          byBlock.beginFinish();
        }
        byBlock.getLinAndIncInto(levels, n);
        for (int i = 0; i < n; ++i) {
          const float expected = byCall.getLinAndInc();
          ASSERT_EQ(std::memcmp(&levels[i], &expected, sizeof expected), 0)
              << "call " << call + i << " block " << block << " attack " << c.settings.attackMs;
        }
        ASSERT_EQ(byBlock.stage, byCall.stage);
        ASSERT_EQ(std::memcmp(&byBlock.level, &byCall.level, sizeof byCall.level), 0);
        call += n;
      }
    }
  }
}

}  // namespace
