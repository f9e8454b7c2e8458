// The formant bank: transparent as built, and a chain of resonances once its
// sections are given gains.

#include <gtest/gtest.h>

#include <cmath>

#include "FilterResponse.h"
#include "FormantBank.h"

namespace {

using filtertest::kPi;
using filtertest::magnitudeOf;

TEST(FormantBankTest, PreparedBankPassesSignalUnchanged) {
  for (int rate : {22050, 44100, 96000}) {
    FormantBank bank;
    bank.prepareForPlay(rate);
    EXPECT_EQ(bank.sampleRate, rate);
    bank.setFundamental(220.0f);
    double maxError = 0.0;
    for (int n = 0; n < 4096; ++n) {
      const double x = 0.6 * std::sin(2 * kPi * 440.0 * n / rate) + 0.3 * std::sin(2 * kPi * 3170.0 * n / rate);
      double l = x, r = -0.5 * x;
      bank.filterStereo(&l, &r);
      maxError = std::fmax(maxError, std::fabs(l - x));
      maxError = std::fmax(maxError, std::fabs(r + 0.5 * x));
      if (n == 2000) bank.setFundamental(1234.5f);
    }
    EXPECT_LT(maxError, 1e-5) << rate;
  }
}

// The bank's magnitude at f: the product of its six sections.
double bankMagnitude(const FormantBank& bank, double f, int rate) {
  double m = 1.0;
  for (const PeakingFilter& p : bank.formants) m *= magnitudeOf(p.left, f, rate);
  return m;
}

TEST(FormantBankTest, PeaksAtItsFormantFrequencies) {
  // Three vowel formants given +12 dB each; the other three sections stay flat.
  const float formants[] = {730.0f, 1090.0f, 2440.0f};
  const int rate = 44100;
  FormantBank bank;
  bank.prepareForPlay(rate);
  for (int i = 0; i < 3; ++i) bank.formants[i].updateFromSettings({formants[i], 8.0f, 1.0f, 12.0f, 0});

  // Local maxima of the measured response (a sine through filterStereo) on a
  // 10 Hz grid.
  auto measured = [&](double f) {
    bank.prepareForPlay(rate);
    double peak = 0.0;
    for (int n = 0; n < rate / 4; ++n) {
      double l = std::sin(2 * kPi * f * n / rate), r = l;
      bank.filterStereo(&l, &r);
      if (n > rate / 8) peak = std::fmax(peak, std::fabs(l));
    }
    return peak;
  };
  for (float fc : formants) {
    double best = 0.0, bestF = 0.0;
    for (double f = fc - 150.0; f <= fc + 150.0; f += 10.0) {
      const double m = bankMagnitude(bank, f, rate);
      if (m > best) {
        best = m;
        bestF = f;
      }
    }
    EXPECT_NEAR(bestF, fc, 10.0) << fc;
    EXPECT_GT(20 * std::log10(best), 11.5) << fc;
    // The processed signal agrees with the response at the peak.
    EXPECT_NEAR(measured(fc), bankMagnitude(bank, fc, rate), 0.02 * bankMagnitude(bank, fc, rate)) << fc;
  }
  // Between two neighbouring formants the response dips by more than 3 dB.
  for (int i = 0; i + 1 < 3; ++i) {
    const double mid = std::sqrt(double(formants[i]) * formants[i + 1]);
    EXPECT_LT(measured(mid), 0.7 * std::fmin(measured(formants[i]), measured(formants[i + 1]))) << mid;
  }
  // Between the formants and far from them the bank is close to flat.
  EXPECT_NEAR(bankMagnitude(bank, 100.0, rate), 1.0, 0.05);
  EXPECT_NEAR(bankMagnitude(bank, 8000.0, rate), 1.0, 0.1);
}

}  // namespace
