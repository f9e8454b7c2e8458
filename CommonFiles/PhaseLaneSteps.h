#pragma once
// PhaseLanes' steps written once over vectors of float lanes. Included only
// by the files that supply `L` for their instruction set (PhaseLanes.cpp:
// SSE2, four lanes; PhaseLanesAVX2.cpp: eight), each compiled for that set.
// Every helper is forced inline: no vector value crosses a call, so none is
// ever passed on the stack (GCC cannot align the stack for 32-byte vectors
// on Win64).
#include <type_traits>

#include "PhaseLanes.h"
#include "VectorInline.h"

namespace phase_lanes {

// incPhaseByPeriod on every lane: the same float operations in the same order.
template <class L>
QD_VECTOR_INLINE typename L::V step(typename L::V phase, typename L::V rate, typename L::V period) {
  using V = typename L::V;
  V samples = L::add(L::mul(phase, rate), L::one());
  const V wrapped = L::atLeast(samples, period);
  // A wrap comes once a period: the division it takes only then.
  if (L::any(wrapped)) {
    const V periods = L::truncate(L::div(samples, period));
    samples = L::select(wrapped, L::sub(samples, L::mul(periods, period)), samples);
  }
  return L::div(samples, rate);
}

}  // namespace phase_lanes

template <class L>
void PhaseLanes::runWide(int frames) {
  using V = typename L::V;
  constexpr int W = L::kWidth;
  bool vectorHeld[kMaxLanes / W];
  const int vectors = prepareRun(frames, W, vectorHeld);
  // Four frames of U vectors from v0 at a time: the four phases each lane
  // saw go out as one row of its history. Each step is a chain of
  // dependent operations, the division most of it: two vectors' chains
  // side by side overlap instead of waiting in turn.
  auto fourFrames = [&](auto sideBySide, int v0, int f) QD_VECTOR_LAMBDA {
    constexpr int U = decltype(sideBySide)::value;
    V rate[U], p[U][4], h[U][5];
    for (int u = 0; u < U; ++u) {
      const int l0 = (v0 + u) * W;
      rate[u] = L::load(rate_ + l0);
      if (vectorHeld[v0 + u])
        p[u][0] = p[u][1] = p[u][2] = p[u][3] = L::load(heldPeriod_ + l0);
      else
        L::fourFramesOfRows(period_, l0, f, p[u]);
      h[u][0] = L::load(phase_ + l0);
    }
    for (int k = 0; k < 4; ++k)
      for (int u = 0; u < U; ++u) h[u][k + 1] = phase_lanes::step<L>(h[u][k], rate[u], p[u][k]);
    for (int u = 0; u < U; ++u) {
      const int l0 = (v0 + u) * W;
      L::store(phase_ + l0, h[u][4]);
      L::storeFourFramesAsRows(h[u], history_, l0, f);
    }
  };
  int f = 0;
  for (; f + 4 <= frames; f += 4) {
    int v = 0;
    for (; v + 2 <= vectors; v += 2) fourFrames(std::integral_constant<int, 2>{}, v, f);
    if (v < vectors) fourFrames(std::integral_constant<int, 1>{}, v, f);
  }
  for (; f < frames; ++f) {
    for (int v = 0; v < vectors; ++v) {
      const int l0 = v * W;
      alignas(32) float period[W];
      for (int l = 0; l < W; ++l) {
        history_[l0 + l][f] = phase_[l0 + l];
        period[l] = vectorHeld[v] ? heldPeriod_[l0 + l] : period_[l0 + l][f];
      }
      L::store(phase_ + l0, phase_lanes::step<L>(L::load(phase_ + l0), L::load(rate_ + l0), L::load(period)));
    }
  }
}
