// Program (fxp) and bank (fxb) files as the presets menu loads them: every
// input goes to both loaders, written to a file first as the menu's file
// dialog hands over a path. A refused file leaves the state, every preset
// slot and the current program as they were; after any load the instrument
// plays finite samples.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "FuzzInstrument.h"
#include "IPluginVST.h"

namespace {
// One file per fuzzing process, so processes side by side do not share it.
class InputFile {
 public:
  InputFile() {
    const char* dir = std::getenv("TMPDIR");
    mPath = std::string(dir && *dir ? dir : "/tmp") + "/qd-fuzz-preset-" + std::to_string(getpid()) + ".bin";
  }
  ~InputFile() { std::remove(mPath.c_str()); }
  const char* Write(const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(mPath.c_str(), "wb");
    FuzzRequire(f != nullptr, "the input file cannot be written");
    if (size) FuzzRequire(std::fwrite(data, 1, size, f) == size, "the input file cannot be written");
    std::fclose(f);
    return mPath.c_str();
  }

 private:
  std::string mPath;
};

// Everything a file load may change.
struct Snapshot {
  std::vector<uint8_t> state, presets;
  VstIntPtr program = 0;
  bool operator==(const Snapshot& o) const {
    return state == o.state && presets == o.presets && program == o.program;
  }
};

Snapshot Take(FuzzInstrument& instrument) {
  Snapshot s;
  s.state = instrument.Chunk();
  ByteChunk presets;
  static_cast<IPluginVST*>(instrument.Effect()->object)->SerializePresets(&presets);
  s.presets.assign(presets.GetBytes(), presets.GetBytes() + presets.Size());
  s.program = instrument.Dispatch(effGetProgram);
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile file;
  const char* path = file.Write(data, size);
  FuzzInstrument instrument(kFuzzParserRate, 512);
  IPluginVST* plug = static_cast<IPluginVST*>(instrument.Effect()->object);
  for (bool bank : {false, true}) {
    const Snapshot before = Take(instrument);
    const bool loaded = bank ? plug->LoadBankFromFXB(path) : plug->LoadProgramFromFXP(path);
    if (!loaded) FuzzRequire(Take(instrument) == before, "a refused file changed the instrument");
    instrument.Process(256, FuzzProcess::kReplacing);
  }
  return 0;
}
