// The sum kernels entry by entry against the partials summed one by one:
// every form, brightness up to and past 1, partial counts on both sides of
// the vector kernels' limit (beyond it the closed form takes over), angles
// up to and beyond the reach of their reduction, mixed counts in one vector,
// one entry unlike the rest of its chunk, silent entries; runs against the
// same entries in a batch; and the vector kernels' sines and cosines on
// their own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "DSFSumKernel.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

double directSum(const DSFSumEntry& e) {
  if (e.amp == 0.0f) return 0.0;
  const double theta = static_cast<float>(static_cast<double>(e.carrierPhase) * (static_cast<double>(e.carrierFreq) * kTwoPi));
  double beta = static_cast<float>(static_cast<double>(e.modPhase) * (static_cast<double>(e.modFreq) * kTwoPi));
  if (e.form == kDSFSumBelow) beta = -beta;
  double y = 0.0, weights = 0.0;
  for (int k = e.form == kDSFSumTwoSided ? -e.n : 0; k <= e.n; ++k) {
    const double w = std::pow(static_cast<double>(e.a), std::abs(k));
    y += w * std::sin(theta + k * beta);
    weights += w * w;
  }
  return e.amp * y / std::sqrt(weights);
}

std::vector<DSFSumEntry> cases() {
  std::vector<DSFSumEntry> all;
  int i = 0;
  for (int32_t form : {kDSFSumAbove, kDSFSumBelow, kDSFSumTwoSided})
    for (float a : {0.0f, 0.3f, 0.9f, 0.99f, 0.999f, 1.05f})
      for (int32_t n : {0, 1, 2, 7, 12, 63, 64, 65, 300, 4000}) {
        if (a > 1.0f && n > 64) continue;  // weights beyond any float
        for (int k = 0; k < 3; ++k, ++i) {
          const float f = 55.0f * static_cast<float>(1 + i % 9);
          const float t = static_cast<float>(i % 41) / 44100.0f;
          all.push_back({t, 0.7f * t, f, f * (k == 2 ? 0.37f : 1.0f), a, n, 0.25f + 0.125f * k, form});
        }
      }
  // Angles just within the vector kernels' reach (some 9.9e5), then beyond
  // it, and a silent entry whose other fields are nonsense.
  all.push_back({2250.0f, 2240.0f, 70.0f, 70.0f, 0.5f, 12, 0.5f, kDSFSumAbove});
  all.push_back({2250.0f, 2240.0f, 70.0f, 70.0f, 0.9f, 7, 0.5f, kDSFSumTwoSided});
  all.push_back({3.0e5f, 1.0e5f, 440.0f, 440.0f, 0.5f, 12, 0.5f, kDSFSumAbove});
  all.push_back({0.001f, 2.0e5f, 440.0f, 880.0f, 0.7f, 5, 0.5f, kDSFSumTwoSided});
  all.push_back({NAN, NAN, NAN, NAN, NAN, 12, 0.0f, kDSFSumAbove});
  return all;
}

void expectKernelMatches(DSFSumKernel kernel) {
  const std::vector<DSFSumEntry> entries = cases();
  static DSFSumBatch<4096> batch;
  batch.clear();
  for (const DSFSumEntry& e : entries) batch.add(e);
  std::vector<float> out(entries.size());
  evaluateDSFSumsWith(kernel, batch.inputs(), batch.size(), out.data());
  for (size_t i = 0; i < entries.size(); ++i) {
    const DSFSumEntry& e = entries[i];
    const double ref = directSum(e);
    // A few units in the last place of a float at full scale; the sums of
    // thousands of partials drift a little more through their angles.
    const double tolerance = e.n > 64 ? 2e-6 : 2e-7;
    ASSERT_NEAR(out[i], ref, tolerance) << dsfSumKernelName(kernel) << " entry " << i << " form " << e.form
                                        << " a " << e.a << " n " << e.n;
  }
  EXPECT_EQ(out.back(), 0.0f);
}

TEST(DSFSumKernel, PortableMatchesTheDirectSum) { expectKernelMatches(DSFSumKernel::kPortable); }

TEST(DSFSumKernel, VectorKernelsMatchTheDirectSum) {
  for (DSFSumKernel k : {DSFSumKernel::kSSE2, DSFSumKernel::kAVX2}) {
    if (!dsfSumKernelAvailable(k)) continue;
    SCOPED_TRACE(dsfSumKernelName(k));
    expectKernelMatches(k);
  }
}

TEST(DSFSumKernel, EveryPartialCountSumsAlikeInWholeVectors) {
  // Vectors whose lanes all have the same count take a shorter way than
  // mixed ones, with a step for each count modulo a few: every count up to
  // the limit, in every form, eight entries alike at a time, of one
  // brightness (whose weights the kernels form once) or of several.
  for (int32_t form : {kDSFSumAbove, kDSFSumBelow, kDSFSumTwoSided})
    for (bool oneBrightness : {false, true})
      for (int32_t n = 0; n <= kDSFSumMaxHornerPartials; ++n) {
        DSFSumBatch<8> batch;
        std::vector<DSFSumEntry> entries;
        for (int i = 0; i < 8; ++i) {
          const float t = static_cast<float>(7 * i + n) / 44100.0f;
          const float a = oneBrightness ? 0.93f : 0.95f - 0.01f * static_cast<float>(i);
          entries.push_back({t, 0.9f * t, 220.0f, 330.0f, a, n, 0.5f, form});
          batch.add(entries.back());
        }
        for (DSFSumKernel k : {DSFSumKernel::kSSE2, DSFSumKernel::kAVX2}) {
          if (!dsfSumKernelAvailable(k)) continue;
          float out[8];
          evaluateDSFSumsWith(k, batch.inputs(), 8, out);
          for (int i = 0; i < 8; ++i)
            ASSERT_NEAR(out[i], directSum(entries[static_cast<size_t>(i)]), 2e-7)
                << dsfSumKernelName(k) << " form " << form << " one brightness " << oneBrightness << " n " << n
                << " entry " << i;
        }
      }
}

TEST(DSFSumKernel, AnEntryUnlikeTheRestOfItsChunkKeepsItsOwnSum) {
  // Where a whole chunk of entries sums the partials above with one count
  // (and one brightness), the kernels take a shorter way; a single entry
  // anywhere among them with another count, form or brightness, a count
  // Horner's rule does not take or an angle beyond the reach must not be
  // carried along: each entry as the portable
  // evaluation has it (which holds to the direct sum above), also where the
  // direct sum of huge angles cannot follow. Positions at both ends of the
  // chunks of either kernel.
  struct Odd {
    int32_t n, form;
    float carrierPhase;  // 0: as the rest
    float a;             // 0: as the rest
  };
  for (const Odd odd : {Odd{11, kDSFSumAbove, 0.0f, 0.0f}, Odd{0, kDSFSumAbove, 0.0f, 0.0f},
                        Odd{65, kDSFSumAbove, 0.0f, 0.0f}, Odd{-1, kDSFSumAbove, 0.0f, 0.0f},
                        Odd{12, kDSFSumBelow, 0.0f, 0.0f}, Odd{12, kDSFSumTwoSided, 0.0f, 0.0f},
                        Odd{12, kDSFSumAbove, 1.0e9f, 0.0f}, Odd{12, kDSFSumAbove, 0.0f, 0.3f},
                        Odd{12, kDSFSumAbove, 0.0f, 0.999f}})
    for (int at : {0, 1, 5, 31, 32, 63, 64, 69}) {
      constexpr int kCount = 70;
      DSFSumBatch<kCount> batch;
      for (int i = 0; i < kCount; ++i) {
        const float t = static_cast<float>(3 * i) / 44100.0f;
        DSFSumEntry e{t, 0.8f * t, 196.0f, 294.0f, 0.7f, 12, 0.5f, kDSFSumAbove};
        if (i == at) {
          e.n = odd.n;
          e.form = odd.form;
          if (odd.carrierPhase != 0.0f) e.carrierPhase = odd.carrierPhase;
          if (odd.a != 0.0f) e.a = odd.a;
        }
        batch.add(e);
      }
      float portable[kCount];
      evaluateDSFSumsWith(DSFSumKernel::kPortable, batch.inputs(), kCount, portable);
      for (DSFSumKernel k : {DSFSumKernel::kSSE2, DSFSumKernel::kAVX2}) {
        if (!dsfSumKernelAvailable(k)) continue;
        float out[kCount];
        evaluateDSFSumsWith(k, batch.inputs(), kCount, out);
        for (int i = 0; i < kCount; ++i)
          ASSERT_NEAR(out[i], portable[i], 2e-7)
              << dsfSumKernelName(k) << " odd n " << odd.n << " form " << odd.form << " a " << odd.a << " at " << at
              << " entry " << i;
      }
    }
}

TEST(DSFSumKernel, EveryCountOfEntriesIsWritten) {
  // Lengths around the vectors' widths: the tail is evaluated like the rest.
  for (int count = 1; count <= 19; ++count) {
    DSFSumBatch<19> batch;
    for (int i = 0; i < count; ++i) batch.add({i / 44100.0f, i / 44100.0f, 330.0f, 330.0f, 0.6f, 12, 0.5f, kDSFSumAbove});
    std::vector<float> chosen(static_cast<size_t>(count), -9.0f), portable(static_cast<size_t>(count), -9.0f);
    batch.evaluate(chosen.data());
    evaluateDSFSumsWith(DSFSumKernel::kPortable, batch.inputs(), count, portable.data());
    for (int i = 0; i < count; ++i) EXPECT_NEAR(chosen[static_cast<size_t>(i)], portable[static_cast<size_t>(i)], 2e-7) << count;
  }
}

TEST(DSFSumKernel, ARunSumsAsTheSameEntriesInABatch) {
  // A run hands over its frequencies, count and form once; every result must
  // be the one a batch of the same entries gives, bit for bit, on every
  // kernel: runs of lengths around the chunks and vectors, counts the vector
  // kernels take and those they leave to the closed form, brightness moving
  // or held, levels handed over once (the rest of their arrays nonsense),
  // silent frames, and a phase beyond the reach.
  constexpr int kLongest = 70;
  for (DSFSumKernel k : {DSFSumKernel::kPortable, DSFSumKernel::kSSE2, DSFSumKernel::kAVX2}) {
    if (!dsfSumKernelAvailable(k)) continue;
    for (int32_t form : {kDSFSumAbove, kDSFSumBelow, kDSFSumTwoSided})
      for (int32_t n : {0, 7, 12, 64, 65, 300})
        for (int levels : {0, 1, 2})  // brightness moving, brightness held, both levels once
          for (int count : {1, 3, 31, 32, 33, 64, kLongest}) {
            float carrierPhase[kLongest], modPhase[kLongest], a[kLongest], amp[kLongest];
            DSFSumBatch<kLongest> batch;
            for (int i = 0; i < count; ++i) {
              carrierPhase[i] = static_cast<float>(5 * i) / 44100.0f;
              modPhase[i] = i == 40 ? 2.0e5f : 0.6f * carrierPhase[i];
              a[i] = levels == 0 ? 0.5f + 0.005f * static_cast<float>(i) : 0.7f;
              amp[i] = i % 29 == 3 && levels < 2 ? 0.0f : 0.5f;
              batch.add({carrierPhase[i], modPhase[i], 247.0f, 370.5f, a[i], n, amp[i], form});
              if (levels == 2 && i > 0) a[i] = amp[i] = NAN;
            }
            const DSFSumRunInputs run{carrierPhase, modPhase, a, amp, 247.0f, 370.5f, n, form, levels == 2};
            float fromRun[kLongest], fromBatch[kLongest];
            evaluateDSFSumRunWith(k, run, count, fromRun);
            evaluateDSFSumsWith(k, batch.inputs(), count, fromBatch);
            for (int i = 0; i < count; ++i)
              ASSERT_EQ(fromRun[i], fromBatch[i]) << dsfSumKernelName(k) << " form " << form << " n " << n
                                                  << " levels " << levels << " count " << count
                                                  << " entry " << i;
          }
  }
}

TEST(DSFSumKernel, VectorSinesAndCosinesHoldTheirAccuracyUpToTheReach) {
  // Far finer than a float result shows, even after the sums of up to 64
  // partials with a near 1 magnify the errors of z = a e^(i beta) some
  // thousandfold.
  constexpr double kTolerance = 1e-12;
  constexpr double kPi = kTwoPi / 2.0;
  std::vector<double> x;
  // The audio range, a few periods either side of 0, densely.
  for (int i = -50000; i <= 50000; ++i) x.push_back(i * (3.0 * kTwoPi / 50000.0));
  // The edges of the reduction's intervals, near 0 and near the reach.
  const double lastMultiple = std::floor(kDSFSumVectorReach / kPi);
  for (double m : {0.0, 1.0, 2.0, 3.0, 4.0, 1000.0, lastMultiple - 1.0, lastMultiple})
    for (double half : {-0.5, 0.0, 0.5})
      for (double d : {-1e-9, 0.0, 1e-9})
        for (double sign : {-1.0, 1.0}) x.push_back(sign * ((m + half) * kPi + d));
  for (double f : {0.999999, 0.9999, 0.99, 0.5}) {
    x.push_back(f * kDSFSumVectorReach);
    x.push_back(-f * kDSFSumVectorReach);
  }
  // Float angles all over the reach, as the oscillators round them.
  uint32_t r = 12345u;
  for (int i = 0; i < 20000; ++i) {
    r = r * 1664525u + 1013904223u;
    x.push_back(static_cast<float>((r / 4294967296.0 * 2.0 - 1.0) * kDSFSumVectorReach));
  }
  for (double v : x) ASSERT_LT(std::fabs(v), kDSFSumVectorReach);
  for (DSFSumKernel k : {DSFSumKernel::kSSE2, DSFSumKernel::kAVX2}) {
    if (!dsfSumKernelAvailable(k)) continue;
    std::vector<double> s(x.size()), c(x.size());
    dsfSumSinCosWith(k, x.data(), static_cast<int>(x.size()), s.data(), c.data());
    double worst = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
      ASSERT_NEAR(s[i], std::sin(x[i]), kTolerance) << dsfSumKernelName(k) << " sin " << x[i];
      ASSERT_NEAR(c[i], std::cos(x[i]), kTolerance) << dsfSumKernelName(k) << " cos " << x[i];
      worst = std::fmax(worst, std::fmax(std::fabs(s[i] - std::sin(x[i])), std::fabs(c[i] - std::cos(x[i]))));
    }
    std::printf("%s: sine and cosine within %.2g\n", dsfSumKernelName(k), worst);
  }
}

}  // namespace
