/*
 * Converts between a phase in seconds and a fraction of its period, and rescales the phase when a
 * frequency jumps.
 */
#include "SoundObject.h"

#include "GradualSetting.h"

float ISoundObject::getPhaseAsPct(float frequency, float phase) { return phase * frequency; }

float ISoundObject::getPhaseFromPct(float frequency, float fraction) { return fraction / frequency; }

void ISoundObject::instantFreqChange(float newFrequency, float* frequency, float* phase) {
  // Towards 0 Hz there is no period to rescale into: the phase stays.
  if (newFrequency != 0.0f) *phase = *frequency * *phase / newFrequency;
  *frequency = newFrequency;
}

void ISoundObject::instantFreqChange(float newFrequency, GradualSetting* frequency, float* phase) {
  // Uses the current level: from 100 Hz to 200 Hz, 0.005 s becomes 0.0025 s, half a period in
  // both.
  if (newFrequency != 0.0f) *phase = frequency->level * *phase / newFrequency;
  frequency->initalize(newFrequency);
}
