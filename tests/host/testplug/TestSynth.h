#pragma once
// A small instrument of the tests' own, built on the plug-in core: a few
// parameters of every kind, presets, MIDI in and stereo out. Its sound is
// chosen to make routing and timing visible: while a note sounds, output 0
// carries velocity / 127 * gain / 100 and output 1 minus half of that.
#include "IMidiQueue.h"
#include "IPluginVST.h"

class TestSynth : public IPluginVST {
 public:
  enum EParams { kGain = 0, kRate, kMode, kBypass, kVoices, kTempo, kNumParams };
  static constexpr int kNumPresets = 4;  // three defined, one left to the entry point
  static constexpr int kMaxLogged = 64;

  explicit TestSynth(IPluginInstanceInfo info);

  void Reset() override;
  void OnParamChange(int paramIdx) override;
  void OnActivate(bool active) override;
  void ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) override;
  void ProcessMidiMsg(IMidiMsg* pMsg) override;
  void ProcessSysEx(ISysEx* pSysEx) override;

  // What the tests read back.
  int mResetCount = 0;
  int mActivateCount = 0;
  int mParamChangeCount = 0;
  int mParamChangeLog[kMaxLogged] = {};
  int mProcessCount = 0;
  int mMidiCount = 0;
  IMidiMsg mMidiLog[kMaxLogged];
  int mSysExCount = 0;
  ISysEx mLastSysEx;
  IMidiQueue mMidiQueue;

 private:
  double mLevel = 0.0;
  int mNote = -1;
};
