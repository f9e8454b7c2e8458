// The PNG loader the editor's images go through (the Windows library decodes
// its resources from memory with it; the other builds read the same decoder
// from files). Any bytes are decoded or refused; a decoded image has a size.
#include <memory>

#include "FuzzInput.h"
#include "Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<RasterMemBitmap> image(RasterLoadPNGFromMemory(data, size));
  if (image) FuzzRequire(image->getWidth() > 0 && image->getHeight() > 0, "a decoded image has no size");
  return 0;
}
