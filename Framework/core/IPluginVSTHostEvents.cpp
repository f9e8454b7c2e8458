// Events sent to the host and the host's processing level.
#include <cstring>

#include "IPluginVST.h"

// Each event travels in a VstEvents record of its own that lives on the stack
// for the duration of the call.
bool IPluginVST::SendVSTEvent(VstEvent* pEvent) {
  VstEvents events;
  std::memset(&events, 0, sizeof(events));
  events.numEvents = 1;
  events.events[0] = pEvent;
  return HostCallback(audioMasterProcessEvents, 0, 0, &events, 0.0f) == 1;
}

bool IPluginVST::SendSysEx(ISysEx* pSysEx) {
  VstMidiSysexEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.type = kVstSysExType;
  ev.byteSize = sizeof(VstMidiSysexEvent);
  ev.deltaFrames = pSysEx->mOffset;
  ev.dumpBytes = pSysEx->mSize;
  // The host only reads the bytes; the record's field is not const.
  ev.sysexDump = reinterpret_cast<char*>(const_cast<uint8_t*>(pSysEx->mData));
  return SendVSTEvent(reinterpret_cast<VstEvent*>(&ev));
}

bool IPluginVST::IsRenderingOffline() {
  return HostCallback(audioMasterGetCurrentProcessLevel, 0, 0, nullptr, 0.0f) == kVstProcessLevelOffline;
}
