/*
 * Exercises the LFO from single wave shapes up to many readers sharing one frame. Most tests build
 * an LFO whose amount is already at rest, then step it with a helper that reads the value, moves
 * the phase and advances the gliding settings, in that order. Amount, frequency and edge smoothing
 * all move only through that last step, so a test that skips it sees them frozen. The final test
 * runs two copies of one LFO in lockstep and compares output and smoother state bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LFO.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The amount is set with initalize rather than setTarget, so it is at full level from the first
// sample and no glide blurs the expected values.
LFO prepared(LFOWaveform w, float amount, int rate = 44100) {
  LFO l;
  l.prepareForPlay(rate);
  l.setWaveform(w);
  l.amplitude.initalize(amount);
  return l;
}

// One sample in the order every owner uses.
float tick(LFO& l) {
  // Reading comes before the phase moves, so the first tick returns the wave at phase zero.
  const float v = l.oscillate(false, &l.phase);
  l.incPhase();
  l.updateGradualSettings();
  return v;
}

// The square is already 1 at angle 0, so silence here has to come from an amount that starts at
// zero, not from the shape.
TEST(LFO, NewLFOIsSilentWhateverItsShape) {
  for (int w = 0; w < 4; ++w) {
    LFO l;
    l.prepareForPlay(44100);
    l.setWaveform(static_cast<LFOWaveform>(w));
    for (int i = 0; i < 500; ++i) ASSERT_EQ(tick(l), 0.0f);
  }
}

// 5 ms at 44100 Hz is 220.5 samples: 221 steps reach or pass the target, and the 222nd update
// snaps to exactly 1.
TEST(LFO, AmountGlideReachesExactlyOneOnThe222ndUpdate) {
  LFO l;
  l.prepareForPlay(44100);
  l.amplitude.setTarget(1.0f, 44100, 5);
  for (int call = 1; call <= 222; ++call) {
    l.updateGradualSettings();
    if (call < 222) {
      ASSERT_NE(l.amplitude.level, 1.0f) << call;
    }
  }
  EXPECT_EQ(l.amplitude.level, 1.0f);
}

// The ramps and the square jump at pi, so the cases use the floats on either side of it.
// 3.1415927f lies slightly above pi and already belongs to the second half: ramp up gives about -1
// there and the square -1. A negative angle is not wrapped into the second half, so the square at
// -1 stays at 1.
TEST(LFO, ShapeValuesAtTheirEdges) {
  LFO l;
  const float halfPi = static_cast<float>(kPi / 2);
  struct Case {
    const char* name;
    float (LFO::*shape)(float);
    float angle;
    float expected;
  } cases[] = {
      {"sine 0", &LFO::sineWave, 0.0f, 0.0f},
      {"sine pi/2", &LFO::sineWave, halfPi, 1.0f},
      {"ramp up 0", &LFO::rampUpWave, 0.0f, 0.0f},
      {"ramp up pi/2", &LFO::rampUpWave, halfPi, 0.5f},
      {"ramp up just below pi", &LFO::rampUpWave, 3.1415925f, static_cast<float>(3.1415925f / kPi)},
      {"ramp up just above pi", &LFO::rampUpWave, 3.1415927f, static_cast<float>(3.1415927f / kPi - 2)},
      {"ramp up 3pi/2", &LFO::rampUpWave, 3 * halfPi, -0.5f},
      {"ramp down 0", &LFO::rampDownWave, 0.0f, 0.0f},
      {"ramp down pi/2", &LFO::rampDownWave, halfPi, -0.5f},
      {"ramp down 3pi/2", &LFO::rampDownWave, 3 * halfPi, 0.5f},
      {"square 0", &LFO::squareWave, 0.0f, 1.0f},
      {"square just below pi", &LFO::squareWave, 3.1415925f, 1.0f},
      {"square float nearest pi", &LFO::squareWave, 3.1415927f, -1.0f},
      {"square 2pi wraps", &LFO::squareWave, 6.2831855f, 1.0f},
      {"square negative", &LFO::squareWave, -1.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR((l.*c.shape)(c.angle), c.expected, 2e-7) << c.name;
}

TEST(LFO, WaveformSelectionAndFlippedRamps) {
  LFO l;
  l.setWaveform(kLFOSquare);
  // Out-of-range values are ignored, so the square chosen before them must survive both calls.
  l.setWaveform(static_cast<LFOWaveform>(7));
  l.setWaveform(static_cast<LFOWaveform>(-1));
  EXPECT_EQ(l.waveform, kLFOSquare);

  const float angle = 1.0f;
  l.setWaveform(kLFORampDown);
  EXPECT_EQ(l.wave(angle), l.rampDownWave(angle));
  l.flipRamps = true;
  EXPECT_EQ(l.wave(angle), l.rampUpWave(angle));
  l.setWaveform(kLFORampUp);
  EXPECT_EQ(l.wave(angle), l.rampDownWave(angle));
  // Writing the field directly bypasses the check in setWaveform; wave then falls back to the
  // sine.
  l.waveform = 11;
  EXPECT_EQ(l.wave(angle), l.sineWave(angle));
}

TEST(LFO, UnipolarSineAndQuarterPeriodRead) {
  LFO l = prepared(kLFOSine, 0.5f);
  l.bipolar = false;
  float lo = 1, hi = -1;
  // Unipolar output spans 0 to the amount, so the sine's zero crossing sits at the middle: half of
  // 0.5 is 0.25.
  EXPECT_FLOAT_EQ(tick(l), 0.25f);
  for (int i = 0; i < 44100; ++i) {
    const float v = tick(l);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_NEAR(lo, 0.0f, 1e-6);
  EXPECT_NEAR(hi, 0.5f, 1e-6);

  LFO q = prepared(kLFOSine, 1.0f);
  float p = 0.0f;
  // Passing true reads a quarter period ahead, which puts the sine at its crest while p is still
  // 0.
  EXPECT_FLOAT_EQ(q.oscillate(true, &p), 1.0f);
}

// A 1 ms smoother would lag a 1 Hz sine by up to about 0.006, far beyond the 2e-4 allowed here, so
// this fails if the sine is ever routed through it.
TEST(LFO, SineFollowsTheFormulaWithoutSmoothing) {
  LFO l = prepared(kLFOSine, 1.0f);
  for (int i = 0; i < 2000; ++i) {
    const double expected = std::sin(2 * kPi * 1.0 * i / 44100.0);
    ASSERT_NEAR(tick(l), expected, 2e-4) << i;
  }
}

TEST(LFO, SquareEdgesAreSmoothedOverAboutOneMillisecond) {
  LFO l = prepared(kLFOSquare, 1.0f);
  // Settle on the first half (+1), then measure the falling edge at half a period.
  int between = 0, first = -1;
  for (int i = 0; i < 44100; ++i) {
    const float v = tick(l);
    if (i > 1000 && std::fabs(v) < 0.999f) {
      if (first < 0) first = i;
      ++between;
    }
  }
  EXPECT_NEAR(first, 22050, 2);
  EXPECT_GE(between, 40);
  EXPECT_LE(between, 50);

  LFO raw = prepared(kLFOSquare, 1.0f);
  raw.smoothingOn = false;
  // The loop runs just past the falling edge near sample 22050, so the jump itself is checked to
  // have no value in between.
  for (int i = 0; i < 22060; ++i) {
    const float v = tick(raw);
    ASSERT_EQ(std::fabs(v), 1.0f) << i;
  }
}

TEST(LFO, SmoothedShapesStayWithinTheirRangeAtLowRates) {
  // Below 1000 Hz the 1 ms smoother is shorter than a sample; it must
  // follow the wave, not swing past it.
  for (int rate : {1, 2, 100, 499, 1000}) {
    for (LFOWaveform w : {kLFORampDown, kLFORampUp, kLFOSquare}) {
      LFO l = prepared(w, 1.0f, rate);
      l.setTempoCyclesPerBeat(240.0f, 10.0f);  // 40 Hz, above half of some rates
      for (int i = 0; i < 2000; ++i) {
        const float v = tick(l);
        ASSERT_LE(std::fabs(v), 1.0f) << "rate " << rate << " shape " << w << " sample " << i;
      }
    }
  }
}

// The rate is bpm * cycles / 60: 90 bpm at 0.25 cycles per beat gives 0.375 Hz.
TEST(LFO, TempoSyncSetsRateFromBeatsPerMinute) {
  struct Case {
    float bpm, cycles, hz;
  } cases[] = {{120, 0.5f, 1.0f}, {120, 4.0f, 8.0f}, {60, 1.0f, 1.0f}, {240, 2.0f, 8.0f}, {90, 0.25f, 0.375f}};
  for (const Case& c : cases) {
    LFO before;  // no sample rate: takes effect at once
    before.setTempoCyclesPerBeat(c.bpm, c.cycles);
    EXPECT_FLOAT_EQ(before.frequency.level, c.hz);

    LFO after;
    after.prepareForPlay(44100);
    after.setTempoCyclesPerBeat(c.bpm, c.cycles);
    // With a sample rate set, the new frequency is only a glide target; the level stays at the
    // default 1 Hz until updates run.
    EXPECT_EQ(after.frequency.level, 1.0f);
    for (int i = 0; i < 222; ++i) after.updateGradualSettings();
    EXPECT_FLOAT_EQ(after.frequency.level, c.hz);
    EXPECT_FLOAT_EQ(after.calcFrequency(), c.hz);
  }
}

TEST(LFO, TempoSyncedPeriodsCountedOverTenSeconds) {
  LFO l = prepared(kLFOSine, 1.0f);
  l.setTempoCyclesPerBeat(150.0f, 1.0f);  // 2.5 Hz
  int wraps = 0;
  // Ten seconds at 2.5 Hz hold 25 periods of 17640 samples. The 100 extra samples let a late last
  // wrap be counted and are far too few to reach a 26th.
  for (int i = 0; i < 441000 + 100; ++i) {  // the stored phase drifts by rounding
    l.oscillate(false, &l.phase);
    if (l.incPhase()) ++wraps;
    l.updateGradualSettings();
  }
  EXPECT_EQ(wraps, 25);
}

TEST(LFO, RandomPhaseLiesWithinOnePeriod) {
  LFO unprepared;
  float p = 0.123f;
  // Without a sample rate the call leaves the caller's phase untouched.
  unprepared.randomizePhase(&p);
  EXPECT_EQ(p, 0.123f);

  LFO l = prepared(kLFOSine, 1.0f);
  for (int i = 0; i < 200; ++i) {
    l.randomizePhase(&p);
    ASSERT_GE(p, 0.0f);
    // Phase is measured in seconds, so its upper bound is the period, 1 / frequency.
    ASSERT_LE(p, 1.0f / l.calcFrequency());
  }
}

// 1200 cents, one octave and 12 semitones each double the frequency, while the two multipliers,
// 0.5 and 2, cancel out: 100 Hz becomes 800. The offset is added last, giving 803; added first it
// would be scaled too and give 824.
TEST(LFO, OscillatorChainAppliesDetuneOctaveAndOffset) {
  LFO l;
  l.frequency.initalize(100.0f);
  l.detuneCents.initalize(1200.0f);
  l.octaveShift.initalize(1.0f);
  l.vibratoSemitones = 12.0f;
  l.tuningMultiplier.initalize(0.5f);
  l.freqMultiplier.initalize(2.0f);
  l.freqOffsetHz = 3.0f;
  EXPECT_FLOAT_EQ(l.calcFrequency(), 100 * 2 * 0.5f * 2 * 2 * 2 + 3);
}

// One LFO read at many phases in a frame at once gives each reader the
// value it gives read in turn and leaves the same state, for every shape,
// smoothed or not: readers whose values all land on the smoother's target,
// a silent LFO whose smoother still glides, a single reader, readers that
// agree, and an amount that rises and falls over the frames.
TEST(LFO, ReadersOfAFrameAtOnceGetWhatTheyGetInTurn) {
  // The repeated 0.13 and 0.0 supply readers that agree within a frame.
  const float phases[] = {0.0f, 0.13f, 0.13f, 0.9f, 1.7f, 0.41f, 0.0f, 1.99f};
  for (int w = 0; w < 4; ++w)
    for (bool smoothing : {true, false})
      for (int readers : {1, 2, 8}) {
        LFO inTurn = prepared(static_cast<LFOWaveform>(w), 0.0f);
        inTurn.smoothingOn = smoothing;
        // Copied only after setup, so both start from identical state and any later difference
        // comes from the way they are read.
        LFO atOnce = inTurn;
        for (int frame = 0; frame < 300; ++frame) {
          // Silent at first, then an amount that glides in and out again.
          if (frame == 40) inTurn.amplitude.setTarget(0.8f, 44100, 1), atOnce.amplitude.setTarget(0.8f, 44100, 1);
          if (frame == 170) inTurn.amplitude.setTarget(0.0f, 44100, 1), atOnce.amplitude.setTarget(0.0f, 44100, 1);
          float p[8];
          // Every seventh frame drops the offset, so phases also jump backwards instead of only
          // creeping forward.
          for (int i = 0; i < readers; ++i) p[i] = phases[i] + 0.01f * static_cast<float>(frame % 7 == 0 ? 0 : frame);
          LFO::SharedFrame a, b;
          inTurn.beginSharedFrame(&a);
          atOnce.beginSharedFrame(&b);
          float expected[8], got[8];
          for (int i = 0; i < readers; ++i) expected[i] = inTurn.oscillateShared(a, &p[i]);
          atOnce.oscillateSharedEach(b, p, readers, got);
          for (int i = 0; i < readers; ++i)
            ASSERT_EQ(got[i], expected[i]) << "shape " << w << " smoothing " << smoothing << " frame " << frame;
          // Output, target and step are compared before the update and the level after it, so a
          // mismatch is reported in the frame where it arises, before later frames can hide it.
          ASSERT_EQ(atOnce.lastOutput, inTurn.lastOutput) << "frame " << frame;
          ASSERT_EQ(atOnce.smoother.target, inTurn.smoother.target) << "frame " << frame;
          ASSERT_EQ(atOnce.smoother.step, inTurn.smoother.step) << "frame " << frame;
          inTurn.updateGradualSettings();
          atOnce.updateGradualSettings();
          ASSERT_EQ(atOnce.smoother.level, inTurn.smoother.level) << "frame " << frame;
        }
      }
}

}  // namespace
