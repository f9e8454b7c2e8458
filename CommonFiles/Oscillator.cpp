/*
 * Produces one oscillator sample: oscillate settles the amplitude, then shapedOutput turns the
 * caller's phase, in seconds, into the time at which shapedAt reads the subclass's wave.
 */
#include "Oscillator.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

IOscillator::IOscillator() {
  amplitude.initalize(1.0f);
  frequency.initalize(440.0f);
  tuningMultiplier.initalize(1.0f);
  freqMultiplier.initalize(1.0f);
}

float IOscillator::shapedOutput(float amp, bool quarter, float* p) {
  const float f = calcFrequency();
  // Fractions of a period become seconds when divided by f: at 100 Hz the quarter adds 0.0025 s.
  const float t = phaseOffset.level / f + (quarter ? 0.25f / f : 0.0f) + *p;
  return shapedAt(amp, t, static_cast<double>(f) * kTwoPi);
}

float IOscillator::oscillate(bool quarter, float* p) {
  const float amp = calcAmplitude();
  if (amp == 0.0f) {
    lastOutput = 0.0f;
    return 0.0f;
  }
  lastOutput = shapedOutput(amp, quarter, p);
  return lastOutput;
}
