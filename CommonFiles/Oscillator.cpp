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

void IOscillator::updateGradualSettings() {
  amplitude.incLevel();
  frequency.incLevel();
  phaseOffset.incLevel();
  octaveShift.incLevel();
  detuneCents.incLevel();
  freqMultiplier.incLevel();
  tuningMultiplier.incLevel();
}

float IOscillator::calcFrequency() {
  float f = frequency.level;
  const float cents = detuneCents.level;
  if (cents != 0.0f) f = static_cast<float>(std::pow(2.0, cents / 1200.0) * f);
  f = f * tuningMultiplier.level;
  return calcFrequency(f);
}

float IOscillator::calcFrequency(float f) {
  if (vibratoSemitones != 0.0f) f = static_cast<float>(std::pow(2.0, vibratoSemitones / 12.0) * f);
  const float octaves = octaveShift.level;
  if (octaves != 0.0f) f = static_cast<float>(std::pow(2.0, static_cast<double>(octaves)) * f);
  return f * freqMultiplier.level + freqOffsetHz;
}

float IOscillator::shapedOutput(float amp, bool quarter, float* p) {
  const float f = calcFrequency();
  const float t = phaseOffset.level / f + (quarter ? 0.25f / f : 0.0f) + *p;
  return shapedAt(amp, t, static_cast<double>(f) * kTwoPi);
}

float IOscillator::shapedAt(float amp, float t, double radiansPerSecond) {
  const float angle = static_cast<float>(static_cast<double>(t) * radiansPerSecond);
  float w = wave(angle);
  if (!bipolar) w = w * 0.5f + 0.5f;
  return amp * w * (inverted ? -1.0f : 1.0f);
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
