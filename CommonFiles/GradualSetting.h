#pragma once
#include <cstdint>

// A float that glides linearly to a new target, one step per incLevel call.
// Owners call incLevel once per sample and read `level` directly.
class GradualSetting {
 public:
  float level = 0.0f;
  float target = 0.0f;
  // Subtracted from level per incLevel; 0 at rest, negative while rising.
  float step = 0.0f;

  virtual ~GradualSetting() {}
  // One sample of glide; true when the level changed. Called per sample for
  // every setting of every voice, hence defined here.
  virtual bool incLevel() {
    if (step == 0.0f) return false;
    // The test comes before the step: the last step may overshoot by less
    // than one step, and the next call snaps to the target.
    if (reachedTarget()) {
      level = target;
      step = 0.0f;
      return true;
    }
    level = level - step;
    return true;
  }
  // Whether the level has arrived at or passed the target in the direction of travel.
  virtual bool reachedTarget() { return step < 0.0f ? level >= target : level <= target; }

  // Jumps to v at once.
  void initalize(float v);
  // Starts a glide of `milliseconds` at `sampleRate`; true while moving.
  // Without a sample rate (or with no glide time) the value jumps at once.
  // An LFO retargets its output smoother once per voice and sample, hence
  // defined in this header.
  bool setTarget(float newTarget, int sampleRate, int milliseconds);
  // The same with the glide's length already formed by glideSamples, for
  // an owner that retargets many times at one rate.
  bool setTargetOver(float newTarget, double samples);
  // The length in samples of a glide of `milliseconds` at `sampleRate`, or
  // 0 where there is nothing to glide over.
  static double glideSamples(int sampleRate, int milliseconds);
  // The glide setTargetOver starts toward a new target over `samples` (not
  // 0), whether or not the target moved.
  void aimOver(float newTarget, double samples) {
    target = newTarget;
    step = static_cast<float>((level - newTarget) / samples);
  }
};

inline double GradualSetting::glideSamples(int sampleRate, int milliseconds) {
  if (sampleRate < 1 || milliseconds < 1) return 0.0;
  // The product of time and rate can pass int's range at very high rates.
  const double samples = static_cast<float>(static_cast<int64_t>(milliseconds) * sampleRate) / 1000.0;
  // A glide lasts at least one sample: a shorter one would step past its
  // target, and the LFO's output smoother, retargeted every sample, would
  // swing ever wider.
  return samples < 1.0 ? 1.0 : samples;
}

inline bool GradualSetting::setTarget(float newTarget, int sampleRate, int milliseconds) {
  // Retargeted to where it already heads, a glide goes on: no length to form.
  if (newTarget == target && sampleRate >= 1 && milliseconds >= 1) return step != 0.0f;
  return setTargetOver(newTarget, glideSamples(sampleRate, milliseconds));
}

inline bool GradualSetting::setTargetOver(float newTarget, double samples) {
  if (samples == 0.0) {
    // Nothing to glide over: an owner that is not yet prepared jumps.
    initalize(newTarget);
    return false;
  }
  if (newTarget == target) return step != 0.0f;
  aimOver(newTarget, samples);
  return step != 0.0f;
}
