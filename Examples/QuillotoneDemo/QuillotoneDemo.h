#pragma once
// The instrument: a polyphonic DSF synthesizer with 31 parameters and 10
// factory presets, on the VST 2.4 binding of the plug-in core.
#include "IMidiQueue.h"
#include "IPluginVST.h"
#include "OscilloscopeBuffer.h"
#include "DSFSynth.h"

class QuillotoneDemo : public IPluginVST {
 public:
  static constexpr int kNumParams = 31;
  static constexpr int kNumPresets = 10;
  static constexpr int kNumEditorSizes = 4;

  explicit QuillotoneDemo(IPluginInstanceInfo instanceInfo);
  ~QuillotoneDemo() override;

  void Reset() override;
  void OnParamChange(int paramIdx) override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void ProcessMidiMsg(IMidiMsg* pMsg) override;
  void OnWindowResize() override;
  // The factory presets are never overwritten from the host.
  void ModifyCurrentPreset(const char*) override {}

  // The engine, for inspection; the instrument writes it only from its hooks.
  DSFSynth& GetSynth() { return mSynth; }
  // For the editor's oscilloscope.
  const OscilloscopeBuffer& GetScopeBuffer() const { return mScopeBuffer; }
  OscilloscopeBuffer& GetScopeBuffer() { return mScopeBuffer; }

 private:
  struct EditorSize {
    int width;
    int height;
  };

  void initializeSynthState();
  void makeParameters();
  void makePresets();
  // Acts on one queued message at its frame.
  void handleMidiMsg(const IMidiMsg& msg);

  DSFSynth mSynth;
  const char* mFontName;
  double mRateShape = 3.0;
  OscilloscopeBuffer mScopeBuffer;
  IMidiQueue mMidiQueue;
  int mSizeIdx = 1;
  EditorSize mEditorSizes[kNumEditorSizes] = {{750, 600}, {900, 720}, {1150, 920}, {1800, 1440}};
  // The engine's voices exist only after the first Reset; until then audio is
  // silence and notes are not sent to the engine.
  bool mVoicesBuilt = false;
};
