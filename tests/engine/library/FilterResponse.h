#pragma once

// Helpers shared by the filter tests: the magnitude response of a section's
// coefficients, evaluated in double precision, and a measurement of the
// response by running a sine through a stereo filter.

#include <cmath>
#include <complex>

#include "StereoFilter.h"

namespace filtertest {

constexpr double kPi = 3.14159265358979323846;

// |H(e^jω)| of a0 + a1 z^-1 + a2 z^-2 over 1 + b1 z^-1 + b2 z^-2.
inline double magnitudeOf(const BiQuad& s, double freqHz, double rate) {
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * freqHz / rate);
  const std::complex<double> z2 = z1 * z1;
  const std::complex<double> num = double(s.a0) + double(s.a1) * z1 + double(s.a2) * z2;
  const std::complex<double> den = 1.0 + double(s.b1) * z1 + double(s.b2) * z2;
  return std::abs(num / den);
}

// Both poles strictly inside the unit circle (the stability triangle).
inline bool isStable(const BiQuad& s) {
  const double b1 = s.b1, b2 = s.b2;
  return std::isfinite(b1) && std::isfinite(b2) && std::fabs(b2) < 1.0 && std::fabs(b1) < 1.0 + b2;
}

// Amplitude of the steady-state output for a unit sine on both channels,
// from a least-squares fit of a·sin + b·cos (exact for a pure sinusoid,
// whatever the number of periods in the window).
struct Measured {
  double left, right;
};

inline Measured measureSine(IStereoFilter& f, double freqHz, int rate) {
  f.clear();
  const int settle = rate / 4;
  const int measure = rate / 4;
  double ss = 0, cc = 0, sc = 0, ysL = 0, ycL = 0, ysR = 0, ycR = 0;
  for (int n = 0; n < settle + measure; ++n) {
    const double w = 2.0 * kPi * freqHz * n / rate;
    const double x = std::sin(w);
    double l = x, r = x;
    f.filterStereo(&l, &r);
    if (n >= settle) {
      const double s = std::sin(w), c = std::cos(w);
      ss += s * s;
      cc += c * c;
      sc += s * c;
      ysL += l * s;
      ycL += l * c;
      ysR += r * s;
      ycR += r * c;
    }
  }
  const double det = ss * cc - sc * sc;
  auto amp = [&](double ys, double yc) {
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    return std::hypot(a, b);
  };
  return {amp(ysL, ycL), amp(ysR, ycR)};
}

inline double dB(double gain) { return 20.0 * std::log10(gain); }

}  // namespace filtertest
