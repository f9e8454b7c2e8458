#pragma once
// A MIDI short message at an absolute frame from the start of a render.
#include <cstdint>
#include <vector>

struct TimedMidi {
  int64_t frame;
  uint8_t status, data1, data2;
};
using MidiSequence = std::vector<TimedMidi>;
