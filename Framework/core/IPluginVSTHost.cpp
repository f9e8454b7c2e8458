// Services the plug-in asks of the host through its callback: identifying
// the host, automation and edit gestures, transport, MIDI out.
#include <cstring>

#include "IPluginVST.h"
#include "PluginVersion.h"

// The answer is cached in mHost, so the host is queried only while mHost still reads kHostUninit.
// The buffer starts zeroed, so a host that writes no name leaves an empty string; the vendor
// version is then not asked for and SetHost gets version 0.
EHost IPluginVST::GetHost() {
  if (mHost != kHostUninit) return mHost;
  char product[kMaxHostProductLen + 1];
  std::memset(product, 0, sizeof(product));
  HostCallback(audioMasterGetProductString, 0, 0, product, 0.0f);
  product[kMaxHostProductLen] = '\0';  // a host that fills the buffer leaves no terminator
  int version = 0;
  if (product[0] != '\0') {
    // The answer is read as a decimal form: 10203 becomes the word 0x00010203.
    const int decimal = static_cast<int>(HostCallback(audioMasterGetVendorVersion, 0, 0, nullptr, 0.0f));
    version = VersionWordFromDecimal(decimal);
  }
  SetHost(product, version);
  return mHost;
}

// Runs its work once. The flag is set before anything else, so a call that comes back in from
// OnHostIdentified returns at once, and the stereo limit is in place before that hook runs.
void IPluginVST::HostSpecificInit() {
  if (mHostSpecificInitDone) return;
  mHostSpecificInitDone = true;
  const EHost host = GetHost();
  if (host == kHostForte || host == kHostAudition || host == kHostOrion || host == kHostSAWStudio)
    LimitToStereoIO();
  OnHostIdentified();
}

// Opens an edit gesture: the InformHostOfParamChange calls for the same idx belong between this
// and EndInformHostOfParamChange, so the host can record them as one movement.
void IPluginVST::BeginInformHostOfParamChange(int idx) { HostCallback(audioMasterBeginEdit, idx, 0, nullptr, 0.0f); }

void IPluginVST::InformHostOfParamChange(int idx, double normalizedValue) {
  HostCallback(audioMasterAutomate, idx, 0, nullptr, static_cast<float>(normalizedValue));
}

void IPluginVST::EndInformHostOfParamChange(int idx) { HostCallback(audioMasterEndEdit, idx, 0, nullptr, 0.0f); }

void IPluginVST::InformHostOfProgramChange() { HostCallback(audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f); }

namespace {
// The callback returns the address of the host's own record as an integer, 0 when it has none,
// hence the null test in each caller.
const VstTimeInfo* AsTimeInfo(VstIntPtr answer) { return reinterpret_cast<const VstTimeInfo*>(answer); }
}  // namespace

int IPluginVST::GetSamplePos() {
  const VstTimeInfo* t = AsTimeInfo(HostCallback(audioMasterGetTime, 0, 0, nullptr, 0.0f));
  // Rounds to the nearest sample, so 1000.6 gives 1001. The upper bound is tested before the cast
  // because converting a double beyond int's range is undefined.
  if (t && t->samplePos >= 0.0 && t->samplePos < 2147483647.0) return static_cast<int>(t->samplePos + 0.5);
  return 0;
}

double IPluginVST::GetTempo() {
  if (!mHostCallback) return 0.0;
  const VstTimeInfo* t = AsTimeInfo(HostCallback(audioMasterGetTime, 0, kVstTempoValid, nullptr, 0.0f));
  // The filter passed in is only a request; the returned flags say which fields the host really
  // filled.
  if (t && (t->flags & kVstTempoValid) && t->tempo >= 0.0) return t->tempo;
  return 0.0;
}

// Leaves 0/0 when the host gives no usable signature, unlike GetTime, which keeps the caller's
// values.
void IPluginVST::GetTimeSig(int* pNum, int* pDenom) {
  *pNum = *pDenom = 0;
  const VstTimeInfo* t = AsTimeInfo(HostCallback(audioMasterGetTime, 0, kVstTimeSigValid, nullptr, 0.0f));
  if (t && (t->flags & kVstTimeSigValid) && t->timeSigNumerator >= 0 && t->timeSigDenominator >= 0) {
    *pNum = t->timeSigNumerator;
    *pDenom = t->timeSigDenominator;
  }
}

void IPluginVST::GetTime(ITimeInfo* pTimeInfo) {
  constexpr VstInt32 kAllValid =
      kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstCyclePosValid | kVstTimeSigValid;
  const VstTimeInfo* t = AsTimeInfo(HostCallback(audioMasterGetTime, 0, kAllValid, nullptr, 0.0f));
  // With none of the requested fields valid, the caller's record stays wholly untouched, sample
  // position and transport flags included.
  if (!t || !(t->flags & kAllValid)) return;
  pTimeInfo->mSamplePos = t->samplePos;
  if ((t->flags & kVstPpqPosValid) && t->ppqPos >= 0.0) pTimeInfo->mPPQPos = t->ppqPos;
  if ((t->flags & kVstTempoValid) && t->tempo > 0.0) pTimeInfo->mTempo = t->tempo;
  if ((t->flags & kVstBarsValid) && t->barStartPos >= 0.0) pTimeInfo->mLastBar = t->barStartPos;
  // Start and end are taken as a pair, so a new start never meets an old end.
  if ((t->flags & kVstCyclePosValid) && t->cycleStartPos >= 0.0 && t->cycleEndPos >= 0.0) {
    pTimeInfo->mCycleStart = t->cycleStartPos;
    pTimeInfo->mCycleEnd = t->cycleEndPos;
  }
  if ((t->flags & kVstTimeSigValid) && t->timeSigNumerator > 0 && t->timeSigDenominator > 0) {
    pTimeInfo->mNumerator = t->timeSigNumerator;
    pTimeInfo->mDenominator = t->timeSigDenominator;
  }
  // These two bits are states rather than validity marks, so a clear bit means stopped or not
  // looping and is written too.
  pTimeInfo->mTransportIsRunning = (t->flags & kVstTransportPlaying) != 0;
  pTimeInfo->mTransportLoopEnabled = (t->flags & kVstTransportCycleActive) != 0;
}

// The arguments are ignored: the size comes from mGraphics, which must already have its new
// dimensions. mEditRect is updated before OnWindowResize runs.
void IPluginVST::ResizeGraphics(int, int) {
  if (!mGraphics) return;
  mEditRect.top = mEditRect.left = 0;
  mEditRect.bottom = static_cast<VstInt16>(mGraphics->Height());
  mEditRect.right = static_cast<VstInt16>(mGraphics->Width());
  OnWindowResize();
}

bool IPluginVST::SendMidiMsg(IMidiMsg* pMsg) {
  VstMidiEvent ev;
  std::memset(&ev, 0, sizeof(ev));
  ev.type = kVstMidiType;
  ev.byteSize = sizeof(VstMidiEvent);
  ev.deltaFrames = pMsg->mOffset;
  ev.midiData[0] = static_cast<char>(pMsg->mStatus);
  ev.midiData[1] = static_cast<char>(pMsg->mData1);
  ev.midiData[2] = static_cast<char>(pMsg->mData2);
  VstEvents events;
  std::memset(&events, 0, sizeof(events));
  events.numEvents = 1;
  // VstMidiEvent begins with the same fields as VstEvent, and type tells the host which one it
  // has. Both records live on this stack frame, so they last only for the call.
  events.events[0] = reinterpret_cast<VstEvent*>(&ev);
  return HostCallback(audioMasterProcessEvents, 0, 0, &events, 0.0f) == 1;
}
