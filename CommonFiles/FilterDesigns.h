#pragma once

#include <cstdint>

#include "StereoFilter.h"

// The concrete stereo filters. Each writes the same five coefficients into
// both sections; filtering, setters, the Q floor and the cutoff clamp come
// from the base.

// One filter that switches between low-pass, high-pass, band-pass and
// band-stop. It computes nothing until it is prepared or given settings, so a
// fresh one outputs silence.
class MultiFilter : public IStereoFilter {
public:
  MultiFilter();
  ~MultiFilter() override = default;

  void updateFromSettings(FilterSettings settings) override;
  void calculateCoeffs() override;

  void calculateLPCoeffs();
  void calculateHPCoeffs();
  void calculateBPCoeffs();
  void calculateBSCoeffs();

  int32_t filterType = 0;  // 0 low-pass, 1 high-pass, 2 band-pass, 3 band-stop; others low-pass
};

class HighPassFilter : public IStereoFilter {
public:
  HighPassFilter();
  ~HighPassFilter() override = default;

  void calculateCoeffs() override;
  void calculateSecondOrderHPFCoeffs();

  int32_t filterDesign = 0;  // the high-pass has one design
};

class LowPassFilter : public IStereoFilter {
public:
  LowPassFilter();
  ~LowPassFilter() override = default;

  void calculateCoeffs() override;
  void calculateClampedLPFCoeffs();
  void calculateFirstOrderMassbergLPFCoeffs();
  void calculateSecondOrderMassbergLPFCoeffs();

  int32_t filterDesign = 2;  // 0 clamped second order, 1 first-order Massberg, 2 second-order Massberg
};

class BandPassFilter : public IStereoFilter {
public:
  BandPassFilter();
  ~BandPassFilter() override = default;

  void calculateCoeffs() override;
  void calculateSecondOrderBPFCoeffs();
};

class BandStopFilter : public IStereoFilter {
public:
  BandStopFilter();
  ~BandStopFilter() override = default;

  void calculateCoeffs() override;
  void calculateSecondOrderBSFCoeffs();
};

// Constant-Q peaking equaliser: boost and cut at ±G dB are each other's
// inverse, and 0 dB passes the signal unchanged.
class PeakingFilter : public AGainFilter {
public:
  PeakingFilter();
  ~PeakingFilter() override = default;

  void calculateCoeffs() override;
  void calculateConstQPeakingCoeffs();
};
