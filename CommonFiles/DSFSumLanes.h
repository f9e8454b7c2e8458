#pragma once
// The DSF sum written once over a vector of double lanes. Included only by
// the kernel files, each of which supplies `Lanes` for its instruction set
// (SSE2: 2 lanes, AVX2: 4) and is compiled for that set. Every helper is
// forced inline: no vector value crosses a call, so none is ever passed on
// the stack (GCC cannot align the stack for 32-byte vectors on Win64).
#include <cstdint>
#include <cstring>

#include "DSFSumKernel.h"
#include "FastMath.h"

#if defined(__GNUC__)
#define QD_LANES_INLINE inline __attribute__((always_inline))
#else
#define QD_LANES_INLINE inline
#endif

namespace dsf_sum_lanes {

inline constexpr double kTwoPi = 6.283185307179586;

// sin x and cos x in every lane, by the same reduction and polynomials as
// fast_math::sinCos (the callers keep |x| below its bound).
template <class L>
QD_LANES_INLINE void sinCos(typename L::V x, typename L::V* s, typename L::V* c) {
  using V = typename L::V;
  const V k = L::sub(L::add(L::mul(x, L::set(fast_math::kTwoOverPi)), L::set(fast_math::kRoundingShift)),
                     L::set(fast_math::kRoundingShift));
  const V r = L::sub(L::sub(L::sub(x, L::mul(k, L::set(fast_math::kHalfPiHigh))), L::mul(k, L::set(fast_math::kHalfPiMid))),
                     L::mul(k, L::set(fast_math::kHalfPiLow)));
  const V z = L::mul(r, r);
  V ps = L::set(-1.0 / 1307674368000.0);
  ps = L::mulAdd(ps, z, L::set(1.0 / 6227020800.0));
  ps = L::mulAdd(ps, z, L::set(-1.0 / 39916800.0));
  ps = L::mulAdd(ps, z, L::set(1.0 / 362880.0));
  ps = L::mulAdd(ps, z, L::set(-1.0 / 5040.0));
  ps = L::mulAdd(ps, z, L::set(1.0 / 120.0));
  ps = L::mulAdd(ps, z, L::set(-1.0 / 6.0));
  const V sr = L::mulAdd(L::mul(r, z), ps, r);
  V pc = L::set(1.0 / 20922789888000.0);
  pc = L::mulAdd(pc, z, L::set(-1.0 / 87178291200.0));
  pc = L::mulAdd(pc, z, L::set(1.0 / 479001600.0));
  pc = L::mulAdd(pc, z, L::set(-1.0 / 3628800.0));
  pc = L::mulAdd(pc, z, L::set(1.0 / 40320.0));
  pc = L::mulAdd(pc, z, L::set(-1.0 / 720.0));
  pc = L::mulAdd(pc, z, L::set(1.0 / 24.0));
  const V cr = L::mulAdd(L::mul(z, z), pc, L::sub(L::set(1.0), L::mul(L::set(0.5), z)));
  // Quadrant q = k mod 4: odd quadrants exchange sine and cosine; the sine is
  // negated in quadrants 2 and 3, the cosine in 1 and 2.
  const V odd = L::quadrantBit(k, 1);
  const V high = L::quadrantBit(k, 2);
  const V s0 = L::select(odd, cr, sr);
  const V c0 = L::select(odd, sr, cr);
  *s = L::flipSign(high, s0);
  *c = L::flipSign(L::exclusiveOr(odd, high), c0);
}

// U vectors of entries starting at i, side by side so their Horner chains
// overlap (each step waits on the previous one). `maxN` is the largest
// partial count among them; `uniform` says they all have it, so no lane
// needs masking. False when an angle lies beyond the reduction's reach; the
// caller then evaluates those entries another way.
template <class L, int U>
QD_LANES_INLINE bool sumVectors(const DSFSumInputs& in, int i, float* out, int32_t maxN, bool uniform) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  const V one = L::set(1.0);
  const V twoPi = L::set(kTwoPi);
  const V reach = L::set(1.0e6);
  V sinT[U], cosT[U], zr[U], zi[U], nzi[U], a2[U], n[U], twoSided[U];
  bool inReach = true;
  for (int u = 0; u < U; ++u) {
    const int e = i + u * W;
    // The angles exactly as the oscillator forms them: in double, rounded to float.
    const V theta = L::mul(L::loadFloats(in.carrierPhase + e), L::mul(L::loadFloats(in.carrierFreq + e), twoPi));
    const V beta = L::mul(L::loadFloats(in.modPhase + e), L::mul(L::loadFloats(in.modFreq + e), twoPi));
    inReach = inReach && L::allLess(L::abs(theta), reach) && L::allLess(L::abs(beta), reach);
    const V form = L::loadInts(in.form + e);
    const V signedBeta = L::flipSign(L::equal(form, L::set(kDSFSumBelow)), L::roundToFloat(beta));
    twoSided[u] = L::equal(form, L::set(kDSFSumTwoSided));
    const V a = L::loadFloats(in.a + e);
    n[u] = L::loadInts(in.n + e);
    V sinB, cosB;
    sinCos<L>(L::roundToFloat(theta), &sinT[u], &cosT[u]);
    sinCos<L>(signedBeta, &sinB, &cosB);
    zr[u] = L::mul(a, cosB);
    zi[u] = L::mul(a, sinB);
    nzi[u] = L::neg(zi[u]);
    a2[u] = L::mul(a, a);
  }

  // P = sum of z^k for k = 0..N by Horner's rule, and T = sum of a^2k, the
  // squared weights. A lane with fewer partials joins the loop late: until
  // then its z is 0 and its P stays 1.
  V pr[U], pi[U], t[U];
  for (int u = 0; u < U; ++u) {
    pr[u] = one;
    pi[u] = L::set(0.0);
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
      nwi[u] = L::neg(wi[u]);
      b[u] = L::mul(a2[u], a2[u]);
      qr[u] = one;
      qi[u] = L::set(0.0);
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
  for (int u = 0; u < U; ++u) {
    const int e = i + u * W;
    // One-sided: Im(e^(i theta) P), weights T. Two-sided: the partial pairs
    // k and -k meet as sin(theta) 2 a^k cos(k beta): sin(theta) (2 Re P - 1),
    // weights 2T - 1.
    const V oneSidedY = L::mulAdd(sinT[u], pr[u], L::mul(cosT[u], pi[u]));
    const V twoSidedY = L::mul(sinT[u], L::sub(L::add(pr[u], pr[u]), one));
    const V y = L::select(twoSided[u], twoSidedY, oneSidedY);
    const V weights = L::select(twoSided[u], L::sub(L::add(t[u], t[u]), one), t[u]);
    const V amp = L::loadFloats(in.amp + e);
    const V result = L::div(L::mul(amp, y), L::sqrt(weights));
    // A silent entry is 0 without looking at the rest (which may be anything).
    L::storeFloats(out + e, L::select(L::equal(amp, L::set(0.0)), L::set(0.0), result));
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
QD_LANES_INLINE void sumRun(const DSFSumInputs& in, int i, float* out) {
  constexpr int kEntries = U * L::kWidth;
  int32_t maxN;
  bool uniform;
  if (!countsWithinReach(in.n + i, kEntries, &maxN, &uniform) || !sumVectors<L, U>(in, i, out, maxN, uniform))
    for (int l = 0; l < kEntries; ++l) out[i + l] = dsfSumPortable(in, i + l);
}

template <class L>
QD_LANES_INLINE void evaluate(const DSFSumInputs& in, int count, float* out) {
  constexpr int W = L::kWidth;
  // As many vectors side by side as the registers hold without spilling.
  constexpr int kRun = L::kSideBySide * W;
  int i = 0;
  for (; i + kRun <= count; i += kRun) sumRun<L, L::kSideBySide>(in, i, out);
  for (; i + W <= count; i += W) sumRun<L, 1>(in, i, out);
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
  sumRun<L, 1>(tail, 0, res);
  for (int l = 0; l < rest; ++l) out[i + l] = res[l];
}

}  // namespace dsf_sum_lanes
