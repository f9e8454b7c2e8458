/*
 * Parses a typed note list into timed MIDI messages: "on@0:60:100,off@22050:60" gives a 0x90
 * message at frame 0 and a 0x80 message at frame 22050.
 */
#include "NoteList.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

bool ParseNoteList(const std::string& text, MidiSequence* out, std::string* error) {
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ',')) {
    if (item.empty()) continue;
    long long frame = 0;
    int note = 0, velocity = 0;
    char tail = 0;
    // The extra %c catches trailing text: "on@0:60:100x" converts four fields instead of three and
    // is refused.
    if (std::sscanf(item.c_str(), "on@%lld:%d:%d%c", &frame, &note, &velocity, &tail) == 3) {
      if (frame < 0 || note < 0 || note > 127 || velocity < 0 || velocity > 127) break;
      out->push_back({frame, 0x90, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)});
    } else if (std::sscanf(item.c_str(), "off@%lld:%d%c", &frame, &note, &tail) == 2) {
      if (frame < 0 || note < 0 || note > 127) break;
      out->push_back({frame, 0x80, static_cast<uint8_t>(note), 0});
    } else {
      break;
    }
    // An emptied item marks success. A break skips this line, so text left in item after the loop
    // is the bad entry.
    item.clear();
  }
  if (!item.empty()) {
    *error = "bad note entry: " + item;
    return false;
  }
  // Sorts all of out, including messages it held before the call; those at the same frame keep
  // their order.
  std::stable_sort(out->begin(), out->end(),
                   [](const TimedMidi& a, const TimedMidi& b) { return a.frame < b.frame; });
  return true;
}
