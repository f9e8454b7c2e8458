#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A 32-bit IEEE float WAV file image (format tag 3) of interleaved frames.
std::vector<uint8_t> floatWavBytes(const std::vector<float>& interleaved, int channels, int sampleRate);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
