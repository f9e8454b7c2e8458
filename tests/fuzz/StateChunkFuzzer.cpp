// The state chunk a host restores with effSetChunk, as a program's chunk and
// as a bank's: any bytes are taken or refused, a refused chunk changes
// nothing, an accepted one saves back to a chunk that restores to itself, and
// the instrument plays finite samples afterwards.
#include "FuzzInstrument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInstrument instrument(kFuzzParserRate, 512);
  std::vector<uint8_t> state = instrument.Chunk();
  FuzzRequire(!state.empty(), "effGetChunk fails at the start");
  for (VstInt32 index : {1, 0}) {  // 1: a program's chunk, 0: the bank's
    std::vector<uint8_t> bytes(data, data + size);  // the host's own copy, exactly this long
    const VstIntPtr taken = instrument.Dispatch(effSetChunk, index, static_cast<VstIntPtr>(bytes.size()),
                                                bytes.empty() ? nullptr : bytes.data());
    FuzzRequire(taken == 0 || taken == 1, "effSetChunk answers neither 0 nor 1");
    std::vector<uint8_t> saved = instrument.Chunk();
    if (!taken) {
      FuzzRequire(saved == state, "a refused chunk changed the state");
      continue;
    }
    std::vector<uint8_t> again(saved);
    FuzzRequire(instrument.Dispatch(effSetChunk, index, static_cast<VstIntPtr>(again.size()), again.data()) == 1,
                "a saved chunk is refused");
    FuzzRequire(instrument.Chunk() == saved, "a saved chunk does not restore to itself");
    state = saved;
  }
  // A note at the restored settings.
  VstMidiEvent note = {};
  note.type = kVstMidiType;
  note.byteSize = sizeof(note);
  note.midiData[0] = static_cast<char>(0x90);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  VstEvents events = {};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&note);
  instrument.Dispatch(effProcessEvents, 0, 0, &events);
  instrument.Process(512, FuzzProcess::kReplacing);
  return 0;
}
