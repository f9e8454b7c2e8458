#pragma once

#include <cstdint>

#include "FormulaOscillator.h"
#include "Oscillator.h"

// Reading a single-cycle table with linear interpolation. The phase is folded
// into one cycle first and the index wrapped, so a phase offset, the quarter
// flag, a frequency rise or a negative phase never read outside the table.
class WaveTableReader {
public:
  virtual ~WaveTableReader() {}
  // Fills the tables and sets tableSize to their length.
  virtual void initWaveTables() = 0;

  float lookup(const float* table, float angle) const;

  int32_t tableSize = 1024;
};

// Base of oscillators that read their wave from a table; the subclass
// supplies the table, wave() and initWaveTables().
class ITableOscillator : public IOscillator, public WaveTableReader {
public:
  ~ITableOscillator() override {}
};

// The formula oscillator's four shapes read from tables built as truncated
// Fourier series (12 harmonics for the sawtooth, odd harmonics up to 13 for
// the triangle and up to 9 for the square), so their partials stay below half
// the sample rate for notes up to about 1.7 kHz. One table per shape serves
// every pitch. It shares the formula oscillator's base (and so its scale
// factors and pulse-width setting) rather than carrying a second oscillator
// base of its own.
class BandLimitedOscillator : public Oscillator, public WaveTableReader {
public:
  static constexpr int kTableSize = 1024;

  BandLimitedOscillator();
  ~BandLimitedOscillator() override {}

  float sineWave(float angle) override;
  float sawWave(float angle) override;
  float triWave(float angle) override;
  float squareWave(float angle) override;
  void initWaveTables() override;

  float sineTable[kTableSize];
  float sawTable[kTableSize];
  float triTable[kTableSize];
  float squareTable[kTableSize];
};

// The glottal pulse of VocalFoldOscillator read from a 440-entry table, which
// its constructor builds so that the size and the table always agree.
class VocalFoldTableOscillator : public ITableOscillator {
public:
  static constexpr int kTableSize = 440;

  VocalFoldTableOscillator();
  ~VocalFoldTableOscillator() override {}

  float wave(float angle) override;
  void initWaveTables() override;

  float table[kTableSize];
};
