#pragma once
#include <string>
#include <vector>

#include "Score.h"

// The renderer can also play the library's other synthesizers. They take the
// score's notes, bends, tuning and gain; the subtractive one also its delay,
// feedback and detune. Commands a synthesizer has no setting for are skipped.
enum class SynthChoice { kDSF, kSubtractive, kSine, kFormant };

// "dsf", "subtractive", "sine" or "formant"; false for any other name.
bool synthChoiceFromName(const std::string& name, SynthChoice* choice);

// As renderScore, on the chosen synthesizer.
std::vector<float> renderScoreOn(SynthChoice choice, const Score& score, int sampleRate, double seconds);
