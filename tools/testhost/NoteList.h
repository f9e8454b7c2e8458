#pragma once
// A note list from the command line: comma-separated entries
// "on@FRAME:NOTE:VELOCITY" and "off@FRAME:NOTE" (channel 1).
#include <string>

#include "TimedMidi.h"

bool ParseNoteList(const std::string& text, MidiSequence* out, std::string* error);
