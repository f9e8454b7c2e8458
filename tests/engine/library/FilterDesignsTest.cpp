// The filter designs against independent references: the bilinear-transform
// responses of their analog prototypes (with the usual tan(ω/2) frequency
// warping), closed forms of the resonator sections, and the analog
// prototypes that the Massberg designs match at half the sample rate.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "FilterDesigns.h"
#include "FilterResponse.h"

namespace {

using filtertest::dB;
using filtertest::isStable;
using filtertest::kPi;
using filtertest::magnitudeOf;
using filtertest::measureSine;

const int kRates[] = {22050, 44100, 96000};

// Ω: the analog frequency that the digital frequency f maps to, relative to
// the cutoff fc, under the bilinear transform prewarped at fc.
double warped(double f, double fc, double rate) {
  return std::tan(kPi * f / rate) / std::tan(kPi * fc / rate);
}

double analogLowPass(double w, double q) { return 1.0 / std::hypot(1.0 - w * w, w / q); }
double analogHighPass(double w, double q) { return w * w / std::hypot(1.0 - w * w, w / q); }

// The resonator sections 1 − z^-2 (band-pass) and 1 − 2cosθ z^-1 + z^-2
// (band-stop) over (1 + α) − 2cosθ z^-1 + (1 − α) z^-2, evaluated on the unit
// circle by hand: the denominator is 2(cos ω − cos θ) + 2jα sin ω.
double resonatorBandPass(double f, double fc, double rate, double alpha) {
  const double w = 2 * kPi * f / rate, th = 2 * kPi * fc / rate;
  const double num = alpha * std::sin(w), off = std::cos(w) - std::cos(th);
  return std::fabs(num) / std::hypot(off, num);
}
double resonatorBandStop(double f, double fc, double rate, double alpha) {
  const double w = 2 * kPi * f / rate, th = 2 * kPi * fc / rate;
  const double off = std::cos(w) - std::cos(th);
  return std::fabs(off) / std::hypot(off, alpha * std::sin(w));
}

// Boost (s² + sV/Q + 1)/(s² + s/Q + 1), cut with V → 1/V in the denominator.
double analogPeaking(double w, double q, double gainDb) {
  const double v = std::pow(10.0, std::fabs(gainDb) / 20.0);
  const double a = 1.0 - w * w;
  const double r = std::hypot(a, w * v / q) / std::hypot(a, w / q);
  return gainDb >= 0 ? r : 1.0 / r;
}

struct Design {
  std::string name;
  std::function<IStereoFilter*()> make;
  // Expected magnitude at f for this cutoff and Q (after the Q floor).
  std::function<double(double f, double fc, double q, double rate)> expected;
};

std::vector<Design> designs() {
  auto multi = [](int type) {
    return [type]() -> IStereoFilter* {
      auto* m = new MultiFilter;
      m->filterType = type;
      return m;
    };
  };
  auto lowPass = [](double f, double fc, double q, double rate) {
    return analogLowPass(warped(f, fc, rate), q);
  };
  auto highPass = [](double f, double fc, double q, double rate) {
    return analogHighPass(warped(f, fc, rate), q);
  };
  auto bandPass = [](double f, double fc, double q, double rate) {
    return resonatorBandPass(f, fc, rate, std::tan(kPi * fc / rate / q));
  };
  auto bandStop = [](double f, double fc, double q, double rate) {
    return resonatorBandStop(f, fc, rate, std::tan(kPi * fc / rate / q));
  };
  auto peaking = [](double gainDb) {
    return [gainDb](double f, double fc, double q, double rate) {
      return analogPeaking(warped(f, fc, rate), q, gainDb);
    };
  };
  auto peakingFilter = [](float gainDb) {
    return [gainDb]() -> IStereoFilter* {
      auto* p = new PeakingFilter;
      p->gain = gainDb;
      return p;
    };
  };
  return {
      {"MultiFilter low-pass", multi(0), lowPass},
      {"MultiFilter high-pass", multi(1), highPass},
      {"MultiFilter band-pass", multi(2), bandPass},
      {"MultiFilter band-stop", multi(3), bandStop},
      {"MultiFilter type 7 (low-pass)", multi(7), lowPass},
      {"LowPassFilter clamped", [] { auto* l = new LowPassFilter; l->filterDesign = 0; return static_cast<IStereoFilter*>(l); }, lowPass},
      {"HighPassFilter", [] { return static_cast<IStereoFilter*>(new HighPassFilter); }, highPass},
      {"BandPassFilter", [] { return static_cast<IStereoFilter*>(new BandPassFilter); }, bandPass},
      {"BandStopFilter", [] { return static_cast<IStereoFilter*>(new BandStopFilter); }, bandStop},
      {"PeakingFilter +6 dB", peakingFilter(6.0f), peaking(6.0)},
      {"PeakingFilter -6 dB", peakingFilter(-6.0f), peaking(-6.0)},
      {"PeakingFilter +15 dB", peakingFilter(15.0f), peaking(15.0)},
      {"PeakingFilter 0 dB", peakingFilter(0.0f), peaking(0.0)},
  };
}

TEST(FilterDesignsTest, MagnitudeResponseMatchesAnalogPrototype) {
  struct Setting {
    float cutoff, q;
  };
  const Setting settings[] = {{100.0f, 0.707f}, {1000.0f, 0.707f}, {1000.0f, 2.0f},
                              {3000.0f, 5.0f},  {5000.0f, 1.0f},   {8000.0f, 0.5f}};
  const double relative[] = {0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 4.0};
  for (const Design& d : designs()) {
    for (int rate : kRates) {
      for (const Setting& s : settings) {
        if (s.cutoff * 2.0f > rate / 2.0f) continue;
        std::unique_ptr<IStereoFilter> f(d.make());
        f->prepareForPlay(rate);
        f->setCutoffAndQ(s.cutoff, s.q);
        const double q = f->Q;  // after the floor
        for (double rel : relative) {
          const double freq = rel * s.cutoff;
          const double expected = d.expected(freq, s.cutoff, q, rate);
          const double actual = magnitudeOf(f->left, freq, rate);
          // Float coefficients: a few parts in 10^4, more for low cutoffs,
          // whose poles sit close to z = 1 where a rounding of the
          // coefficients moves the response by about ε/θ².
          const double theta = 2 * kPi * s.cutoff / rate;
          const double tolerance = (2e-4 + 1.5e-7 / (theta * theta)) * std::fmax(1.0, expected);
          EXPECT_NEAR(actual, expected, tolerance)
              << d.name << " at " << rate << " Hz, fc " << s.cutoff << ", Q " << q << ", f " << freq;
          EXPECT_EQ(f->right.a0, f->left.a0);
          EXPECT_EQ(f->right.b1, f->left.b1);
        }
      }
    }
  }
}

TEST(FilterDesignsTest, ProcessedSineFollowsTheCoefficientResponse) {
  // Through filterStereo on both channels: the steady-state amplitude of a
  // sine equals the magnitude response of the coefficients.
  for (const Design& d : designs()) {
    for (int rate : {44100, 96000}) {
      std::unique_ptr<IStereoFilter> f(d.make());
      f->prepareForPlay(rate);
      f->setCutoffAndQ(2000.0f, 2.0f);
      for (double freq : {500.0, 1900.0, 2000.0, 4100.0}) {
        const filtertest::Measured m = measureSine(*f, freq, rate);
        const double expected = magnitudeOf(f->left, freq, rate);
        EXPECT_NEAR(m.left, expected, 1e-4 + 1e-4 * expected) << d.name << " " << rate << " Hz, f " << freq;
        EXPECT_EQ(m.left, m.right) << d.name;
      }
    }
  }
}

TEST(FilterDesignsTest, GainsAtTheDefiningFrequencies) {
  for (int rate : kRates) {
    MultiFilter lp, hp, bp, bs;
    hp.filterType = 1;
    bp.filterType = 2;
    bs.filterType = 3;
    for (MultiFilter* f : {&lp, &hp, &bp, &bs}) {
      f->prepareForPlay(rate);
      f->setCutoffAndQ(1500.0f, 3.0f);
    }
    EXPECT_NEAR(magnitudeOf(lp.left, 0.0, rate), 1.0, 1e-5) << rate;
    EXPECT_NEAR(magnitudeOf(hp.left, rate / 2.0, rate), 1.0, 1e-5) << rate;
    EXPECT_NEAR(magnitudeOf(bp.left, 1500.0, rate), 1.0, 1e-5) << rate;
    EXPECT_NEAR(magnitudeOf(bs.left, 1500.0, rate), 0.0, 1e-3) << rate;
    EXPECT_NEAR(magnitudeOf(bs.left, 0.0, rate), 1.0, 1e-5) << rate;
  }
  // The tangent argument θ/(2Q) passes a quarter period here and is folded;
  // the centre gain stays 1 and the section stays stable.
  BandPassFilter folded;
  folded.prepareForPlay(44100);
  folded.setCutoffAndQ(20000.0f, 0.707f);
  const double theta = 2 * kPi * 20000.0 / 44100.0;
  ASSERT_GT(theta / (2 * 0.707), kPi / 2);
  EXPECT_NEAR(magnitudeOf(folded.left, 20000.0, 44100), 1.0, 1e-4);
  EXPECT_TRUE(isStable(folded.left));
}

TEST(FilterDesignsTest, MultiFilterIsSilentUntilComputedAndTakesTypeFromSettings) {
  MultiFilter fresh;
  double l = 1.0, r = 0.5;
  fresh.filterStereo(&l, &r);
  EXPECT_EQ(l, 0.0);
  EXPECT_EQ(r, 0.0);

  MultiFilter m;
  m.prepareForPlay(44100);
  m.updateFromSettings({1000.0f, 1.0f, 1.0f, 0.0f, 1});
  EXPECT_EQ(m.filterType, 1);
  HighPassFilter hp;
  hp.prepareForPlay(44100);
  hp.setCutoffAndQ(1000.0f, 1.0f);
  EXPECT_EQ(m.left.a0, hp.left.a0);
  EXPECT_EQ(m.left.b1, hp.left.b1);
  EXPECT_EQ(m.left.b2, hp.left.b2);
}

// Analog prototypes of the Massberg designs.
double analogFirstOrder(double f, double fc) { return 1.0 / std::hypot(1.0, f / fc); }
double analogSecondOrder(double f, double fc, double q) { return analogLowPass(f / fc, q); }

TEST(FilterDesignsTest, MassbergLowPassesMatchTheirAnalogPrototypes) {
  struct Case {
    int design;
    float cutoff, q;
  };
  const Case cases[] = {
      {1, 1000.0f, 0.707f}, {1, 5000.0f, 0.707f}, {1, 15000.0f, 0.707f},
      {2, 1000.0f, 0.707f}, {2, 6000.0f, 0.707f}, {2, 15000.0f, 0.707f},
      {2, 1000.0f, 2.0f},   {2, 6000.0f, 2.0f},   {2, 12000.0f, 4.0f},
  };
  for (int rate : kRates) {
    for (const Case& c : cases) {
      if (c.cutoff > 0.45f * rate) continue;
      LowPassFilter f;
      f.filterDesign = c.design;
      f.prepareForPlay(rate);
      f.setCutoffAndQ(c.cutoff, c.q);
      auto analog = [&](double freq) {
        return c.design == 1 ? analogFirstOrder(freq, c.cutoff) : analogSecondOrder(freq, c.cutoff, c.q);
      };
      const std::string what = "design " + std::to_string(c.design) + " at " + std::to_string(rate) +
                               " Hz, fc " + std::to_string(c.cutoff) + ", Q " + std::to_string(c.q);
      ASSERT_TRUE(isStable(f.left)) << what;
      EXPECT_NEAR(magnitudeOf(f.left, 0.0, rate), 1.0, 1e-4) << what;
      // The defining match: the analog prototype's gain at half the rate.
      EXPECT_NEAR(magnitudeOf(f.left, rate / 2.0, rate), analog(rate / 2.0), 1e-3 * analog(rate / 2.0) + 1e-6)
          << what;
      // Unlike a bilinear design it follows the analog curve up to the top:
      // within 1 dB from a tenth of the cutoff to half the rate.
      for (double rel : {0.1, 0.5, 1.0, 1.5, 2.0}) {
        const double freq = rel * c.cutoff;
        if (freq >= rate / 2.0) continue;
        EXPECT_NEAR(dB(magnitudeOf(f.left, freq, rate)), dB(analog(freq)), 1.0) << what << ", f " << freq;
      }
    }
  }
}

TEST(FilterDesignsTest, ResonantMassbergTakesThePeakBranch) {
  // Q above 1/√2 makes the analog prototype peak at 2Q²/√(4Q² − 1); the
  // digital design keeps that peak. Q 0.707 has no peak: its largest gain is
  // the DC gain of 1.
  for (int rate : kRates) {
    for (float q : {0.707f, 2.0f, 4.0f}) {
      LowPassFilter f;
      f.prepareForPlay(rate);
      f.setCutoffAndQ(1000.0f, q);
      double peak = 0.0;
      for (double freq = 1.0; freq < 3000.0; freq += 1.0) peak = std::fmax(peak, magnitudeOf(f.left, freq, rate));
      const double expected = q > 0.7071067811865476 ? 2.0 * q * q / std::sqrt(4.0 * q * q - 1.0) : 1.0;
      EXPECT_NEAR(peak, expected, 0.01 * expected) << rate << " Hz, Q " << q;
    }
  }
}

TEST(FilterDesignsTest, PeakingBoostAndCutAreInverseAndZeroIsTransparent) {
  for (int rate : kRates) {
    PeakingFilter boost, cut, flat;
    boost.prepareForPlay(rate);
    cut.prepareForPlay(rate);
    flat.prepareForPlay(rate);
    boost.updateFromSettings({2000.0f, 2.0f, 1.0f, 6.0f, 0});
    cut.updateFromSettings({2000.0f, 2.0f, 1.0f, -6.0f, 0});
    flat.updateFromSettings({2000.0f, 2.0f, 1.0f, 0.0f, 0});
    EXPECT_NEAR(magnitudeOf(boost.left, 2000.0, rate), std::pow(10.0, 6.0 / 20.0), 1e-4);
    EXPECT_NEAR(magnitudeOf(cut.left, 2000.0, rate), std::pow(10.0, -6.0 / 20.0), 1e-4);
    for (double freq : {50.0, 700.0, 2000.0, 2600.0, 9000.0}) {
      EXPECT_NEAR(magnitudeOf(boost.left, freq, rate) * magnitudeOf(cut.left, freq, rate), 1.0, 1e-4)
          << rate << " Hz, f " << freq;
    }
    EXPECT_EQ(flat.left.a0, 1.0f);
    EXPECT_EQ(flat.left.a1, flat.left.b1);
    EXPECT_EQ(flat.left.a2, flat.left.b2);
    double l = 0.3, r = -0.7;
    for (int n = 0; n < 100; ++n) {
      const double x = std::sin(0.05 * n);
      l = x;
      r = -x;
      flat.filterStereo(&l, &r);
      EXPECT_NEAR(l, x, 1e-5);
      EXPECT_NEAR(r, -x, 1e-5);
    }
  }
}

TEST(FilterDesignsTest, EveryDesignIsStableAtCommonRates) {
  // Cutoffs up to and past the ceiling (where the clamp must keep them below
  // half the rate), Q from below the floor to strongly resonant.
  std::vector<Design> all = designs();
  all.push_back({"LowPassFilter Massberg 1", [] { auto* l = new LowPassFilter; l->filterDesign = 1; return static_cast<IStereoFilter*>(l); }, nullptr});
  all.push_back({"LowPassFilter Massberg 2", [] { return static_cast<IStereoFilter*>(new LowPassFilter); }, nullptr});
  const float cutoffs[] = {20.0f, 2000.0f, 10000.0f, 11000.0f, 15000.0f, 20000.0f, 22000.0f, 30000.0f};
  const float qs[] = {0.3f, 0.707f, 1.0f, 2.0f, 5.0f, 10.0f};
  for (const Design& d : all) {
    for (int rate : kRates) {
      for (float fc : cutoffs) {
        for (float q : qs) {
          std::unique_ptr<IStereoFilter> f(d.make());
          f->prepareForPlay(rate);
          f->setCutoffAndQ(fc, q);
          ASSERT_TRUE(isStable(f->left))
              << d.name << " at " << rate << " Hz, fc " << fc << ", Q " << q << ": b1 " << f->left.b1 << " b2 "
              << f->left.b2;
          // And in practice: the impulse response stays finite and does not
          // grow (a pole close to the unit circle may ring for long).
          double l = 1.0, r = 1.0, early = 0.0, late = 0.0;
          for (int n = 0; n < 20000; ++n) {
            f->filterStereo(&l, &r);
            ASSERT_TRUE(std::isfinite(l)) << d.name;
            if (n < 5000) early = std::fmax(early, std::fabs(l));
            if (n >= 15000) late = std::fmax(late, std::fabs(l));
            l = r = 0.0;
          }
          EXPECT_LE(late, early) << d.name << " at " << rate << " Hz, fc " << fc << ", Q " << q;
        }
      }
    }
  }
}

}  // namespace
