/*
 * Answers the calls a plug-in makes to its host, using the object's own settings, and records what
 * was asked. Create hands the static Callback to an entry point; Callback works out which host a
 * call belongs to and passes it to Answer, which holds the switch over opcodes. The link is the
 * effect's user field once Create has set it, and a thread-local pointer while the entry point is
 * still running.
 */
#include "TestHost.h"

#include <cstring>

namespace {
// The host that is creating an instance: the plug-in may call back before
// the host has had a chance to tie the new record to itself.
thread_local TestHost* tCreatingHost = nullptr;

// Cuts the text to fit and still terminates it: with a room of 64, at most 63 characters are
// copied and the terminator follows them.
void CopyText(void* ptr, const std::string& text, size_t room) {
  if (!ptr || room == 0) return;
  const size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(ptr, text.data(), n);
  static_cast<char*>(ptr)[n] = '\0';
}
}  // namespace

TestHost::TestHost() { std::memset(&mTimeInfo, 0, sizeof(mTimeInfo)); }

VstIntPtr TestHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                             float opt) {
  // During creation user is still null, or the plug-in has no record to pass yet, so the pointer
  // set by Create stands in.
  TestHost* host = (effect && effect->user) ? static_cast<TestHost*>(effect->user) : tCreatingHost;
  // Answered before the host is needed, so the version is given even when neither route finds one;
  // other opcodes then get 0.
  if (opcode == audioMasterVersion) return kVstVersion;
  return host ? host->Answer(effect, opcode, index, value, ptr, opt) : 0;
}

AEffect* TestHost::Create(void* entryPoint, bool entryTakesValue) {
  if (!entryPoint) return nullptr;
  // Must be set before the entry point runs, since the plug-in may call back from inside it.
  tCreatingHost = this;
  AEffect* effect;
  // The flag picks the signature the entry point is called through: the callback as a
  // pointer-sized integer, or as a typed function pointer.
  if (entryTakesValue) {
    auto entry = reinterpret_cast<AEffect* (*)(VstIntPtr)>(entryPoint);
    effect = entry(reinterpret_cast<VstIntPtr>(&TestHost::Callback));
  } else {
    auto entry = reinterpret_cast<VstPluginMainProc>(entryPoint);
    effect = entry(&TestHost::Callback);
  }
  tCreatingHost = nullptr;
  // From here on Callback finds this host through the record, so the host must outlive the
  // instance.
  if (effect) effect->user = this;
  return effect;
}

VstIntPtr TestHost::Answer(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt) {
  switch (opcode) {
    case audioMasterAutomate:
      ++mAutomateCount;
      mAutomations.push_back({index, opt});
      return 0;
    case audioMasterWantMidi:
      ++mWantMidiCount;
      return 1;
    case audioMasterGetTime:
      ++mGetTimeCount;
      // The plug-in receives a pointer to this one member, so each request overwrites the previous
      // answer. Clearing it leaves the fields not flagged valid at zero.
      std::memset(&mTimeInfo, 0, sizeof(mTimeInfo));
      mTimeInfo.samplePos = mSamplePos;
      mTimeInfo.sampleRate = mSampleRate;
      mTimeInfo.tempo = mTempo;
      // Samples to seconds to quarter notes: position 44100 at 44100 Hz and tempo 120 gives 1 *
      // 120 / 60 = 2.0.
      mTimeInfo.ppqPos = mSamplePos / mSampleRate * mTempo / 60.0;
      mTimeInfo.timeSigNumerator = mTimeSigNumerator;
      mTimeInfo.timeSigDenominator = mTimeSigDenominator;
      mTimeInfo.flags = kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid |
                        (mTransportPlaying ? kVstTransportPlaying : 0);
      return reinterpret_cast<VstIntPtr>(&mTimeInfo);
    case audioMasterProcessEvents: {
      ++mProcessEventsCount;
      VstEvents* events = static_cast<VstEvents*>(ptr);
      if (!events) return 0;
      VstEvent** slots = VstEventSlots(events);
      // Events are copied by value, so mMidiOut doesn't depend on the plug-in's list after the
      // call. Empty slots and other event types are skipped.
      for (int i = 0; i < events->numEvents; ++i)
        if (slots[i] && slots[i]->type == kVstMidiType)
          mMidiOut.push_back(*reinterpret_cast<const VstMidiEvent*>(slots[i]));
      return 1;
    }
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(mSampleRate);
    case audioMasterGetBlockSize:
      return mBlockSize;
    case audioMasterGetCurrentProcessLevel:
      return mProcessLevel;
    case audioMasterGetVendorString:
      CopyText(ptr, mVendorString, 64);
      return 1;
    case audioMasterGetProductString:
      ++mProductStringCount;
      CopyText(ptr, mProductString, 64);
      return 1;
    case audioMasterGetVendorVersion:
      ++mVendorVersionCount;
      return mVendorVersion;
    case audioMasterCanDo: {
      const char* text = static_cast<const char*>(ptr);
      if (!text) return 0;
      // The text must match one of these exactly, case included; anything else is answered with 0.
      for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                              "receiveVstMidiEvent"})
        if (!std::strcmp(text, yes)) return 1;
      return 0;
    }
    case audioMasterUpdateDisplay:
      ++mUpdateDisplayCount;
      return 1;
    case audioMasterBeginEdit:
      ++mBeginEditCount;
      return 1;
    case audioMasterEndEdit:
      ++mEndEditCount;
      return 1;
    default:
      return 0;
  }
}
