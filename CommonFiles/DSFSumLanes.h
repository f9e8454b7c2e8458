#pragma once
// The DSF sum written once over a vector of double lanes. Included only by
// the kernel files, each of which supplies `Lanes` for its instruction set
// (SSE2: 2 lanes, AVX2: 4) and is compiled for that set. Every helper is
// forced inline: no vector value crosses a call, so none is ever passed on
// the stack (GCC cannot align the stack for 32-byte vectors on Win64).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "DSFSumKernel.h"
#include "VectorInline.h"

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
  Wide one{1.0}, signBit{-0.0};
  Wide twoPi{6.283185307179586};
  // The kernels' reach: |angle| below this, so the reduction below stays exact.
  Wide reach{kDSFSumVectorReach};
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
QD_VECTOR_INLINE const Constants& constantsOutOfSight(const V& after) {
  const Constants* k = &kConstants;
#if defined(__GNUC__)
  __asm__("" : "+r"(k) : "x"(after));
#else
  (void)after;
#endif
  return *k;
}

// sin r and cos r for r in [-pi/2, pi/2], U vectors side by side. The
// polynomials in pairs of terms (Estrin's scheme) rather than by Horner's
// rule: as many operations, but half the chain of dependent steps, which is
// what holds the kernels.
template <class L, int U>
QD_VECTOR_INLINE void sinCosReduced(const Constants& k, const typename L::V* r, typename L::V* s, typename L::V* c) {
  using V = typename L::V;
  V z[U], z2[U];
  for (int u = 0; u < U; ++u) {
    z[u] = L::mul(r[u], r[u]);
    z2[u] = L::mul(z[u], z[u]);
  }
  for (int u = 0; u < U; ++u) {
    const V s54 = L::mulAdd(L::load(k.s5), z[u], L::load(k.s4));
    const V s32 = L::mulAdd(L::load(k.s3), z[u], L::load(k.s2));
    const V s10 = L::mulAdd(L::load(k.s1), z[u], L::load(k.s0));
    s[u] = L::mulAdd(L::mul(r[u], z[u]), L::mulAdd(L::mulAdd(s54, z2[u], s32), z2[u], s10), r[u]);
  }
  for (int u = 0; u < U; ++u) {
    const V c54 = L::mulAdd(L::load(k.c5), z[u], L::load(k.c4));
    const V c32 = L::mulAdd(L::load(k.c3), z[u], L::load(k.c2));
    const V c10 = L::mulAdd(L::load(k.c1), z[u], L::load(k.c0));
    c[u] = L::mulAdd(z[u], L::mulAdd(L::mulAdd(c54, z2[u], c32), z2[u], c10), L::load(k.one));
  }
}

// sin x and cos x in every lane but for one sign they share: both are
// (-1)^k times those of the reduced angle, and `sign` holds (-1)^k as a sign
// bit for the caller to fold in where the two meet, one operation instead of
// two. The callers keep |x| below the reach.
template <class L, int U>
QD_VECTOR_INLINE void sinCosUpToSign(const typename L::V* x, typename L::V* s, typename L::V* c, typename L::V* sign) {
  using V = typename L::V;
  const Constants& k = constantsOutOfSight(x[0]);
  V r[U];
  for (int u = 0; u < U; ++u) {
    const V shifted = L::mulAdd(x[u], L::load(k.inversePi), L::load(k.roundingShift));
    const V n = L::sub(shifted, L::load(k.roundingShift));
    r[u] = L::mulAdd(n, L::load(k.minusPiLow), L::mulAdd(n, L::load(k.minusPiHigh), x[u]));
    sign[u] = L::lowBitAsSign(shifted);
  }
  sinCosReduced<L, U>(k, r, s, c);
}

template <class L>
QD_VECTOR_INLINE typename L::V flipSign(const Constants& k, typename L::V mask, typename L::V a) {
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
    const V xv = L::loadDoubles(xs);
    V sv, cv, sign;
    sinCosUpToSign<L, 1>(&xv, &sv, &cv, &sign);
    L::storeDoubles(ss, L::exclusiveOr(sv, sign));
    L::storeDoubles(cs, L::exclusiveOr(cv, sign));
    for (int l = 0; l < W && i + l < count; ++l) {
      s[i + l] = ss[l];
      c[i + l] = cs[l];
    }
  }
}

// Entries are summed a chunk at a time, in two passes over its vectors:
// the first forms both angles' sines and cosines and z = a e^(i beta), the
// second the Horner sums and the result. All the work for one vector is a
// single long chain of dependent steps, longer than the processor looks
// ahead; cut in two, with each pass's vectors independent of each other, it
// runs the chains of several vectors at once instead of waiting along one.
inline constexpr int kChunkVectors = 16;
// The first pass takes this many vectors side by side, their chains
// interleaved: it waits on the chains' latency rather than on the number of
// instructions, and more vectors than this spill more than they hide, even
// with SSE2's two-operand forms.
inline constexpr int kAngleVectors = 4;

// All ones in the lanes where |a| < bound.
template <class L>
QD_VECTOR_INLINE typename L::V within(const Constants& k, typename L::V a, const Wide& bound) {
  return L::less(L::andNot(L::load(k.signBit), a), L::load(bound));
}

// Where the passes read what is not per entry in a run: DSFSumInputs holds
// every field per entry; a RunView holds a run's frequencies, count and
// form once, and its levels once where they hold.
struct RunView : DSFSumRunInputs {
  // Each frequency times 2 pi, rounded as the vectors round it per entry.
  double carrierOmega, modOmega;
  int32_t counts[4];  // the run's count in each lane
};

QD_VECTOR_INLINE RunView viewOf(const DSFSumRunInputs& run) {
  const double twoPi = kConstants.twoPi.v[0];
  return {run, static_cast<double>(run.carrierFreq) * twoPi, static_cast<double>(run.modFreq) * twoPi,
          {run.n, run.n, run.n, run.n}};
}

// Both frequencies of the vector at e times 2 pi.
template <class L>
QD_VECTOR_INLINE void omegasOf(const Constants& k, const DSFSumInputs& in, int e, typename L::V* carrier,
                               typename L::V* mod) {
  *mod = L::mul(L::loadFloats(in.modFreq + e), L::load(k.twoPi));
  *carrier = L::mul(L::loadFloats(in.carrierFreq + e), L::load(k.twoPi));
}
template <class L>
QD_VECTOR_INLINE void omegasOf(const Constants&, const RunView& in, int, typename L::V* carrier, typename L::V* mod) {
  *mod = L::set(in.modOmega);
  *carrier = L::set(in.carrierOmega);
}

// All ones in the lanes of the vector at e whose form is `form`.
template <class L>
QD_VECTOR_INLINE typename L::V formIs(const DSFSumInputs& in, int e, const Wide& form) {
  return L::equal(L::loadInts(in.form + e), L::load(form));
}
template <class L>
QD_VECTOR_INLINE typename L::V formIs(const RunView& in, int, const Wide& form) {
  return L::equal(L::set(static_cast<double>(in.form)), L::load(form));
}

// A level (the brightness or the amplitude, `level` its field) of the W
// entries at e, and entry i's brightness.
template <class L>
QD_VECTOR_INLINE typename L::V levelAt(const DSFSumInputs&, const float* level, int e) {
  return L::loadFloats(level + e);
}
template <class L>
QD_VECTOR_INLINE typename L::V levelAt(const RunView& in, const float* level, int e) {
  return in.levelsHold ? L::set(static_cast<double>(level[0])) : L::loadFloats(level + e);
}
QD_VECTOR_INLINE float brightnessOf(const DSFSumInputs& in, int i) { return in.a[i]; }
QD_VECTOR_INLINE float brightnessOf(const RunView& in, int i) { return in.a[in.levelsHold ? 0 : i]; }

// The counts of the W entries at e.
QD_VECTOR_INLINE const int32_t* countsAt(const DSFSumInputs& in, int e) { return in.n + e; }
QD_VECTOR_INLINE const int32_t* countsAt(const RunView& in, int) { return in.counts; }

QD_VECTOR_INLINE float portableAt(const DSFSumInputs& in, int i) { return dsfSumPortable(in, i); }
QD_VECTOR_INLINE float portableAt(const RunView& in, int i) { return dsfSumPortableRun(in, i); }

// What the first pass hands the second for one vector of entries, side by
// side in memory, so that both passes reach all of it through one pointer.
// Aligned to 16 bytes, so that SSE2 arithmetic may take its values as
// operands, but no more: it lives on the stack, which GCC cannot align to 32
// bytes on Win64.
template <int W>
struct alignas(16) Between {
  double zr[W], zi[W], sinT[W], cosT[W], signedAmp[W];
};

// The angles of the vector at e exactly as the oscillator forms them, in
// double (to be rounded to float), and all ones in the lanes where both lie
// within the reduction's reach.
template <class L, class In>
QD_VECTOR_INLINE typename L::V anglesOf(const Constants& k, const In& in, int e, typename L::V* beta,
                                       typename L::V* theta) {
  typename L::V carrierOmega, modOmega;
  omegasOf<L>(k, in, e, &carrierOmega, &modOmega);
  *beta = L::mul(L::loadFloats(in.modPhase + e), modOmega);
  *theta = L::mul(L::loadFloats(in.carrierPhase + e), carrierOmega);
  return L::bitAnd(within<L>(k, *beta, k.reach), within<L>(k, *theta, k.reach));
}

// Whether both angles of every entry of the vector at e lie within reach.
template <class L, class In>
QD_VECTOR_INLINE bool inReach(const In& in, int e) {
  typename L::V beta, theta;
  return L::allTrue(anglesOf<L>(constantsOutOfSight(), in, e, &beta, &theta));
}

// The first pass for U vectors from e, side by side; `Above`: every entry's
// form is kDSFSumAbove. `reach` loses the lanes where an angle lies beyond
// the reduction's reach.
template <class L, int U, bool Above, class In>
QD_VECTOR_INLINE void formAngles(const In& in, int e, Between<L::kWidth>* to, typename L::V* reach) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  const Constants& k = constantsOutOfSight();
  V beta[U], theta[U], sinB[U], cosB[U], signB[U], s[U], c[U], signT[U];
  for (int u = 0; u < U; ++u) {
    const int f = e + u * W;
    *reach = L::bitAnd(*reach, anglesOf<L>(k, in, f, &beta[u], &theta[u]));
    beta[u] = L::roundToFloat(beta[u]);
    if (!Above) beta[u] = flipSign<L>(k, formIs<L>(in, f, k.formBelow), beta[u]);
    theta[u] = L::roundToFloat(theta[u]);
  }
  sinCosUpToSign<L, U>(beta, sinB, cosB, signB);
  sinCosUpToSign<L, U>(theta, s, c, signT);
  for (int u = 0; u < U; ++u) {
    const int f = e + u * W;
    // z = a e^(i beta), the sign of e^(i beta) carried by a; the result is
    // linear in e^(i theta), so its sign goes to amp.
    const V signedA = L::exclusiveOr(levelAt<L>(in, in.a, f), signB[u]);
    L::storeDoubles(to[u].zr, L::mul(signedA, cosB[u]));
    L::storeDoubles(to[u].zi, L::mul(signedA, sinB[u]));
    L::storeDoubles(to[u].sinT, s[u]);
    L::storeDoubles(to[u].cosT, c[u]);
    L::storeDoubles(to[u].signedAmp, L::exclusiveOr(levelAt<L>(in, in.amp, f), signT[u]));
  }
}

// The partial counts of W entries: the largest, and whether all are alike.
template <int W>
QD_VECTOR_INLINE void countsOf(const int32_t* n, int32_t* maxN, bool* uniform) {
  int32_t hi = n[0], lo = n[0];
  for (int l = 1; l < W; ++l) {
    hi = n[l] > hi ? n[l] : hi;
    lo = n[l] < lo ? n[l] : lo;
  }
  *maxN = hi;
  *uniform = hi == lo;
}

// Whether Horner's rule takes every count of the W entries at n.
template <int W>
QD_VECTOR_INLINE bool countsWithinReach(const int32_t* n) {
  bool all = true;
  for (int l = 0; l < W; ++l) all = all && n[l] >= 0 && n[l] <= kDSFSumMaxHornerPartials;
  return all;
}

// The second pass for the vector at e: P = sum of z^k for k = 0..N by
// Horner's rule and T = sum of a^2k, the squared weights, then the result.
// `sharedCount`: the count of every entry of the chunk, or -1 where they
// differ. `SharedRoot`: every entry of the chunk sums the partials above
// with that count and one brightness, so their weights are alike and
// invRoot is 1 / sqrt(T), formed once for the chunk. `Rest`: (N + 1) mod 4
// of the shared count where the caller knows it, else -1.
template <class L, bool Above, bool SharedRoot = false, int Rest = -1, class In>
QD_VECTOR_INLINE void sumPartials(const In& in, int e, int32_t sharedCount, const Between<L::kWidth>& from,
                                 float* out, double invRoot = 0.0) {
  using V = typename L::V;
  const Constants& k = constantsOutOfSight();
  const V one = L::load(k.one);
  const V zr = L::loadDoubles(from.zr), zi = L::loadDoubles(from.zi);
  const V nzi = L::exclusiveOr(zi, L::load(k.signBit));
  const V a = levelAt<L>(in, in.a, e);
  const V a2 = L::mul(a, a);
  int32_t maxN = sharedCount;
  bool uniform = true;
  if (sharedCount < 0) countsOf<L::kWidth>(countsAt(in, e), &maxN, &uniform);
  V pr = one, pi = L::zero(), t = one;
  if (uniform) {
    // All lanes alike: the sums taken four terms at a time. With N + 1 =
    // 4q + r, P = R + z^r C Q, where C = 1 + z + z^2 + z^3, Q sums q powers
    // of v = z^4 by Horner's rule (a quarter of the chain) and R the powers
    // of z below z^r; likewise T over b = a^2.
    const int32_t q = (maxN + 1) >> 2, r = Rest >= 0 ? Rest : (maxN + 1) & 3;
    const V z2r = L::mulSub(zr, zr, L::mul(zi, zi)), z2i = L::mul(L::add(zr, zr), zi);
    const V z3r = L::mulSub(z2r, zr, L::mul(z2i, zi)), z3i = L::mulAdd(z2r, zi, L::mul(z2i, zr));
    const V b = a2, b2 = L::mul(a2, a2), b3 = L::mul(b2, a2);
    V wr = L::zero(), wi = L::zero(), wt = L::zero();
    if (q > 0) {
      const V vr = L::mulSub(z2r, z2r, L::mul(z2i, z2i)), vi = L::mul(L::add(z2r, z2r), z2i);
      const V b4 = L::mul(b2, b2);
      V qr = one, qi = L::zero(), qt = one;
      if (q > 1) {
        qr = L::add(vr, one);
        qi = vi;
        qt = L::add(b4, one);
      }
      for (int32_t j = 2; j < q; ++j) {
        const V nextR = L::mulSub(vr, qr, L::mulSub(vi, qi, one));
        qi = L::mulAdd(vr, qi, L::mul(vi, qr));
        qr = nextR;
        qt = L::mulAdd(b4, qt, one);
      }
      const V cr = L::add(L::add(one, zr), L::add(z2r, z3r)), ci = L::add(zi, L::add(z2i, z3i));
      const V ct = L::add(L::add(one, b), L::add(b2, b3));
      wr = L::mulSub(cr, qr, L::mul(ci, qi));
      wi = L::mulAdd(cr, qi, L::mul(ci, qr));
      wt = L::mul(ct, qt);
    }
    if (r == 0) {
      pr = wr;
      pi = wi;
      t = wt;
    } else {
      // R and z^r for r = 1, 2, 3: 1 and z, 1 + z and z^2, 1 + z + z^2 and z^3.
      V rr = one, ri = L::zero(), rt = one, sr = zr, si = zi, st = b;
      if (r >= 2) {
        rr = L::add(one, zr);
        ri = zi;
        rt = L::add(one, b);
        sr = z2r;
        si = z2i;
        st = b2;
      }
      if (r == 3) {
        rr = L::add(rr, z2r);
        ri = L::add(ri, z2i);
        rt = L::add(rt, b2);
        sr = z3r;
        si = z3i;
        st = b3;
      }
      pr = L::add(rr, L::mulSub(sr, wr, L::mul(si, wi)));
      pi = L::add(ri, L::mulAdd(sr, wi, L::mul(si, wr)));
      t = L::mulAdd(st, wt, rt);
    }
  } else {
    // A lane with fewer partials joins the loop late: until then its z is 0
    // and its P stays 1.
    const V n = L::loadInts(countsAt(in, e));
    for (int32_t j = maxN - 1; j >= 0; --j) {
      const V active = L::less(L::set(static_cast<double>(j)), n);
      const V zrj = L::bitAnd(active, zr), zij = L::bitAnd(active, zi);
      const V nextR = L::mulAdd(zrj, pr, L::mulAdd(L::bitAnd(active, nzi), pi, one));
      pi = L::mulAdd(zrj, pi, L::mul(zij, pr));
      pr = nextR;
      t = L::mulAdd(L::bitAnd(active, a2), t, one);
    }
  }
  const V sinT = L::loadDoubles(from.sinT), cosT = L::loadDoubles(from.cosT);
  // One-sided: Im(e^(i theta) P), weights T. Two-sided: the partial pairs
  // k and -k meet as sin(theta) 2 a^k cos(k beta): sin(theta) (2 Re P - 1),
  // weights 2T - 1.
  V y = L::mulAdd(sinT, pr, L::mul(cosT, pi)), weights = t;
  if (!Above) {
    const V twoSided = formIs<L>(in, e, k.formTwoSided);
    y = L::select(twoSided, L::mul(sinT, L::sub(L::add(pr, pr), one)), y);
    weights = L::select(twoSided, L::sub(L::add(t, t), one), t);
  }
  const V amp = L::loadDoubles(from.signedAmp);
  // A square root and a division rather than an estimate of the inverse
  // root refined: fewer instructions on the chain that holds the kernels,
  // while the dividers have time to spare. Weights alike across the chunk
  // (a steady sound's) leave the weights, the root and the division out.
  V result;
  if constexpr (SharedRoot)
    result = L::mul(L::mul(amp, y), L::set(invRoot));
  else
    result = L::div(L::mul(amp, y), L::sqrt(weights));
  // A silent entry is 0 without looking at the rest (which may be anything).
  L::storeFloats(out + e, L::select(L::equal(amp, L::zero()), L::zero(), result));
}

// T = sum of a^2k for k = 0..n, the weights of a one-sided sum, by Horner's
// rule in double.
inline double weightsOf(float brightness, int32_t n) {
  const double a = brightness, a2 = a * a;
  double t = 1.0;
  for (int32_t j = 0; j < n; ++j) t = a2 * t + 1.0;
  return t;
}

// `vectors` vectors of entries from i, at most kChunkVectors: the two passes
// (the first kAngleVectors vectors at a time), then one by one those
// entries that the vectors cannot take. `Above` and `sharedCount` as for
// the passes.
template <class L, bool Above, class In>
QD_VECTOR_INLINE void sumChunkAs(const In& in, int i, int vectors, int32_t sharedCount, bool sameBrightness,
                                float* out) {
  constexpr int W = L::kWidth;
  Between<W> between[kChunkVectors];
  constexpr int U = kAngleVectors;
  // All ones while every angle of the chunk is within reach: the vectors
  // beyond it are rare, and found one by one only where there are any.
  typename L::V reach = L::equal(L::zero(), L::zero());
  int v = 0;
  for (; v + U <= vectors; v += U) formAngles<L, U, Above>(in, i + v * W, between + v, &reach);
  for (; v < vectors; ++v) formAngles<L, 1, Above>(in, i + v * W, between + v, &reach);
  uint32_t aside = 0;  // a bit for each vector that goes the other way
  if (!L::allTrue(reach))
    for (v = 0; v < vectors; ++v) aside |= inReach<L>(in, i + v * W) ? 0u : 1u << v;
  if (aside == 0 && sharedCount >= 0) {
    // Every vector in reach, every count within Horner's: nothing to look
    // at vector by vector.
    if (Above && sameBrightness) {
      // The count's steps are the chunk's, so its rest modulo 4 is taken
      // out of the vectors' loop.
      const double invRoot = 1.0 / std::sqrt(weightsOf(brightnessOf(in, i), sharedCount));
      auto vectorsWithRest = [&](auto rest) QD_VECTOR_LAMBDA {
        for (int u = 0; u < vectors; ++u)
          sumPartials<L, Above, true, decltype(rest)::value>(in, i + u * W, sharedCount, between[u], out, invRoot);
      };
      switch ((sharedCount + 1) & 3) {
        case 0: vectorsWithRest(std::integral_constant<int, 0>{}); break;
        case 1: vectorsWithRest(std::integral_constant<int, 1>{}); break;
        case 2: vectorsWithRest(std::integral_constant<int, 2>{}); break;
        default: vectorsWithRest(std::integral_constant<int, 3>{}); break;
      }
      return;
    }
    for (v = 0; v < vectors; ++v) sumPartials<L, Above>(in, i + v * W, sharedCount, between[v], out);
    return;
  }
  for (v = 0; v < vectors; ++v) {
    const int e = i + v * W;
    if ((aside & (1u << v)) || (sharedCount < 0 && !countsWithinReach<W>(countsAt(in, e))))
      aside |= 1u << v;
    else
      sumPartials<L, Above>(in, e, sharedCount, between[v], out);
  }
  for (v = 0; v < vectors; ++v)
    if (aside & (1u << v))
      for (int l = 0; l < W; ++l) out[i + v * W + l] = portableAt(in, i + v * W + l);
}

// The chunk's forms and counts looked at once for all its vectors: where
// every entry sums the partials above with one count, as a steady sound's
// do, the passes leave out the other forms and the checks of each vector's
// counts.
template <class L>
QD_VECTOR_INLINE void sumChunk(const DSFSumInputs& in, int i, int vectors, float* out) {
  const int end = i + vectors * L::kWidth;
  int32_t lo = in.n[i], hi = in.n[i], forms = 0, otherBrightness = 0;
  const float a = in.a[i];
  // Without branches, so the look takes vector lanes.
  for (int l = i; l < end; ++l) {
    lo = in.n[l] < lo ? in.n[l] : lo;
    hi = in.n[l] > hi ? in.n[l] : hi;
    forms |= in.form[l];
    otherBrightness |= in.a[l] != a;
  }
  const bool sameBrightness = otherBrightness == 0;
  const int32_t sharedCount = lo == hi && lo >= 0 && lo <= kDSFSumMaxHornerPartials ? lo : -1;
  static_assert(kDSFSumAbove == 0, "the forms are told apart by their bits");
  if (forms == 0)
    sumChunkAs<L, true>(in, i, vectors, sharedCount, sameBrightness, out);
  else
    sumChunkAs<L, false>(in, i, vectors, sharedCount, sameBrightness, out);
}

// A run's chunk: its count and form are the run's, and only levels that
// may move are looked at entry by entry.
template <class L>
QD_VECTOR_INLINE void sumChunk(const RunView& in, int i, int vectors, float* out) {
  const int end = i + vectors * L::kWidth;
  int32_t otherBrightness = 0;
  const float a = in.a[in.levelsHold ? 0 : i];
  if (!in.levelsHold)
    for (int l = i; l < end; ++l) otherBrightness |= in.a[l] != a;
  const bool sameBrightness = otherBrightness == 0;
  const int32_t sharedCount = in.n >= 0 && in.n <= kDSFSumMaxHornerPartials ? in.n : -1;
  if (in.form == kDSFSumAbove)
    sumChunkAs<L, true>(in, i, vectors, sharedCount, sameBrightness, out);
  else
    sumChunkAs<L, false>(in, i, vectors, sharedCount, sameBrightness, out);
}

template <class L>
QD_VECTOR_INLINE void evaluate(const DSFSumInputs& in, int count, float* out) {
  constexpr int W = L::kWidth;
  const int vectors = count / W;
  for (int v = 0; v < vectors; v += kChunkVectors)
    sumChunk<L>(in, v * W, vectors - v < kChunkVectors ? vectors - v : kChunkVectors, out);
  const int i = vectors * W;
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
  sumChunk<L>(tail, 0, 1, res);
  for (int l = 0; l < rest; ++l) out[i + l] = res[l];
}

// A run, chunk by chunk as a batch of the same entries would be.
template <class L>
QD_VECTOR_INLINE void evaluateRun(const DSFSumRunInputs& run, int count, float* out) {
  constexpr int W = L::kWidth;
  const RunView in = viewOf(run);
  const int vectors = count / W;
  for (int v = 0; v < vectors; v += kChunkVectors)
    sumChunk<L>(in, v * W, vectors - v < kChunkVectors ? vectors - v : kChunkVectors, out);
  const int i = vectors * W;
  if (i == count) return;
  // The last partial vector, as evaluate takes it.
  float tc[W] = {}, tm[W] = {}, a[W] = {}, amp[W] = {}, res[W] = {};
  const int rest = count - i;
  for (int l = 0; l < W; ++l) {
    const int from = i + (l < rest ? l : 0), level = run.levelsHold ? 0 : from;
    tc[l] = run.carrierPhase[from];
    tm[l] = run.modPhase[from];
    a[l] = run.a[level];
    amp[l] = l < rest ? run.amp[level] : 0.0f;
  }
  RunView tail = in;
  tail.carrierPhase = tc;
  tail.modPhase = tm;
  tail.a = a;
  tail.amp = amp;
  tail.levelsHold = false;
  sumChunk<L>(tail, 0, 1, res);
  for (int l = 0; l < rest; ++l) out[i + l] = res[l];
}

}  // namespace dsf_sum_lanes
