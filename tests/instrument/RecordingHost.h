#pragma once
// An in-process host for the instrument linked into the test: it creates the
// instance as the library's entry point does, answers the host callback as configured and
// records every call the plug-in makes.
#include <string>
#include <vector>

#include "IPluginVST.h"

class RecordingHost {
 public:
  struct Call {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
  };

  RecordingHost();
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  AEffect* Effect() const { return mEffect; }
  IPluginVST* Plug() const { return static_cast<IPluginVST*>(mEffect->object); }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // effOpen, sample rate, block size, resume: what hosts do after loading.
  void Start(double sampleRate = 44100.0, int blockSize = 512);

  int Count(VstInt32 opcode) const;
  void ClearCalls() { mCalls.clear(); }

  // What the host answers.
  std::string mProductString = "Recording Host";
  bool mFillProductBuffer = false;  // writes 256 bytes with no terminator
  int mVendorVersion = 10000;
  int mProcessLevel = kVstProcessLevelRealtime;
  bool mAnswerTimeInfo = true;
  VstTimeInfo mTimeInfo;
  VstIntPtr mProcessEventsAnswer = 1;

  // What the plug-in asked.
  std::vector<Call> mCalls;
  std::vector<VstMidiEvent> mMidiEvents;
  std::vector<VstMidiSysexEvent> mSysExEvents;

 private:
  static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                            float opt);
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  AEffect* mEffect = nullptr;
};

// Every parameter's normalized value as the host reads it.
std::vector<float> AllParameters(AEffect* effect);
