#include "LFO.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FastMath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int kGlideMs = 5;

// Whether x has the bits stored in *key, which then takes x's bits. Cached
// quotients are keyed by bits, not by ==: -0 and +0 (and NaNs) give
// different quotients.
bool sameBits(float x, uint32_t* key) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  if (bits == *key) return true;
  *key = bits;
  return false;
}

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
  frame->offsetTime = offsetTimeAt(f);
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

float LFO::sineWave(float x) { return static_cast<float>(fast_math::sin(x)); }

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

float LFO::tempoFrequency(float bpm, float cycles) {
  const float product = bpm * cycles;
  const bool sameProduct = sameBits(product, &tempoFrequency_.numeratorBits);
  if (!(tempoFrequency_.formed && sameProduct)) tempoFrequency_.value = product / 60.0f;
  tempoFrequency_.formed = true;
  return tempoFrequency_.value;
}

float LFO::offsetTimeAt(float f) {
  const float offset = phaseOffset.level;
  const bool sameOffset = sameBits(offset, &offsetTime_.numeratorBits);
  const bool sameFrequency = sameBits(f, &offsetTime_.denominatorBits);
  if (!(offsetTime_.formed && sameOffset && sameFrequency)) offsetTime_.value = offset / f + 0.0f;
  offsetTime_.formed = true;
  return offsetTime_.value;
}

void LFO::setTempo(float bpm) {
  tempo = bpm;
  frequency.setTarget(tempoFrequency(bpm, cyclesPerBeat), sampleRate, kGlideMs);
}

void LFO::setTempoCyclesPerBeat(float bpm, float cycles) {
  tempo = bpm;
  cyclesPerBeat = cycles;
  frequency.setTarget(tempoFrequency(bpm, cycles), sampleRate, kGlideMs);
}

void LFO::calcFreqFromTempo() { frequency.setTarget(cyclesPerBeat * tempo / 60.0f, sampleRate, kGlideMs); }

void LFO::randomizePhase(float* p) {
  if (sampleRate == 0) return;
  const float periodSamples = static_cast<float>(sampleRate) / calcFrequency();
  const float r = randomFraction() * periodSamples;
  *p = r / static_cast<float>(sampleRate);
}

}  // namespace QD_ENGINE_VARIANT
