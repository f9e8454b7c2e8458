/*
 * Checks the closed-form oscillator against answers found another way: the partials summed one at
 * a time, the mean power of a sine, the bare carrier sine, and frequencies worked out by hand.
 * Tests that compare samples build their oscillator with makeOscillator, which leaves the
 * effective frequencies up to date, so the expected sample can be worked out before the first
 * oscillate(). In the sample loops the phases a check needs are read first, then come oscillate()
 * and incPhase(); swapping these would compare a sample with the angle of the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DSFOscillator.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The weighted partial series summed term by term in double precision and
// normalised by the root of the summed squared weights.
double directSum(double theta, double beta, double a, int n, bool twoSided) {
  // With a = 0.5 and n = 1 the one-sided weights are 1 and 0.5, so power is 1.25; the two-sided
  // sum meets 0.5 twice and reaches 1.5. The k = 0 term has weight 1 even at a = 0, since pow(0,
  // 0) is 1, so the root is never taken of 0.
  double y = 0.0, power = 0.0;
  for (int k = twoSided ? -n : 0; k <= n; ++k) {
    const double w = std::pow(a, std::abs(k));
    y += w * std::sin(theta + k * beta);
    power += w * w;
  }
  return y / std::sqrt(power);
}

struct SumCase {
  int sides;
  bool above;
  float brightness;
  int partials;
  float carrierHz;
  float ratio;
};

// The closing recalcFreqAndBandlimit() matters: callers read effCarrierFreq, effModFreq and
// bandLimitedPartials before any oscillate() has run.
DSFOscillator makeOscillator(const SumCase& c) {
  DSFOscillator osc;
  osc.prepareForPlay(44100);
  osc.sides = c.sides;
  osc.partialsAbove = c.above;
  osc.brightness.initalize(c.brightness);
  osc.setModToCarrierRatio(c.ratio, false);
  osc.initCarrierFreq(c.carrierHz);
  osc.setNumPartials(static_cast<float>(c.partials));
  osc.recalcFreqAndBandlimit();
  return osc;
}

TEST(DSFOscillator, ClosedFormMatchesDirectSumOfPartials) {
  std::vector<SumCase> cases;
  // Gives 300 cases. A two-sided sum already runs over both signs of k, so the direction is varied
  // for one-sided sums only.
  for (int sides : {1, 2})
    for (bool above : {true, false})
      for (float a : {0.0f, 0.3f, 0.5f, 0.8f, 0.95f})
        for (int n : {0, 1, 5, 12})
          for (float ratio : {1.0f, 0.5f, 1.4142135f, 0.25f, 0.1f})
            if (sides == 1 || above) cases.push_back({sides, above, a, n, above ? 220.0f : 5000.0f, ratio});

  for (const SumCase& c : cases) {
    DSFOscillator osc = makeOscillator(c);
    // The count is read back because band limiting may leave fewer partials than c.partials asked
    // for, and the reference has to sum the same ones.
    const int n = osc.bandLimitedPartials;
    // The denominator 1 + a^2 - 2a cos(beta) is formed in single precision:
    // near beta = 0 its rounding (about 2e-7) is relative to (1 - a)^2.
    const double oneMinusA = 1.0 - c.brightness;
    // For a = 0.95 the second term is 3e-6 / 0.0025 = 1.2e-3; for a = 0.5 it is 1.2e-5, so the
    // floor of 3e-5 applies.
    const double tolerance = std::max(3e-5, 3e-6 / (oneMinusA * oneMinusA));
    double worst = 0.0;
    for (int i = 0; i < 3000; ++i) {
      // Phases are times in seconds, so phase * frequency * 2 pi is the angle. It is rounded to
      // float before the reference uses it.
      const double theta = static_cast<float>(osc.carrierPhase * (osc.effCarrierFreq * kTwoPi));
      double beta = static_cast<float>(osc.modPhase * (osc.effModFreq * kTwoPi));
      // A negated beta turns sin(theta + k beta) into partials spaced downwards from the carrier.
      if (c.sides < 2 && !c.above) beta = -beta;
      const double expected = directSum(theta, beta, c.brightness, n, c.sides >= 2);
      const double got = osc.oscillate();
      worst = std::max(worst, std::fabs(got - expected));
      osc.incPhase();
      osc.updateGradualSettings();
    }
    EXPECT_LT(worst, tolerance) << "sides " << c.sides << " above " << c.above << " a " << c.brightness
                                << " N " << n << " ratio " << c.ratio;
  }
}

TEST(DSFOscillator, OutputPowerEqualsThatOfAPlainSine) {
  // Irrational ratio: partials fall on distinct frequencies, so the mean
  // square is the sum of the squared normalised weights: 1/2.
  for (float a : {0.2f, 0.6f, 0.9f}) {
    DSFOscillator osc = makeOscillator({1, true, a, 8, 100.0f, 1.4142135f});
    double power = 0.0;
    // Ten seconds, or 1000 carrier periods, so that the products of different partials average out
    // to well within the tolerance of 0.01.
    const int samples = 441000;
    for (int i = 0; i < samples; ++i) {
      const double y = osc.oscillate();
      power += y * y;
      osc.incPhase();
      osc.updateGradualSettings();
    }
    EXPECT_NEAR(power / samples, 0.5, 0.01) << a;
  }
}

TEST(DSFOscillator, DegenerateSumsGiveTheCarrierSine) {
  struct Case {
    float brightness;
    // Three ways to be left with the k = 0 term alone: zero brightness, no partials, and a
    // negative count, which must end up as 0 partials.
    float partials;
  } cases[] = {{0.0f, 12}, {0.7f, 0}, {0.7f, -3}};
  for (const Case& c : cases) {
    DSFOscillator osc = makeOscillator({1, true, c.brightness, 0, 300.0f, 1.0f});
    osc.setNumPartials(c.partials);
    EXPECT_GE(osc.numPartials, 0);
    if (c.partials <= 0) {
      EXPECT_EQ(osc.bandLimitedPartials, 0);
    }
    osc.amplitude.initalize(0.5f);
    for (int i = 0; i < 500; ++i) {
      const double theta = static_cast<float>(osc.carrierPhase * (osc.effCarrierFreq * kTwoPi));
      ASSERT_NEAR(osc.oscillate(), 0.5 * std::sin(theta), 1e-6) << c.brightness << " " << c.partials;
      osc.incPhase();
      osc.updateGradualSettings();
    }
  }
}

TEST(DSFOscillator, BrightnessNearOneIsReplacedWhereTheSumIsSingular) {
  // On the first sample of a note both phases are 0: numerator and
  // denominator vanish together for a close to 1.
  for (int sides : {1, 2}) {
    // The exact comparison below requires that all the listed values act as 0.999 itself, on both
    // sides of 1, and not merely as something finite.
    DSFOscillator reference = makeOscillator({sides, true, 0.999f, 12, 220.0f, 1.0f});
    for (float a : {1.0f, 0.9995f, 1.0005f, 0.9991f, 1.0009f, 0.99999994f}) {
      DSFOscillator osc = makeOscillator({sides, true, a, 12, 220.0f, 1.0f});
      // A copy for each brightness, so that both oscillators start from phase 0 while reference
      // itself is never advanced.
      DSFOscillator ref = reference;
      for (int i = 0; i < 2000; ++i) {
        const float got = osc.oscillate(1.0f, 1.0f, false);
        ASSERT_TRUE(std::isfinite(got)) << a << " sample " << i;
        ASSERT_EQ(got, ref.oscillate(1.0f, 1.0f, false)) << a << " sample " << i;
        osc.incPhase();
        ref.incPhase();
      }
    }
    // The substitution also applies to the product with the per-call factor.
    DSFOscillator scaled = makeOscillator({sides, true, 0.5f, 12, 220.0f, 1.0f});
    // Brightness 0.5 times the factor 2 is exactly 1, though neither value alone is near it.
    EXPECT_TRUE(std::isfinite(scaled.oscillate(1.0f, 2.0f, false)));
  }
}

TEST(DSFOscillator, ZeroModulatorForcesBrightnessPointTwo) {
  DSFOscillator osc = makeOscillator({1, true, 0.9f, 4, 300.0f, 1.0f});
  // A frequency change normally rescales modPhase to keep modPhase * modFreq. A nonzero phase is
  // needed here to show that it is left alone at frequency 0.
  osc.modPhase = 0.001f;
  osc.setModFrequency(0.0f);
  EXPECT_EQ(osc.modPhase, 0.001f);  // no division by the new frequency
  osc.recalcFreqAndBandlimit();
  EXPECT_EQ(osc.effModFreq, 0.0f);
  const double theta = static_cast<float>(osc.carrierPhase * (osc.effCarrierFreq * kTwoPi));
  EXPECT_NEAR(osc.oscillate(), directSum(theta, 0.0, 0.2, osc.bandLimitedPartials, false), 1e-6);
}

TEST(DSFOscillator, RatioHandling) {
  DSFOscillator osc;
  osc.prepareForPlay(44100);
  osc.initCarrierFreq(100.0f);
  // With the integer flag set, 2.7 is cut to 2, so the modulator follows at 2 * 100 Hz.
  osc.setModToCarrierRatio(2.7f, true);
  EXPECT_EQ(osc.getModToCarrierRatio(), 2.0f);
  EXPECT_EQ(osc.modFreq, 200.0f);

  // A ratio change keeps the modulator's fraction of its period.
  osc.setModToCarrierRatio(1.0f, false);
  // A quarter period at 100 Hz is 2.5 ms; at 300 Hz it must shrink to about 0.83 ms, or the
  // modulator would jump within its cycle.
  osc.modPhase = 0.25f / 100.0f;
  osc.setModToCarrierRatio(3.0f, false);
  EXPECT_FLOAT_EQ(osc.modPhase * osc.modFreq, 0.25f);

  // The ratio of 3 outlives the new key: 3 * 50 Hz gives 150 Hz.
  osc.setFreqFromKey(50.0f);
  EXPECT_EQ(osc.modFreq, 150.0f);
  EXPECT_FLOAT_EQ(osc.modPhase * osc.modFreq, 0.25f);

  osc.initCarrierAndModulationFreq(200.0f, 50.0f);
  EXPECT_EQ(osc.getModToCarrierRatio(), 0.25f);
  EXPECT_FALSE(osc.integerRatio);
}

TEST(DSFOscillator, FrequencyChainAndItsCache) {
  DSFOscillator osc;
  osc.prepareForPlay(44100);
  osc.initCarrierFreq(200.0f);
  osc.detuneCents.initalize(100.0f);
  osc.octaveShift.initalize(-1.0f);
  osc.freqMultiplier.initalize(1.5f);
  osc.tuningMultiplier.initalize(2.0f);
  osc.vibratoInput(12.0f);
  osc.modFreqModInput(1.0f);
  EXPECT_TRUE(osc.freqDirty);
  // In order: 100 cents of detune, 12 semitones of vibrato (2), one octave down (0.5), the
  // frequency multiplier and the tuning multiplier. That makes about 635.7 Hz.
  const double carrier = 200.0 * std::pow(2.0, 100.0 / 1200) * 2 * 0.5 * 1.5 * 2;
  EXPECT_NEAR(osc.calcFrequency(), carrier, 1e-3);
  EXPECT_NEAR(osc.calcModFrequency(), carrier * 2, 2e-3);
  osc.oscillate();
  EXPECT_FALSE(osc.freqDirty);
  EXPECT_NEAR(osc.effCarrierFreq, carrier, 1e-3);

  osc.vibratoInput(12.0f);  // unchanged input keeps the cache
  osc.modFreqModInput(1.0f);
  EXPECT_FALSE(osc.freqDirty);
  // The second argument is already the factor for -12 semitones, 2^(-12/12) = 0.5. It replaces the
  // earlier factor of 2, hence carrier / 4 below.
  osc.vibratoInput(-12.0f, 0.5);  // with the factor formed by the caller
  EXPECT_TRUE(osc.freqDirty);
  osc.recalcFreqAndBandlimit();
  EXPECT_NEAR(osc.effCarrierFreq, carrier / 4, 1e-3);
}

TEST(DSFOscillator, OneFrequencyGlideAdvancesAtATimeBendFirst) {
  DSFOscillator osc;
  osc.prepareForPlay(44100);
  osc.initCarrierFreq(220.0f);
  osc.octaveShift.setTarget(1.0f, 44100, 5);
  osc.tuningMultiplier.setTarget(2.0f, 44100, 5);
  int bendSamples = 0, tuningStart = -1;
  for (int i = 0; i < 2000; ++i) {
    osc.oscillate();
    osc.incPhase();
    // Levels are compared across updateGradualSettings() alone, so each change counted is one
    // advance of that glide.
    const float tuningBefore = osc.tuningMultiplier.level;
    const float bendBefore = osc.octaveShift.level;
    osc.updateGradualSettings();
    if (osc.octaveShift.level != bendBefore) ++bendSamples;
    if (tuningStart < 0 && osc.tuningMultiplier.level != tuningBefore) {
      tuningStart = i;
      EXPECT_EQ(osc.octaveShift.level, 1.0f);
    }
  }
  // The tuning waits until the bend has taken its 222 advances.
  EXPECT_EQ(bendSamples, 222);
  // The bend uses the passes i = 0 to 221, so the tuning first moves at i = 222. Both are then
  // done long before 2000 passes, giving 220 * 2 * 2 = 880 Hz.
  EXPECT_EQ(tuningStart, 222);
  EXPECT_EQ(osc.tuningMultiplier.level, 2.0f);
  EXPECT_NEAR(osc.effCarrierFreq, 880.0f, 1e-3);
}

}  // namespace
