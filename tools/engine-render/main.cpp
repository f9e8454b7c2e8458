// engine-render [--rate HZ] [--seconds S] [--synth dsf|subtractive|sine|formant] --out FILE.wav SCORE
// Renders a score (see Score.h) through the sound engine alone.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "LibrarySynths.h"
#include "Renderer.h"
#include "Score.h"
#include "WavWriter.h"

namespace {
// The exit status 2 marks a bad command line; main returns 1 when reading, parsing or writing
// fails.
int usage() {
  std::fprintf(stderr, "usage: engine-render [--rate HZ] [--seconds S] [--synth dsf|subtractive|sine|formant] --out FILE.wav SCORE\n");
  return 2;
}
}  // namespace

// Checks the whole command line before touching a file, then reads and parses the score, renders
// it and writes the result. The output is opened only after rendering, so a score that does not
// parse leaves an existing output file as it was.
int main(int argc, char** argv) {
  int rate = 44100;
  double seconds = 4.0;
  std::string out, scorePath;
  SynthChoice synth = SynthChoice::kDSF;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last has no value, matches none of the option branches and, as it starts
    // with a dash, ends in usage().
    const bool hasValue = i + 1 < argc;
    if (arg == "--rate" && hasValue) {
      rate = std::atoi(argv[++i]);
    } else if (arg == "--seconds" && hasValue) {
      seconds = std::atof(argv[++i]);
    } else if (arg == "--synth" && hasValue) {
      if (!synthChoiceFromName(argv[++i], &synth)) return usage();
    } else if (arg == "--out" && hasValue) {
      // The increment consumes the value, so the loop does not take it for the score path.
      out = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && scorePath.empty()) {
      scorePath = arg;
    } else {
      return usage();
    }
  }
  // atoi gives 0 for text that is not a number, which the lower rate bound refuses. The negated
  // range test also refuses NaN, for which both comparisons are false.
  if (out.empty() || scorePath.empty() || rate < 1000 || rate > 768000 || !(seconds >= 0.0 && seconds <= 3600.0))
    return usage();

  std::ifstream in(scorePath);
  if (!in) {
    std::fprintf(stderr, "engine-render: cannot read %s\n", scorePath.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  Score score;
  std::string error;
  if (!parseScore(text.str(), &score, &error)) {
    std::fprintf(stderr, "engine-render: %s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  const std::vector<float> frames = renderScoreOn(synth, score, rate, seconds);
  if (!writeFile(out, floatWavBytes(frames, 2, rate))) {
    std::fprintf(stderr, "engine-render: cannot write %s\n", out.c_str());
    return 1;
  }
  // The samples are interleaved stereo, so half their count is the number of frames.
  std::printf("frames=%zu rate=%d file=%s\n", frames.size() / 2, rate, out.c_str());
  return 0;
}
