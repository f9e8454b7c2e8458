// Real-time cost of the DSF synthesizer: held notes at 44.1 kHz, with and
// without detune (second oscillator per voice) and LFOs. Reports the
// real-time factor (seconds of audio per second of computing) and the time
// per voice-sample.
#include <benchmark/benchmark.h>

#include "DSFSynth.h"
#include "DenormalFlush.h"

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

void BM_DSFSynth(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const bool detune = state.range(1) != 0;
  const bool lfos = state.range(2) != 0;
  ScopedFlushDenormals flush;
  DSFSynth synth;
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
    ->ArgNames({"voices", "detune", "lfos"})
    ->ArgsProduct({{1, 16, 24}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
