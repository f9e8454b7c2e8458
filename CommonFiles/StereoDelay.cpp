/*
 * Runs a left and a right delay line with common settings and builds an echo on them. StereoDelay
 * hands each setting to both lines and replaces the samples by the lines' output, while
 * SimpleStereoDelay adds that output to the incoming signal. The echo is bypassed unless its time
 * and feedback are both above 0, and setting either to 0 also clears the lines.
 */
#include "StereoDelay.h"

#include <cmath>
#include <utility>

namespace {
// 0 dB gives a gain of 1, and -20 dB gives 0.1.
float decibelsToGain(float dB) { return static_cast<float>(std::pow(10.0, static_cast<double>(dB / 20.0f))); }

float slotOf(const SmoothDelay& line, int slot) {
  // With a bufferLength of 0 every slot is out of range, so the buffer is not touched.
  if (slot < 0 || slot >= line.bufferLength) return 0.0f;
  return static_cast<float>(line.buffer[static_cast<size_t>(slot)]);
}
}  // namespace

void StereoDelay::prepareForPlay(int rate, int maxMs) {
  // Both lines' storage first: a failed allocation leaves both as they were.
  Delay::Storage l = left.storageFor(rate, static_cast<float>(maxMs));
  Delay::Storage r = right.storageFor(rate, static_cast<float>(maxMs));
  left.takeStorage(std::move(l));
  right.takeStorage(std::move(r));
}

void StereoDelay::clear() {
  left.resetBuffer();
  right.resetBuffer();
}

void StereoDelay::processAudio(double* l, double* r) {
  *l = left.processAudio_mono(*l);
  *r = right.processAudio_mono(*r);
}

void StereoDelay::setDelay_mSec(float ms) {
  left.SmoothDelay::setDelay_mSec(ms);
  right.SmoothDelay::setDelay_mSec(ms);
}

void StereoDelay::setOutputAttenuation_dB(float dB) { setOutputAttenuation_lin(decibelsToGain(dB)); }

void StereoDelay::setInputAttenuation_dB(float dB) { setInputAttenuation_lin(decibelsToGain(dB)); }

void StereoDelay::setOutputAttenuation_lin(float gain) {
  left.outputAttenuation = gain;
  right.outputAttenuation = gain;
}

void StereoDelay::setInputAttenuation_lin(float gain) {
  left.inputAttenuation = gain;
  right.inputAttenuation = gain;
}

void StereoDelay::setFeedback(float gain) {
  left.feedback = gain;
  right.feedback = gain;
}

float StereoDelay::readLeftBufferAt_sample(int slot) const { return slotOf(left, slot); }

float StereoDelay::readRightBufferAt_sample(int slot) const { return slotOf(right, slot); }

SimpleStereoDelay::SimpleStereoDelay() {
  // Matches the initial value of feedback, which setFeedback later keeps equal to this output
  // level.
  stereoDelay.setOutputAttenuation_lin(0.25f);
  stereoDelay.left.SmoothDelay::setDelay_mSec(0.0f);
  stereoDelay.right.SmoothDelay::setDelay_mSec(0.0f);
}

void SimpleStereoDelay::prepareForPlay(int rate, int maxMs) {
  stereoDelay.prepareForPlay(rate, maxMs);
  // Stored last, so a failed allocation in the lines leaves the old rate in place.
  sampleRate = rate;
}

void SimpleStereoDelay::processAudio(double* l, double* r) {
  // Written so that a NaN time or feedback counts as inactive.
  if (!(delayMs > 0.0f && feedback > 0.0f)) return;
  *l += stereoDelay.left.processAudio_mono(*l);
  *r += stereoDelay.right.processAudio_mono(*r);
}

void SimpleStereoDelay::setDelay_mSec(float ms) {
  // The lines stand still while bypassed, so without this their old samples would sound when the
  // delay is turned on again.
  if (ms == 0.0f) stereoDelay.clear();
  delayMs = ms;
  stereoDelay.setDelay_mSec(ms);
}

void SimpleStereoDelay::setFeedback(float gain) {
  if (gain == 0.0f) stereoDelay.clear();
  feedback = gain;
  // The gain goes to the lines' output level and not to StereoDelay::setFeedback, so the lines'
  // own feedback fields keep their values.
  stereoDelay.setOutputAttenuation_lin(gain);
}

void SimpleStereoDelay::setInputAttenuation(float gain) {
  inputAttenuation = gain;
  stereoDelay.setInputAttenuation_lin(gain);
}
