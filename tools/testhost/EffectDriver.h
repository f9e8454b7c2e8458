#pragma once
// Drives one plug-in instance as a DAW does: load through the entry point,
// open, configure, process, close.
#include <memory>
#include <string>
#include <vector>

#include "MidiEventList.h"
#include "PluginLibrary.h"
#include "TestHost.h"

class EffectDriver {
 public:
  enum class Entry { kVSTPluginMain, kMain };

  EffectDriver() = default;
  ~EffectDriver() { Close(); }
  EffectDriver(const EffectDriver&) = delete;
  EffectDriver& operator=(const EffectDriver&) = delete;

  // Loads the library and creates an instance. False with Error() set when
  // the library, the entry point or the instance is missing.
  bool Load(const std::string& path, Entry entry = Entry::kVSTPluginMain);
  // effOpen, sample rate, block size and activation, as hosts do after loading.
  void Start(double sampleRate, int blockSize);
  // effClose; the record is gone afterwards.
  void Close();

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // A text answer, read from a generously sized and zero-filled buffer.
  std::string Text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr* pResult = nullptr);
  float GetParameter(int index);
  void SetParameter(int index, float value);
  // Delivers MIDI events (status, data1, data2 at a frame offset).
  using Midi = MidiEvent;
  VstIntPtr SendMidi(const std::vector<Midi>& events);
  std::vector<uint8_t> GetChunk(bool bank);
  VstIntPtr SetChunk(const std::vector<uint8_t>& bytes, bool bank);

  AEffect* Effect() const { return mEffect; }
  TestHost& Host() { return *mHost; }
  const std::string& Error() const { return mError; }

 private:
  PluginLibrary mLibrary;
  std::unique_ptr<TestHost> mHost = std::make_unique<TestHost>();
  AEffect* mEffect = nullptr;
  std::string mError;
};
