#pragma once
#include <cmath>
#include <cstdint>

class GradualSetting;

// Base of every audio-producing class of the engine. It carries no state; the
// static helpers below define how every oscillator stores and advances its
// phase: a phase is a time in seconds since the start of the current period,
// kept in 0 <= phase < 1/f.
class ISoundObject {
 public:
  virtual ~ISoundObject() {}

  // x reduced by whole periods of 2*pi toward zero: (-2pi, 0] for negative x.
  // LFO shapes take it per voice and sample, hence defined here.
  static float domain0to2pi(float x) {
    // Within one period either way the quotient truncates to 0 (it rounds
    // to at most the float below 1) and x comes back as it is, so the
    // division is left out there; LFO angles almost always lie there.
    if (std::fabs(x) < kAnglePeriod) return x;
    const int32_t periods = static_cast<int32_t>(x / kAnglePeriod);
    return x - static_cast<float>(periods) * kAnglePeriod;
  }
  static float domain0to1(float x) {
    const int32_t periods = static_cast<int32_t>(x);
    return x - static_cast<float>(periods);
  }

  // Advances *phase by one sample at `frequency` and wraps it into the period;
  // true when it wrapped.
  static bool incPhase(int sampleRate, float frequency, float* phase) {
    return incPhaseByPeriod(static_cast<float>(sampleRate), static_cast<float>(sampleRate) / frequency, phase);
  }
  // The same with the period in samples (rate / frequency) already formed.
  static bool incPhaseByPeriod(float rate, float periodSamples, float* phase) {
    float samples = *phase * rate + 1.0f;
    bool wrapped = false;
    if (samples >= periodSamples) {
      samples = samples - static_cast<float>(static_cast<int32_t>(samples / periodSamples)) * periodSamples;
      wrapped = true;
    }
    *phase = samples / rate;
    return wrapped;
  }

  static float getPhaseAsPct(float frequency, float phase);
  static float getPhaseFromPct(float frequency, float fraction);

  // Changes a frequency while keeping the fraction of the period, so the wave
  // continues from the same point of its cycle.
  static void instantFreqChange(float newFrequency, float* frequency, float* phase);
  static void instantFreqChange(float newFrequency, GradualSetting* frequency, float* phase);

 private:
  static constexpr float kAnglePeriod = 6.2831855f;
};
