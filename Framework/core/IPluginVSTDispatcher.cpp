// The host's single entry for every request other than parameters and audio.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "IPluginVST.h"
#include "KitText.h"
#include "Log.h"

namespace {
constexpr int kParamTextRoom = kMaxParamTextLen + 1;
// The names are copied into the host's buffers at the sizes the interface
// promises, not at the sizes of our own fields: a preset name from a loaded
// bank can be far longer than the 24 bytes a host gives a program name.
constexpr int kPresetNameRoom = kVstProgramNameRoom;
constexpr VstIntPtr kVendorSpecificYes = 0xbeef;
constexpr VstIntPtr kCanDoYes = 1;

// The reset that makes a new sample rate or block size take effect. When it
// fails for want of memory (the plug-in's reset then leaves its engine as it
// was) the setting goes back too, so the request has changed nothing.
template <class Undo>
void ResetOrUndo(IPluginBase& plug, Undo undo) {
  try {
    plug.Reset();
  } catch (const std::bad_alloc&) {
    undo();
    throw;
  }
}
}  // namespace

VstIntPtr IPluginVST::VSTDispatcher(AEffect* pEffect, VstInt32 opCode, VstInt32 idx, VstIntPtr value,
                                    void* ptr, float opt) {
  IPluginVST* plug = pEffect ? static_cast<IPluginVST*>(pEffect->object) : nullptr;
  if (!plug) return 0;
  Trace(TRACELOC, "%d(%s):%d:%d", opCode, VSTOpcodeStr(opCode), idx, static_cast<int>(value));
  KitMutexLock lock(plug->mMutex);
  if (opCode == effClose) {
    // The lock lives in the instance: leave it before the instance goes.
    lock.Release();
    delete plug;
    return 0;
  }
  try {
    return plug->Dispatch(opCode, idx, value, ptr, opt);
  } catch (const std::bad_alloc&) {
    return 0;  // out of memory: the request fails, the host carries on
  }
}

VstIntPtr IPluginVST::Dispatch(VstInt32 opCode, VstInt32 idx, VstIntPtr value, void* ptr, float opt) {
  IParam* param = (opCode >= effGetParamLabel && opCode <= effGetParamName) ? GetParam(idx) : nullptr;
  char* text = static_cast<char*>(ptr);
  switch (opCode) {
    case effIdle:
    case effEditIdle:
      mChunkJustRestored = false;
      return 0;
    case effOpen:
      HostSpecificInit();
      OnParamReset();
      return 0;
    case effSetProgram:
      if (!mStateChunks) ModifyCurrentPreset(nullptr);
      // A value outside int's range names no program (cutting it would name another).
      if (!mChunkJustRestored && value >= INT_MIN && value <= INT_MAX) RestorePreset(static_cast<int>(value));
      return 0;
    case effGetProgram:
      return mCurrentPresetIdx;
    case effSetProgramName:
      if (text) {
        ModifyCurrentPreset(text);
        PresetsChangedByHost();
      }
      return 0;
    case effGetProgramName:
      if (text) KitCopyBounded(text, kPresetNameRoom, GetPresetName(mCurrentPresetIdx));
      return 0;
    case effGetParamLabel:
      if (param && text) KitCopyBounded(text, kParamTextRoom, param->GetLabelForHost());
      return 0;
    case effGetParamDisplay:
      if (param && text) param->GetDisplayForHost(param->Value(), false, text, true);
      return 0;
    case effGetParamName:
      if (param && text) KitCopyBounded(text, kParamTextRoom, param->GetNameForHost());
      return 0;
    case effSetSampleRate: {
      const double before = GetSampleRate();
      SetSampleRate(opt);
      ResetOrUndo(*this, [&] { SetSampleRate(before); });
      return 0;
    }
    case effSetBlockSize: {
      const int before = GetBlockSize();
      // A block size of 0 or less would leave no scratch buffer to render into.
      if (value > 0 && value <= 0x7fffffff) SetBlockSize(static_cast<int>(value));
      // Going back never allocates: the scratch buffers keep their room when they shrink.
      ResetOrUndo(*this, [&] { SetBlockSize(before); });
      return 0;
    }
    case effMainsChanged:
      if (value) {
        OnActivate(true);
      } else {
        OnActivate(false);
        Reset();
      }
      return 0;
    case effEditGetRect:
      if (ptr && mGraphics) {
        *static_cast<ERect**>(ptr) = &mEditRect;
        return 1;
      }
      return 0;
    case effEditOpen:
      if (mGraphics && mGraphics->OpenWindow(ptr)) {
        OnGUIOpen();
        return 1;
      }
      return 0;
    case effEditClose:
      if (mGraphics) {
        OnGUIClose();
        mGraphics->CloseWindow();
        return 1;
      }
      return 0;
    case effIdentify:
      return VstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
      return ptr ? GetChunk(ptr) : 0;
    case effSetChunk:
      return SetChunk(value, ptr);
    case effProcessEvents:
      return ProcessEvents(ptr);
    case effCanBeAutomated:
      return 1;
    case effString2Parameter:
      return StringToParameter(idx, text);
    case effGetProgramNameIndexed:
      if (text) {
        KitCopyBounded(text, kPresetNameRoom, GetPresetName(idx));
        return text[0] != '\0' ? 1 : 0;
      }
      return 0;
    case effGetInputProperties:
    case effGetOutputProperties:
      return GetPinProperties(opCode == effGetInputProperties, idx, static_cast<VstPinProperties*>(ptr));
    case effGetPlugCategory:
      return mIsInst ? kPlugCategSynth : kPlugCategEffect;
    case effSetSpeakerArrangement:
      SetSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                            static_cast<VstSpeakerArrangement*>(ptr));
      return 1;
    case effGetEffectName:
      if (!text) return 0;
      KitCopyBounded(text, kVstEffectNameRoom, mEffectName);
      return 1;
    case effGetVendorString:
      if (!text) return 0;
      KitCopyBounded(text, kVstVendorStringRoom, mMfrName);
      return 1;
    case effGetProductString:
      if (!text) return 0;
      KitCopyBounded(text, kVstProductStringRoom, mProductName);
      return 1;
    case effGetVendorVersion:
      return GetEffectVersion(true);
    case effVendorSpecific:
      return VendorSpecific(idx, value, ptr, opt);
    case effCanDo:
      return CanDo(text);
    case effGetTailSize:
      return mTailSize;
    case effGetVstVersion:
      return kVstVersion;
    case effGetMidiKeyName:
      if (ptr) {
        MidiKeyName* key = static_cast<MidiKeyName*>(ptr);
        key->keyName[0] = '\0';
        char name[sizeof(key->keyName)] = {0};
        const bool named = MidiNoteName(key->thisKeyNumber, name);
        KitCopyBounded(key->keyName, name);
        return named ? 1 : 0;
      }
      return 0;
    case effGetSpeakerArrangement:
      if (value) *reinterpret_cast<VstSpeakerArrangement**>(value) = &mInputSpkrArr;
      if (ptr) *static_cast<VstSpeakerArrangement**>(ptr) = &mOutputSpkrArr;
      return 1;
    default:
      return 0;  // also every opcode above 69 and every negative one
  }
}

VstIntPtr IPluginVST::GetChunk(void* ptr) {
  InitChunkWithPluginVer(&mState);
  if (!SerializeState(&mState)) return 0;
  *static_cast<uint8_t**>(ptr) = mState.GetBytes();
  return mState.Size();
}

VstIntPtr IPluginVST::SetChunk(VstIntPtr size, void* ptr) {
  if (!ptr || size < 0 || size > 0x7fffffff) return 0;
  const int n = static_cast<int>(size);
  mState.Resize(n);
  if (n > 0) std::memcpy(mState.GetBytes(), ptr, static_cast<size_t>(n));
  int pos = 0;
  GetPluginVerFromChunk(&mState, &pos);
  if (UnserializeState(&mState, pos) < 0) return 0;
  mChunkJustRestored = true;
  RedrawParamControls();
  return 1;
}

VstIntPtr IPluginVST::ProcessEvents(void* ptr) {
  mChunkJustRestored = false;
  if (!ptr) return 0;
  VstEvents* events = static_cast<VstEvents*>(ptr);
  VstEvent** slots = VstEventSlots(events);
  for (int i = 0; i < events->numEvents; ++i) {
    VstEvent* ev = slots[i];
    if (!ev) continue;
    if (ev->type == kVstMidiType) {
      const VstMidiEvent* me = reinterpret_cast<const VstMidiEvent*>(ev);
      // MIDI data bytes carry seven bits; a host's byte of 0x80 or more is
      // taken as its low seven bits, as MIDI sources send them, so no plug-in
      // sees a velocity or note above 127.
      IMidiMsg msg(me->deltaFrames, static_cast<uint8_t>(me->midiData[0]),
                   static_cast<uint8_t>(me->midiData[1] & 0x7F), static_cast<uint8_t>(me->midiData[2] & 0x7F));
      ProcessMidiMsg(&msg);
    } else if (ev->type == kVstSysExType) {
      const VstMidiSysexEvent* se = reinterpret_cast<const VstMidiSysexEvent*>(ev);
      ISysEx sysex(se->deltaFrames, reinterpret_cast<const uint8_t*>(se->sysexDump), se->dumpBytes);
      ProcessSysEx(&sysex);
    }
  }
  return 1;
}

VstIntPtr IPluginVST::StringToParameter(int idx, const char* text) {
  IParam* param = GetParam(idx);
  if (!param) return 0;
  if (!text) return 1;
  double v;
  if (param->GetNDisplayTexts()) {
    int vi = 0;
    if (!param->MapDisplayText(text, &vi)) return 0;
    v = vi;
  } else {
    v = std::atof(text);
    if (param->GetNegateDisplay()) v = -v;
  }
  if (mGraphics) mGraphics->SetParameterFromPlug(idx, v, false);
  param->Set(v);
  OnParamChange(idx);
  return 1;
}

VstIntPtr IPluginVST::GetPinProperties(bool input, int idx, VstPinProperties* pp) {
  const int nChannels = input ? NInChannels() : NOutChannels();
  if (idx < 0 || !pp || idx >= nChannels) return 0;
  pp->flags = kVstPinIsActive;
  if (idx % 2 == 0 && idx < nChannels - 1) pp->flags |= kVstPinIsStereo;
  const char* label = input ? GetInputLabel(idx) : GetOutputLabel(idx);
  if (label[0] != '\0')
    KitCopyBounded(pp->label, label);
  else
    std::snprintf(pp->label, sizeof(pp->label), input ? "Input %d" : "Output %d", idx + 1);
  return 1;
}

void IPluginVST::SetSpeakerArrangement(VstSpeakerArrangement* pIn, VstSpeakerArrangement* pOut) {
  // The host's count is clamped into the channel list before it is used.
  if (pIn) {
    int n = pIn->numChannels;
    n = n < 0 ? 0 : (n > NInChannels() ? NInChannels() : n);
    SetInputChannelConnections(0, n, true);
    SetInputChannelConnections(n, NInChannels() - n, false);
  }
  if (pOut) {
    int n = pOut->numChannels;
    n = n < 0 ? 0 : (n > NOutChannels() ? NOutChannels() : n);
    SetOutputChannelConnections(0, n, true);
    SetOutputChannelConnections(n, NOutChannels() - n, false);
  }
}

VstIntPtr IPluginVST::VendorSpecific(int idx, VstIntPtr value, void* ptr, float opt) {
  const bool validParam = value >= 0 && value < NParams();
  if (idx == 7 && ptr) {
    if (validParam) GetParam(static_cast<int>(value))->GetDisplayForHost(opt, true, static_cast<char*>(ptr), true);
    return kVendorSpecificYes;
  }
  if (idx == 8 && validParam && GetParam(static_cast<int>(value))->Type() != kParamKindDouble)
    return kVendorSpecificYes;
  return 0;
}

VstIntPtr IPluginVST::CanDo(const char* text) {
  if (!text) return 0;
  if (!std::strcmp(text, "receiveVstTimeInfo")) return kCanDoYes;
  if (mDoesMIDI) {
    if (!std::strcmp(text, "sendVstEvents") || !std::strcmp(text, "sendVstMidiEvent") ||
        !std::strcmp(text, "receiveVstEvents") || !std::strcmp(text, "receiveVstMidiEvent"))
      return kCanDoYes;
  }
  return 0;
}
