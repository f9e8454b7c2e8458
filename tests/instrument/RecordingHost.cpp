/*
 * Runs a plug-in instance inside the test and stands on both sides of its interface. Dispatch
 * carries opcodes to the effect, and Start uses it to bring a new instance to the running state.
 * In the other direction the static Callback finds the host object a call belongs to and passes it
 * to Answer, which logs the call before replying from fields a test may change between calls. Once
 * effClose has been dispatched the effect pointer is null, so nothing more may be sent.
 */
#include "RecordingHost.h"

#include <cstring>

#include "VSTEntry.h"

namespace {
// The host whose instance is being created: the plug-in may call back before
// the record's user field ties it to its host.
thread_local RecordingHost* tCreating = nullptr;
}  // namespace

RecordingHost::RecordingHost() {
  std::memset(&mTimeInfo, 0, sizeof(mTimeInfo));
  // Set only around the creating call: a callback that arrives with no user field at another time
  // finds null here and gets 0.
  tCreating = this;
  mEffect = CreateVSTInstance(&RecordingHost::Callback);
  tCreating = nullptr;
  if (mEffect) mEffect->user = this;
}

RecordingHost::~RecordingHost() {
  if (mEffect) Dispatch(effClose);
}

VstIntPtr RecordingHost::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  VstIntPtr r = mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
  // Dropping the pointer keeps the destructor from closing the effect again when a test has
  // already closed it.
  if (opcode == effClose) mEffect = nullptr;
  return r;
}

void RecordingHost::Start(double sampleRate, int blockSize) {
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

int RecordingHost::Count(VstInt32 opcode) const {
  int n = 0;
  for (const Call& c : mCalls) n += c.opcode == opcode;
  return n;
}

VstIntPtr RecordingHost::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  RecordingHost* host = (effect && effect->user) ? static_cast<RecordingHost*>(effect->user) : tCreating;
  return host ? host->Answer(opcode, index, value, ptr, opt) : 0;
}

VstIntPtr RecordingHost::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  mCalls.push_back({opcode, index, value, opt});
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterGetProductString: {
      char* text = static_cast<char*>(ptr);
      const size_t room = 256;
      if (mFillProductBuffer) {
        for (size_t i = 0; i < room; ++i) text[i] = i < mProductString.size() ? mProductString[i] : 'x';
      } else {
        // Cut to 255 characters, so that the terminator still fits the 256 bytes.
        const size_t n = mProductString.size() < room - 1 ? mProductString.size() : room - 1;
        std::memcpy(text, mProductString.data(), n);
        text[n] = '\0';
      }
      return 1;
    }
    case audioMasterGetVendorVersion:
      return mVendorVersion;
    case audioMasterGetCurrentProcessLevel:
      return mProcessLevel;
    case audioMasterGetTime:
      return mAnswerTimeInfo ? reinterpret_cast<VstIntPtr>(&mTimeInfo) : 0;
    case audioMasterProcessEvents: {
      const VstEvents* events = static_cast<const VstEvents*>(ptr);
      for (int i = 0; events && i < events->numEvents; ++i) {
        const VstEvent* e = events->events[i];
        // Events are copied because the plug-in's list need not outlive the call. For SysEx only
        // the struct is copied, and its dump pointer still refers to the plug-in's bytes.
        if (e && e->type == kVstMidiType) mMidiEvents.push_back(*reinterpret_cast<const VstMidiEvent*>(e));
        if (e && e->type == kVstSysExType)
          mSysExEvents.push_back(*reinterpret_cast<const VstMidiSysexEvent*>(e));
      }
      return mProcessEventsAnswer;
    }
    default:
      return 0;
  }
}

std::vector<float> AllParameters(AEffect* effect) {
  std::vector<float> values;
  for (int i = 0; i < effect->numParams; ++i) values.push_back(effect->getParameter(effect, i));
  return values;
}
