#pragma once

#include <cstdint>

#include "BiQuad.h"
#include "SoundObject.h"

// Settings of one filter, as the synthesizers hand them on.
struct FilterSettings {
  float cutoff;        // Hz
  float Q;
  float cutoffMod;     // multiplier of the cutoff
  float gain;          // dB; read by the designs with a gain
  int32_t filterType;  // read by MultiFilter: 0 low-pass, 1 high-pass, 2 band-pass, 3 band-stop
};

// The five coefficients of one section; c0 and d0 are set separately.
struct BiquadCoeffs {
  float a0, a1, a2, b1, b2;
};

// A pair of sections (left and right) that always carry the same
// coefficients, plus the cutoff, Q and cutoff modulation; each design
// computes the coefficients in calculateCoeffs.
class IStereoFilter : public ISoundObject {
public:
  // Stores the rate, clears the state and recomputes the coefficients.
  virtual void prepareForPlay(int rate);
  // Clears the state of both sections; the coefficients stay.
  virtual void clear();
  virtual void updateFromSettings(FilterSettings settings);
  virtual ~IStereoFilter() = default;
  // cutoff × cutoffMod, kept inside [20 Hz, ceiling] where the ceiling is
  // 22000 Hz or just below half the sample rate, whichever is lower.
  virtual float calculateCutoff();
  virtual void calculateCoeffs() = 0;

  void flushDelays();

  double filterMono(double x);
  void filterStereo(double* leftSample, double* rightSample);
  // frame holds two samples; with 1 input and 2 outputs the second becomes a
  // copy of the filtered first, with 2 and 2 it goes through the right
  // section, with any other counts it is left alone.
  void filterStereo(double* frame, int numInputs, int numOutputs);

  void setCutoffAndQ(float newCutoff, float newQ);
  void setCutoff(float newCutoff);
  void setQ(float newQ);
  void setCutoffMod(float newCutoffMod);

  float minQ = 0.707f;
  ModifiedBiQuad left;
  ModifiedBiQuad right;
  float cutoff;
  float Q = 0.707f;
  float cutoffMod;
  int32_t sampleRate = 0;

protected:
  IStereoFilter(float initialCutoff, float initialCutoffMod);

  // Q below minQ makes some designs ring or blow up; every setter floors it.
  float flooredQ(float q) const;
  // A Q the designs can take at all: any positive finite value stays, any
  // other becomes minQ. The settings of a filter with a gain keep a low Q.
  float usableQ(float q) const;
  // Writes the same coefficients into both sections.
  void setCoeffs(const BiquadCoeffs& c);
  // Both sections output the plain filtered value.
  void setPlainOutputWeights();
  bool hasSampleRate() const { return sampleRate > 0; }
};

// Base of the designs that also take a gain in decibels.
class AGainFilter : public IStereoFilter {
public:
  void updateFromSettings(FilterSettings settings) override;

  float gain = 0.0f;

protected:
  using IStereoFilter::IStereoFilter;
};
