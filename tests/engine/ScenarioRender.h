#pragma once
#include <vector>

// A fixed scenario of notes, bends and settings changes rendered by one
// arithmetic variant of the engine; interleaved stereo frames.
std::vector<double> renderScenarioMacSetting();
std::vector<double> renderScenarioWindowsSetting();
