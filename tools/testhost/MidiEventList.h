#pragma once
// The VstEvents record of one effProcessEvents call, with the MIDI event
// records it points into: MIDI short messages at frame offsets.
#include <cstdint>
#include <vector>

#include "Vst24.h"

struct MidiEvent {
  int offset;
  unsigned char status, data1, data2;
};

class MidiEventList {
 public:
  explicit MidiEventList(const std::vector<MidiEvent>& events);
  // Valid while this list lives; hand it to effProcessEvents.
  VstEvents* Get() { return reinterpret_cast<VstEvents*>(mStorage.data()); }

 private:
  std::vector<VstMidiEvent> mRecords;
  std::vector<uint8_t> mStorage;
};
