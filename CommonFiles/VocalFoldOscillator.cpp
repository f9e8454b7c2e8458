/*
 * Shapes the phase into a pulse from two powers, divided by a stored maximum that must match the
 * current exponents.
 */
#include "VocalFoldOscillator.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kTwoPiF = 6.2831855f;
constexpr float kLargestFoldablePhase = 1.0e9f;
}  // namespace

float VocalFoldOscillator::wave(float angle) {
  float p = 0.0f;
  if (std::fabs(angle) < kLargestFoldablePhase) {
    p = domain0to2pi(angle);
    if (p < 0.0f) p += kTwoPiF;
  }
  // With the quotient at 0.7 the open part ends at 1.4π, 70% of the cycle.
  const double openEnd = static_cast<double>(openQuotient + openQuotient) * kPi;
  if (static_cast<double>(p) < openEnd) {
    const float x = static_cast<float>(p / openEnd);
    const float pulse = std::pow(x, exponentA) - std::pow(x, exponentB);
    return (pulse / waveMaxVal) * 2.0f - openQuotient;
  }
  return -openQuotient;
}

void VocalFoldOscillator::calcWaveMaxVal() {
  const float ratio = exponentA / exponentB;
  const float difference = exponentB - exponentA;
  // The peak lies where the derivative is zero; exponents 3 and 4 give c = 0.75 and a maximum of
  // 0.10546875.
  const float c = static_cast<float>(std::pow(static_cast<double>(ratio), 1.0 / difference));
  waveMaxVal = std::pow(c, exponentA) - std::pow(c, exponentB);
}
