#pragma once
// The tests' plug-in library, loaded through its entry point and started at
// a sample rate and block size, as a DAW does.
#include <gtest/gtest.h>

#include <vector>

#include "EffectDriver.h"

struct LoadedSynth {
  EffectDriver d;
  AEffect* e = nullptr;

  explicit LoadedSynth(double rate = 44100.0, int block = 512, bool start = true,
                       EffectDriver::Entry entry = EffectDriver::Entry::kVSTPluginMain) {
    if (!d.Load(QD_TEST_PLUGIN, entry)) {
      ADD_FAILURE() << d.Error();
      return;
    }
    e = d.Effect();
    if (start) d.Start(rate, block);
  }
  VstIntPtr Dispatch(VstInt32 op, VstInt32 idx = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return d.Dispatch(op, idx, value, ptr, opt);
  }
  std::vector<float> Params() {
    std::vector<float> v;
    for (int i = 0; i < e->numParams; ++i) v.push_back(e->getParameter(e, i));
    return v;
  }
  // One block of replacing float output; returns output 0.
  std::vector<float> Block(int frames) {
    std::vector<float> l(static_cast<size_t>(frames), 9.0f), r(static_cast<size_t>(frames), 9.0f);
    float* outs[2] = {l.data(), r.data()};
    e->processReplacing(e, nullptr, outs, frames);
    return l;
  }
};

// Parameter indices and values of the tests' plug-in.
enum { kGain = 0, kRate, kMode, kBypass, kVoices, kTempo, kNumParams };
