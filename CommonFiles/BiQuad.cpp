/*
 * Computes second-order recursive filter sections one sample at a time. Both kinds share the same
 * sum over the input and four state values, clean its result, then shift the state, with x2 and y2
 * taking the older values before x1 and y1 are overwritten.
 */
#include "BiQuad.h"

#include <cmath>

namespace {

// Magnitudes below this (zero, denormals and the smallest normal float) are
// stored as exact zeros.
constexpr double kFlushBelow = 1.175494351e-38;

float flushed(float v) {
  if (!std::isfinite(v)) return 0.0f;
  if (std::fabs(static_cast<double>(v)) < kFlushBelow) return 0.0f;
  return v;
}

}  // namespace

void BiQuad::flushDelays() {
  x1 = x2 = y1 = y2 = 0.0f;
}

float BiQuad::feedForwardMinusFeedback(float x) const {
  float y = a0 * x;
  y = y + a1 * x1;
  y = y + a2 * x2;
  y = y - b1 * y1;
  y = y - b2 * y2;
  return y;
}

float BiQuad::doBiQuad(float x) {
  const float fields[] = {x1, x2, y1, y2, a0, a1, a2, b1, b2};
  for (float f : fields) {
    if (std::isinf(f)) return 0.0f;
  }
  float y = feedForwardMinusFeedback(x);
  if (std::isinf(y)) y = 0.0f;
  if (std::fabs(static_cast<double>(y)) < kFlushBelow) y = 0.0f;
  x2 = x1;
  x1 = std::isinf(x) ? 0.0f : x;
  y2 = y1;
  y1 = y;
  return y;
}

float ModifiedBiQuad::doBiQuad(float x) {
  const float y = feedForwardMinusFeedback(x);
  // This weighted output, not y, becomes y1, so c0 and d0 also change the recursion.
  const float out = flushed(c0 * y + d0 * x);
  x2 = x1;
  x1 = flushed(x);
  y2 = y1;
  y1 = out;
  return out;
}
