/*
 * Writes and reads float WAV files byte by byte, so the result doesn't depend on the machine's
 * byte order for integers. The writer builds the whole file in memory and saves it in one call.
 * The reader loads the whole file, then walks its chunks until it meets the sample data, which it
 * splits back into one vector per channel.
 */
#include "WavFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// Low byte first, as RIFF wants: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more doesn't land in
// the sign bit of an int.
uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool WriteWavFloat(const std::string& path, const WavData& wav) {
  const uint16_t nCh = static_cast<uint16_t>(wav.channels.size());
  // The first channel sets the length for all, so the others must hold at least as many samples.
  // No channels gives a file with an empty data chunk.
  const uint32_t frames = nCh ? static_cast<uint32_t>(wav.channels[0].size()) : 0;
  const uint32_t dataBytes = frames * nCh * 4u;
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for the
  // data header make 36. Two channels of 100 frames hold 800 bytes, so 836 is stored.
  PutU32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutU32(b, 16);
  PutU16(b, 3);  // IEEE float
  PutU16(b, nCh);
  PutU32(b, static_cast<uint32_t>(wav.sampleRate));
  PutU32(b, static_cast<uint32_t>(wav.sampleRate) * nCh * 4u);
  PutU16(b, static_cast<uint16_t>(nCh * 4));
  PutU16(b, 32);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  PutU32(b, dataBytes);
  for (uint32_t f = 0; f < frames; ++f)
    for (uint16_t c = 0; c < nCh; ++c) {
      uint32_t bits;
      // Copies the float's bit pattern; a cast would convert the value to an integer.
      std::memcpy(&bits, &wav.channels[c][f], 4);
      PutU32(b, bits);
    }
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), fp) == b.size();
  // The close comes first in the test so that it also happens after a short write, and because
  // buffered bytes may fail only then.
  return std::fclose(fp) == 0 && ok;
}

// Returns true at the first usable data chunk and ignores what follows it. On false, sampleRate
// may already have been changed.
bool ReadWavFloat(const std::string& path, WavData* wav) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return false;
  std::vector<uint8_t> b;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), fp)) > 0) b.insert(b.end(), buf, buf + n);
  std::fclose(fp);
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return false;
  uint16_t nCh = 0, format = 0, bits = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = GetU32(&b[pos + 4]);
    const size_t body = pos + 8;
    // A chunk that claims more bytes than the file holds is refused, which keeps the reads below
    // inside the buffer.
    if (body + size > b.size()) return false;
    // The fields read here reach up to byte 16 of the body; a shorter fmt chunk is skipped like an
    // unknown one.
    if (!std::memcmp(&b[pos], "fmt ", 4) && size >= 16) {
      format = GetU16(&b[body]);
      nCh = GetU16(&b[body + 2]);
      wav->sampleRate = static_cast<int>(GetU32(&b[body + 4]));
      bits = GetU16(&b[body + 14]);
    } else if (!std::memcmp(&b[pos], "data", 4)) {
      // The fmt chunk must come before the data, as these values are still zero otherwise.
      if (format != 3 || bits != 32 || nCh == 0) return false;
      // A partial frame at the end is dropped: 803 bytes of stereo give 803 / 8 = 100 frames.
      const size_t frames = size / (4u * nCh);
      wav->channels.assign(nCh, std::vector<float>(frames));
      for (size_t f = 0; f < frames; ++f)
        for (uint16_t c = 0; c < nCh; ++c) {
          const uint32_t v = GetU32(&b[body + (f * nCh + c) * 4]);
          std::memcpy(&wav->channels[c][f], &v, 4);
        }
      return true;
    }
    // Chunks start at even offsets, so an odd size is followed by a pad byte: a body of 5 bytes
    // moves on by 6.
    pos = body + size + (size & 1u);
  }
  return false;
}
