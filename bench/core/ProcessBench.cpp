// Host blocks through the core's routing: float conversion on the way out
// (replacing and accumulating) against the double path that copies nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "EffectDriver.h"

namespace {
// Times one of three processing entry points of a plug-in loaded through EffectDriver, after one
// note has been struck. Run does the loading, the note and the buffer allocation before the timed
// loop, and its mode picks the call: 0 replacing, 1 accumulating, 2 double.
template <class Sample>
struct Buffers {
  explicit Buffers(int frames) : l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames)) {
    // These pointers refer into the vectors, so resizing or copying a Buffers would leave them
    // wrong.
    ptrs[0] = l.data();
    ptrs[1] = r.data();
  }
  std::vector<Sample> l, r;
  Sample* ptrs[2];
};

void Run(benchmark::State& state, int mode) {
  const int frames = static_cast<int>(state.range(0));
  EffectDriver d;
  if (!d.Load(QD_TEST_PLUGIN)) {
    state.SkipWithError(d.Error().c_str());
    return;
  }
  d.Start(48000.0, frames);
  d.SendMidi({{0, 0x90, 60, 100}});
  AEffect* e = d.Effect();
  Buffers<float> f(frames);
  Buffers<double> db(frames);
  for (auto _ : state) {
    if (mode == 0) e->processReplacing(e, nullptr, f.ptrs, frames);
    else if (mode == 1) e->process(e, nullptr, f.ptrs, frames);
    else e->processDoubleReplacing(e, nullptr, db.ptrs, frames);
    // Makes the compiler treat the output as read, so its writes are not optimised away.
    benchmark::ClobberMemory();
  }
  // Counts frames, so the rate reads as frames per second.
  state.SetItemsProcessed(state.iterations() * frames);
}

void BM_ProcessReplacing(benchmark::State& s) { Run(s, 0); }
void BM_ProcessAccumulating(benchmark::State& s) { Run(s, 1); }
void BM_ProcessDoubleReplacing(benchmark::State& s) { Run(s, 2); }
}  // namespace

BENCHMARK(BM_ProcessReplacing)->Arg(64)->Arg(512)->Arg(4096);
BENCHMARK(BM_ProcessAccumulating)->Arg(512);
BENCHMARK(BM_ProcessDoubleReplacing)->Arg(64)->Arg(512)->Arg(4096);
