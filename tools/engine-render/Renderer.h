#pragma once
#include <vector>

#include "Score.h"

// Plays a score on a fresh DSF synthesizer and returns interleaved stereo
// frames. Events land on the first frame at or after their time.
std::vector<float> renderScore(const Score& score, int sampleRate, double seconds);
