/*
 * Builds the event record for one MIDI delivery. The constructor fills one record per event and
 * stores its address in the pointer table kept in mStorage.
 */
#include "MidiEventList.h"

#include <cstring>

// mRecords gets its full size here and must not grow later, because the pointer table holds
// addresses of its elements. With no events the list is still valid and has a count of 0.
MidiEventList::MidiEventList(const std::vector<MidiEvent>& events)
    : mRecords(events.size()),
      // VstEvents declares two entries; room for all of them follows it.
      mStorage(sizeof(VstEvents) + sizeof(VstEvent*) * (events.size() + 2)) {
  VstEvents* list = Get();
  list->numEvents = static_cast<VstInt32>(events.size());
  list->reserved = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    VstMidiEvent& e = mRecords[i];
    // Clears the fields that are not set below.
    std::memset(&e, 0, sizeof(e));
    e.type = kVstMidiType;
    e.byteSize = sizeof(VstMidiEvent);
    e.deltaFrames = events[i].offset;
    e.midiData[0] = static_cast<char>(events[i].status);
    e.midiData[1] = static_cast<char>(events[i].data1);
    e.midiData[2] = static_cast<char>(events[i].data2);
    VstEventSlots(list)[i] = reinterpret_cast<VstEvent*>(&e);
  }
}
