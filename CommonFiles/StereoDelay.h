#pragma once
#include "Buffer.h"
#include "SoundObject.h"

// Two cross-fading delay lines (left and right) with shared settings.
class StereoDelay : public ISoundObject {
 public:
  SmoothDelay left;
  SmoothDelay right;

  ~StereoDelay() override {}

  void prepareForPlay(int rate, int maxMs);
  void clear();
  // Replaces each sample by its line's delayed (wet) output.
  void processAudio(double* l, double* r);
  double processAudio_left(double x) { return left.processAudio_mono(x); }
  double processAudio_right(double x) { return right.processAudio_mono(x); }
  void setDelay_mSec(float ms);
  void setOutputAttenuation_dB(float dB);
  void setInputAttenuation_dB(float dB);
  void setOutputAttenuation_lin(float gain);
  void setInputAttenuation_lin(float gain);
  void setFeedback(float gain);
  // Raw slot content; 0 for a slot outside the buffer.
  float readLeftBufferAt_sample(int slot) const;
  float readRightBufferAt_sample(int slot) const;
};

// The synthesizer's echo: one delay time and one feedback control. The
// feedback is also the level of the delayed signal in the output, so the
// k-th echo of an impulse has amplitude feedback^k. Bypassed (lines standing
// still) while the time or the feedback is 0.
class SimpleStereoDelay : public ISoundObject {
 public:
  int32_t sampleRate = 0;
  StereoDelay stereoDelay;
  float delayMs = 0.0f;
  float feedback = 0.25f;
  float inputAttenuation = 1.0f;

  SimpleStereoDelay();
  ~SimpleStereoDelay() override {}

  void prepareForPlay(int rate, int maxMs);
  // Adds the echo to one stereo frame in place.
  void processAudio(double* l, double* r);
  void setDelay_mSec(float ms);
  void setFeedback(float gain);
  void setInputAttenuation(float gain);
};
