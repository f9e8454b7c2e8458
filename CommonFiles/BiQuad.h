#pragma once

// Second-order recursive sections in single precision: the building block of
// every filter of the sound engine.

class BiQuad {
public:
  virtual ~BiQuad() = default;

  // Clears the four state values; the coefficients stay.
  virtual void flushDelays();

  // One sample through the section. Guarded: an infinite coefficient or state
  // value makes it return 0 without touching anything, and denormal results
  // are stored and returned as 0.
  virtual float doBiQuad(float x);

  float x1 = 0.0f;
  float x2 = 0.0f;
  float y1 = 0.0f;
  float y2 = 0.0f;
  float a0 = 0.0f;
  float a1 = 0.0f;
  float a2 = 0.0f;
  float b1 = 0.0f;
  float b2 = 0.0f;

protected:
  // y = a0·x + a1·x1 + a2·x2 − b1·y1 − b2·y2, summed in that order.
  float feedForwardMinusFeedback(float x) const;
};

// The section the stereo filters use: the filtered value weighted by c0 plus
// the dry input weighted by d0 (1 and 0, so it outputs the plain filtered
// value). Like every feedback path of the engine it stores 0 for a value that
// is not finite or whose magnitude is below the smallest normal float, so a
// decaying tail ends in zeros and a bad sample cannot poison the state.
class ModifiedBiQuad : public BiQuad {
public:
  float doBiQuad(float x) override;

  float c0 = 1.0f;
  float d0 = 0.0f;
};
