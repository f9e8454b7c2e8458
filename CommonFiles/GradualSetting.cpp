/*
 * Sets level and target together and zeroes step, ending any glide.
 */
#include "GradualSetting.h"

void GradualSetting::initalize(float v) {
  level = v;
  target = v;
  step = 0.0f;
}
