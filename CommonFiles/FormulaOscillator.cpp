/*
 * Turns a phase angle into a sample: wave() picks the shape and scales it, and every shape but the
 * sine first passes the angle through domain0to2pi. The pulse width glides only as
 * updateGradualSettings is called.
 */
#include "FormulaOscillator.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

Oscillator::Oscillator() { pulseWidth.initalize(0.5f); }

void Oscillator::updateGradualSettings() {
  IOscillator::updateGradualSettings();
  pulseWidth.incLevel();
}

float Oscillator::wave(float angle) {
  switch (waveform) {
    case kWaveTriangle:
      return static_cast<float>(static_cast<double>(triWave(angle)) * 1.2);
    case kWaveSquare:
      return squareWave(angle) * 0.5f;
    case kWaveSawtooth:
      return sawWave(angle) * 0.5f;
    default:
      return sineWave(angle);
  }
}

void Oscillator::setWaveform(Waveform w) {
  if (w >= kWaveSine && w <= kWaveSawtooth) waveform = w;
}

float Oscillator::sineWave(float angle) { return std::sin(angle); }

float Oscillator::triWave(float angle) {
  const double q = domain0to2pi(angle);
  if (q <= kHalfPi) return static_cast<float>(q / kHalfPi);
  // Falls from 1 at a quarter cycle to -1 at three quarters; at q = pi, -2 + 2 gives 0.
  if (q <= 3.0 * kHalfPi) return static_cast<float>(-q / kHalfPi + 2.0);
  return static_cast<float>(q / kHalfPi - 4.0);
}

float Oscillator::squareWave(float angle) {
  const double q = domain0to2pi(angle);
  // Written so that an unordered comparison gives the low value.
  return static_cast<double>(pulseWidth.level) * kTwoPi >= q ? 1.0f : -1.0f;
}

float Oscillator::sawWave(float angle) {
  const double q = domain0to2pi(angle);
  if (q <= kPi) return static_cast<float>(q / kPi);
  // Jumps to about -1 just past pi, then climbs towards 0: q = 1.5 pi gives -0.5.
  return static_cast<float>(q / kPi - 2.0);
}
