#include "DSFOscillator.h"


#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kNyquistCeilingHz = 22000.0f;
// Within this distance of 1 the denominator 1 + a^2 - 2a cos(beta) cancels
// to nothing in single precision (0/0 or +-inf on the first sample of a note).
constexpr float kSingularBrightnessBand = 1.0e-3f;
constexpr float kSingularBrightnessSubstitute = 0.999f;
// More partials than this cannot be told apart in float sums and would
// overflow the integer exponents.
constexpr float kMaxPartials = 16777216.0f;
}  // namespace

inline namespace QD_ENGINE_VARIANT {

double DSFOscillator::PowerOfTwo::of(float e, double divisor) {
  if (e != exponent) {
    exponent = e;
    factor = std::pow(2.0, e / divisor);
  }
  return factor;
}

DSFOscillator::DSFOscillator() {
  amplitude.initalize(1.0f);
  tuningMultiplier.initalize(1.0f);
  freqMultiplier.initalize(1.0f);
  recalcFreqAndBandlimit();
}

void DSFOscillator::prepareForPlay(int rate) {
  sampleRate = rate;
  carrierPhase = 0.0f;
  modPhase = 0.0f;
  // The band ceiling depends on the rate.
  freqDirty = true;
}

float DSFOscillator::appliedRatio() const {
  return integerRatio ? std::trunc(modToCarrierRatio) : modToCarrierRatio;
}

float DSFOscillator::getModToCarrierRatio() const { return appliedRatio(); }

void DSFOscillator::initCarrierFreq(float f) {
  carrierFreq = f;
  modFreq = appliedRatio() * f;
  freqDirty = true;
}

void DSFOscillator::setFreqFromKey(float f) {
  carrierFreq = f;
  instantFreqChange(appliedRatio() * f, &modFreq, &modPhase);
  freqDirty = true;
}

void DSFOscillator::setModToCarrierRatio(float ratio, bool integer) {
  modToCarrierRatio = ratio;
  integerRatio = integer;
  instantFreqChange(appliedRatio() * carrierFreq, &modFreq, &modPhase);
  freqDirty = true;
}

void DSFOscillator::setModFrequency(float m) {
  instantFreqChange(m, &modFreq, &modPhase);
  modToCarrierRatio = modFreq / carrierFreq;
  integerRatio = false;
  freqDirty = true;
}

void DSFOscillator::initCarrierAndModulationFreq(float c, float m) {
  carrierFreq = c;
  modFreq = m;
  modToCarrierRatio = m / c;
  integerRatio = false;
  freqDirty = true;
}

void DSFOscillator::setNumPartials(float n) {
  // A negative count would turn the sum's exponents upside down.
  const float clamped = n >= 1.0f ? std::min(n, kMaxPartials) : 0.0f;
  numPartials = static_cast<int>(clamped);
  bandLimitedPartials = getBandLimitedNPartials(true);
}

float DSFOscillator::chain(float f, bool modulator) {
  const float cents = detuneCents.level;
  if (cents != 0.0f) f = static_cast<float>(detuneFactor_.of(cents, 1200.0) * f);
  if (vibratoSemitones != 0.0f) f = static_cast<float>(vibratoFactor_.of(vibratoSemitones, 12.0) * f);
  const float octaves = octaveShift.level;
  if (octaves != 0.0f) f = static_cast<float>(octaveFactor_.of(octaves, 1.0) * f);
  if (modulator && modOctaves != 0.0f) f = static_cast<float>(modOctaveFactor_.of(modOctaves, 1.0) * f);
  f = f * freqMultiplier.level;
  f = f * tuningMultiplier.level;
  return f;
}

float DSFOscillator::calcFrequency() { return chain(carrierFreq, false); }

float DSFOscillator::calcModFrequency() { return chain(modFreq, true); }

void DSFOscillator::recalcFreqAndBandlimit() {
  effCarrierFreq = calcFrequency();
  effModFreq = calcModFrequency();
  bandLimitedPartials = getBandLimitedNPartials(true);
  // Written so that a NaN frequency counts as out of band.
  carrierInBand_ = effCarrierFreq < bandCeiling();
  freqDirty = false;
}

float DSFOscillator::bandCeiling() const {
  // Half the sample rate bounds the band below 44.1 kHz; before a rate is
  // known the fixed ceiling alone applies.
  if (sampleRate <= 0) return kNyquistCeilingHz;
  return std::min(kNyquistCeilingHz, static_cast<float>(sampleRate) * 0.5f);
}

int DSFOscillator::getBandLimitedNPartials(bool limit) const {
  const int n = numPartials;
  if (!limit) return n;
  const float c = effCarrierFreq;
  const float m = effModFreq;
  const float ceiling = bandCeiling();
  auto above = [&]() {
    // The ceiling itself is out of band, for every partial as for the carrier.
    if (c + static_cast<float>(n) * m < ceiling) return n;
    for (int k = n - 1; k >= 1; --k)
      if (c + static_cast<float>(k) * m < ceiling) return k;
    return 0;
  };
  auto below = [&]() {
    if (c - static_cast<float>(n) * m >= 0.0f) return n;
    for (int k = n - 1; k >= 1; --k)
      if (c - static_cast<float>(k) * m > 0.0f) return k;
    return 0;
  };
  if (sides < 2) return partialsAbove ? above() : below();
  return std::min(above(), below());
}

void DSFOscillator::formTerms(float a, int n, bool twoSided) {
  using Real = SumReal;
  const float a2 = a * a;
  const float oneMinusA2 = 1.0f - a2;
  const float onePlusA2 = 1.0f + a2;
  terms_.a = a;
  terms_.n = n;
  terms_.twoSided = twoSided;
  if constexpr (std::is_same_v<Real, double>) {
    terms_.aPowN1 = std::pow(static_cast<double>(a), n + 1.0);
    terms_.aPowTwoN2 = std::pow(static_cast<double>(a), 2.0 * n + 2.0);
  } else {
    // a^2 directly where the exponent is 2.
    terms_.aPowN1 = n == 1 ? a2 : std::pow(a, static_cast<float>(n + 1));
    terms_.aPowTwoN2 = n == 0 ? a2 : std::pow(a, static_cast<float>(2 * n + 2));
  }
  const Real normSquared =
      twoSided ? static_cast<Real>(oneMinusA2) / (static_cast<Real>(onePlusA2) - Real(2) * terms_.aPowTwoN2)
               : static_cast<Real>(oneMinusA2) / (Real(1) - terms_.aPowTwoN2);
  terms_.norm = std::sqrt(normSquared);
}

float DSFOscillator::sum(float theta, float beta, float a, int n, float amp) {
  using Real = SumReal;
  const bool twoSided = sides >= 2;
  const float a2 = a * a;
  const float oneMinusA2 = 1.0f - a2;

  if (a != terms_.a || n != terms_.n || twoSided != terms_.twoSided) {
    // Another oscillator may have formed the same terms this frame.
    uint32_t aBits;
    std::memcpy(&aBits, &a, sizeof aBits);
    if (sharedTerms && sharedTerms->formed && sharedTerms->aBits == aBits && sharedTerms->terms.n == n &&
        sharedTerms->terms.twoSided == twoSided) {
      terms_ = sharedTerms->terms;
    } else {
      formTerms(a, n, twoSided);
      if (sharedTerms) *sharedTerms = {true, aBits, terms_};
    }
  }

  const float nF = static_cast<float>(n);
  const float n1F = static_cast<float>(n + 1);
  const float cosB = std::cos(beta);
  const float denominator = 1.0f + a2 - 2.0f * a * cosB;
  Real y;
  if (!twoSided) {
    const float sinT = std::sin(theta);
    const float sinTMinusB = std::sin(theta - beta);
    const float sinTN1 = std::sin(theta + n1F * beta);
    const float sinTN = std::sin(theta + nF * beta);
    const float head = sinT - a * sinTMinusB;
    const float tail = sinTN1 - a * sinTN;
    y = (static_cast<Real>(head) - terms_.aPowN1 * static_cast<Real>(tail)) / static_cast<Real>(denominator);
  } else {
    const float sinT = std::sin(theta);
    const float cosN1 = std::cos(n1F * beta);
    const float cosN = std::cos(nF * beta);
    const float tail = cosN1 - a * cosN;
    y = static_cast<Real>(sinT) *
        (static_cast<Real>(oneMinusA2) - Real(2) * terms_.aPowN1 * static_cast<Real>(tail)) /
        static_cast<Real>(denominator);
  }
  return static_cast<float>(static_cast<Real>(amp) * terms_.norm * y);
}

float DSFOscillator::oscillate(float tc, float tm, float ampFactor, float brightFactor, bool) {
  const float amp = amplitude.level * ampFactor;
  if (amp == 0.0f) return 0.0f;
  float a = brightness.level * brightFactor;
  if (std::fabs(a - 1.0f) < kSingularBrightnessBand)
    a = kSingularBrightnessSubstitute;
  else if (a < 0.0f)
    a = 0.0f;
  if (freqDirty) recalcFreqAndBandlimit();
  if (!carrierInBand_) return 0.0f;
  if (effModFreq == 0.0f) a = 0.2f;
  const float theta = static_cast<float>(static_cast<double>(tc) * (static_cast<double>(effCarrierFreq) * kTwoPi));
  float beta = static_cast<float>(static_cast<double>(tm) * (static_cast<double>(effModFreq) * kTwoPi));
  if (sides < 2 && !partialsAbove) beta = -beta;
  return sum(theta, beta, a, bandLimitedPartials, amp);
}

}  // namespace QD_ENGINE_VARIANT
