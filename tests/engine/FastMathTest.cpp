// The block forms of the engine's own functions give, value for value, the
// bits of the single calls the frequency chain has always used.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "FastMath.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Two lanes to a vector, and four where the processor has AVX2.
std::vector<bool> widths() {
  if (fast_math::fourWideAvailable()) return {false, true};
  return {false};
}

// Runs of every length from each of the first starting points, so each
// value meets every lane of a vector and the tail: each result has the bits
// of the single call, and nothing past the run is written.
template <class T, class Block, class Single>
void expectBlockIsEachValue(const std::vector<T>& x, Block block, Single single) {
  for (int n : {0, 1, 2, 3, 4, 5, 7, 9, 13, static_cast<int>(x.size())})
    for (int start = 0; start + n <= static_cast<int>(x.size()) && start < 5; ++start) {
      std::vector<double> out(static_cast<size_t>(n) + 1, -7.0);
      block(x.data() + start, n, out.data());
      for (int i = 0; i < n; ++i)
        ASSERT_TRUE(sameBits(out[static_cast<size_t>(i)], single(x[static_cast<size_t>(start + i)])))
            << "at " << x[static_cast<size_t>(start + i)];
      EXPECT_EQ(out[static_cast<size_t>(n)], -7.0) << "written past the block";
    }
}

// Exponents the voices feed it (wave-sweep shifts of a few octaves), the
// edges of its reduction, values that round to the next integer, both
// zeros, the ends of its own range and what lies beyond (infinities, NaN),
// in runs of odd and even lengths.
TEST(FastMath, Exp2OfABlockIsExp2OfEachValue) {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> x = {0.0f,    -0.0f,   0.5f,    -0.5f,   0.49999997f, 1.0f,     -1.0f,   1.5f,  2.5f,
                          -2.5f,   3.9999998f, 1.0e-30f, -1.0e-30f, 999.9f, -999.9f, 1000.0f, -1000.0f, 1023.0f,
                          -1074.0f, 5000.0f, inf,     -inf,    std::numeric_limits<float>::quiet_NaN(), 0.25f};
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> shifts(-4.0f, 4.0f);
  for (int i = 0; i < 500; ++i) x.push_back(shifts(rng));
  // The same values as doubles, and vibrato semitones as twelfths of an
  // octave (the factor each frame's vibrato takes).
  std::vector<double> wide(x.begin(), x.end());
  for (float v : x) wide.push_back(v / 12.0);
  for (bool fourWide : widths()) {
    auto ofFloats = [fourWide](const float* v, int n, double* out) { fast_math::exp2EachWith(fourWide, v, n, out); };
    expectBlockIsEachValue(x, ofFloats, [](float v) { return fast_math::exp2(v); });
    auto ofDoubles = [fourWide](const double* v, int n, double* out) { fast_math::exp2EachWith(fourWide, v, n, out); };
    expectBlockIsEachValue(wide, ofDoubles, [](double v) { return fast_math::exp2(v); });
  }
}

// Angles an LFO reads (a few periods either way), the edges of every
// quadrant of the reduction, both zeros, angles near the end of its reach
// and beyond it (and infinities, NaN), in runs of odd and even lengths.
TEST(FastMath, SinAndCosOfABlockAreThoseOfEachValue) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> x = {0.0, -0.0, 1e-300, -1e-300, 9.9e7, -9.9e7, 1.0e8, 3.0e9, inf, -inf,
                           std::numeric_limits<double>::quiet_NaN()};
  for (int q = -12; q <= 12; ++q)
    for (double nudge : {-1e-12, 0.0, 1e-12}) x.push_back(q * 0.7853981633974483 + nudge);
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> angles(-40.0, 40.0);
  for (int i = 0; i < 2000; ++i) x.push_back(angles(rng));
  for (int i = 0; i < 200; ++i) x.push_back(static_cast<float>(angles(rng)));  // as an LFO forms them
  auto sinCosSingle = [](double v, bool wantCos) {
    double s, c;
    fast_math::sinCos(v, &s, &c);
    return wantCos ? c : s;
  };
  for (bool fourWide : widths()) {
    auto sines = [fourWide](const double* v, int n, double* out) { fast_math::sinEachWith(fourWide, v, n, out); };
    expectBlockIsEachValue(x, sines, [](double v) { return fast_math::sin(v); });
    // Both halves of sinCosEach, which the panorama's gains take.
    for (bool wantCos : {false, true}) {
      auto half = [fourWide, wantCos](const double* v, int n, double* out) {
        std::vector<double> other(static_cast<size_t>(n) + 1);
        if (wantCos)
          fast_math::sinCosEachWith(fourWide, v, n, other.data(), out);
        else
          fast_math::sinCosEachWith(fourWide, v, n, out, other.data());
      };
      expectBlockIsEachValue(x, half, [&](double v) { return sinCosSingle(v, wantCos); });
    }
  }
}

}  // namespace
