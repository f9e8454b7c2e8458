/*
 * Forwards the rate and the samples to the peaking sections in turn; each filters what the one
 * before left.
 */
#include "FormantBank.h"

void FormantBank::prepareForPlay(int rate) {
  sampleRate = rate;
  for (PeakingFilter& f : formants) f.prepareForPlay(rate);
}

void FormantBank::filterStereo(double* leftSample, double* rightSample) {
  for (PeakingFilter& f : formants) f.filterStereo(leftSample, rightSample);
}

void FormantBank::setFundamental(float) {}
