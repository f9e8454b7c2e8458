#pragma once
// The block forms of FastMath.h written once over vectors of double lanes.
// Included only by the files that supply `L` for their instruction set
// (FastMathEach.cpp: SSE2, two lanes; FastMathEachAVX2.cpp: four), each
// compiled for that set without fused operations, so every lane rounds as
// the single call does. Every helper is forced inline: no vector value
// crosses a call (GCC cannot align the stack for 32-byte vectors on Win64).
#include "FastMath.h"

#if defined(__GNUC__)
#define QD_FAST_MATH_INLINE inline __attribute__((always_inline))
#else
#define QD_FAST_MATH_INLINE inline
#endif

namespace fast_math::lanes {

// sinCos's arithmetic, the quadrant taken by selection; the cosine only
// where the caller asks for it.
template <class L, bool kWithCos>
QD_FAST_MATH_INLINE void sinCos(typename L::V v, typename L::V* s, typename L::V* c) {
  using V = typename L::V;
  const V shift = L::set(kRoundingShift);
  auto mulAdd = [](double k, V z, V p) { return L::add(L::set(k), L::mul(z, p)); };
  const V k = L::sub(L::add(L::mul(v, L::set(kTwoOverPi)), shift), shift);
  const V r = L::sub(L::sub(L::sub(v, L::mul(k, L::set(kHalfPiHigh))), L::mul(k, L::set(kHalfPiMid))),
                     L::mul(k, L::set(kHalfPiLow)));
  const V z = L::mul(r, r);
  // sinNearZero and cosNearZero, operation for operation.
  V ps = L::set(-1.0 / 1307674368000.0);
  ps = mulAdd(1.0 / 6227020800.0, z, ps);
  ps = mulAdd(-1.0 / 39916800.0, z, ps);
  ps = mulAdd(1.0 / 362880.0, z, ps);
  ps = mulAdd(-1.0 / 5040.0, z, ps);
  ps = mulAdd(1.0 / 120.0, z, ps);
  ps = mulAdd(-1.0 / 6.0, z, ps);
  const V sr = L::add(r, L::mul(L::mul(r, z), ps));
  V pc = L::set(1.0 / 20922789888000.0);
  pc = mulAdd(-1.0 / 87178291200.0, z, pc);
  pc = mulAdd(1.0 / 479001600.0, z, pc);
  pc = mulAdd(-1.0 / 3628800.0, z, pc);
  pc = mulAdd(1.0 / 40320.0, z, pc);
  pc = mulAdd(-1.0 / 720.0, z, pc);
  pc = mulAdd(1.0 / 24.0, z, pc);
  const V cr = L::add(L::sub(L::set(1.0), L::mul(L::set(0.5), z)), L::mul(L::mul(z, z), pc));
  // The sine: quadrants 1 and 3 take the cosine, 2 and 3 negate. The
  // cosine: 1 and 3 take the sine, 1 and 2 negate.
  const V negative = L::set(-0.0);
  const V odd = L::quadrantBit(k, 0, 1);
  *s = L::exclusiveOr(L::select(odd, cr, sr), L::bitAnd(L::quadrantBit(k, 0, 2), negative));
  if constexpr (kWithCos) *c = L::exclusiveOr(L::select(odd, sr, cr), L::bitAnd(L::quadrantBit(k, 1, 2), negative));
}

// exp2's arithmetic, 2^k built from k's bits by a shift.
template <class L>
QD_FAST_MATH_INLINE typename L::V exp2(typename L::V v) {
  using V = typename L::V;
  const V shift = L::set(kRoundingShift);
  auto mulAdd = [](V p, V t, double c) { return L::add(L::mul(p, t), L::set(c)); };
  const V k = L::sub(L::add(v, shift), shift);
  const V t = L::mul(L::sub(v, k), L::set(0.6931471805599453));
  V p = L::set(1.0 / 6227020800.0);
  p = mulAdd(p, t, 1.0 / 479001600.0);
  p = mulAdd(p, t, 1.0 / 39916800.0);
  p = mulAdd(p, t, 1.0 / 3628800.0);
  p = mulAdd(p, t, 1.0 / 362880.0);
  p = mulAdd(p, t, 1.0 / 40320.0);
  p = mulAdd(p, t, 1.0 / 5040.0);
  p = mulAdd(p, t, 1.0 / 720.0);
  p = mulAdd(p, t, 1.0 / 120.0);
  p = mulAdd(p, t, 1.0 / 24.0);
  p = mulAdd(p, t, 1.0 / 6.0);
  p = mulAdd(p, t, 0.5);
  p = mulAdd(p, t, 1.0);
  p = mulAdd(p, t, 1.0);
  // 2^52 + 1023: k + 1023 lands in the low bits of the mantissa.
  return L::mul(p, L::lowBitsAsExponent(L::add(k, L::set(4503599627371519.0))));
}

// Whether the reduction takes all W values from x.
template <int W>
QD_FAST_MATH_INLINE bool reducible(const double* x) {
  bool all = true;
  for (int l = 0; l < W; ++l) all = all && std::fabs(x[l]) < kMaxReducedArgument;
  return all;
}

// Whole vectors of values the reductions take; any other vector, and the
// tail, value by value through the single calls.
template <class L>
void sinEach(const double* x, int n, double* out) {
  constexpr int W = L::kWidth;
  int i = 0;
  for (; i + W <= n; i += W) {
    if (!reducible<W>(x + i)) {
      for (int l = 0; l < W; ++l) out[i + l] = fast_math::sin(x[i + l]);
      continue;
    }
    typename L::V s;
    sinCos<L, false>(L::load(x + i), &s, nullptr);
    L::store(out + i, s);
  }
  for (; i < n; ++i) out[i] = fast_math::sin(x[i]);
}

template <class L>
void sinCosEach(const double* x, int n, double* s, double* c) {
  constexpr int W = L::kWidth;
  int i = 0;
  for (; i + W <= n; i += W) {
    if (!reducible<W>(x + i)) {
      for (int l = 0; l < W; ++l) fast_math::sinCos(x[i + l], s + i + l, c + i + l);
      continue;
    }
    typename L::V sv, cv;
    sinCos<L, true>(L::load(x + i), &sv, &cv);
    L::store(s + i, sv);
    L::store(c + i, cv);
  }
  for (; i < n; ++i) fast_math::sinCos(x[i], s + i, c + i);
}

template <class L, class T>
void exp2Each(const T* x, int n, double* out) {
  constexpr int W = L::kWidth;
  int i = 0;
  for (; i + W <= n; i += W) {
    double v[W];
    bool inRange = true;
    for (int l = 0; l < W; ++l) {
      v[l] = x[i + l];
      inRange = inRange && v[l] > -1000.0 && v[l] < 1000.0;
    }
    if (!inRange) {
      for (int l = 0; l < W; ++l) out[i + l] = fast_math::exp2(v[l]);
      continue;
    }
    L::store(out + i, exp2<L>(L::load(v)));
  }
  for (; i < n; ++i) out[i] = fast_math::exp2(x[i]);
}

}  // namespace fast_math::lanes
