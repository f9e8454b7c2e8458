#include "LFO.h"

#include <cstdlib>

namespace {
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

float LFO::oscillate(bool quarter, float* p) { return smoothedOutput(IOscillator::oscillate(quarter, p)); }

float LFO::shapedShared(const SharedFrame& frame, float p) {
  return shapedAt(frame.amplitude, frame.offsetTime + p, frame.radiansPerSecond);
}

void LFO::sineValuesShared(const SharedFrame& frame, const float* phases, int count, float* out) const {
  // shapedAt and sineWave, step for step, the sines side by side.
  // Zeroed: the compiler cannot tell that only the first `count` are read.
  double angles[kMaxSineReaders] = {}, sines[kMaxSineReaders];
  for (int i = 0; i < count; ++i) {
    const float t = frame.offsetTime + phases[i];
    angles[i] = static_cast<float>(static_cast<double>(t) * frame.radiansPerSecond);
  }
  fast_math::sinEach(angles, count, sines);
  const float sign = inverted ? -1.0f : 1.0f;
  for (int i = 0; i < count; ++i) {
    float w = static_cast<float>(sines[i]);
    if (!bipolar) w = w * 0.5f + 0.5f;
    out[i] = frame.amplitude * w * sign;
  }
}

void LFO::restingWaveValues(const SharedFrame& frame, const float* phases, int frames, float* values) {
  static_assert(kMaxBlockFrames <= kMaxSineReaders, "a block's sines are formed at once");
  if (frame.amplitude == 0.0f) {
    for (int f = 0; f < frames; ++f) values[f] = 0.0f;
  } else if (waveform == kLFOSine) {
    sineValuesShared(frame, phases, frames, values);
  } else {
    for (int f = 0; f < frames; ++f) values[f] = shapedShared(frame, phases[f]);
  }
}

void LFO::setWaveform(LFOWaveform w) {
  if (w >= kLFOSine && w <= kLFOSquare) waveform = w;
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
