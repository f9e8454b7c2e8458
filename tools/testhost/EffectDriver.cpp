/*
 * Runs one plug-in instance through its life: Load opens the library and has the host create the
 * effect, Start opens and activates it, and Close ends it. The other calls go through mEffect,
 * which is null before a successful Load and after Close; they then do nothing or return zero or
 * empty results.
 */
#include "EffectDriver.h"

#include <cstring>

bool EffectDriver::Load(const std::string& path, Entry entry) {
  // The old instance must get effClose while its code is still loaded, because opening the new
  // library unloads the old one.
  Close();
  if (!mLibrary.Open(path)) {
    mError = mLibrary.Error();
    return false;
  }
  const char* name = entry == Entry::kMain ? "main" : "VSTPluginMain";
  void* proc = mLibrary.Symbol(name);
  if (!proc) {
    mError = std::string("no entry point ") + name;
    return false;
  }
  mEffect = mHost->Create(proc, entry == Entry::kMain);
  if (!mEffect) {
    mError = "the entry point returned no effect";
    return false;
  }
  if (mEffect->magic != kEffectMagic) {
    mError = "the effect record has a wrong magic";
    // Cleared so that Close and Dispatch do not call through a record that failed the check.
    mEffect = nullptr;
    return false;
  }
  return true;
}

void EffectDriver::Start(double sampleRate, int blockSize) {
  // The host's fields are set before effOpen so that they already hold this run's values while the
  // plug-in opens. Activation comes last, once rate and block size are known.
  mHost->mSampleRate = sampleRate;
  mHost->mBlockSize = blockSize;
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
}

void EffectDriver::Close() {
  if (mEffect) mEffect->dispatcher(mEffect, effClose, 0, 0, nullptr, 0.0f);
  mEffect = nullptr;
}

VstIntPtr EffectDriver::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return mEffect ? mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt) : 0;
}

std::string EffectDriver::Text(VstInt32 opcode, VstInt32 index, VstIntPtr* pResult) {
  char buf[512];
  std::memset(buf, 0, sizeof(buf));
  const VstIntPtr r = Dispatch(opcode, index, 0, buf);
  if (pResult) *pResult = r;
  // The last byte is forced to zero so that an answer filling the whole buffer still ends inside
  // it.
  buf[sizeof(buf) - 1] = '\0';
  return buf;
}

float EffectDriver::GetParameter(int index) { return mEffect ? mEffect->getParameter(mEffect, index) : 0.0f; }

void EffectDriver::SetParameter(int index, float value) {
  if (mEffect) mEffect->setParameter(mEffect, index, value);
}

VstIntPtr EffectDriver::SendMidi(const std::vector<Midi>& events) {
  // The list owns the records the plug-in reads, so it has to live until Dispatch returns.
  MidiEventList list(events);
  return Dispatch(effProcessEvents, 0, 0, list.Get());
}

std::vector<uint8_t> EffectDriver::GetChunk(bool bank) {
  void* data = nullptr;
  // The index selects the scope: 0 for the bank, 1 for the single program. The plug-in supplies
  // the memory, so the bytes are copied into a vector the caller owns.
  const VstIntPtr size = Dispatch(effGetChunk, bank ? 0 : 1, 0, &data);
  if (size <= 0 || !data) return {};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

VstIntPtr EffectDriver::SetChunk(const std::vector<uint8_t>& bytes, bool bank) {
  // Dispatch takes a non-const pointer; the copy keeps the caller's bytes unchanged if the plug-in
  // writes to them.
  std::vector<uint8_t> copy(bytes);
  return Dispatch(effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr>(copy.size()),
                  copy.empty() ? nullptr : copy.data());
}
