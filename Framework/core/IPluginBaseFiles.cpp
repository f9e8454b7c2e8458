// Program (fxp) and bank (fxb) files: the current program or every preset, in
// the chunk forms for plug-ins that keep their state as a chunk and in the
// parameter forms (normalized floats) otherwise.
//
// A load checks the whole file before it changes anything: every length,
// count and offset it uses must lie inside the file, and a state the plug-in
// cannot read leaves the plug-in as it was. A save builds the whole file in
// memory and replaces the old file only once every byte is on disk.
#include <cstdint>
#include <cstring>
#include <vector>

#include "IPluginBase.h"
#include "PresetFileFormat.h"
#include "PresetFileIO.h"

using namespace PresetFileFormat;

namespace {

// The common header of a program, up to and including its name.
void WriteProgramHeader(Writer& w, int32_t format, int32_t byteSize, int32_t uniqueID, int32_t version,
                        int32_t nParams, const char* name) {
  w.Int(kChunkMagic);
  w.Int(byteSize);
  w.Int(format);
  w.Int(kProgramFormatVersion);
  w.Int(uniqueID);
  w.Int(version);
  w.Int(nParams);
  w.FixedText(name, kProgramNameBytes);
}

int32_t ParamProgramBytes(int nParams) { return kProgramHeaderBytes + 4 * nParams; }

// A chunk from the file: c bytes at `offset`, c read at offset - 4. False when
// the size field or the bytes do not lie inside the file.
bool ReadEmbeddedChunk(const Reader& r, size_t offset, ByteChunk& chunk) {
  int32_t c = 0;
  if (!r.Int(offset - 4, c) || c < 0 || !r.Fits(offset, static_cast<size_t>(c))) return false;
  chunk.Resize(0);
  chunk.Resize(c);
  if (c > 0) std::memcpy(chunk.GetBytes(), r.At(offset), static_cast<size_t>(c));
  return true;
}

// The identity every file must carry before anything else is read.
bool HasIdentity(const Reader& r, int minBytes, int32_t uniqueID, int32_t* format, int32_t* version) {
  int32_t magic = 0, id = 0;
  return r.Size() >= static_cast<size_t>(minBytes) && r.Int(0, magic) && magic == kChunkMagic &&
         r.Int(8, *format) && r.Int(12, *version) && r.Int(16, id) && id == uniqueID;
}

}  // namespace

bool IPluginBase::SaveProgramAsFXP(const char* file) {
  if (!file || !*file) return false;
  std::vector<uint8_t> bytes;
  {
    KitMutexLock lock(mMutex);
    Writer w(bytes);
    const char* name = GetPresetName(mCurrentPresetIdx);
    if (mStateChunks) {
      ByteChunk state;
      InitChunkWithPluginVer(&state);
      if (!SerializeState(&state)) return false;
      WriteProgramHeader(w, kProgramChunkForm, 0, mUniqueID, GetEffectVersion(true), NParams(), name);
      w.Int(state.Size());
      w.Bytes(state.GetBytes(), state.Size());
    } else {
      WriteProgramHeader(w, kProgramParamForm, 0, mUniqueID, GetEffectVersion(true), NParams(), name);
      for (int i = 0; i < NParams(); ++i) w.Float(static_cast<float>(GetParam(i)->GetNormalized()));
    }
    w.IntAt(4, static_cast<int32_t>(bytes.size() - 8));
  }
  return PresetFileIO::WriteFileReplacing(file, bytes.data(), bytes.size());
}

bool IPluginBase::SaveBankAsFXB(const char* file) {
  if (!file || !*file) return false;
  std::vector<uint8_t> bytes;
  {
    KitMutexLock lock(mMutex);
    Writer w(bytes);
    w.Int(kChunkMagic);
    w.Int(0);  // byte size, filled in below
    w.Int(mStateChunks ? kBankChunkForm : kBankParamForm);
    w.Int(kBankFormatVersion);
    w.Int(mUniqueID);
    w.Int(GetEffectVersion(true));
    w.Int(NPresets());
    w.Int(mCurrentPresetIdx);
    w.Zeros(kBankReservedBytes);
    if (mStateChunks) {
      ByteChunk bank;
      InitChunkWithPluginVer(&bank);
      if (!SerializePresets(&bank)) return false;
      w.Int(bank.Size());
      w.Bytes(bank.GetBytes(), bank.Size());
    } else {
      const int32_t programBytes = ParamProgramBytes(NParams());
      for (int p = 0; p < NPresets(); ++p) {
        const IPreset* preset = mPresets.Get(p);
        WriteProgramHeader(w, kProgramParamForm, programBytes - 8, mUniqueID, GetEffectVersion(true),
                           NParams(), preset->mName);
        // The preset's stored values; a value missing from its chunk is 0.0.
        int pos = 0;
        for (int i = 0; i < NParams(); ++i) {
          double v = 0.0;
          if (pos >= 0) pos = preset->mChunk.Get(&v, pos);
          if (pos < 0) v = 0.0;
          w.Float(static_cast<float>(GetParam(i)->GetNormalized(v)));
        }
      }
    }
    w.IntAt(4, static_cast<int32_t>(bytes.size() - 8));
  }
  return PresetFileIO::WriteFileReplacing(file, bytes.data(), bytes.size());
}

bool IPluginBase::LoadProgramFromFXP(const char* file) {
  std::vector<uint8_t> bytes;
  if (!PresetFileIO::ReadWholeFile(file, bytes)) return false;
  const Reader r(bytes.data(), bytes.size());
  int32_t format = 0, version = 0;
  if (!HasIdentity(r, kMinProgramFileBytes, mUniqueID, &format, &version) ||
      version != kProgramFormatVersion)
    return false;

  if (format == kProgramChunkForm && mStateChunks) {
    ByteChunk chunk;
    if (!ReadEmbeddedChunk(r, kProgramChunkOffset, chunk)) return false;
    int pos = 0;
    GetPluginVerFromChunk(&chunk, &pos);  // skips the state header when there is one
    if (pos < 0) return false;
    KitMutexLock lock(mMutex);
    ByteChunk before;
    if (!SerializeState(&before)) return false;
    if (UnserializeState(&chunk, pos) < 0) {
      UnserializeState(&before, 0);
      return false;
    }
    RedrawParamControls();
    InformHostOfProgramChange();
    return true;
  }

  if (format == kProgramParamForm) {
    int32_t nFileParams = 0;
    if (!r.Int(24, nFileParams) || nFileParams < 0 ||
        !r.Fits(kProgramHeaderBytes, 4 * static_cast<size_t>(nFileParams)))
      return false;
    KitMutexLock lock(mMutex);
    // A parameter the file has no value for keeps its value.
    for (int i = 0; i < NParams() && i < nFileParams; ++i) {
      float v = 0.0f;
      r.Float(kProgramHeaderBytes + 4 * static_cast<size_t>(i), v);
      GetParam(i)->SetNormalized(v);
    }
    OnParamReset();
    InformHostOfProgramChange();
    RedrawParamControls();
    return true;
  }
  return false;
}

bool IPluginBase::LoadBankFromFXB(const char* file) {
  std::vector<uint8_t> bytes;
  if (!PresetFileIO::ReadWholeFile(file, bytes)) return false;
  const Reader r(bytes.data(), bytes.size());
  int32_t format = 0, version = 0;
  if (!HasIdentity(r, kMinBankFileBytes, mUniqueID, &format, &version)) return false;

  if (format == kBankChunkForm && mStateChunks) {
    ByteChunk chunk;
    if (!ReadEmbeddedChunk(r, kBankChunkOffset, chunk)) return false;
    int pos = 0;
    GetPluginVerFromChunk(&chunk, &pos);
    if (pos < 0) return false;
    KitMutexLock lock(mMutex);
    // What a failed read would otherwise leave half-changed: every preset
    // slot and the live parameter values.
    ByteChunk presetsBefore, stateBefore;
    if (!SerializePresets(&presetsBefore) || !SerializeState(&stateBefore)) return false;
    if (UnserializePresets(&chunk, pos) < 0) {
      UnserializePresets(&presetsBefore, 0);
      UnserializeState(&stateBefore, 0);
      return false;
    }
    InformHostOfProgramChange();
    return true;
  }

  if (format == kBankParamForm) {
    int32_t nPrograms = 0, current = 0;
    r.Int(24, nPrograms);
    r.Int(kBankCurrentProgramOffset, current);
    const size_t programBytes = static_cast<size_t>(ParamProgramBytes(NParams()));
    // Every program must lie inside the file and be one of this plug-in's
    // parameter programs before any of them is applied.
    const size_t n = nPrograms > 0 ? static_cast<size_t>(nPrograms) : 0;
    if (n > 0 && (r.Size() < static_cast<size_t>(kBankHeaderBytes) ||
                  n > (r.Size() - kBankHeaderBytes) / programBytes))
      return false;
    for (size_t i = 0; i < n; ++i) {
      const size_t o = kBankHeaderBytes + i * programBytes;
      int32_t magic = 0, progFormat = 0, progVersion = 0, nParams = 0;
      if (!r.Int(o, magic) || !r.Int(o + 8, progFormat) || !r.Int(o + 12, progVersion) ||
          !r.Int(o + 24, nParams))
        return false;
      if (magic != kChunkMagic || progFormat != kProgramParamForm || progVersion != kProgramFormatVersion ||
          nParams != NParams())
        return false;
    }
    KitMutexLock lock(mMutex);
    const int currentBefore = mCurrentPresetIdx;
    for (size_t i = 0; i < n; ++i) {
      const size_t o = kBankHeaderBytes + i * programBytes;
      const int idx = static_cast<int>(i);
      RestorePreset(idx);
      for (int p = 0; p < NParams(); ++p) {
        float v = 0.0f;
        r.Float(o + kProgramHeaderBytes + 4 * static_cast<size_t>(p), v);
        GetParam(p)->SetNormalized(v);
      }
      if (IPreset* preset = mPresets.Get(idx)) StoreStateInPreset(preset);
    }
    // A current-program field outside the presets restores the program that
    // was current before the load.
    RestorePreset(current >= 0 && current < NPresets() ? current : currentBefore);
    InformHostOfProgramChange();
    return true;
  }
  return false;
}
