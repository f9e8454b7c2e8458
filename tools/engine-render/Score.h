#pragma once
#include <string>
#include <vector>

// One timed instruction of a score. A score is a text with one event per
// line: `<seconds> <command> <arguments...>`; `#` starts a comment.
//   on <note> <velocity>        off <note>            bend <octaves>
//   gain <0..1>                 tempo <bpm>           tuning <hz>
//   brightness <0..1>           ratio <r>             detune <cents>
//   delay <ms>                  feedback <0..1>
//   ampenv <a ms> <d ms> <sustain> <r ms>             modenv <a> <d> <s> <r>
//   lfo <index 0..4> <amount> <cycles per beat> <shape 0..3>
//     (the subtractive synthesizer: 0 tremolo, which it needs to sound at
//     all, 1 filter sweep, 2 vibrato)
struct ScoreEvent {
  double seconds = 0.0;
  std::string command;
  std::vector<double> args;
};

struct Score {
  std::vector<ScoreEvent> events;  // sorted by time, stable
};

// Parses a score; false with a message naming the line on the first error.
bool parseScore(const std::string& text, Score* score, std::string* error);
