/*
 * Builds a float WAV image in memory and writes byte vectors to disk. The put helpers append to
 * one growing vector, so the order of the calls in floatWavBytes is the file layout.
 */
#include "WavWriter.h"

#include <cstdio>
#include <cstring>

namespace {
// Shifting takes the low byte first, which gives the little-endian order WAV needs on any host.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> floatWavBytes(const std::vector<float>& interleaved, int channels, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 4);
  std::vector<uint8_t> b;
  // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
  // chunk's tag and size.
  b.reserve(44 + dataBytes);
  putTag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field: four samples are 16 data bytes, so 52 is
  // stored for a 60-byte file.
  put32(b, 36 + dataBytes);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 3);  // IEEE float
  put16(b, static_cast<uint16_t>(channels));
  put32(b, static_cast<uint32_t>(sampleRate));
  put32(b, static_cast<uint32_t>(sampleRate * channels * 4));
  put16(b, static_cast<uint16_t>(channels * 4));
  put16(b, 32);
  putTag(b, "data");
  put32(b, dataBytes);
  for (float s : interleaved) {
    uint32_t bits;
    std::memcpy(&bits, &s, 4);
    put32(b, bits);
  }
  return b;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so that the file is closed even after a short write; it also flushes, so a
  // late write error shows up here.
  return std::fclose(f) == 0 && ok;
}
