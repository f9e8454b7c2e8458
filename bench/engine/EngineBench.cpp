// Real-time cost of the DSF synthesizer: held notes at 44.1 kHz, with and
// without detune (second oscillator per voice) and LFOs, with the DSF sums on
// each vector kernel. Reports the real-time factor (seconds of audio per
// second of computing) and the time per voice-sample; and the kernels alone,
// per sum.
#include <benchmark/benchmark.h>

#include <cmath>

#include "DSFSumKernel.h"
#include "DSFSynth.h"
#include "DenormalFlush.h"
#include "PhaseLanes.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024;

// Strikes `voices` notes so that exactly that many voices sound: beyond 16
// the spare voices steal voice 0, which is then struck again.
void holdNotes(DSFSynth& synth, int voices) {
  double l, r;
  const int main = voices < 16 ? voices : 16;
  for (int i = 0; i < main; ++i) synth.beginAttack(40 + i, 100);
  for (int i = 0; i < 300; ++i) synth.process(&l, &r);
  if (voices > 16) {
    for (int i = 16; i < voices; ++i) synth.beginAttack(40 + i, 100);
    for (int i = 0; i < 300; ++i) synth.process(&l, &r);
    synth.beginAttack(40 + voices, 100);
  }
  for (int i = 0; i < 2000; ++i) synth.process(&l, &r);
}

template <DSFSumKernel K>
void sumsOn(const DSFSumInputs& in, int count, float* out) {
  evaluateDSFSumsWith(K, in, count, out);
}
template <DSFSumKernel K>
void runsOn(const DSFSumRunInputs& run, int count, float* out) {
  evaluateDSFSumRunWith(K, run, count, out);
}

// 0: the kernel chosen at start-up, 1: SSE2, 2: AVX2.
bool useKernel(benchmark::State& state, int which, DSFSynth* synth) {
  if (which == 2 && !dsfSumKernelAvailable(DSFSumKernel::kAVX2)) {
    state.SkipWithError("no AVX2 on this processor");
    return false;
  }
  if (which == 1) {
    synth->sumEvaluator = &sumsOn<DSFSumKernel::kSSE2>;
    synth->sumRunEvaluator = &runsOn<DSFSumKernel::kSSE2>;
  }
  if (which == 2) {
    synth->sumEvaluator = &sumsOn<DSFSumKernel::kAVX2>;
    synth->sumRunEvaluator = &runsOn<DSFSumKernel::kAVX2>;
  }
  return true;
}

void BM_DSFSynth(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool detune = state.range(1) != 0;
  const bool lfos = state.range(2) != 0;
  ScopedFlushDenormals flush;
  DSFSynth synth;
  if (!useKernel(state, static_cast<int>(state.range(3)), &synth)) return;
  if (detune) synth.settings.detuneCents = 12.0f;
  if (lfos) {
    synth.setLFOAmount(0, 0.3f);
    synth.setLFOAmount(1, 0.4f);
    synth.setLFOAmount(2, 0.5f);
    synth.setLFOAmount(3, 0.2f);
    synth.setLFOAmount(4, 0.7f);
  }
  synth.prepareForPlay(kRate);
  synth.delay.setDelay_mSec(250.0f);
  holdNotes(synth, voices);

  int sounding = 0;
  for (auto& v : synth.voices) sounding += v->ampEnv.isDone() ? 0 : 1;
  if (sounding != voices) state.SkipWithError("wrong number of sounding voices");

  double left[kBlock], right[kBlock];
  for (auto _ : state) {
    synth.processBuffers(left, right, kBlock);
    benchmark::DoNotOptimize(left[kBlock - 1]);
    benchmark::DoNotOptimize(right[kBlock - 1]);
  }
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["realtime_x"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
  state.counters["per_voice_sample"] =
      benchmark::Counter(frames * voices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DSFSynth)
    ->ArgNames({"voices", "detune", "lfos", "kernel"})
    ->ArgsProduct({{1, 16, 24}, {0, 1}, {0, 1}, {1, 2}})
    ->Unit(benchmark::kMicrosecond);

// The kernels alone over one block's worth of sums of 16 voices: 12
// partials, brightness gliding (the default sound); or, as under detune and
// LFOs, brightness and partial counts moving from frame to frame, so that
// some vectors mix counts.
void sumKernelOver(benchmark::State& state, bool varied) {
  const auto kernel = static_cast<DSFSumKernel>(state.range(0));
  if (!dsfSumKernelAvailable(kernel)) {
    state.SkipWithError("kernel not available on this processor");
    return;
  }
  constexpr int kSums = 16 * 64;
  static DSFSumBatch<kSums> batch;
  batch.clear();
  for (int i = 0; i < kSums; ++i) {
    const float f = 110.0f + 7.0f * static_cast<float>(i % 16);
    const float t = static_cast<float>(i / 16) / 44100.0f;
    const float a = varied ? 0.3f + 0.6f * static_cast<float>((i * 37) % 101) / 101.0f
                           : 0.5f + 0.0004f * static_cast<float>(i);
    const int32_t n = varied ? 9 + (i / 3) % 6 : 12;
    batch.add({t, t, f, varied ? 2.01f * f : f, a, n, 0.3f, kDSFSumAbove});
  }
  static float out[kSums];
  for (auto _ : state) {
    evaluateDSFSumsWith(kernel, batch.inputs(), kSums, out);
    benchmark::DoNotOptimize(out[kSums - 1]);
  }
  state.counters["per_sum"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSums,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(dsfSumKernelName(kernel));
}

void BM_DSFSumKernel(benchmark::State& state) { sumKernelOver(state, false); }
void BM_DSFSumKernelVaried(benchmark::State& state) { sumKernelOver(state, true); }

BENCHMARK(BM_DSFSumKernel)
    ->Arg(static_cast<int>(DSFSumKernel::kPortable))
    ->Arg(static_cast<int>(DSFSumKernel::kSSE2))
    ->Arg(static_cast<int>(DSFSumKernel::kAVX2));
BENCHMARK(BM_DSFSumKernelVaried)
    ->Arg(static_cast<int>(DSFSumKernel::kPortable))
    ->Arg(static_cast<int>(DSFSumKernel::kSSE2))
    ->Arg(static_cast<int>(DSFSumKernel::kAVX2));

// The phase steps of one 64-frame block: the carrier and modulator phases
// of 16 held voices (32 lanes), and those with the LFOs' and the voices'
// wave-sweep phases beside them (52), as a block of the default sound steps
// them.
void BM_PhaseLanes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  constexpr int kFrames = PhaseLanes::kMaxFrames;
  static PhaseLanes lanes;
  float phases[PhaseLanes::kMaxLanes], periods[PhaseLanes::kMaxLanes];
  for (int l = 0; l < count; ++l) {
    // Notes 40, 42, ... 70: both phases of a voice at its note's frequency.
    const double hz = 440.0 * std::exp2((40 + 2 * (l % 32 / 2) - 69) / 12.0);
    periods[l] = static_cast<float>(kRate / hz);
    phases[l] = 0.0f;
  }
  for (auto _ : state) {
    lanes.clear();
    for (int l = 0; l < count; ++l) lanes.addHeld(phases[l], static_cast<float>(kRate), periods[l]);
    lanes.run(kFrames);
    for (int l = 0; l < count; ++l) phases[l] = lanes.phase(l);
    benchmark::DoNotOptimize(phases[0]);
  }
  state.counters["per_lane_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * count * kFrames,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PhaseLanes)->Arg(32)->Arg(52);

}  // namespace
