/*
 * Carries the settings, coefficients and sample processing that the stereo biquad filters share.
 * The setters store a value and then call calculateCoeffs, so the filter follows each change at
 * once. setCoeffs gives both channels the same coefficients, while left and right keep separate
 * delay states. The cutoff is stored as given, and its limits are applied in calculateCutoff.
 */
#include "StereoFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLowestCutoffHz = 20.0f;
constexpr float kHighestCutoffHz = 22000.0f;
// The designs put a pole on the unit circle at half the sample rate, so the
// cutoff stays a little below it. 0.499 keeps the 22000 Hz ceiling untouched
// at 44.1 kHz and above.
constexpr float kHighestCutoffPerRate = 0.499f;

}  // namespace

IStereoFilter::IStereoFilter(float initialCutoff, float initialCutoffMod)
    : cutoff(initialCutoff), cutoffMod(initialCutoffMod) {}

void IStereoFilter::prepareForPlay(int rate) {
  // Must come before calculateCoeffs, since the cutoff ceiling depends on the rate.
  sampleRate = rate;
  flushDelays();
  calculateCoeffs();
}

void IStereoFilter::clear() { flushDelays(); }

void IStereoFilter::flushDelays() {
  left.flushDelays();
  right.flushDelays();
}

void IStereoFilter::updateFromSettings(FilterSettings settings) {
  cutoff = settings.cutoff;
  Q = flooredQ(settings.Q);
  cutoffMod = settings.cutoffMod;
  calculateCoeffs();
}

float IStereoFilter::calculateCutoff() {
  float ceiling = kHighestCutoffHz;
  if (hasSampleRate()) {
    // At 44100 Hz this gives about 22006, so 22000 stays the ceiling; at 32000 Hz it lowers it to
    // 15968.
    ceiling = std::min(ceiling, kHighestCutoffPerRate * static_cast<float>(sampleRate));
  }
  float fc = cutoff * cutoffMod;
  // Written as comparisons so that a NaN product passes through.
  if (fc > ceiling) fc = ceiling;
  if (fc < kLowestCutoffHz) fc = kLowestCutoffHz;
  return fc;
}

double IStereoFilter::filterMono(double x) {
  // Mono runs on the left channel's state, which stereo calls also use.
  return left.doBiQuad(static_cast<float>(x));
}

void IStereoFilter::filterStereo(double* leftSample, double* rightSample) {
  *leftSample = left.doBiQuad(static_cast<float>(*leftSample));
  *rightSample = right.doBiQuad(static_cast<float>(*rightSample));
}

void IStereoFilter::filterStereo(double* frame, int numInputs, int numOutputs) {
  // One input to two outputs is filtered once and copied, leaving the right channel's state
  // untouched. Channel counts other than 1 to 2 and 2 to 2 change frame[0] alone.
  frame[0] = left.doBiQuad(static_cast<float>(frame[0]));
  if (numInputs == 1 && numOutputs == 2) {
    frame[1] = frame[0];
  } else if (numInputs == 2 && numOutputs == 2) {
    frame[1] = right.doBiQuad(static_cast<float>(frame[1]));
  }
}

void IStereoFilter::setCutoffAndQ(float newCutoff, float newQ) {
  cutoff = newCutoff;
  Q = flooredQ(newQ);
  calculateCoeffs();
}

void IStereoFilter::setCutoff(float newCutoff) {
  cutoff = newCutoff;
  calculateCoeffs();
}

void IStereoFilter::setQ(float newQ) {
  Q = flooredQ(newQ);
  calculateCoeffs();
}

void IStereoFilter::setCutoffMod(float newCutoffMod) {
  cutoffMod = newCutoffMod;
  calculateCoeffs();
}

float IStereoFilter::flooredQ(float q) const { return q < minQ ? minQ : q; }

// Unlike flooredQ, keeps positive values below minQ; NaN, infinity, zero and negative values
// become minQ.
float IStereoFilter::usableQ(float q) const { return std::isfinite(q) && q > 0.0f ? q : minQ; }

void IStereoFilter::setCoeffs(const BiquadCoeffs& c) {
  // The delay states are left alone, so a change during playback carries on from the samples
  // already held.
  for (ModifiedBiQuad* s : {&left, &right}) {
    s->a0 = c.a0;
    s->a1 = c.a1;
    s->a2 = c.a2;
    s->b1 = c.b1;
    s->b2 = c.b2;
  }
}

void IStereoFilter::setPlainOutputWeights() {
  left.c0 = right.c0 = 1.0f;
  left.d0 = right.d0 = 0.0f;
}

// Takes Q through usableQ instead of the floor, and stores gain before calculateCoeffs so that one
// calculation sees the complete settings.
void AGainFilter::updateFromSettings(FilterSettings settings) {
  cutoff = settings.cutoff;
  Q = usableQ(settings.Q);
  cutoffMod = settings.cutoffMod;
  gain = settings.gain;
  calculateCoeffs();
}
