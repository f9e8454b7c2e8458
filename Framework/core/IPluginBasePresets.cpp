// Preset slots, the state chunk and the bank chunk.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base64.h"
#include "IPluginBase.h"

// The lowest free slot is taken first, so the order of the Make calls fixes the program numbers.
// Null means no slot is free.
IPreset* GetNextUninitializedPreset(KitPtrList<IPreset>* pPresets) {
  for (int i = 0; i < pPresets->GetSize(); ++i)
    if (!pPresets->Get(i)->mInitialized) return pPresets->Get(i);
  return nullptr;
}

// Counts the names that contain "user preset" and adds one: with two such names the result is
// "user preset 3". str must have room for kMaxPresetNameLen + 1 characters.
void MakeDefaultUserPresetName(KitPtrList<IPreset>* pPresets, char* str) {
  int n = 0;
  for (int i = 0; i < pPresets->GetSize(); ++i)
    if (std::strstr(pPresets->Get(i)->mName, "user preset")) ++n;
  std::snprintf(str, kMaxPresetNameLen + 1, "%s %d", "user preset", n + 1);
}

IPreset* IPluginBase::NextUninitializedPreset() { return GetNextUninitializedPreset(&mPresets); }

IPreset* IPluginBase::DefineNextPreset(const char* name) {
  IPreset* preset = NextUninitializedPreset();
  if (preset) preset->Define(name);
  return preset;
}

// The chunk is cleared first because SerializeState appends; otherwise the old state would stay in
// front and be the one read back from offset 0.
bool IPluginBase::StoreStateInPreset(IPreset* preset) {
  preset->mChunk.Clear();
  return SerializeState(&preset->mChunk);
}

void IPluginBase::DefaultUserPresetName(char* name) const {
  MakeDefaultUserPresetName(const_cast<KitPtrList<IPreset>*>(&mPresets), name);
}

void IPluginBase::InitChunkWithPluginVer(ByteChunk* pChunk) {
  pChunk->Clear();
  const int32_t magic = kStateChunkMagic, ver = kStateChunkVersion;
  pChunk->Put(&magic);
  pChunk->Put(&ver);
}

// Reads the header at *pPos and moves *pPos to where the state starts. Without the magic *pPos
// stays put and the chunk is taken as a bare state; with the magic but a cut version field it
// becomes -1. Both return 0, so callers must check *pPos.
int IPluginBase::GetPluginVerFromChunk(ByteChunk* pChunk, int* pPos) {
  int32_t magic = 0;
  const int pos = pChunk->Get(&magic, *pPos);
  if (pos < 0 || magic != kStateChunkMagic) return 0;
  int32_t ver = 0;
  const int next = pChunk->Get(&ver, pos);
  if (next < 0) {
    *pPos = -1;
    return 0;
  }
  *pPos = next;
  return ver;
}

// Values are plain doubles in parameter order with no count or index, so reordering parameters
// changes what an existing chunk means.
bool IPluginBase::SerializeParams(ByteChunk* pChunk) {
  KitMutexLock lock(mMutex);
  for (int i = 0; i < NParams(); ++i) {
    const double v = GetParam(i)->Value();
    pChunk->Put(&v);
  }
  return true;
}

// Returns the position after the last value, or a negative one when nothing was applied. With 10
// parameters and startPos 8, bytes 8 to 87 must be there and the result is 88. OnParamReset runs
// even after a failed read.
int IPluginBase::UnserializeParams(ByteChunk* pChunk, int startPos) {
  KitMutexLock lock(mMutex);
  int pos = startPos;
  // All values or none: a short chunk would otherwise leave a mix of the
  // old sound and the chunk's, with one parameter forced to its minimum.
  if (pos >= 0 && !pChunk->Fits(pos, 8 * NParams())) pos = -1;
  if (pos >= 0) {
    for (int i = 0; i < NParams(); ++i) {
      double v = 0.0;
      pos = pChunk->Get(&v, pos);
      GetParam(i)->Set(v);
    }
  }
  OnParamReset();
  return pos;
}

void IPluginBase::MakeDefaultPreset(const char* name, int nPresets) {
  for (int i = 0; i < nPresets; ++i) {
    IPreset* preset = DefineNextPreset(name ? name : "Empty");
    if (!preset) return;
    SerializeState(&preset->mChunk);
  }
}

void IPluginBase::MakePreset(const char* name, ...) {
  IPreset* preset = DefineNextPreset(name);
  if (!preset) return;
  va_list vp;
  va_start(vp, name);
  for (int i = 0; i < NParams(); ++i) {
    // The argument must be fetched with the type the caller passed: a bool arrives promoted to
    // int, and a mismatch is undefined behaviour that can also spoil the arguments after it.
    const EParamKind kind = GetParam(i)->Type();
    double v;
    if (kind == kParamKindBool || kind == kParamKindInt || kind == kParamKindEnum)
      v = static_cast<double>(va_arg(vp, int));
    else
      v = va_arg(vp, double);
    preset->mChunk.Put(&v);
  }
  va_end(vp);
}

void IPluginBase::MakePresetFromNamedParams(const char* name, int nParamsNamed, ...) {
  IPreset* preset = DefineNextPreset(name);
  if (!preset) return;
  std::vector<double> values(static_cast<size_t>(NParams()), kUninitializedParamValue);
  va_list vp;
  va_start(vp, nParamsNamed);
  for (int i = 0; i < nParamsNamed; ++i) {
    // Arguments come in pairs, index then value. An index without a parameter still has its value
    // read, so the next pair stays aligned.
    const int paramIdx = va_arg(vp, int);
    const IParam* param = GetParam(paramIdx);
    // The value's type follows the parameter's kind; without a parameter the
    // caller passed a double (the only kind a preset table may leave open).
    const EParamKind kind = param ? param->Type() : kParamKindDouble;
    double v;
    if (kind == kParamKindBool || kind == kParamKindInt || kind == kParamKindEnum)
      v = static_cast<double>(va_arg(vp, int));
    else
      v = va_arg(vp, double);
    if (param) values[static_cast<size_t>(paramIdx)] = v;
  }
  va_end(vp);
  for (int i = 0; i < NParams(); ++i) {
    double v = values[static_cast<size_t>(i)];
    if (v == kUninitializedParamValue) v = GetParam(i)->Value();
    preset->mChunk.Put(&v);
  }
}

void IPluginBase::MakePresetFromChunk(const char* name, ByteChunk* pChunk) {
  IPreset* preset = DefineNextPreset(name);
  if (!preset) return;
  preset->mChunk.PutChunk(pChunk);
}

// sizeOfChunk is the decoded byte count, as WriteBlobLine prints it; a negative size gives an
// empty chunk.
void IPluginBase::MakePresetFromBlob(const char* name, const char* blob, int sizeOfChunk) {
  ByteChunk chunk;
  chunk.Resize(sizeOfChunk > 0 ? sizeOfChunk : 0);
  if (chunk.Size() > 0) Base64Decode(blob, chunk.GetBytes(), chunk.Size());
  MakePresetFromChunk(name, &chunk);
}

void IPluginBase::EnsureDefaultPreset() { MakeDefaultPreset("Empty", NPresets()); }

void IPluginBase::PruneUninitializedPresets() {
  // The index stands still after a delete because the next preset moves into the freed place.
  for (int i = 0; i < mPresets.GetSize();) {
    if (!mPresets.Get(i)->mInitialized)
      mPresets.Delete(i, true);
    else
      ++i;
  }
}

// Loads slot idx into the live parameters. An uninitialized slot instead takes the live state and
// a generated name. mCurrentPresetIdx moves only after that succeeds, so a failed read keeps the
// old program number.
bool IPluginBase::RestorePreset(int idx) {
  IPreset* preset = mPresets.Get(idx);
  if (!preset) return false;
  if (preset->mInitialized) {
    if (UnserializeState(&preset->mChunk, 0) < 1) return false;
  } else {
    char name[kMaxPresetNameLen + 1];
    DefaultUserPresetName(name);
    preset->Define(name);
    if (!SerializeState(&preset->mChunk)) return false;
  }
  mCurrentPresetIdx = idx;
  PresetsChangedByHost();
  RedrawParamControls();
  return true;
}

bool IPluginBase::RestorePreset(const char* name) {
  if (!name || !name[0]) return false;
  for (int i = 0; i < NPresets(); ++i)
    if (std::strcmp(mPresets.Get(i)->mName, name) == 0) return RestorePreset(i);
  return false;
}

const char* IPluginBase::GetPresetName(int idx) const {
  const IPreset* preset = mPresets.Get(idx);
  return preset ? preset->mName : "";
}

void IPluginBase::ModifyCurrentPreset(const char*) {
  IPreset* preset = mPresets.Get(mCurrentPresetIdx);
  if (!preset) return;
  StoreStateInPreset(preset);
}

// A record is the name, the flag and, for an initialized slot, its state. UnserializePresets
// relies on UnserializeState to return where the next record begins.
bool IPluginBase::SerializePresets(ByteChunk* pChunk) {
  for (int i = 0; i < NPresets(); ++i) {
    IPreset* preset = mPresets.Get(i);
    pChunk->PutStr(preset->mName);
    pChunk->PutBool(preset->mInitialized);
    if (preset->mInitialized) pChunk->PutChunk(&preset->mChunk);
  }
  return true;
}

// Each state passes through the live parameters on its way to its slot, so the current sound is
// overwritten until RestorePreset reloads the current program at the end. Slots read before a
// failure keep their new contents, which is why LoadBankFromFXB saves the bank first. A negative
// result means failure.
int IPluginBase::UnserializePresets(ByteChunk* pChunk, int startPos) {
  int pos = startPos;
  if (pos >= 0) {
    for (int i = 0; i < NPresets() && pos >= 0; ++i) {
      IPreset* preset = mPresets.Get(i);
      // A record is taken whole or not at all: a corrupt name length or a cut
      // record fails the read and leaves this slot as it was.
      KitString name;
      const int flagPos = pChunk->GetStr(&name, pos);
      bool initialized = false;
      const int statePos = flagPos < 0 ? -1 : pChunk->GetBool(&initialized, flagPos);
      if (statePos < 0) {
        pos = -1;
        if (preset->mInitialized) UnserializeState(pChunk, -1);
        break;
      }
      if (initialized) {
        pos = UnserializeState(pChunk, statePos);
        if (pos < 0) break;
      } else {
        pos = statePos;
      }
      preset->SetName(name.Get());
      preset->mInitialized = initialized;
      if (initialized) StoreStateInPreset(preset);
    }
  }
  RestorePreset(mCurrentPresetIdx);
  return pos;
}

// startPos counts doubles, not bytes: startPos 2 begins at byte 16. memcpy is used because the
// incoming bytes need not be aligned for a double.
bool IPluginBase::CompareState(const unsigned char* incomingState, int startPos) {
  for (int i = 0; i < NParams(); ++i) {
    double d;
    std::memcpy(&d, incomingState + sizeof(double) * static_cast<size_t>(startPos + i), sizeof(double));
    const float v = static_cast<float>(GetParam(i)->Value());
    const double diff = static_cast<double>(v) - d;
    // Written as a negated range so that a NaN difference counts as a change.
    if (!(diff < 0.00001 && diff > -0.00001)) return false;
  }
  return true;
}

void IPluginBase::RedrawParamControls() {
  if (!mGraphics) return;
  for (int i = 0; i < NParams(); ++i) mGraphics->SetParameterFromPlug(i, GetParam(i)->Value(), false);
}

void IPluginBase::DirtyParameters() {
  KitMutexLock lock(mMutex);
  for (int i = 0; i < NParams(); ++i) InformHostOfParamChange(i, GetParam(i)->GetNormalized());
}
