/*
 * Turns score text into time-ordered events. parseScore goes through the text line by line, looks
 * the command up in the arity table and stops at the first bad line, naming its number. The sort
 * comes after the last line, so a failed parse leaves the score holding the unsorted events read
 * before the bad one.
 */
#include "Score.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {
// Number of arguments each command takes.
const std::map<std::string, size_t>& commandArity() {
  static const std::map<std::string, size_t> arity = {
      {"on", 2},     {"off", 1},        {"bend", 1},  {"gain", 1},     {"tempo", 1},
      {"tuning", 1}, {"brightness", 1}, {"ratio", 1}, {"detune", 1},   {"delay", 1},
      {"feedback", 1}, {"ampenv", 4},   {"modenv", 4}, {"lfo", 4},
  };
  return arity;
}
}  // namespace

bool parseScore(const std::string& text, Score* score, std::string* error) {
  score->events.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    ScoreEvent event;
    if (!(words >> event.seconds)) {
      std::string rest;
      // The failed read leaves words unusable, so the line is scanned afresh: a word here means
      // text where the time belongs, none means a blank or comment-only line.
      if (std::istringstream(line) >> rest) {
        *error = "line " + std::to_string(number) + ": expected a time in seconds";
        return false;
      }
      continue;  // blank line
    }
    if (!(words >> event.command)) {
      *error = "line " + std::to_string(number) + ": missing command";
      return false;
    }
    const auto found = commandArity().find(event.command);
    if (found == commandArity().end()) {
      *error = "line " + std::to_string(number) + ": unknown command '" + event.command + "'";
      return false;
    }
    double value;
    while (words >> value) event.args.push_back(value);
    // Reading ends at the line's end or at the first word that is not a number. The second case
    // leaves eof unset, so "0 on 60 100 loud" is refused although two arguments were read.
    if (!words.eof() || event.args.size() != found->second || event.seconds < 0.0) {
      *error = "line " + std::to_string(number) + ": '" + event.command + "' takes " +
               std::to_string(found->second) + " numbers";
      return false;
    }
    score->events.push_back(event);
  }
  // Equal times keep their text order: "1 off 60" written above "1 on 60 100" stays first.
  std::stable_sort(score->events.begin(), score->events.end(),
                   [](const ScoreEvent& a, const ScoreEvent& b) { return a.seconds < b.seconds; });
  return true;
}
