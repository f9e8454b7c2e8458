#include "Envelope.h"

#include <cmath>
#include <cstdint>

void Envelope::setFinishFromRate(int sampleRate) {
  // In a wider type: the product can pass int's range at very high rates.
  finishSamples = static_cast<float>(static_cast<int64_t>(sampleRate) * 5) / 1000.0f;
}

void Envelope::updateFromSettings(ASDREnvSettings s, int sampleRate) {
  const float rate = static_cast<float>(sampleRate);
  attackSamples = static_cast<float>(s.attackMs) * rate / 1000.0f;
  decaySamples = static_cast<float>(s.decayMs) * rate / 1000.0f;
  sustain = s.sustain;
  releaseSamples = static_cast<float>(s.releaseMs) * rate / 1000.0f;
  setFinishFromRate(sampleRate);
}

void Envelope::setAttack(float ms, int sampleRate) {
  attackSamples = static_cast<float>(sampleRate) * ms / 1000.0f;
  setFinishFromRate(sampleRate);
}

void Envelope::setDecay(float ms, int sampleRate) {
  decaySamples = static_cast<float>(sampleRate) * ms / 1000.0f;
  setFinishFromRate(sampleRate);
}

void Envelope::setRelease(float ms, int sampleRate) {
  releaseSamples = static_cast<float>(sampleRate) * ms / 1000.0f;
  setFinishFromRate(sampleRate);
}

float Envelope::end() {
  stage = kEnvDone;
  level = 0.0f;
  return 0.0f;
}

float Envelope::enterSustain() {
  stage = kEnvSustain;
  level = sustain;
  if (sustain == 0.0f) return end();
  return level;
}

float Envelope::enterDecay() {
  // A stage that ends inside a call hands over at once, so the sample on
  // which the attack completes already returns the first decay value.
  stage = kEnvDecay;
  level = 1.0f;
  if (sustain >= level || decaySamples <= 0.0f) return enterSustain();
  level = static_cast<float>(level - (1.0 - sustain) / decaySamples);
  if (sustain >= level) return enterSustain();
  return level;
}

bool Envelope::holdSustain() {
  if (stage != kEnvSustain || sustain == 0.0f) return false;
  level = sustain;
  return true;
}

void Envelope::getLinAndIncInto(float* levels, int samples) {
  int i = 0;
  while (i < samples) {
    // Each stage's loop takes the steps getLinAndInc takes while the stage
    // goes on; a stage's last step goes through getLinAndInc itself.
    switch (stage) {
      case kEnvSustain:
        if (!holdSustain()) break;
        for (; i < samples; ++i) levels[i] = level;
        return;
      case kEnvAttack:
        if (level >= 1.0f || attackSamples <= 0.0f) break;
        for (const double step = 1.0 / attackSamples; i < samples; ++i) {
          const float next = static_cast<float>(level + step);
          if (next >= 1.0f) break;
          level = next;
          levels[i] = level;
        }
        break;
      case kEnvDecay:
        if (sustain >= level || decaySamples <= 0.0f) break;
        for (const double step = (1.0 - sustain) / decaySamples; i < samples; ++i) {
          const float next = static_cast<float>(level - step);
          if (sustain >= next) break;
          level = next;
          levels[i] = level;
        }
        break;
      case kEnvRelease:
      case kEnvFinish: {
        const float start = stage == kEnvRelease ? releaseStartLevel : finishStartLevel;
        const float length = stage == kEnvRelease ? releaseSamples : finishSamples;
        if (level <= 0.0f || length <= 0.0f) break;
        for (const float step = start / length; i < samples; ++i) {
          const float next = level - step;
          if (next <= 0.0f || !(next < level)) break;
          level = next;
          levels[i] = level;
        }
        break;
      }
      default:
        break;
    }
    if (i < samples) {
      levels[i] = getLinAndInc();
      ++i;
    }
  }
}

namespace {
// A linear fall of `step` per sample from `level` stays above `floor` for
// `samples` more samples. The margin covers the rounding of the repeated
// float steps many times over.
bool fallStaysAbove(float level, double step, float floor, int samples) {
  if (!(step > 0.0)) return false;
  return static_cast<double>(level) - (samples + 1) * step * 1.01 > static_cast<double>(floor);
}

// The same for a fade (fadeOut), which also ends once its step no longer
// lowers the level; the step only grows against a falling level, so the
// first step tells.
bool fadeStaysAbove(float level, float startLevel, float fadeSamples, int samples) {
  if (!(fadeSamples > 0.0f)) return false;
  const float step = startLevel / fadeSamples;
  if (!(level - step < level)) return false;
  return fallStaysAbove(level, step, 0.0f, samples);
}
}  // namespace

bool Envelope::soundsThrough(int samples) const {
  switch (stage) {
    case kEnvAttack:
    case kEnvSustain:
      // Attack, decay and sustain end only through a sustain level of 0.
      return sustain != 0.0f;
    case kEnvDecay:
      if (sustain != 0.0f) return true;
      return decaySamples > 0.0f && fallStaysAbove(level, 1.0 / decaySamples, sustain, samples);
    case kEnvRelease:
      return fadeStaysAbove(level, releaseStartLevel, releaseSamples, samples);
    case kEnvFinish:
      return fadeStaysAbove(level, finishStartLevel, finishSamples, samples);
    default:
      return false;
  }
}

float Envelope::getExpAndInc() {
  const float l = getLinAndInc();
  return l * l;
}

float Envelope::getLogAndInc() { return std::sqrt(getLinAndInc()); }
