#pragma once
// Standard MIDI Files (formats 0 and 1, ticks per quarter note): the channel
// messages of every track, merged and timed in frames at a sample rate
// through the file's tempo map (120 bpm until the first tempo event).
#include <cstdint>
#include <string>
#include <vector>

#include "TimedMidi.h"

// A file whose events reach past this many seconds is refused: the render
// holds its whole output in memory.
constexpr double kMaxMidiFileSeconds = 600.0;

bool ParseMidiFile(const std::vector<uint8_t>& bytes, double sampleRate, MidiSequence* out, std::string* error);
bool ReadMidiFile(const std::string& path, double sampleRate, MidiSequence* out, std::string* error);
