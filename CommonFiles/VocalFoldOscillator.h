#pragma once

#include "Oscillator.h"

// A glottal (vocal-fold) pulse computed by formula: during the open part of
// the cycle the polynomial x^a − x^b scaled to −o..2−o, then the closed part
// at −o, with o the open quotient.
class VocalFoldOscillator : public IOscillator {
public:
  ~VocalFoldOscillator() override {}

  // The phase is folded into one cycle first, so a phase offset or a
  // negative phase still gives the pulse.
  float wave(float angle) override;
  // Recomputes waveMaxVal, the maximum of x^a − x^b on [0, 1].
  void calcWaveMaxVal();

  float exponentA = 3.0f;
  float exponentB = 4.0f;
  float openQuotient = 0.7f;
  float waveMaxVal = 0.10546875f;
};
