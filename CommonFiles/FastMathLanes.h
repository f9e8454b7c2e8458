#pragma once
// The block forms of FastMath.h written once over vectors of double lanes.
// Included only by the files that supply `L` for their instruction set
// (FastMathEach.cpp: SSE2, two lanes; FastMathEachAVX2.cpp: four), each
// compiled for that set without fused operations, so every lane rounds as
// the single call does. Every helper is forced inline: no vector value
// crosses a call (GCC cannot align the stack for 32-byte vectors on Win64).
#include "FastMath.h"
#include "VectorInline.h"

namespace fast_math::lanes {

// sinCos's arithmetic on U vectors side by side (their chains of dependent
// steps overlap), the quadrant taken by selection; the cosine only where the
// caller asks for it.
template <class L, int U, bool kWithCos>
QD_VECTOR_INLINE void sinCos(const typename L::V* v, typename L::V* s, typename L::V* c) {
  using V = typename L::V;
  const V shift = L::set(kRoundingShift);
  V k[U], r[U], z[U], ps[U], pc[U];
  for (int u = 0; u < U; ++u) {
    k[u] = L::sub(L::add(L::mul(v[u], L::set(kTwoOverPi)), shift), shift);
    r[u] = L::sub(L::sub(L::sub(v[u], L::mul(k[u], L::set(kHalfPiHigh))), L::mul(k[u], L::set(kHalfPiMid))),
                  L::mul(k[u], L::set(kHalfPiLow)));
    z[u] = L::mul(r[u], r[u]);
    ps[u] = L::set(-1.0 / 1307674368000.0);
    pc[u] = L::set(1.0 / 20922789888000.0);
  }
  // sinNearZero and cosNearZero, operation for operation.
  constexpr double kSin[] = {1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0,
                             -1.0 / 6.0};
  constexpr double kCos[] = {-1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0, -1.0 / 720.0,
                             1.0 / 24.0};
  for (int j = 0; j < 6; ++j)
    for (int u = 0; u < U; ++u) {
      ps[u] = L::add(L::set(kSin[j]), L::mul(z[u], ps[u]));
      pc[u] = L::add(L::set(kCos[j]), L::mul(z[u], pc[u]));
    }
  const V negative = L::set(-0.0);
  for (int u = 0; u < U; ++u) {
    const V sr = L::add(r[u], L::mul(L::mul(r[u], z[u]), ps[u]));
    const V cr = L::add(L::sub(L::set(1.0), L::mul(L::set(0.5), z[u])), L::mul(L::mul(z[u], z[u]), pc[u]));
    // The sine: quadrants 1 and 3 take the cosine, 2 and 3 negate. The
    // cosine: 1 and 3 take the sine, 1 and 2 negate.
    const V odd = L::quadrantBit(k[u], 0, 1);
    s[u] = L::exclusiveOr(L::select(odd, cr, sr), L::bitAnd(L::quadrantBit(k[u], 0, 2), negative));
    if constexpr (kWithCos)
      c[u] = L::exclusiveOr(L::select(odd, sr, cr), L::bitAnd(L::quadrantBit(k[u], 1, 2), negative));
  }
}

// exp2's arithmetic on U vectors side by side, 2^k built from k's bits by a
// shift.
template <class L, int U>
QD_VECTOR_INLINE void exp2(const typename L::V* v, typename L::V* out) {
  using V = typename L::V;
  const V shift = L::set(kRoundingShift);
  V k[U], t[U], p[U];
  for (int u = 0; u < U; ++u) {
    k[u] = L::sub(L::add(v[u], shift), shift);
    t[u] = L::mul(L::sub(v[u], k[u]), L::set(0.6931471805599453));
    p[u] = L::set(1.0 / 6227020800.0);
  }
  constexpr double kTerms[] = {1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0,
                               1.0 / 40320.0,     1.0 / 5040.0,     1.0 / 720.0,     1.0 / 120.0,
                               1.0 / 24.0,        1.0 / 6.0,        0.5,             1.0,
                               1.0};
  for (double term : kTerms)
    for (int u = 0; u < U; ++u) p[u] = L::add(L::mul(p[u], t[u]), L::set(term));
  // 2^52 + 1023: k + 1023 lands in the low bits of the mantissa.
  for (int u = 0; u < U; ++u) out[u] = L::mul(p[u], L::lowBitsAsExponent(L::add(k[u], L::set(4503599627371519.0))));
}

// Whether the reduction takes all `count` values from x.
QD_VECTOR_INLINE bool reducible(const double* x, int count) {
  bool all = true;
  for (int l = 0; l < count; ++l) all = all && std::fabs(x[l]) < kMaxReducedArgument;
  return all;
}

// The block forms: U vectors at a time from i as long as they fit, where
// every value is one the vector arithmetic takes, else value by value
// through the single calls; each returns where it stopped. Two vectors at a
// time, then one, then the tail value by value.
template <class L, int U>
QD_VECTOR_INLINE int sinesFrom(int i, const double* x, int n, double* out) {
  constexpr int N = U * L::kWidth;
  for (; i + N <= n; i += N) {
    if (!reducible(x + i, N)) {
      for (int l = 0; l < N; ++l) out[i + l] = fast_math::sin(x[i + l]);
      continue;
    }
    typename L::V v[U], s[U];
    for (int u = 0; u < U; ++u) v[u] = L::load(x + i + u * L::kWidth);
    sinCos<L, U, false>(v, s, nullptr);
    for (int u = 0; u < U; ++u) L::store(out + i + u * L::kWidth, s[u]);
  }
  return i;
}

template <class L>
void sinEach(const double* x, int n, double* out) {
  int i = sinesFrom<L, 1>(sinesFrom<L, 2>(0, x, n, out), x, n, out);
  for (; i < n; ++i) out[i] = fast_math::sin(x[i]);
}

template <class L, int U>
QD_VECTOR_INLINE int sinCosFrom(int i, const double* x, int n, double* s, double* c) {
  constexpr int N = U * L::kWidth;
  for (; i + N <= n; i += N) {
    if (!reducible(x + i, N)) {
      for (int l = 0; l < N; ++l) fast_math::sinCos(x[i + l], s + i + l, c + i + l);
      continue;
    }
    typename L::V v[U], sv[U], cv[U];
    for (int u = 0; u < U; ++u) v[u] = L::load(x + i + u * L::kWidth);
    sinCos<L, U, true>(v, sv, cv);
    for (int u = 0; u < U; ++u) {
      L::store(s + i + u * L::kWidth, sv[u]);
      L::store(c + i + u * L::kWidth, cv[u]);
    }
  }
  return i;
}

template <class L>
void sinCosEach(const double* x, int n, double* s, double* c) {
  int i = sinCosFrom<L, 1>(sinCosFrom<L, 2>(0, x, n, s, c), x, n, s, c);
  for (; i < n; ++i) fast_math::sinCos(x[i], s + i, c + i);
}

template <class L, int U, class T>
QD_VECTOR_INLINE int powersFrom(int i, const T* x, int n, double* out) {
  constexpr int N = U * L::kWidth;
  for (; i + N <= n; i += N) {
    double v[N];
    bool inRange = true;
    for (int l = 0; l < N; ++l) {
      v[l] = x[i + l];
      inRange = inRange && v[l] > -1000.0 && v[l] < 1000.0;
    }
    if (!inRange) {
      for (int l = 0; l < N; ++l) out[i + l] = fast_math::exp2(v[l]);
      continue;
    }
    typename L::V in[U], result[U];
    for (int u = 0; u < U; ++u) in[u] = L::load(v + u * L::kWidth);
    exp2<L, U>(in, result);
    for (int u = 0; u < U; ++u) L::store(out + i + u * L::kWidth, result[u]);
  }
  return i;
}

template <class L, class T>
void exp2Each(const T* x, int n, double* out) {
  int i = powersFrom<L, 1>(powersFrom<L, 2>(0, x, n, out), x, n, out);
  for (; i < n; ++i) out[i] = fast_math::exp2(x[i]);
}

}  // namespace fast_math::lanes
