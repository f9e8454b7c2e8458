#include "GradualSetting.h"

void GradualSetting::initalize(float v) {
  level = v;
  target = v;
  step = 0.0f;
}

bool GradualSetting::setTarget(float newTarget, int sampleRate, int milliseconds) {
  if (sampleRate < 1 || milliseconds < 1) {
    // Nothing to glide over: an owner that is not yet prepared jumps.
    initalize(newTarget);
    return false;
  }
  if (newTarget == target) return step != 0.0f;
  target = newTarget;
  const double samples = static_cast<float>(milliseconds * sampleRate) / 1000.0;
  step = static_cast<float>((level - newTarget) / samples);
  return step != 0.0f;
}
