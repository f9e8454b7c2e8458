#pragma once

// A float that glides linearly to a new target, one step per incLevel call.
// Owners call incLevel once per sample and read `level` directly.
class GradualSetting {
 public:
  float level = 0.0f;
  float target = 0.0f;
  // Subtracted from level per incLevel; 0 at rest, negative while rising.
  float step = 0.0f;

  virtual ~GradualSetting() {}
  virtual bool incLevel();
  virtual bool reachedTarget();

  // Jumps to v at once.
  void initalize(float v);
  // Starts a glide of `milliseconds` at `sampleRate`; true while moving.
  // Without a sample rate (or with no glide time) the value jumps at once.
  bool setTarget(float newTarget, int sampleRate, int milliseconds);
};
