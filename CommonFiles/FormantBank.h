#pragma once

#include <cstdint>

#include "FilterDesigns.h"
#include "SoundObject.h"

// A stereo chain of six peaking equalisers applied one after the other, to
// impose formant resonances on a signal. Every section starts as a 0 dB
// peaking filter, so a prepared bank passes the signal unchanged.
class FormantBank : private ISoundObject {
public:
  static constexpr int kNumFormants = 6;

  virtual ~FormantBank() = default;
  virtual void prepareForPlay(int rate);

  // Both samples through the six sections in index order, in place.
  void filterStereo(double* leftSample, double* rightSample);
  // Kept for callers that follow a pitch; the bank has nothing that depends on it.
  void setFundamental(float frequency);

  int32_t sampleRate = 0;
  PeakingFilter formants[kNumFormants];
};
