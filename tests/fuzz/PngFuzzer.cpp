// The PNG loader the editor's images go through (the Windows library decodes
// its resources from memory with it; the other builds read the same decoder
// from files). Any bytes are decoded or refused; a decoded image has a size.
//
// Each input is tried as it is and again with every chunk's CRC made right:
// the decoder refuses a chunk whose CRC is wrong before reading it, so most
// mutations would otherwise never reach past the first chunk.
#include <zlib.h>

#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "Raster.h"

namespace {
void Decode(const uint8_t* data, size_t size) {
  std::unique_ptr<RasterMemBitmap> image(RasterLoadPNGFromMemory(data, size));
  if (image) FuzzRequire(image->getWidth() > 0 && image->getHeight() > 0, "a decoded image has no size");
}

uint32_t BE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Rewrites the CRC of every whole chunk after the 8-byte signature; true
// when any changed.
bool MendChunkCrcs(std::vector<uint8_t>& png) {
  bool changed = false;
  size_t at = 8;
  while (png.size() - at >= 12) {
    const uint32_t length = BE32(&png[at]);
    if (length > png.size() - at - 12) break;
    const uint8_t* typeAndData = &png[at + 4];
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, typeAndData, static_cast<uInt>(length + 4)));
    uint8_t* stored = &png[at + 8 + length];
    if (BE32(stored) != crc) {
      for (int i = 0; i < 4; ++i) stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
      changed = true;
    }
    at += 12 + static_cast<size_t>(length);
  }
  return changed;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Decode(data, size);
  std::vector<uint8_t> mended(data, data + size);
  if (size >= 8 && MendChunkCrcs(mended)) Decode(mended.data(), mended.size());
  return 0;
}
