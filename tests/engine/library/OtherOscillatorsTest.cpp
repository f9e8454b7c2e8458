// The formula, band-limited and vocal-fold oscillators against independent
// formulas and Fourier series computed here in double precision.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "FormulaOscillator.h"
#include "TableOscillators.h"
#include "VocalFoldOscillator.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Independent closed forms of the four shapes at angle p in [0, 2π).
double refTriangle(double p) { return 2.0 / kPi * std::asin(std::sin(p)); }
double refSaw(double p) { return std::fmod(p / kPi + 1.0, 2.0) - 1.0; }
double refSquare(double p, double width) { return std::fmod(p, kTwoPi) <= width * kTwoPi ? 1.0 : -1.0; }

// Reads an oscillator at an angle through oscillate(): at 1 Hz the phase in
// seconds is the fraction of the cycle.
float readAt(IOscillator& o, double angle) {
  float phase = static_cast<float>(angle / kTwoPi);
  return o.oscillate(false, &phase);
}

Oscillator formula(Waveform w) {
  Oscillator o;
  o.prepareForPlay(44100);
  o.frequency.initalize(1.0f);
  o.setWaveform(w);
  return o;
}

TEST(FormulaOscillatorTest, ShapesMatchIndependentFormulas) {
  struct Shape {
    Waveform w;
    double scale;
    std::function<double(double)> ref;
  };
  const Shape shapes[] = {
      {kWaveSine, 1.0, [](double p) { return std::sin(p); }},
      {kWaveTriangle, 1.2, refTriangle},
      {kWaveSquare, 0.5, [](double p) { return refSquare(p, 0.5); }},
      {kWaveSawtooth, 0.5, refSaw},
  };
  for (const Shape& s : shapes) {
    Oscillator o = formula(s.w);
    for (int k = 1; k < 200; ++k) {
      const double p = kTwoPi * (k + 0.37) / 200.0;
      EXPECT_NEAR(readAt(o, p), s.scale * s.ref(p), 2e-5) << "shape " << s.w << " at " << p;
    }
  }
}

TEST(FormulaOscillatorTest, KnownPointsAndSettings) {
  Oscillator tri = formula(kWaveTriangle);
  EXPECT_NEAR(tri.wave(static_cast<float>(kPi / 2)), 1.2f, 1e-6);
  EXPECT_NEAR(tri.wave(static_cast<float>(3 * kPi / 2)), -1.2f, 1e-6);
  Oscillator saw = formula(kWaveSawtooth);
  EXPECT_NEAR(saw.wave(std::nextafter(static_cast<float>(kPi), 0.0f)), 0.5f, 1e-6);
  EXPECT_NEAR(saw.wave(3.1416f), -0.5f, 1e-4);
  // A negative angle folds to (−2π, 0]: the sawtooth reads q/π there.
  EXPECT_NEAR(saw.wave(-1.0f), -1.0 / kPi * 0.5, 1e-6);

  // Shapes outside 0..3 are ignored.
  Oscillator o = formula(kWaveSquare);
  o.setWaveform(static_cast<Waveform>(4));
  o.setWaveform(static_cast<Waveform>(-1));
  EXPECT_EQ(o.waveform, kWaveSquare);

  // Pulse width 0.25: high for the first quarter, low after.
  o.pulseWidth.initalize(0.25f);
  for (int k = 0; k < 100; ++k) {
    const double p = kTwoPi * (k + 0.5) / 100.0;
    EXPECT_EQ(o.wave(static_cast<float>(p)), p < kPi / 2 ? 0.5f : -0.5f) << p;
  }
  // The boundary belongs to the high part.
  o.pulseWidth.initalize(0.0f);
  EXPECT_EQ(o.wave(0.0f), 0.5f);

  // The pulse width glides with the other settings: 5 ms at 44.1 kHz.
  Oscillator g = formula(kWaveSquare);
  g.pulseWidth.setTarget(0.25f, 44100, 5);
  for (int n = 0; n < 221; ++n) g.updateGradualSettings();
  EXPECT_NE(g.pulseWidth.level, 0.25f);
  g.updateGradualSettings();
  EXPECT_EQ(g.pulseWidth.level, 0.25f);

  // Amplitude, unipolar mapping and inversion come from the base.
  Oscillator b = formula(kWaveSine);
  b.amplitude.initalize(0.5f);
  b.bipolar = false;
  b.inverted = true;
  EXPECT_NEAR(readAt(b, kPi / 2), -0.5, 1e-6);
  EXPECT_NEAR(readAt(b, 0.0), -0.25, 1e-6);
}

// --- Band-limited tables -----------------------------------------------------

// The Fourier series of each shape, in double precision, normalised to its
// largest value over the table's sample points.
std::vector<double> seriesTable(const std::function<double(int h)>& coefficient, int highest) {
  std::vector<double> t(1024);
  double peak = -1e9;
  for (int i = 0; i < 1024; ++i) {
    double v = 0.0;
    for (int h = 1; h <= highest; ++h) v += coefficient(h) * std::sin(h * kTwoPi * i / 1024.0);
    t[i] = v;
    peak = std::fmax(peak, v);
  }
  for (double& v : t) v /= peak;
  return t;
}

double sawCoefficient(int h) { return (h % 2 ? 1.0 : -1.0) / h; }
double triCoefficient(int h) { return h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) / (double(h) * h) : 0.0; }
double squareCoefficient(int h) { return h % 2 ? 1.0 / h : 0.0; }

TEST(BandLimitedOscillatorTest, TablesAreTheirTruncatedSeries) {
  BandLimitedOscillator o;
  EXPECT_EQ(o.tableSize, 1024);
  struct Table {
    const float* values;
    std::vector<double> ref;
    const char* name;
  };
  const Table tables[] = {
      {o.sawTable, seriesTable(sawCoefficient, 12), "saw"},
      {o.triTable, seriesTable(triCoefficient, 13), "triangle"},
      {o.squareTable, seriesTable(squareCoefficient, 9), "square"},
  };
  for (const Table& t : tables) {
    float largest = -2.0f;
    for (int i = 0; i < 1024; ++i) {
      EXPECT_NEAR(t.values[i], t.ref[i], 2e-6) << t.name << " " << i;
      largest = std::fmax(largest, t.values[i]);
    }
    EXPECT_EQ(largest, 1.0f) << t.name;
  }
  EXPECT_NEAR(o.sineTable[256], 1.0f, 1e-7);
  for (int i = 0; i < 1024; ++i) EXPECT_NEAR(o.sineTable[i], std::sin(kTwoPi * i / 1024.0), 1e-7);
}

// Amplitude of the component at frequency f in x (an integer number of
// cycles long) by correlation.
double componentAmplitude(const std::vector<double>& x, double f, double rate) {
  double s = 0.0, c = 0.0;
  for (size_t n = 0; n < x.size(); ++n) {
    s += x[n] * std::sin(kTwoPi * f * n / rate);
    c += x[n] * std::cos(kTwoPi * f * n / rate);
  }
  return 2.0 * std::hypot(s, c) / x.size();
}

TEST(BandLimitedOscillatorTest, OutputHasNoPartialsAboveItsSeries) {
  // 1102.5 Hz at 44.1 kHz: exactly 40 samples per period, and the highest
  // partial of every table (13 × 1102.5 Hz) lies below half the rate. Every
  // component of the rendered output must be one of the table's harmonics:
  // nothing above them and nothing between them (no aliasing).
  const double rate = 44100.0, f0 = 1102.5;
  struct Shape {
    Waveform w;
    double scale;
    int highest;
    double (*coefficient)(int);
  };
  const Shape shapes[] = {
      {kWaveSawtooth, 0.5, 12, sawCoefficient},
      {kWaveTriangle, 1.2, 13, triCoefficient},
      {kWaveSquare, 0.5, 9, squareCoefficient},
  };
  for (const Shape& s : shapes) {
    BandLimitedOscillator o;
    o.prepareForPlay(static_cast<int>(rate));
    o.frequency.initalize(static_cast<float>(f0));
    o.setWaveform(s.w);
    std::vector<double> x;
    float phase = 0.0f;
    for (int n = 0; n < 40 * 200; ++n) {
      x.push_back(o.oscillate(false, &phase));
      o.incPhase(&phase);
      o.updateGradualSettings();
    }
    double harmonicPower = 0.0, totalPower = 0.0;
    for (double v : x) totalPower += v * v / x.size();
    std::vector<double> amps(21);
    for (int h = 1; h <= 20; ++h) {
      amps[h] = componentAmplitude(x, h * f0, rate);
      harmonicPower += amps[h] * amps[h] / 2.0;
    }
    for (int h = s.highest + 1; h <= 20; ++h) EXPECT_LT(amps[h], 1e-4) << "shape " << s.w << " harmonic " << h;
    for (int h = 1; h <= s.highest; ++h) {
      if (s.coefficient(h) == 0.0) {
        EXPECT_LT(amps[h], 1e-4) << "shape " << s.w << " harmonic " << h;
      }
    }
    // Relative partial levels follow the series.
    EXPECT_NEAR(amps[3] / amps[1], std::fabs(s.coefficient(3) / s.coefficient(1)), 1e-3) << "shape " << s.w;
    // Power outside the harmonics (what aliasing or images would add).
    EXPECT_LT(totalPower - harmonicPower, 1e-6 * totalPower) << "shape " << s.w;
  }
}

TEST(BandLimitedOscillatorTest, LookupFoldsThePhaseAndWrapsTheIndex) {
  BandLimitedOscillator o;
  // Independent interpolation in double with the index wrapped.
  auto interpolated = [&](const float* t, double p) {
    double q = std::fmod(p, kTwoPi);
    if (q < 0) q += kTwoPi;
    const double x = 1024.0 * q / kTwoPi;
    const int i = static_cast<int>(x) % 1024;
    const double f = x - std::floor(x);
    return (1 - f) * t[i] + f * t[(i + 1) % 1024];
  };
  const double angles[] = {0.0, 1.0, kTwoPi - 1e-4, kTwoPi - 1e-7, kTwoPi, kTwoPi + 0.3,
                           3 * kTwoPi + 2.0, -0.5, -1e-6, -kTwoPi - 1.0};
  for (double a : angles) {
    EXPECT_NEAR(o.lookup(o.sawTable, static_cast<float>(a)), interpolated(o.sawTable, a), 2e-4) << a;
    EXPECT_NEAR(o.lookup(o.triTable, static_cast<float>(a)), interpolated(o.triTable, a), 2e-4) << a;
  }
  // Just below a full cycle the read interpolates between the last entry and
  // entry 0.
  const float last = static_cast<float>(kTwoPi * 1023.5 / 1024.0);
  EXPECT_NEAR(o.lookup(o.sawTable, last), 0.5 * (o.sawTable[1023] + o.sawTable[0]), 1e-4);
  // Non-finite phases read the start of the cycle instead of an index.
  EXPECT_EQ(o.lookup(o.sawTable, std::nanf("")), o.sawTable[0]);

  // Through oscillate: a phase offset of 0.9 periods plus the quarter flag
  // reads 1.15 periods ahead, which lies past the table.
  o.prepareForPlay(44100);
  o.frequency.initalize(100.0f);
  o.setWaveform(kWaveSawtooth);
  o.phaseOffset.initalize(0.9f);
  for (float fraction : {0.0f, 0.3f, 0.8f, 0.99f}) {
    float phase = fraction / 100.0f;
    const double ahead = std::fmod(fraction + 0.9 + 0.25, 1.0) * kTwoPi;
    EXPECT_NEAR(o.oscillate(true, &phase), 0.5 * interpolated(o.sawTable, ahead), 2e-4) << fraction;
  }
}

// --- Vocal fold ------------------------------------------------------------------

// The pulse for exponents 3 and 4 with open quotient 0.7: the maximum of
// x³ − x⁴ is 27/256 at x = 3/4.
double refPulse(double p) {
  const double open = 2 * kPi * 0.7;
  const double q = std::fmod(std::fmod(p, kTwoPi) + kTwoPi, kTwoPi);
  if (q >= open) return -0.7;
  const double x = q / open;
  return 2.0 * (x * x * x - x * x * x * x) / (27.0 / 256.0) - 0.7;
}

TEST(VocalFoldOscillatorTest, PulseMatchesItsFormulaAndFoldsThePhase) {
  VocalFoldOscillator o;
  EXPECT_EQ(o.wave(0.0f), -0.7f);
  EXPECT_NEAR(o.wave(static_cast<float>(0.75 * 2 * kPi * 0.7)), 1.3f, 1e-5);
  EXPECT_EQ(o.wave(static_cast<float>(2 * kPi * 0.8)), -0.7f);
  for (int k = 0; k < 300; ++k) {
    const double p = kTwoPi * (k + 0.21) / 300.0;
    EXPECT_NEAR(o.wave(static_cast<float>(p)), refPulse(p), 2e-5) << p;
    // A cycle later, and a cycle earlier as a negative phase: the same pulse.
    EXPECT_NEAR(o.wave(static_cast<float>(p + kTwoPi)), refPulse(p), 5e-5) << p;
    EXPECT_NEAR(o.wave(static_cast<float>(p - kTwoPi)), refPulse(p), 5e-5) << p;
  }
  // Through oscillate with a phase offset that moves the read past one cycle.
  o.prepareForPlay(44100);
  o.frequency.initalize(1.0f);
  o.phaseOffset.initalize(0.6f);
  float phase = 0.55f;
  EXPECT_NEAR(o.oscillate(false, &phase), refPulse(0.15 * kTwoPi), 5e-5);
}

TEST(VocalFoldOscillatorTest, MaxValueFollowsTheExponents) {
  struct Case {
    float a, b;
    double expected;
  };
  // c = (a/b)^(1/(b−a)); max = c^a − c^b.
  const Case cases[] = {{3.0f, 4.0f, 27.0 / 256.0}, {2.0f, 3.0f, 4.0 / 27.0}, {1.0f, 2.0f, 0.25}};
  for (const Case& c : cases) {
    VocalFoldOscillator o;
    o.exponentA = c.a;
    o.exponentB = c.b;
    o.calcWaveMaxVal();
    EXPECT_NEAR(o.waveMaxVal, c.expected, 1e-6) << c.a << ", " << c.b;
    // The pulse then peaks at exactly 2 − o.
    double peak = -1.0;
    for (int k = 0; k < 4000; ++k) peak = std::fmax(peak, o.wave(static_cast<float>(kTwoPi * k / 4000.0)));
    EXPECT_NEAR(peak, 1.3, 1e-3);
  }
}

TEST(VocalFoldTableOscillatorTest, TableIsBuiltAtConstructionAndReadsThePulse) {
  VocalFoldTableOscillator o;
  // Size and table agree before anyone calls initWaveTables.
  EXPECT_EQ(o.tableSize, 440);
  EXPECT_EQ(o.table[0], -0.7f);
  EXPECT_NEAR(o.table[231], 1.3f, 1e-6);  // x = 231 / 308 = 0.75
  for (int i = 308; i < 440; ++i) EXPECT_EQ(o.table[i], -0.7f) << i;
  for (int i = 0; i < 308; ++i) {
    const double x = i / 308.0;
    EXPECT_NEAR(o.table[i], 2.0 * (x * x * x - x * x * x * x) / (27.0 / 256.0) - 0.7, 1e-5) << i;
  }
  // Reading at the table points gives the entries; between them the pulse
  // within the interpolation error, also for phases outside one cycle.
  for (int i = 0; i < 440; i += 7) {
    EXPECT_NEAR(o.wave(static_cast<float>(kTwoPi * i / 440.0)), o.table[i], 1e-4) << i;
  }
  for (int k = 0; k < 200; ++k) {
    const double p = kTwoPi * (k + 0.5) / 200.0;
    const double tableP = kTwoPi * std::floor(p / kTwoPi * 440.0) / 440.0;
    // Near the end of the open phase the table's last open entry and the
    // first closed one differ by a step: compare against both neighbours.
    const double lo = std::fmin(refPulse(tableP), refPulse(tableP + kTwoPi / 440.0));
    const double hi = std::fmax(refPulse(tableP), refPulse(tableP + kTwoPi / 440.0));
    for (double shift : {0.0, kTwoPi, -kTwoPi, 2 * kTwoPi}) {
      const float v = o.wave(static_cast<float>(p + shift));
      EXPECT_GE(v, lo - 1e-4) << p << " + " << shift;
      EXPECT_LE(v, hi + 1e-4) << p << " + " << shift;
    }
  }
}

}  // namespace
