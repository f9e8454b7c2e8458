// MIDI from the host (effProcessEvents) and the process calls that play it:
// lists of events of any type, offset and bytes, delivered once or many
// times (bursts past what the queue holds), each followed by a process call
// of any length and kind. Every sample must be finite.
//
// Input: one byte choosing the block size (low two bits) and the sample rate
// (the next two), then rounds until it ends. A round is a count n, n events
// of 8 bytes (kind: 0 MIDI, 1 SysEx, 2 a null event pointer, 3 an unknown
// type; deltaFrames as int32; three data bytes, of which a SysEx event takes
// the first as its dump length, the dump following the event), how many more
// times the list is delivered before the process call (a byte), then the
// frames to process (uint16, below 4096; 0 processes nothing) and the kind of
// process call (0 replacing, 1 accumulating, 2 double).
#include <algorithm>

#include "FuzzInstrument.h"

namespace {
constexpr int kBlockSizes[] = {64, 512, 1024, 4096};
constexpr double kSampleRates[] = {44100.0, 48000.0, 8000.0, 96000.0};
constexpr int kMaxFrames = 4096;
// Bounds on one input's work, so a long input stays a quick run: the frames
// rendered and the events delivered (room for a burst past the 16384 the
// instrument's queue holds; events out of offset order cost the queue time
// in proportion to what it already holds, so more would make runs of
// seconds).
constexpr int kMaxFramesPerInput = 8192;
constexpr int kMaxEventsPerInput = 20000;

struct EventList {
  std::vector<VstMidiEvent> midi;
  std::vector<VstMidiSysexEvent> sysex;
  std::vector<std::vector<char>> dumps;
  std::vector<VstEvent*> slots;
  std::vector<uint8_t> storage;  // VstEvents with room for every slot

  VstEvents* Build() {
    storage.assign(sizeof(VstEvents) + sizeof(VstEvent*) * (slots.size() + 2), 0);
    VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = static_cast<VstInt32>(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) VstEventSlots(list)[i] = slots[i];
    return list;
  }
};

EventList ReadEvents(FuzzBytes& in) {
  const int n = in.U8();
  EventList list;
  // Reserved up front: the slots point into these vectors.
  list.midi.reserve(n);
  list.sysex.reserve(n);
  list.dumps.reserve(n);
  for (int i = 0; i < n && !in.Empty(); ++i) {
    const int kind = in.U8() & 3;
    const int32_t delta = in.I32();
    uint8_t bytes[3] = {in.U8(), in.U8(), in.U8()};
    if (kind == 0 || kind == 3) {
      VstMidiEvent e = {};
      e.type = kind == 0 ? kVstMidiType : 2;  // 2: a type the plug-in does not know
      e.byteSize = sizeof(e);
      e.deltaFrames = delta;
      for (int b = 0; b < 3; ++b) e.midiData[b] = static_cast<char>(bytes[b]);
      list.midi.push_back(e);
      list.slots.push_back(reinterpret_cast<VstEvent*>(&list.midi.back()));
    } else if (kind == 1) {
      const std::vector<uint8_t> dump = in.Bytes(bytes[0]);
      list.dumps.emplace_back(dump.begin(), dump.end());
      VstMidiSysexEvent e = {};
      e.type = kVstSysExType;
      e.byteSize = sizeof(e);
      e.deltaFrames = delta;
      e.dumpBytes = static_cast<VstInt32>(dump.size());
      e.sysexDump = list.dumps.back().empty() ? nullptr : list.dumps.back().data();
      list.sysex.push_back(e);
      list.slots.push_back(reinterpret_cast<VstEvent*>(&list.sysex.back()));
    } else {
      list.slots.push_back(nullptr);
    }
  }
  return list;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  const uint8_t setup = in.U8();
  FuzzInstrument instrument(kSampleRates[(setup >> 2) & 3], kBlockSizes[setup & 3]);
  int framesLeft = kMaxFramesPerInput, eventsLeft = kMaxEventsPerInput;
  while (!in.Empty()) {
    EventList events = ReadEvents(in);
    VstEvents* list = events.Build();
    for (int repeat = in.U8(); repeat >= 0 && eventsLeft > 0; --repeat) {
      FuzzRequire(instrument.Dispatch(effProcessEvents, 0, 0, list) == 1, "effProcessEvents refused an event list");
      eventsLeft -= list->numEvents > 0 ? list->numEvents : 1;
    }
    const int frames = std::min(in.U16() % kMaxFrames, framesLeft);
    framesLeft -= frames;
    instrument.Process(frames, static_cast<FuzzProcess>(in.U8() % 3));
  }
  return 0;
}
