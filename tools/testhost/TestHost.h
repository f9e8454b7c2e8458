#pragma once
// The host side of the interface: a host callback that answers like a real
// host (version 2400, its product string, time info at a tempo, a process
// level) and counts what the plug-in asks of it.
#include <atomic>
#include <string>
#include <vector>

#include "Vst24.h"

class TestHost {
 public:
  struct Automation {
    int index;
    float value;
  };

  TestHost();

  // The callback handed to the plug-in's entry point.
  static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt);
  // Creates an instance through an entry point ("VSTPluginMain" or "main")
  // and ties it to this host. Null when the entry point returned none.
  AEffect* Create(void* entryPoint, bool entryTakesValue);

  // What the host answers.
  std::string mProductString = "QD Test Host";
  std::string mVendorString = "QD";
  int mVendorVersion = 10000;
  double mTempo = 120.0;
  double mSampleRate = 44100.0;
  int mBlockSize = 1024;
  int mProcessLevel = kVstProcessLevelRealtime;
  int mTimeSigNumerator = 4;
  int mTimeSigDenominator = 4;
  bool mTransportPlaying = true;
  double mSamplePos = 0.0;

  // What the plug-in asked.
  std::atomic<int> mAutomateCount{0};
  std::atomic<int> mBeginEditCount{0};
  std::atomic<int> mEndEditCount{0};
  std::atomic<int> mWantMidiCount{0};
  std::atomic<int> mGetTimeCount{0};
  std::atomic<int> mProductStringCount{0};
  std::atomic<int> mVendorVersionCount{0};
  std::atomic<int> mProcessEventsCount{0};
  std::atomic<int> mUpdateDisplayCount{0};
  std::vector<Automation> mAutomations;
  std::vector<VstMidiEvent> mMidiOut;

 private:
  VstIntPtr Answer(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstTimeInfo mTimeInfo;
};
