/*
 * Turns cutoff, Q, gain and sample rate into the five coefficients of a biquad: three feed-forward
 * weights, then two feedback weights. The free functions hold the formulas and keep no state, and
 * each returns all zeros for a sample rate of 0 or less. The filter classes below choose a
 * formula, feed it calculateCutoff() and their own Q, sampleRate and, for the peaking filter,
 * gain, and hand the result to setCoeffs. Nothing recalculates by itself here, so a changed member
 * takes effect only after calculateCoeffs has run again.
 */
#include "FilterDesigns.h"

#include <cmath>

// The coefficient formulas. "float" casts mark where a value is rounded to
// single precision; everything else is double precision, and sinf/cosf/tanf/
// atanf and the square roots of float values are single precision. Keeping
// these roundings makes the coefficients reproducible bit for bit.

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvSqrt2 = 0.7071067811865476;
constexpr double kPiSqrt2 = 4.442882938158366;
// Half a period of the tangent, as a float.
constexpr float kHalfPiF = 1.5707963705062866f;

using Coeffs = BiquadCoeffs;

// Without a sample rate (a design's constructor runs before prepareForPlay)
// the formulas mean nothing; the filter stays silent until it is prepared.
constexpr Coeffs kSilent = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// The cutoff as an angle in radians per sample: 1000 Hz at 48000 gives about 0.1309, and half the
// sample rate gives π.
float thetaOf(float fc, int32_t rate) {
  return static_cast<float>(kTwoPi * fc / static_cast<double>(static_cast<float>(rate)));
}

// β and γ of the second-order low-pass and high-pass.
struct BetaGamma {
  float beta, gamma;
};

// With t = sin θ / (2Q), β sets the pole radius and γ the pole angle. For Q = 1 and a cutoff of a
// quarter of the sample rate, t is 0.5, β about 0.1667 and γ about 0. Q must not be 0, since 1/Q
// would carry an infinity into β as NaN.
BetaGamma lowHighBetaGamma(float theta, float q) {
  const double d = static_cast<double>(1.0f / q) * 0.5;
  const double t = d * std::sin(theta);
  const float beta = static_cast<float>(0.5 * (1.0 - t) / (1.0 + t));
  const float gamma = static_cast<float>((beta + 0.5) * static_cast<double>(std::cos(theta)));
  return {beta, gamma};
}

// β and γ of the band-pass and band-stop: the tangent argument θ/(2Q) is
// folded into one half period first.
BetaGamma bandBetaGamma(float theta, float q) {
  // For a positive argument the fold leaves a tangent that is not negative, which keeps β within
  // ±0.5 and so the last feedback weight 2β within ±1. With θ = 1 and Q = 0.25, x is 2.0 and folds
  // to about 0.429, giving β of about 0.19; the unfolded tangent, about -2.19, would give β near
  // -1.34 and a filter that blows up.
  const float x = theta / (2.0f * q);
  const float folded = x - std::trunc(x / kHalfPiF) * kHalfPiF;
  const float t = std::tan(folded);
  const float beta = 0.5f * (1.0f - t) / (1.0f + t);
  const float gamma = static_cast<float>((beta + 0.5) * static_cast<double>(std::cos(theta)));
  return {beta, gamma};
}

// a0 is chosen so that the gain at 0 Hz is 1: the forward weights add up to 4·a0, which equals 1 -
// 2γ + 2β. With β = 0.1667 and γ = 0 the result is about {0.333, 0.667, 0.333, 0, 0.333}.
Coeffs lowPass(float fc, float q, int32_t rate) {
  if (rate <= 0) return kSilent;
  const BetaGamma bg = lowHighBetaGamma(thetaOf(fc, rate), q);
  const float a0 = static_cast<float>(((bg.beta + 0.5) - bg.gamma) * 0.5);
  return {a0, 2.0f * a0, a0, -2.0f * bg.gamma, 2.0f * bg.beta};
}

// The mirror image of lowPass: γ is added instead of subtracted and the middle weight is negative,
// so the forward weights cancel at 0 Hz and the gain is 1 at half the sample rate.
Coeffs highPass(float fc, float q, int32_t rate) {
  if (rate <= 0) return kSilent;
  const BetaGamma bg = lowHighBetaGamma(thetaOf(fc, rate), q);
  const float a0 = static_cast<float>(((bg.beta + 0.5) + bg.gamma) * 0.5);
  return {a0, -2.0f * a0, a0, -2.0f * bg.gamma, 2.0f * bg.beta};
}

Coeffs bandPass(float fc, float q, int32_t rate) {
  if (rate <= 0) return kSilent;
  const BetaGamma bg = bandBetaGamma(thetaOf(fc, rate), q);
  const float a0 = 0.5f - bg.beta;
  // The outer weights are equal and opposite and the middle one is 0, which puts a zero at 0 Hz
  // and another at half the sample rate.
  return {a0, 0.0f, -(0.5f - bg.beta), -2.0f * bg.gamma, 2.0f * bg.beta};
}

Coeffs bandStop(float fc, float q, int32_t rate) {
  if (rate <= 0) return kSilent;
  const BetaGamma bg = bandBetaGamma(thetaOf(fc, rate), q);
  const float a0 = static_cast<float>(bg.beta + 0.5);
  // The middle forward weight equals the first feedback weight, so the gain is 1 both at 0 Hz and
  // at half the sample rate, while the zeros sit on the unit circle at θ.
  return {a0, -2.0f * bg.gamma, a0, -2.0f * bg.gamma, 2.0f * bg.beta};
}

// First-order low-pass matched to the analog prototype's gain at half the
// sample rate (Massberg). fc2 is the cutoff asked for a second time.
Coeffs firstOrderMassberg(float fc, float fc2, int32_t rate) {
  if (rate <= 0) return kSilent;
  const float fs = static_cast<float>(rate);
  const float ratio = fs / fc;
  // The analog one-pole gain at half the sample rate. With the cutoff exactly there, ratio is 2
  // and g1 about 0.707.
  const float g1 = static_cast<float>(2.0 / std::sqrt(static_cast<double>(ratio) * ratio + 4.0));
  const float rootG1 = std::sqrt(g1);
  // Written so that a NaN root gives 1/√2.
  const float gm = static_cast<float>(rootG1 > kInvSqrt2 ? static_cast<double>(rootG1) : kInvSqrt2);
  const double gm2 = static_cast<double>(gm) * gm;
  // The frequency at which the analog gain has fallen to gm; the next line warps it for the
  // bilinear transform.
  const float omegaM = static_cast<float>(kTwoPi * fc2 * std::sqrt(1.0 - gm2) / gm);
  const float bigOmegaM = static_cast<float>(std::tan(omegaM / (2.0 * fs)));
  const float underRoot = static_cast<float>((gm2 - static_cast<double>(g1) * g1) * (1.0 - gm2));
  const float oneMinusGm2 = static_cast<float>(1.0 - gm2);
  const float bigOmegaS = bigOmegaM * std::sqrt(underRoot) / oneMinusGm2;
  const float norm = 1.0f + bigOmegaS;
  // These weights give a gain of 1 at 0 Hz and of g1 at half the sample rate, whatever bigOmegaS
  // is.
  return {(g1 + bigOmegaS) / norm, (bigOmegaS - g1) / norm, 0.0f, (bigOmegaS - 1.0f) / norm, 0.0f};
}

// Gain of the analog second-order low-pass at the digital angle w.
float analogGainAt(float w, float theta, float qTheta) {
  // At w equal to theta the first term vanishes and the gain is Q.
  const float u = w / theta;
  const float v = w / qTheta;
  const double a = 1.0 - static_cast<double>(u) * u;
  const float sum = static_cast<float>(a * a + static_cast<double>(v) * v);
  return 1.0f / std::sqrt(sum);
}

// Second-order low-pass matched to the analog prototype's gain at half the
// sample rate and around the cutoff (Massberg).
Coeffs secondOrderMassberg(float fc, float q, int32_t rate) {
  if (rate <= 0) return kSilent;
  const float theta = thetaOf(fc, rate);
  const float qTheta = q * theta;
  const double piTerm = kPiSqrt2 / theta;
  const double t1 = 2.0 - piTerm * piTerm;
  const double t2 = kTwoPi / qTheta;
  // The same gain as analogGainAt at the angle π, with numerator and both inner terms doubled.
  const float g1 = 2.0f / std::sqrt(static_cast<float>(t1 * t1 + t2 * t2));
  const double q2 = static_cast<double>(q) * q;

  float bigOmegaS;
  // Only above 1/√2 does the analog response have a resonance peak, and the roots below need one.
  // For Q = 1 the peak gain gr is about 1.155 and lies at about 0.707 θ.
  if (static_cast<double>(q) > kInvSqrt2) {
    const float gr = static_cast<float>(2.0 * q2 / std::sqrt(4.0 * q2 - 1.0));
    const float inner = static_cast<float>(theta * std::sqrt(1.0 - 1.0 / (2.0 * q2)));
    const float bigOmegaR = static_cast<float>(std::tan(0.5 * inner));
    const double gr2 = static_cast<double>(gr) * gr;
    const double g12 = static_cast<double>(g1) * g1;
    bigOmegaS = static_cast<float>(bigOmegaR * std::pow((gr2 - g12) / (gr2 - 1.0), 0.25));
  } else {
    // Without a peak the match point is the angle where the analog gain equals √g1, found by
    // solving a quadratic in the squared frequency.
    const float bigA = static_cast<float>(4.0 / g1 + (1.0 - 4.0 * q2) / (q2 * q2));
    const float inner = static_cast<float>(static_cast<double>(std::sqrt(bigA)) + 2.0 - 1.0 / q2);
    const float omegaM = static_cast<float>(theta * std::sqrt(0.5 * inner));
    const float bigOmegaM = static_cast<float>(std::tan(omegaM / 2.0));
    const float bigOmegaSAlt =
        static_cast<float>(0.5 * theta * std::pow(1.0 - static_cast<double>(g1) * g1, 0.25));
    // Written so that a NaN alternative gives Ωm.
    bigOmegaS = bigOmegaSAlt < bigOmegaM ? bigOmegaSAlt : bigOmegaM;
  }

  const float rootG1 = std::sqrt(g1);
  // The pole and zero frequencies of the digital filter. The analog gains at these two angles are
  // the targets from which qp and qz are solved, so that the digital response passes through both.
  const float omegaP = 2.0f * std::atan(bigOmegaS);
  const float omegaZ = 2.0f * std::atan(bigOmegaS / rootG1);
  const double gp = analogGainAt(omegaP, theta, qTheta);
  const double gz = analogGainAt(omegaZ, theta, qTheta);
  const double gp2 = gp * gp;
  const double gz2 = gz * gz;
  const double g1d = g1;
  const double g1m1Sq = (g1d - 1.0) * (g1d - 1.0);
  const float qpNum = static_cast<float>(g1d * (gp2 - gz2));
  const float qpDen = static_cast<float>((g1d + gz2) * g1m1Sq);
  const float qp = std::sqrt(qpNum / qpDen);
  const float qzNum = static_cast<float>(g1d * g1d * (gp2 - gz2));
  const float qzDen = static_cast<float>(gz2 * (g1d + gp2) * g1m1Sq);
  const float qz = std::sqrt(qzNum / qzDen);

  const double s = static_cast<double>(bigOmegaS) * bigOmegaS;
  const double zeroTerm = static_cast<double>(rootG1) * bigOmegaS / qz;
  const double poleTerm = static_cast<double>(bigOmegaS) / qp;
  const float d = static_cast<float>(s + poleTerm + 1.0);
  // Adding the weights gives a gain of 1 at 0 Hz; alternating their signs gives g1 at half the
  // sample rate.
  return {static_cast<float>(s + zeroTerm + g1d) / d, static_cast<float>(2.0 * (s - g1d)) / d,
          static_cast<float>(s - zeroTerm + g1d) / d, static_cast<float>(2.0 * (s - 1.0)) / d,
          static_cast<float>(s - poleTerm + 1.0) / d};
}

// The gain at the centre is v, so +6 dB gives about 1.995. A cut swaps the roles of the
// polynomials and uses 1/v, which makes it the exact inverse of the boost by the same number of
// decibels, apart from rounding. At 0 dB b equals p and the filter passes its input unchanged.
Coeffs constQPeaking(float fc, float q, float gainDb, int32_t rate) {
  if (rate <= 0) return kSilent;
  const float k = static_cast<float>(std::tan(fc * kPi / rate));
  const float v = static_cast<float>(std::pow(10.0, gainDb / 20.0));
  const double k2 = static_cast<double>(k) * k;
  const float q1 = k / q;
  const float q2 = (k * v) / q;
  const float q3 = k / (v * q);
  const float p = static_cast<float>(1.0 + q1 + k2);
  const float pNeg = static_cast<float>(1.0 - q1 + k2);
  const float b = static_cast<float>(1.0 + q2 + k2);
  const float bNeg = static_cast<float>(1.0 - q2 + k2);
  const float r = static_cast<float>(1.0 + q3 + k2);
  const float rNeg = static_cast<float>(1.0 - q3 + k2);
  const float m = static_cast<float>(2.0 * (k2 - 1.0));
  if (gainDb >= 0.0f) return {b / p, m / p, bNeg / p, m / p, pNeg / p};
  // A cut, and also a NaN gain.
  return {p / r, m / r, pNeg / r, m / r, rNeg / r};
}

}  // namespace

// --- MultiFilter -----------------------------------------------------------

MultiFilter::MultiFilter() : IStereoFilter(20.0f, 1.0f) {}

// Q goes through flooredQ because the designs divide by it. The second calculation has to follow
// the assignment of filterType, as the first one still uses the previous type.
void MultiFilter::updateFromSettings(FilterSettings settings) {
  cutoff = settings.cutoff;
  Q = flooredQ(settings.Q);
  cutoffMod = settings.cutoffMod;
  calculateCoeffs();
  filterType = settings.filterType;
  calculateCoeffs();
}

void MultiFilter::calculateCoeffs() {
  left.c0 = 1.0f;
  left.d0 = 0.0f;
  switch (filterType) {
    case 1: calculateHPCoeffs(); break;
    case 2: calculateBPCoeffs(); break;
    case 3: calculateBSCoeffs(); break;
    // Type 0 and any unknown value give the low-pass.
    default: calculateLPCoeffs(); break;
  }
}

void MultiFilter::calculateLPCoeffs() { setCoeffs(lowPass(calculateCutoff(), Q, sampleRate)); }
void MultiFilter::calculateHPCoeffs() { setCoeffs(highPass(calculateCutoff(), Q, sampleRate)); }
void MultiFilter::calculateBPCoeffs() { setCoeffs(bandPass(calculateCutoff(), Q, sampleRate)); }
void MultiFilter::calculateBSCoeffs() { setCoeffs(bandStop(calculateCutoff(), Q, sampleRate)); }

// --- HighPassFilter --------------------------------------------------------

HighPassFilter::HighPassFilter() : IStereoFilter(22000.0f, 1.0f) { calculateCoeffs(); }

void HighPassFilter::calculateCoeffs() { calculateSecondOrderHPFCoeffs(); }

void HighPassFilter::calculateSecondOrderHPFCoeffs() {
  setCoeffs(highPass(calculateCutoff(), Q, sampleRate));
}

// --- LowPassFilter ---------------------------------------------------------

LowPassFilter::LowPassFilter() : IStereoFilter(22000.0f, 1.0f) { calculateCoeffs(); }

// Any filterDesign other than 1 or 2 falls back to the plain low-pass.
void LowPassFilter::calculateCoeffs() {
  if (filterDesign == 2) {
    calculateSecondOrderMassbergLPFCoeffs();
  } else if (filterDesign == 1) {
    calculateFirstOrderMassbergLPFCoeffs();
  } else {
    calculateClampedLPFCoeffs();
  }
}

void LowPassFilter::calculateClampedLPFCoeffs() { setCoeffs(lowPass(calculateCutoff(), Q, sampleRate)); }

// Q has no influence here, as a first-order filter has no resonance.
void LowPassFilter::calculateFirstOrderMassbergLPFCoeffs() {
  const float fc = calculateCutoff();
  setCoeffs(firstOrderMassberg(fc, calculateCutoff(), sampleRate));
}

void LowPassFilter::calculateSecondOrderMassbergLPFCoeffs() {
  setCoeffs(secondOrderMassberg(calculateCutoff(), Q, sampleRate));
}

// --- BandPassFilter, BandStopFilter ----------------------------------------

BandPassFilter::BandPassFilter() : IStereoFilter(1000.0f, 1.0f) { calculateCoeffs(); }

void BandPassFilter::calculateCoeffs() { calculateSecondOrderBPFCoeffs(); }

void BandPassFilter::calculateSecondOrderBPFCoeffs() {
  setCoeffs(bandPass(calculateCutoff(), Q, sampleRate));
}

// Inside a constructor the call reaches this class's own calculateCoeffs, even where the method is
// virtual.
BandStopFilter::BandStopFilter() : IStereoFilter(1000.0f, 1.0f) { calculateCoeffs(); }

void BandStopFilter::calculateCoeffs() { calculateSecondOrderBSFCoeffs(); }

void BandStopFilter::calculateSecondOrderBSFCoeffs() {
  setCoeffs(bandStop(calculateCutoff(), Q, sampleRate));
}

// --- PeakingFilter ---------------------------------------------------------

PeakingFilter::PeakingFilter() : AGainFilter(1000.0f, 1.0f) { calculateCoeffs(); }

void PeakingFilter::calculateCoeffs() { calculateConstQPeakingCoeffs(); }

// The gain in decibels is worked into the coefficients themselves, so a change of gain needs a new
// calculation just as a change of cutoff or Q does.
void PeakingFilter::calculateConstQPeakingCoeffs() {
  setPlainOutputWeights();
  setCoeffs(constQPeaking(calculateCutoff(), Q, gain, sampleRate));
}

