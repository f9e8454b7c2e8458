#include "LFO.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kGlideMs = 5;

// A fraction 0..1 from the C library's generator, as each platform's build
// forms it from its rand() range.
float randomFraction() {
  if constexpr (engine_setting::kRandomFractionFrom15Bits) {
    // rand() is 15 bits on Windows; the modulo only matters where it is wider.
    return static_cast<float>(std::rand() % 32768) / 32767.0f;
  } else {
    return static_cast<float>(std::rand()) * 4.656613e-10f;
  }
}
}  // namespace

inline namespace QD_ENGINE_VARIANT {

LFO::LFO() {
  amplitude.initalize(0.0f);
  frequency.initalize(1.0f);
}

void LFO::prepareForPlay(int rate) {
  sampleRate = rate;
  calcFreqFromTempo();
}

void LFO::updateGradualSettings() {
  IOscillator::updateGradualSettings();
  smoother.incLevel();
}

float LFO::oscillate(bool quarter, float* p) { return smoothedOutput(IOscillator::oscillate(quarter, p)); }

void LFO::beginSharedFrame(SharedFrame* frame) {
  // The same steps as oscillate(false, p) and incPhase(p) up to the phase.
  const float f = calcFrequency();
  frame->source = this;
  frame->amplitude = calcAmplitude();
  frame->offsetTime = phaseOffset.level / f + 0.0f;
  frame->radiansPerSecond = static_cast<double>(f) * kTwoPi;
  frame->periodSamples = periodSamplesFor(f);
}

float LFO::wave(float angle) {
  switch (waveform) {
    case kLFOSine:
      return sineWave(angle);
    case kLFORampDown:
      return flipRamps ? rampUpWave(angle) : rampDownWave(angle);
    case kLFORampUp:
      return flipRamps ? rampDownWave(angle) : rampUpWave(angle);
    case kLFOSquare:
      return squareWave(angle);
    default:
      return sineWave(angle);
  }
}

void LFO::setWaveform(LFOWaveform w) {
  if (w >= kLFOSine && w <= kLFOSquare) waveform = w;
}

float LFO::sineWave(float x) { return std::sin(x); }

float LFO::rampUpWave(float x) {
  const double y = domain0to2pi(x);
  const double r = y / kPi;
  return static_cast<float>(y <= kPi ? r : r - 2.0);
}

float LFO::rampDownWave(float x) {
  const float y = domain0to2pi(x);
  return rampUpWave(static_cast<float>(kTwoPi - y));
}

float LFO::squareWave(float x) {
  // Compared in double: the float nearest to pi lies above pi.
  const double y = domain0to2pi(x);
  return y <= kPi ? 1.0f : -1.0f;
}

void LFO::setTempo(float bpm) {
  tempo = bpm;
  frequency.setTarget(bpm * cyclesPerBeat / 60.0f, sampleRate, kGlideMs);
}

void LFO::setTempoCyclesPerBeat(float bpm, float cycles) {
  tempo = bpm;
  cyclesPerBeat = cycles;
  frequency.setTarget(bpm * cycles / 60.0f, sampleRate, kGlideMs);
}

void LFO::calcFreqFromTempo() { frequency.setTarget(cyclesPerBeat * tempo / 60.0f, sampleRate, kGlideMs); }

void LFO::randomizePhase(float* p) {
  if (sampleRate == 0) return;
  const float periodSamples = static_cast<float>(sampleRate) / calcFrequency();
  const float r = randomFraction() * periodSamples;
  *p = r / static_cast<float>(sampleRate);
}

}  // namespace QD_ENGINE_VARIANT
