/*
 * Lets core tests drive a plug-in the way a host does, through the AEffect dispatcher and process
 * calls, without loading a module. CorePlug ties the synth to its TestHost through effect->user,
 * and the editor counts and stores the calls it receives. StateChunk builds expected bytes
 * independently of the plug-in's own writer.
 */
#pragma once
// A TestSynth made directly, tied to a test host, and an editor stand-in
// that records what the plug-in core asks of it.
#include <cstring>
#include <memory>
#include <vector>

#include "IGraphicsBase.h"
#include "TestHost.h"
#include "TestSynth.h"

struct RecordingEditor : IGraphicsBase {
  struct Push {
    int idx;
    double value;
    bool normalized;
  };
  explicit RecordingEditor(int w = 300, int h = 200, void* window = nullptr) : mW(w), mH(h), mWindow(window) {}
  ~RecordingEditor() override {
    // The flag belongs to the test and must outlive the editor, whose own fields are gone by then.
    if (mDeleted) *mDeleted = true;
  }
  void SetParameterFromPlug(int idx, double value, bool normalized) override { mPushes.push_back({idx, value, normalized}); }
  void PrepDraw() override { ++mPrepDraws; }
  int Width() const override { return mW; }
  int Height() const override { return mH; }
  void* OpenWindow(void* parent) override {
    mParent = parent;
    ++mOpens;
    return mWindow;
  }
  void CloseWindow() override { ++mCloses; }

  int mW, mH;
  void* mWindow;
  void* mParent = nullptr;
  int mOpens = 0, mCloses = 0, mPrepDraws = 0;
  bool* mDeleted = nullptr;
  std::vector<Push> mPushes;
};

// Members are destroyed in reverse order, so the plug-in goes while its host still exists.
struct CorePlug {
  TestHost host;
  std::unique_ptr<TestSynth> plug;
  AEffect* effect;

  CorePlug() : plug(std::make_unique<TestSynth>(IPluginInstanceInfo{&TestHost::Callback})) {
    plug->EnsureDefaultPreset();
    effect = plug->GetAEffect();
    effect->user = &host;
  }
  VstIntPtr Dispatch(VstInt32 op, VstInt32 idx = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return effect->dispatcher(effect, op, idx, value, ptr, opt);
  }
  std::vector<double> Values() const {
    std::vector<double> v;
    for (int i = 0; i < plug->NParams(); ++i) v.push_back(plug->GetParam(i)->Value());
    return v;
  }
};

// Without the header the result has the layout of a preset slot: eight bytes per value.
inline std::vector<uint8_t> StateChunk(int32_t magic, int32_t version, const std::vector<double>& values,
                                       bool header = true) {
  std::vector<uint8_t> b;
  auto put = [&b](const void* p, size_t n) {
    const uint8_t* u = static_cast<const uint8_t*>(p);
    b.insert(b.end(), u, u + n);
  };
  if (header) {
    put(&magic, 4);
    put(&version, 4);
  }
  for (double v : values) put(&v, 8);
  return b;
}
