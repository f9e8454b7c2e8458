/*
 * Starts and releases a voice's amplitude envelope and maps MIDI velocity to its level.
 */
#include "Voice.h"

IVoice::IVoice(int rate, ASDREnvSettings amp) : sampleRate(rate) {
  ampEnv.updateFromSettings(amp, rate);
  ampEnv.prepareForPlay();
}

void IVoice::beginAttack() {
  ampEnv.prepareForPlay();
  ampEnv.beginAttack();
}

void IVoice::beginRelease() { ampEnv.beginRelease(); }

int IVoice::velocityLevelFor(float maxVel, int velocity) {
  const float sum = maxVel * 0.5f + static_cast<float>(velocity);
  // With maxVel 127, velocity 1 gives 64.5 / 1.5 = 43 and velocity 127 gives 127.
  return static_cast<int>(static_cast<double>(sum) / 1.5);
}

void IVoice::activate(float freq, int noteNumber, int velocity) {
  frequency = freq;
  note = noteNumber;
  velocityLevel = velocityLevelFor(maxVelocity, velocity);
  // Comes last, so an overriding attack sees the new note.
  beginAttack();
}
