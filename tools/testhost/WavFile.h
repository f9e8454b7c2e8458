#pragma once
// 32-bit float WAV files (format 3), interleaved channels.
#include <string>
#include <vector>

struct WavData {
  int sampleRate = 0;
  std::vector<std::vector<float>> channels;  // one vector per channel, all the same length
};

bool WriteWavFloat(const std::string& path, const WavData& wav);
bool ReadWavFloat(const std::string& path, WavData* wav);
