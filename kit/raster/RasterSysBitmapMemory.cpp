// The back buffer on builds without device contexts: plain zeroed memory.
#include <cstdlib>

#include "Raster.h"

RasterSysBitmap::RasterSysBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  mBits = static_cast<RasterPixel*>(std::calloc(count, sizeof(RasterPixel)));
  if (!mBits) return;
  mWidth = width;
  mHeight = height;
  mRowSpan = width;
}

RasterSysBitmap::~RasterSysBitmap() { std::free(mBits); }
