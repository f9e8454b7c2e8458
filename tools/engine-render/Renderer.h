#pragma once
#include <cmath>
#include <vector>

#include "DenormalFlush.h"
#include "Score.h"

class ISynth;

// The events every synthesizer takes alike: "on" (note, velocity), "off"
// (note), "bend" (octaves), "tuning" (Hz of A4). False for any other command.
bool applyPlayingEvent(ISynth& synth, const ScoreEvent& e);

// Runs a prepared synthesizer for the score's length, applying each event
// on the first frame at or after its time, and returns interleaved stereo
// frames. The one render loop of every synthesizer the tool plays.
template <class Synth, class Apply>
std::vector<float> renderEvents(Synth& synth, const Score& score, int sampleRate, double seconds, Apply apply) {
  ScopedFlushDenormals flush;
  const long frames = seconds > 0.0 ? static_cast<long>(std::ceil(seconds * sampleRate)) : 0;
  std::vector<float> out;
  out.reserve(static_cast<size_t>(frames) * 2);
  size_t next = 0;
  for (long f = 0; f < frames; ++f) {
    while (next < score.events.size() && score.events[next].seconds * sampleRate <= static_cast<double>(f))
      apply(synth, score.events[next++]);
    double l, r;
    synth.process(&l, &r);
    out.push_back(static_cast<float>(l));
    out.push_back(static_cast<float>(r));
  }
  return out;
}

// Plays a score on a fresh DSF synthesizer and returns interleaved stereo
// frames. Events land on the first frame at or after their time.
std::vector<float> renderScore(const Score& score, int sampleRate, double seconds);
