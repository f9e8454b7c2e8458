#pragma once

#include <cstdint>

#include "GradualSetting.h"
#include "Oscillator.h"

// Shapes of the formula oscillator.
enum Waveform : int32_t { kWaveSine = 0, kWaveTriangle = 1, kWaveSquare = 2, kWaveSawtooth = 3 };

// An audio oscillator whose sine, triangle, square or sawtooth is computed by
// formula from the phase angle. The square's high part is set by a gliding
// pulse width. The shape operations are virtual so that a table-driven
// subclass keeps the scale factors of wave().
class Oscillator : public IOscillator {
public:
  Oscillator();
  ~Oscillator() override {}

  void updateGradualSettings() override;
  // The selected shape; the triangle is scaled by 1.2, the square and the
  // sawtooth by 0.5, so the shapes sound at comparable loudness.
  float wave(float angle) override;

  // Ignores values outside 0..3.
  virtual void setWaveform(Waveform w);
  virtual float sineWave(float angle);
  virtual float sawWave(float angle);
  virtual float triWave(float angle);
  virtual float squareWave(float angle);

  int32_t waveform = kWaveSine;
  GradualSetting pulseWidth;  // part of the cycle (0..1) in which the square is high
};
