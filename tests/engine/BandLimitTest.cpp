#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "DSFOscillator.h"

namespace {

DSFOscillator oscillatorAt(int rate, float carrier, float ratio, int partials, int sides, bool above) {
  DSFOscillator osc;
  osc.prepareForPlay(rate);
  osc.sides = sides;
  osc.partialsAbove = above;
  osc.setModToCarrierRatio(ratio, false);
  osc.initCarrierFreq(carrier);
  osc.setNumPartials(static_cast<float>(partials));
  osc.recalcFreqAndBandlimit();
  return osc;
}

TEST(BandLimit, PartialCountsOfKnownCases) {
  struct Case {
    int rate;
    float carrier, ratio;
    int partials, sides;
    bool above;
    int expected;
  } cases[] = {
      {44100, 440, 1, 12, 1, true, 12},    // 5720 Hz top partial
      {44100, 2000, 1, 12, 1, true, 9},    // 10 partials end exactly on 22000: not below
      {44100, 15000, 1, 12, 1, true, 0},   // even one partial is too high
      {44100, 440, 1, 12, 1, false, 0},    // nothing fits below the carrier
      {44100, 2000, 0.5f, 12, 2, true, 1}, // two-sided: the lower side limits
      {44100, 2000, 1, 1, 1, true, 1},
      {96000, 2000, 1, 12, 1, true, 9},    // the fixed ceiling holds at high rates
      {32000, 2000, 1, 12, 1, true, 6},    // half the rate below 44.1 kHz: 16000 Hz
      {22050, 2000, 1, 12, 1, true, 4},    // 11025 Hz
      {0, 2000, 1, 12, 1, true, 9},        // no rate yet: the fixed ceiling
  };
  for (const Case& c : cases) {
    DSFOscillator osc = oscillatorAt(c.rate, c.carrier, c.ratio, c.partials, c.sides, c.above);
    EXPECT_EQ(osc.bandLimitedPartials, c.expected) << c.rate << " " << c.carrier << " " << c.ratio;
    EXPECT_EQ(osc.getBandLimitedNPartials(false), c.partials);
  }
}

// The rule restated independently: the most partials n <= N whose top
// partial stays below the ceiling.
int partialsKeptAbove(float carrier, float mod, int n, float ceiling) {
  for (int k = n; k >= 1; --k)
    if (carrier + static_cast<float>(k) * mod < ceiling) return k;
  return 0;
}

TEST(BandLimit, TableOfEveryNoteAndRatioFollowsTheRule) {
  const float ratios[] = {0.5f, 1.0f, 1.4142135f, 2.0f, 3.0f, 7.5f};
  for (int rate : {44100, 48000, 22050}) {
    const float ceiling = std::min(22000.0f, rate / 2.0f);
    float freq = 8.175799f;
    for (int note = 0; note < 128; ++note) {
      for (float ratio : ratios) {
        DSFOscillator osc = oscillatorAt(rate, freq, ratio, 12, 1, true);
        const int expected = partialsKeptAbove(osc.effCarrierFreq, osc.effModFreq, 12, ceiling);
        ASSERT_EQ(osc.bandLimitedPartials, expected) << "rate " << rate << " note " << note << " ratio " << ratio;
        // No kept partial aliases.
        if (osc.bandLimitedPartials > 0) {
          ASSERT_LT(osc.effCarrierFreq + osc.bandLimitedPartials * osc.effModFreq, rate / 2.0 + 1e-3);
        }
      }
      freq = static_cast<float>(freq * 1.059463094359);
    }
  }
}

TEST(BandLimit, TopPartialOnTheCeilingIsDropped) {
  // 2000 + 10 x 2000 ends exactly on 22000 Hz.
  DSFOscillator osc = oscillatorAt(44100, 2000, 1, 10, 1, true);
  EXPECT_EQ(osc.bandLimitedPartials, 9);
}

// Peak of the oscillator's output over a tenth of a second at full brightness.
float peakOver(DSFOscillator& osc) {
  osc.brightness.initalize(0.9f);
  float peak = 0.0f;
  for (int i = 0; i < osc.sampleRate / 10; ++i) {
    peak = std::max(peak, std::fabs(osc.oscillate()));
    osc.incPhase();
  }
  return peak;
}

TEST(BandLimit, CarrierAtOrAboveTheCeilingIsSilent) {
  const struct {
    int rate;
    float carrier;
    bool sounds;
  } cases[] = {
      {44100, 21999.0f, true},  {44100, 22000.0f, false}, {44100, 25084.0f, false},
      {8000, 3951.0f, true},    {8000, 4000.0f, false},   {8000, 4186.0f, false},
      {96000, 21999.0f, true},  {96000, 22000.0f, false},
  };
  for (const auto& c : cases) {
    DSFOscillator osc = oscillatorAt(c.rate, c.carrier, 2, 12, 1, true);
    const float peak = peakOver(osc);
    if (c.sounds) {
      EXPECT_GT(peak, 0.5f) << c.rate << " " << c.carrier;
    } else {
      EXPECT_EQ(peak, 0.0f) << c.rate << " " << c.carrier;
    }
  }
}

TEST(BandLimit, NewRateRefreshesTheCachedCount) {
  DSFOscillator osc = oscillatorAt(44100, 2000, 1, 12, 1, true);
  EXPECT_EQ(osc.bandLimitedPartials, 9);
  osc.prepareForPlay(22050);
  osc.oscillate();
  EXPECT_EQ(osc.bandLimitedPartials, 4);
}

// The count is kept while the frequencies move (vibrato, sweeps) and only
// searched again when it can change: it must always be what the search gives,
// on either side and both, for spacings from far below the carrier to far
// above it, through counts up to the largest the sums take, with the
// partials crossing 0 Hz and the ceiling, the carrier leaving the band and
// frequencies broken by a NaN or an infinite vibrato.
TEST(BandLimit, KeptCountFollowsMovingFrequencies) {
  const float inf = std::numeric_limits<float>::infinity();
  for (int sides : {1, 2})
    for (bool above : {true, false})
      for (float ratio : {1.0f, 0.05f, 0.37f, 7.3f}) {
        DSFOscillator osc = oscillatorAt(44100, 1000.0f, ratio, 12, sides, above);
        for (int step = 0; step < 4000; ++step) {
          // A vibrato of two octaves at varying speed and a modulator shift.
          float semitones = 24.0f * std::sin(0.0031f * static_cast<float>(step * step % 9973));
          if (step % 1500 == 700) semitones = 60.0f;  // the carrier above the ceiling
          if (step == 2222) semitones = std::numeric_limits<float>::quiet_NaN();
          if (step == 2223) semitones = inf;
          osc.vibratoInput(semitones);
          osc.modFreqModInput(0.8f * std::cos(0.013f * static_cast<float>(step)));
          if (step % 997 == 0) osc.setNumPartials(static_cast<float>(step % 3 == 0 ? 64 : 3 + step % 11));
          osc.recalcFreqAndBandlimit();
          ASSERT_EQ(osc.bandLimitedPartials, osc.getBandLimitedNPartials(true))
              << "sides " << sides << " above " << above << " ratio " << ratio << " step " << step;
        }
      }
}

}  // namespace
