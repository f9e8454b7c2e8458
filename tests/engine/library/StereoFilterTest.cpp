// The biquad sections and the stereo filter base: guards, denormal flush,
// Q floor, cutoff clamp and the channel routing of the frame entry point.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BiQuad.h"
#include "FilterDesigns.h"
#include "StereoFilter.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void setState(BiQuad& s, float x1, float x2, float y1, float y2) {
  s.x1 = x1;
  s.x2 = x2;
  s.y1 = y1;
  s.y2 = y2;
}

TEST(BiQuadTest, InfiniteFieldReturnsZeroAndKeepsState) {
  // Each of the nine fields in turn made infinite: the call returns 0 and
  // leaves all state as it was.
  for (int field = 0; field < 9; ++field) {
    BiQuad s;
    setState(s, 0.1f, 0.2f, 0.3f, 0.4f);
    s.a0 = 0.5f;
    s.a1 = 0.25f;
    s.a2 = 0.125f;
    s.b1 = -0.1f;
    s.b2 = 0.05f;
    float* fields[] = {&s.x1, &s.x2, &s.y1, &s.y2, &s.a0, &s.a1, &s.a2, &s.b1, &s.b2};
    *fields[field] = (field % 2) ? -kInf : kInf;
    BiQuad before = s;
    EXPECT_EQ(s.doBiQuad(1.0f), 0.0f) << "field " << field;
    for (int k = 0; k < 9; ++k) {
      float* b[] = {&before.x1, &before.x2, &before.y1, &before.y2, &before.a0,
                    &before.a1, &before.a2, &before.b1, &before.b2};
      EXPECT_EQ(*fields[k], *b[k]) << "field " << field << " changed " << k;
    }
  }
}

TEST(BiQuadTest, SumDenormalsAndInfiniteInputs) {
  BiQuad s;
  s.a0 = 0.5f;
  s.a1 = 0.25f;
  s.a2 = 0.125f;
  s.b1 = -0.5f;
  s.b2 = 0.25f;
  setState(s, 2.0f, 4.0f, 1.0f, -2.0f);
  // 0.5·1 + 0.25·2 + 0.125·4 + 0.5·1 − 0.25·(−2) = 2.5
  EXPECT_FLOAT_EQ(s.doBiQuad(1.0f), 2.5f);
  EXPECT_EQ(s.x1, 1.0f);
  EXPECT_EQ(s.x2, 2.0f);
  EXPECT_EQ(s.y1, 2.5f);
  EXPECT_EQ(s.y2, 1.0f);

  // A result of 1e-39 (a denormal) is returned and stored as 0.
  BiQuad d;
  d.a0 = 1.0f;
  EXPECT_EQ(d.doBiQuad(1e-39f), 0.0f);
  EXPECT_EQ(d.y1, 0.0f);
  EXPECT_EQ(d.x1, 1e-39f);

  // An infinite input: the result is infinite, so 0 is returned and stored,
  // and the input is stored as 0.
  BiQuad i;
  i.a0 = 1.0f;
  EXPECT_EQ(i.doBiQuad(kInf), 0.0f);
  EXPECT_EQ(i.x1, 0.0f);
  EXPECT_EQ(i.y1, 0.0f);

  // A NaN coefficient is not caught by the guard.
  BiQuad n;
  n.a0 = kNaN;
  EXPECT_TRUE(std::isnan(n.doBiQuad(1.0f)));
}

TEST(ModifiedBiQuadTest, PassesInputWithUnitA0) {
  ModifiedBiQuad s;
  s.a0 = 1.0f;
  const float inputs[] = {0.0f, 1.0f, -0.75f, 0.3333f, 1e-3f, -12.5f};
  for (float x : inputs) EXPECT_EQ(s.doBiQuad(x), x);
}

TEST(ModifiedBiQuadTest, StoresZeroForNonFiniteAndDenormalValues) {
  struct Case {
    const char* what;
    float a0, x;
  };
  const Case cases[] = {
      {"NaN input", 1.0f, kNaN},
      {"infinite input", 1.0f, kInf},
      {"NaN coefficient", kNaN, 1.0f},
      {"denormal result", 1.0f, 1e-39f},
      {"overflowing result", 1e30f, 1e30f},
  };
  for (const Case& c : cases) {
    ModifiedBiQuad s;
    s.a0 = c.a0;
    s.a1 = 0.5f;
    s.b1 = -0.5f;
    const float out = s.doBiQuad(c.x);
    EXPECT_EQ(out, 0.0f) << c.what;
    EXPECT_EQ(s.y1, 0.0f) << c.what;
    EXPECT_TRUE(std::isfinite(s.x1)) << c.what;
    // The following samples are finite again: nothing poisoned the state.
    if (std::isfinite(c.a0)) {
      for (int n = 0; n < 4; ++n) EXPECT_TRUE(std::isfinite(s.doBiQuad(0.5f))) << c.what;
    }
  }
}

TEST(StereoFilterTest, DecayingTailEndsInExactZerosWithoutDenormals) {
  // A resonant low-pass rings down after an impulse; the flush makes the tail
  // exact zeros instead of a long run of denormals.
  LowPassFilter f;
  f.filterDesign = 0;
  f.prepareForPlay(44100);
  f.setCutoffAndQ(2000.0f, 10.0f);
  double l = 1.0, r = 1.0;
  f.filterStereo(&l, &r);
  int firstZeroRun = -1;
  for (int n = 1; n < 200000; ++n) {
    l = r = 0.0;
    f.filterStereo(&l, &r);
    ASSERT_NE(std::fpclassify(static_cast<float>(l)), FP_SUBNORMAL) << n;
    ASSERT_NE(std::fpclassify(f.left.y1), FP_SUBNORMAL) << n;
    if (l == 0.0 && f.left.y1 == 0.0f && f.left.y2 == 0.0f && firstZeroRun < 0) firstZeroRun = n;
  }
  EXPECT_GT(firstZeroRun, 0) << "the tail never reached exact zero";
}

TEST(StereoFilterTest, QIsFlooredByEverySetterButTheGainFiltersSettings) {
  // Every way of setting Q stores at least 0.707, except the settings of a
  // filter with a gain, which keep any positive Q and replace only a Q that
  // no design can take (0 or less, not finite) by 0.707.
  struct Case {
    float q, expected, gainFilter;
  };
  const Case cases[] = {{0.5f, 0.707f, 0.5f},    {0.1f, 0.707f, 0.1f},     {0.0f, 0.707f, 0.707f},
                        {-3.0f, 0.707f, 0.707f}, {0.707f, 0.707f, 0.707f}, {2.0f, 2.0f, 2.0f}};
  for (const Case& c : cases) {
    const FilterSettings s{1000.0f, c.q, 1.0f, 6.0f, 1};
    LowPassFilter a;
    a.setQ(c.q);
    EXPECT_EQ(a.Q, c.expected) << "setQ " << c.q;
    BandPassFilter b;
    b.setCutoffAndQ(500.0f, c.q);
    EXPECT_EQ(b.Q, c.expected) << "setCutoffAndQ " << c.q;
    HighPassFilter h;
    h.updateFromSettings(s);
    EXPECT_EQ(h.Q, c.expected) << "IStereoFilter::updateFromSettings " << c.q;
    MultiFilter m;
    m.updateFromSettings(s);
    EXPECT_EQ(m.Q, c.expected) << "MultiFilter::updateFromSettings " << c.q;
    PeakingFilter p;
    p.updateFromSettings(s);
    EXPECT_EQ(p.Q, c.gainFilter) << "AGainFilter::updateFromSettings " << c.q;
    EXPECT_EQ(p.gain, 6.0f);
  }
  for (float q : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN()}) {
    PeakingFilter p;
    p.updateFromSettings({1000.0f, q, 1.0f, 6.0f, 1});
    EXPECT_EQ(p.Q, 0.707f) << q;
  }
}

TEST(StereoFilterTest, CutoffIsClampedToRangeAndBelowHalfTheRate) {
  struct Case {
    int rate;
    float cutoff, mod, expected;
  };
  const Case cases[] = {
      {44100, 30000.0f, 1.0f, 22000.0f},
      {44100, 100.0f, 0.1f, 20.0f},
      {44100, 1000.0f, 2.0f, 2000.0f},
      {48000, 22000.0f, 1.0f, 22000.0f},
      {96000, 40000.0f, 1.0f, 22000.0f},
      {0, 30000.0f, 1.0f, 22000.0f},  // not prepared yet: only the fixed ceiling
      {22050, 22000.0f, 1.0f, 0.499f * 22050.0f},
      {22050, 11000.0f, 1.0f, 11000.0f},
      {32000, 20000.0f, 1.0f, 0.499f * 32000.0f},
  };
  for (const Case& c : cases) {
    BandStopFilter f;
    f.sampleRate = c.rate;
    f.cutoff = c.cutoff;
    f.cutoffMod = c.mod;
    EXPECT_FLOAT_EQ(f.calculateCutoff(), c.expected) << c.rate << " Hz, " << c.cutoff << " × " << c.mod;
    if (c.rate > 0) {
      EXPECT_LT(f.calculateCutoff(), c.rate / 2.0f);
    }
  }
  BandStopFilter n;
  n.cutoffMod = kNaN;
  EXPECT_TRUE(std::isnan(n.calculateCutoff()));
}

TEST(StereoFilterTest, FrameEntryRoutesByChannelCounts) {
  auto prepared = [] {
    LowPassFilter f;
    f.filterDesign = 0;
    f.prepareForPlay(44100);
    f.setCutoff(1000.0f);
    return f;
  };
  // 1 in, 2 out: both samples are the left section's output; the right
  // section is not touched.
  LowPassFilter mono = prepared();
  LowPassFilter reference = prepared();
  for (int n = 0; n < 50; ++n) {
    double frame[2] = {std::sin(0.3 * n), 99.0};
    mono.filterStereo(frame, 1, 2);
    const double expected = reference.filterMono(std::sin(0.3 * n));
    EXPECT_EQ(frame[0], expected);
    EXPECT_EQ(frame[1], expected);
  }
  EXPECT_EQ(mono.right.x1, 0.0f);
  EXPECT_EQ(mono.right.y1, 0.0f);

  // 2 in, 2 out: each sample through its own section.
  LowPassFilter stereo = prepared();
  LowPassFilter refL = prepared(), refR = prepared();
  for (int n = 0; n < 50; ++n) {
    double frame[2] = {std::sin(0.3 * n), std::cos(0.7 * n)};
    stereo.filterStereo(frame, 2, 2);
    EXPECT_EQ(frame[0], refL.filterMono(std::sin(0.3 * n)));
    EXPECT_EQ(frame[1], refR.filterMono(std::cos(0.7 * n)));
  }

  // Other counts leave the second sample alone.
  const int counts[][2] = {{2, 1}, {1, 1}, {0, 2}, {3, 2}};
  for (const auto& c : counts) {
    LowPassFilter f = prepared();
    double frame[2] = {0.5, 0.25};
    f.filterStereo(frame, c[0], c[1]);
    EXPECT_EQ(frame[1], 0.25) << c[0] << " in, " << c[1] << " out";
    EXPECT_EQ(f.right.x1, 0.0f);
  }
}

TEST(StereoFilterTest, ClearAndPrepareSilenceStateButKeepSettings) {
  HighPassFilter f;
  f.prepareForPlay(48000);
  f.setCutoffAndQ(300.0f, 1.5f);
  const BiQuad coeffs = f.left;
  double l = 1.0, r = -1.0;
  f.filterStereo(&l, &r);
  EXPECT_NE(f.left.x1, 0.0f);
  f.clear();
  for (const BiQuad* s : {static_cast<BiQuad*>(&f.left), static_cast<BiQuad*>(&f.right)}) {
    EXPECT_EQ(s->x1, 0.0f);
    EXPECT_EQ(s->x2, 0.0f);
    EXPECT_EQ(s->y1, 0.0f);
    EXPECT_EQ(s->y2, 0.0f);
    EXPECT_EQ(s->a0, coeffs.a0);
    EXPECT_EQ(s->b2, coeffs.b2);
  }
  f.filterStereo(&l, &r);
  f.prepareForPlay(48000);
  EXPECT_EQ(f.right.y1, 0.0f);
  EXPECT_EQ(f.cutoff, 300.0f);
  EXPECT_EQ(f.Q, 1.5f);
}

}  // namespace
