#pragma once
#include "Envelope.h"
#include "SoundObject.h"

// One voice of a polyphonic synthesizer. It is free exactly when its
// amplitude envelope is done.
class IVoice : public ISoundObject {
 public:
  float frequency = 0.0f;
  int note = 0;
  int velocityLevel = 0;  // 43..127 for velocities 1..127
  Envelope ampEnv;
  float maxVelocity = 127.0f;
  int sampleRate = 0;

  IVoice(int rate, ASDREnvSettings amp);
  ~IVoice() override {}

  // Adds the voice's output to the two samples.
  virtual void processVoice(double* left, double* right) = 0;
  // Every attack starts from level 0.
  virtual void beginAttack();
  virtual void beginRelease();

  void activate(float freq, int noteNumber, int velocity);
  // The voice level for a MIDI velocity: a gentle curve that keeps soft
  // notes audible.
  static int velocityLevelFor(float maxVelocity, int velocity);
};
