// The test host's Standard MIDI File reader (vsthost render --midi): any
// bytes are read or refused; what it reads are channel messages, in time
// order from frame 0 on.
#include <string>

#include "FuzzInput.h"
#include "MidiFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  MidiSequence sequence;
  std::string error;
  if (!ParseMidiFile(bytes, 44100.0, &sequence, &error)) return 0;
  int64_t last = 0;
  for (const TimedMidi& m : sequence) {
    FuzzRequire(m.status >= 0x80 && m.status < 0xF0, "an event read is not a channel message");
    FuzzRequire(m.frame >= last, "the events read are not in time order");
    last = m.frame;
  }
  return 0;
}
