#pragma once
// The instrument created in-process exactly as a host's call to VSTPluginMain
// creates it, with the test host's callback, driven through its effect record.
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "TestHost.h"

// The rate of the fuzzers that test readers of state: what they read does not
// depend on it, and the delay lines' buffers, which every reset and every
// delay time of 0 clears, grow with it; at 44.1 kHz clearing them took most
// of each run.
constexpr double kFuzzParserRate = 8000.0;

enum class FuzzProcess { kReplacing, kAccumulating, kDoubleReplacing };

// One instrument instance with the test host's callback, opened, set to a
// rate and block size and resumed, as hosts do after loading; closed at the
// end. A fresh one per input, so every finding replays from its input alone.
class FuzzInstrument {
 public:
  FuzzInstrument(double sampleRate, int blockSize);
  ~FuzzInstrument();
  FuzzInstrument(const FuzzInstrument&) = delete;
  FuzzInstrument& operator=(const FuzzInstrument&) = delete;

  AEffect* Effect() const { return mEffect; }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // The state chunk as effGetChunk hands it out (empty when it fails).
  std::vector<uint8_t> Chunk();
  // One process call of nFrames into fresh stereo buffers; every sample the
  // instrument writes must be a finite number.
  void Process(int nFrames, FuzzProcess mode);

 private:
  TestHost mHost;
  AEffect* mEffect = nullptr;
};
