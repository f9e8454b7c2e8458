#pragma once
// The DSF sum written once over a vector of double lanes. Included only by
// the kernel files, each of which supplies `Lanes` for its instruction set
// (SSE2: 2 lanes, AVX2: 4) and is compiled for that set. Every helper is
// forced inline: no vector value crosses a call, so none is ever passed on
// the stack (GCC cannot align the stack for 32-byte vectors on Win64).
#include <cstdint>
#include <cstring>

#include "DSFSumKernel.h"

#if defined(__GNUC__)
#define QD_LANES_INLINE inline __attribute__((always_inline))
#else
#define QD_LANES_INLINE inline
#endif

namespace dsf_sum_lanes {

// One constant in each of up to four lanes.
struct alignas(32) Wide {
  double v[4];
  constexpr Wide(double x) : v{x, x, x, x} {}
};

// Every constant of the sums, whole vectors in memory. The kernels read them
// through a pointer the compiler cannot follow (constantsOutOfSight), taken
// anew for each stretch of code that uses them once each: GCC 12 otherwise
// builds every SSE2 constant from a scalar with a shuffle, or loads each
// once for several uses and keeps the copies on the stack, both of which
// cost more instructions than the arithmetic. Read from memory, each is an
// operand of the instruction that uses it.
struct Constants {
  Wide one{1.0}, threeHalves{1.5}, minusHalf{-0.5}, signBit{-0.0};
  Wide twoPi{6.283185307179586};
  // The kernels' reach: |angle| below this, so the reduction below stays exact.
  Wide reach{kDSFSumVectorReach};
  // Where the weights' square root estimate starts from a float.
  Wide weightsLimit{1.0e30};
  Wide formBelow{static_cast<double>(kDSFSumBelow)}, formTwoSided{static_cast<double>(kDSFSumTwoSided)};
  // The angle reduced by pi, r = x - k pi in [-pi/2, pi/2]: pi in two parts,
  // the first with 33 significant bits, so k times it is exact for
  // |k| < 2^20 (every angle within the reach) and r keeps the full precision
  // of a double.
  Wide inversePi{0.3183098861837907};
  Wide minusPiHigh{-3.1415926534682512}, minusPiLow{-1.2154201013012384e-10};
  // Adding and subtracting 1.5 * 2^52 rounds to an integer, which is then
  // the lowest bit of the sum (1.5 * 2^52 is even).
  Wide roundingShift{6755399441055744.0};
  // sin r = r + r^3 S(r^2), cos r = 1 + r^2 C(r^2) on [-pi/2, pi/2]: minimax
  // fits within 5e-14 (sine) and 8.2e-13 (cosine), far below what a float
  // result shows even after the Horner sums magnify them.
  Wide s5{1.5387432674630883e-10}, s4{-2.5028462314292981e-08}, s3{2.7556901453098496e-06},
      s2{-0.00019841266010905308}, s1{0.0083333333165181104}, s0{-0.16666666666402324};
  Wide c5{1.9919950994362092e-09}, c4{-2.7525660828765416e-07}, c3{2.480107016970631e-05},
      c2{-0.0013888884612300049}, c1{0.041666666503965874}, c0{-0.4999999999793841};
};
inline constexpr Constants kConstants{};

inline const Constants& constantsOutOfSight() {
  const Constants* k = &kConstants;
#if defined(__GNUC__)
  __asm__("" : "+r"(k));
#endif
  return *k;
}

// `after` ties the pointer to a value, so that neither its loads nor the
// pointer itself are merged with those for another value or lifted out of a
// loop.
template <class V>
QD_LANES_INLINE const Constants& constantsOutOfSight(const V& after) {
  const Constants* k = &kConstants;
#if defined(__GNUC__)
  __asm__("" : "+r"(k) : "x"(after));
#else
  (void)after;
#endif
  return *k;
}

// sin r and cos r for r in [-pi/2, pi/2].
template <class L>
QD_LANES_INLINE void sinCosReduced(const Constants& k, typename L::V r, typename L::V* s, typename L::V* c) {
  using V = typename L::V;
  const V z = L::mul(r, r);
  V ps = L::mulAdd(L::load(k.s5), z, L::load(k.s4));
  ps = L::mulAdd(ps, z, L::load(k.s3));
  ps = L::mulAdd(ps, z, L::load(k.s2));
  ps = L::mulAdd(ps, z, L::load(k.s1));
  ps = L::mulAdd(ps, z, L::load(k.s0));
  *s = L::mulAdd(L::mul(r, z), ps, r);
  V pc = L::mulAdd(L::load(k.c5), z, L::load(k.c4));
  pc = L::mulAdd(pc, z, L::load(k.c3));
  pc = L::mulAdd(pc, z, L::load(k.c2));
  pc = L::mulAdd(pc, z, L::load(k.c1));
  pc = L::mulAdd(pc, z, L::load(k.c0));
  *c = L::mulAdd(z, pc, L::load(k.one));
}

// sin x and cos x in every lane but for one sign they share: both are
// (-1)^k times those of the reduced angle, and `sign` holds (-1)^k as a sign
// bit for the caller to fold in where the two meet, one operation instead of
// two. The callers keep |x| below the reach.
template <class L>
QD_LANES_INLINE void sinCosUpToSign(typename L::V x, typename L::V* s, typename L::V* c, typename L::V* sign) {
  using V = typename L::V;
  const Constants& k = constantsOutOfSight(x);
  const V shifted = L::mulAdd(x, L::load(k.inversePi), L::load(k.roundingShift));
  const V n = L::sub(shifted, L::load(k.roundingShift));
  const V r = L::mulAdd(n, L::load(k.minusPiLow), L::mulAdd(n, L::load(k.minusPiHigh), x));
  *sign = L::lowBitAsSign(shifted);
  sinCosReduced<L>(k, r, s, c);
}

// 1 / sqrt(w) for 1 <= w < 1e30: a float estimate (within 3.7e-4) refined by
// two Newton steps in double to within 1e-13, where a division and a square
// root would hold the dividers some 13 cycles per vector.
template <class L>
QD_LANES_INLINE typename L::V inverseSqrt(const Constants& k, typename L::V w) {
  using V = typename L::V;
  const V minusHalfW = L::mul(w, L::load(k.minusHalf));
  V y = L::inverseSqrtEstimate(w);
  y = L::mul(y, L::mulAdd(L::mul(minusHalfW, y), y, L::load(k.threeHalves)));
  y = L::mul(y, L::mulAdd(L::mul(minusHalfW, y), y, L::load(k.threeHalves)));
  return y;
}

template <class L>
QD_LANES_INLINE typename L::V flipSign(const Constants& k, typename L::V mask, typename L::V a) {
  return L::exclusiveOr(a, L::bitAnd(mask, L::load(k.signBit)));
}

// The sines and cosines of `count` angles one vector at a time, for tests.
template <class L>
void sinCosOf(const double* x, int count, double* s, double* c) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  for (int i = 0; i < count; i += W) {
    double xs[W] = {}, ss[W], cs[W];
    for (int l = 0; l < W && i + l < count; ++l) xs[l] = x[i + l];
    V sv, cv, sign;
    sinCosUpToSign<L>(L::loadDoubles(xs), &sv, &cv, &sign);
    L::storeDoubles(ss, L::exclusiveOr(sv, sign));
    L::storeDoubles(cs, L::exclusiveOr(cv, sign));
    for (int l = 0; l < W && i + l < count; ++l) {
      s[i + l] = ss[l];
      c[i + l] = cs[l];
    }
  }
}

template <class L>
QD_LANES_INLINE bool allWithin(const Constants& k, typename L::V a, const Wide& bound) {
  return L::allLess(L::andNot(L::load(k.signBit), a), L::load(bound));
}

// U vectors of entries starting at i, side by side so their Horner chains
// overlap (each step waits on the previous one). `maxN` is the largest
// partial count among them; `uniform` says they all have it, so no lane
// needs masking. False when an angle lies beyond the reduction's reach; the
// caller then evaluates those entries another way.
template <class L, int U>
QD_LANES_INLINE bool sumVectors(const Constants& k, const DSFSumInputs& in, int i, float* out, int32_t maxN,
                                bool uniform) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  const V one = L::load(k.one);
  V zr[U], zi[U], nzi[U], a2[U], n[U];
  bool inReach = true;
  for (int u = 0; u < U; ++u) {
    const int e = i + u * W;
    // The angles exactly as the oscillator forms them: in double, rounded to float.
    const V beta = L::mul(L::loadFloats(in.modPhase + e), L::mul(L::loadFloats(in.modFreq + e), L::load(k.twoPi)));
    inReach = inReach && allWithin<L>(k, beta, k.reach);
    const V below = L::equal(L::loadInts(in.form + e), L::load(k.formBelow));
    const V a = L::loadFloats(in.a + e);
    n[u] = L::loadInts(in.n + e);
    V sinB, cosB, signB;
    sinCosUpToSign<L>(flipSign<L>(k, below, L::roundToFloat(beta)), &sinB, &cosB, &signB);
    // z = a e^(i beta), the sign of e^(i beta) carried by a.
    const V signedA = L::exclusiveOr(a, signB);
    zr[u] = L::mul(signedA, cosB);
    zi[u] = L::mul(signedA, sinB);
    nzi[u] = L::exclusiveOr(zi[u], L::load(k.signBit));
    a2[u] = L::mul(a, a);
  }

  // P = sum of z^k for k = 0..N by Horner's rule, and T = sum of a^2k, the
  // squared weights. A lane with fewer partials joins the loop late: until
  // then its z is 0 and its P stays 1.
  V pr[U], pi[U], t[U];
  for (int u = 0; u < U; ++u) {
    pr[u] = one;
    pi[u] = L::zero();
    t[u] = one;
  }
  if (uniform) {
    // All lanes alike: the sums taken two terms at a time, over w = z^2 and
    // b = a^4, which halves the chain. With N odd, P = (1 + z) Q and
    // T = (1 + a^2) U, where Q and U sum (N + 1) / 2 powers of w and b;
    // with N even, P = 1 + z (1 + z) Q and T = 1 + a^2 (1 + a^2) U over N / 2.
    const bool odd = (maxN & 1) != 0;
    const int32_t steps = odd ? (maxN - 1) / 2 : (maxN > 0 ? maxN / 2 - 1 : 0);
    V wr[U], wi[U], nwi[U], b[U], qr[U], qi[U], us[U];
    for (int u = 0; u < U; ++u) {
      wr[u] = L::mulAdd(zr[u], zr[u], L::mul(nzi[u], zi[u]));
      wi[u] = L::mul(L::add(zr[u], zr[u]), zi[u]);
      nwi[u] = L::exclusiveOr(wi[u], L::load(k.signBit));
      b[u] = L::mul(a2[u], a2[u]);
      qr[u] = one;
      qi[u] = L::zero();
      us[u] = one;
    }
    for (int32_t j = 0; j < steps; ++j) {
      for (int u = 0; u < U; ++u) {
        const V nextR = L::mulAdd(wr[u], qr[u], L::mulAdd(nwi[u], qi[u], one));
        qi[u] = L::mulAdd(wr[u], qi[u], L::mul(wi[u], qr[u]));
        qr[u] = nextR;
        us[u] = L::mulAdd(b[u], us[u], one);
      }
    }
    if (maxN > 0) {
      for (int u = 0; u < U; ++u) {
        // (1 + z) Q
        const V sr = L::add(zr[u], one);
        const V hr = L::mulAdd(sr, qr[u], L::mul(nzi[u], qi[u]));
        const V hi = L::mulAdd(sr, qi[u], L::mul(zi[u], qr[u]));
        const V weightsHead = L::mul(L::add(a2[u], one), us[u]);
        if (odd) {
          pr[u] = hr;
          pi[u] = hi;
          t[u] = weightsHead;
        } else {
          pr[u] = L::mulAdd(zr[u], hr, L::mulAdd(nzi[u], hi, one));
          pi[u] = L::mulAdd(zr[u], hi, L::mul(zi[u], hr));
          t[u] = L::mulAdd(a2[u], weightsHead, one);
        }
      }
    }
  } else {
    for (int32_t j = maxN - 1; j >= 0; --j) {
      const V step = L::set(static_cast<double>(j));
      for (int u = 0; u < U; ++u) {
        const V active = L::less(step, n[u]);
        const V zrj = L::bitAnd(active, zr[u]), zij = L::bitAnd(active, zi[u]);
        const V nextR = L::mulAdd(zrj, pr[u], L::mulAdd(L::bitAnd(active, nzi[u]), pi[u], one));
        pi[u] = L::mulAdd(zrj, pi[u], L::mul(zij, pr[u]));
        pr[u] = nextR;
        t[u] = L::mulAdd(L::bitAnd(active, a2[u]), t[u], one);
      }
    }
  }
  // The carrier's angle only now: nothing above needs it, and its sine and
  // cosine would only hold registers through the Horner chains.
  for (int u = 0; u < U; ++u) {
    const int e = i + u * W;
    const V theta = L::mul(L::loadFloats(in.carrierPhase + e), L::mul(L::loadFloats(in.carrierFreq + e), L::load(k.twoPi)));
    inReach = inReach && allWithin<L>(k, theta, k.reach);
    V sinT, cosT, signT;
    sinCosUpToSign<L>(L::roundToFloat(theta), &sinT, &cosT, &signT);
    const V twoSided = L::equal(L::loadInts(in.form + e), L::load(k.formTwoSided));
    // One-sided: Im(e^(i theta) P), weights T. Two-sided: the partial pairs
    // k and -k meet as sin(theta) 2 a^k cos(k beta): sin(theta) (2 Re P - 1),
    // weights 2T - 1. Both are linear in e^(i theta), so its sign goes to amp.
    const V oneSidedY = L::mulAdd(sinT, pr[u], L::mul(cosT, pi[u]));
    const V twoSidedY = L::mul(sinT, L::sub(L::add(pr[u], pr[u]), one));
    const V y = L::select(twoSided, twoSidedY, oneSidedY);
    const V weights = L::select(twoSided, L::sub(L::add(t[u], t[u]), one), t[u]);
    // The weights are at least 1; beyond a float's range the estimate below
    // cannot start, and the entries go the other way.
    inReach = inReach && L::allLess(weights, L::load(k.weightsLimit));
    const V amp = L::loadFloats(in.amp + e);
    const V result = L::mul(L::mul(L::exclusiveOr(amp, signT), y), inverseSqrt<L>(k, weights));
    // A silent entry is 0 without looking at the rest (which may be anything).
    L::storeFloats(out + e, L::select(L::equal(amp, L::zero()), L::zero(), result));
  }
  return inReach;
}

// The partial counts of `count` entries at i: their range, and whether
// Horner's rule takes them all.
inline bool countsWithinReach(const int32_t* n, int count, int32_t* maxN, bool* uniform) {
  int32_t hi = n[0], lo = n[0];
  for (int l = 1; l < count; ++l) {
    hi = n[l] > hi ? n[l] : hi;
    lo = n[l] < lo ? n[l] : lo;
  }
  *maxN = hi;
  *uniform = hi == lo;
  return lo >= 0 && hi <= kDSFSumMaxHornerPartials;
}

// Entries i..i+count-1 through U vectors, or one by one where the vectors
// cannot take them.
template <class L, int U>
QD_LANES_INLINE void sumRun(const Constants& k, const DSFSumInputs& in, int i, float* out) {
  constexpr int kEntries = U * L::kWidth;
  int32_t maxN;
  bool uniform;
  if (!countsWithinReach(in.n + i, kEntries, &maxN, &uniform) || !sumVectors<L, U>(k, in, i, out, maxN, uniform))
    for (int l = 0; l < kEntries; ++l) out[i + l] = dsfSumPortable(in, i + l);
}

template <class L>
QD_LANES_INLINE void evaluate(const DSFSumInputs& in, int count, float* out) {
  constexpr int W = L::kWidth;
  const Constants& k = constantsOutOfSight();
  // As many vectors side by side as the registers hold without spilling.
  constexpr int kRun = L::kSideBySide * W;
  int i = 0;
  for (; i + kRun <= count; i += kRun) sumRun<L, L::kSideBySide>(k, in, i, out);
  for (; i + W <= count; i += W) sumRun<L, 1>(k, in, i, out);
  if (i == count) return;
  // The last partial vector: copied into full lanes, the rest silent.
  float tc[W] = {}, tm[W] = {}, fc[W] = {}, fm[W] = {}, a[W] = {}, amp[W] = {}, res[W] = {};
  int32_t n[W] = {}, form[W] = {};
  const int rest = count - i;
  for (int l = 0; l < W; ++l) {
    const int from = i + (l < rest ? l : 0);
    tc[l] = in.carrierPhase[from];
    tm[l] = in.modPhase[from];
    fc[l] = in.carrierFreq[from];
    fm[l] = in.modFreq[from];
    a[l] = in.a[from];
    n[l] = in.n[from];
    amp[l] = l < rest ? in.amp[from] : 0.0f;
    form[l] = in.form[from];
  }
  const DSFSumInputs tail{tc, tm, fc, fm, a, n, amp, form};
  sumRun<L, 1>(k, tail, 0, res);
  for (int l = 0; l < rest; ++l) out[i + l] = res[l];
}

}  // namespace dsf_sum_lanes
