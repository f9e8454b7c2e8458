#pragma once
// One preset slot and the constants of the state chunk.
#include <cstdint>

#include "ByteChunk.h"
#include "KitText.h"

constexpr int32_t kStateChunkMagic = 0x70666674;  // "tffp" on a little-endian machine
constexpr int32_t kStateChunkVersion = 0x00010000;
constexpr int kStateChunkHeaderSize = 8;
// In MakePresetFromNamedParams: stands for the parameter's current value.
constexpr double kUninitializedParamValue = 9.999e-08;

constexpr int kMaxPresetNameLen = 255;

struct IPreset {
  bool mInitialized = false;
  char mName[kMaxPresetNameLen + 1];
  ByteChunk mChunk;

  IPreset() { KitCopyBounded(mName, "empty"); }
  void SetName(const char* name) { KitCopyBounded(mName, name); }
  // Makes the slot a defined preset with this name and an empty chunk for the
  // caller to fill. A bank may leave an undefined slot with its old chunk;
  // starting empty keeps those bytes from standing in front of the new state.
  ByteChunk* Define(const char* name) {
    mInitialized = true;
    SetName(name);
    mChunk.Clear();
    return &mChunk;
  }
};
