// The whole instrument as a host drives it: 512-frame blocks through the
// float replacing entry with a held chord. Reported as a real-time factor
// (seconds of audio rendered per second of processing).
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "QuillotoneDemo.h"
#include "VSTEntry.h"

namespace {

VstIntPtr SilentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

void BM_InstrumentBlock(benchmark::State& state) {
  const int preset = static_cast<int>(state.range(0));
  const int voices = static_cast<int>(state.range(1));
  const bool modulated = state.range(2) != 0;
  constexpr int kBlock = 512;
  constexpr double kRate = 44100.0;
  IPluginVST* plug = MakePlug(IPluginInstanceInfo{&SilentHost});
  AEffect* e = plug->GetAEffect();
  e->dispatcher(e, effOpen, 0, 0, nullptr, 0.0f);
  e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, static_cast<float>(kRate));
  e->dispatcher(e, effSetBlockSize, 0, kBlock, nullptr, 0.0f);
  e->dispatcher(e, effMainsChanged, 0, 1, nullptr, 0.0f);
  e->dispatcher(e, effSetProgram, 0, preset, nullptr, 0.0f);
  if (modulated) {
    // Unison 10 cents and all five LFOs (tremolo, timbre sweep, wave sweep,
    // vibrato, panorama) at 20..70 %.
    e->setParameter(e, 29, 0.8f);
    for (auto [index, amount] : {std::pair{5, 0.3f}, {13, 0.4f}, {17, 0.5f}, {20, 0.2f}, {23, 0.7f}})
      e->setParameter(e, index, amount);
  }

  std::vector<VstMidiEvent> notes(static_cast<size_t>(voices));
  std::vector<uint8_t> list(sizeof(VstEvents) + sizeof(VstEvent*) * (notes.size() + 2));
  VstEvents* events = reinterpret_cast<VstEvents*>(list.data());
  events->numEvents = voices;
  for (int i = 0; i < voices; ++i) {
    VstMidiEvent& n = notes[static_cast<size_t>(i)];
    n = VstMidiEvent{};
    n.type = kVstMidiType;
    n.byteSize = sizeof(n);
    n.midiData[0] = static_cast<char>(0x90);
    n.midiData[1] = static_cast<char>(40 + 3 * i);
    n.midiData[2] = 100;
    events->events[i] = reinterpret_cast<VstEvent*>(&n);
  }
  e->dispatcher(e, effProcessEvents, 0, 0, events, 0.0f);

  std::vector<float> l(kBlock), r(kBlock);
  float* outs[2] = {l.data(), r.data()};
  for (auto _ : state) {
    e->processReplacing(e, nullptr, outs, kBlock);
    benchmark::DoNotOptimize(l.data());
  }
  state.counters["realtime_factor"] = benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
  e->dispatcher(e, effClose, 0, 0, nullptr, 0.0f);
}

// "default" with 1, 16 and 24 held notes, and 16 of them with detune and
// every LFO; "Super Saw" (detuned: both oscillators of every voice) with one
// and sixteen.
BENCHMARK(BM_InstrumentBlock)
    ->ArgNames({"preset", "notes", "modulated"})
    ->Args({0, 1, 0})
    ->Args({0, 16, 0})
    ->Args({0, 24, 0})
    ->Args({0, 16, 1})
    ->Args({1, 1, 0})
    ->Args({1, 16, 0});

}  // namespace
