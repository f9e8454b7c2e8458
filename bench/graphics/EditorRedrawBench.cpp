// Redraw passes of a representative editor (background, full-size additive
// gradient, 30 antialiased round-rectangle outlines, 60 short texts, 800
// line segments): a full pass at the two common editor sizes and a pass over
// one 410 x 234 rectangle, as a redraw tick after a single control changed.

#include <benchmark/benchmark.h>

#include "DemoEditor.h"
#include "GraphicsTestPlugin.h"

namespace {

void RunPasses(benchmark::State& state, int w, int h, IRECT pass) {
  GraphicsTestPlugin plug(BuildDemoEditor, w, h);
  IGraphicsHeadless* g = plug.Editor();
  g->RedrawAll();  // fonts made, caches warm
  for (auto _ : state) {
    IRECT r = pass;
    benchmark::DoNotOptimize(g->Draw(&r));
    benchmark::DoNotOptimize(g->GetBits());
  }
  state.counters["pixels"] = static_cast<double>(pass.W()) * pass.H();
}

void BM_FullRedraw900x720(benchmark::State& state) { RunPasses(state, 900, 720, IRECT(0, 0, 900, 720)); }
void BM_FullRedraw1800x1440(benchmark::State& state) { RunPasses(state, 1800, 1440, IRECT(0, 0, 1800, 1440)); }
void BM_Redraw410x234(benchmark::State& state) { RunPasses(state, 900, 720, IRECT(245, 243, 655, 477)); }

BENCHMARK(BM_FullRedraw900x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedraw1800x1440)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw410x234)->Unit(benchmark::kMillisecond);

}  // namespace
