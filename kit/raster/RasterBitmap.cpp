// Bitmaps in ordinary memory.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Raster.h"

RasterBitmap::~RasterBitmap() = default;

RasterMemBitmap::RasterMemBitmap(int width, int height, int rowAlignment)
    : mRowAlignment(rowAlignment > 0 ? rowAlignment : 1) {
  resize(width, height);
}

RasterMemBitmap::~RasterMemBitmap() { std::free(mBits); }

bool RasterMemBitmap::resize(int width, int height) {
  // The old pixels go first, so each failure below leaves a 0 x 0 bitmap, and earlier getBits()
  // pointers dangle.
  std::free(mBits);
  mBits = nullptr;
  mWidth = mHeight = mRowSpan = 0;
  if (width < 0 || height < 0) return false;
  // Rounded up in 64 bits so the sum cannot overflow: width 5, alignment 4 gives (5 + 3) / 4 * 4 =
  // 8.
  const int64_t span = (static_cast<int64_t>(width) + mRowAlignment - 1) / mRowAlignment * mRowAlignment;
  const int64_t count = span * height;
  if (span > std::numeric_limits<int>::max() ||
      count > static_cast<int64_t>(std::numeric_limits<ptrdiff_t>::max() / sizeof(RasterPixel)))
    return false;
  // A zero width or height allocates nothing yet succeeds, keeping both sides with null bits.
  if (count > 0) {
    mBits = static_cast<RasterPixel*>(std::calloc(static_cast<size_t>(count), sizeof(RasterPixel)));
    if (!mBits) return false;
  }
  mWidth = width;
  mHeight = height;
  mRowSpan = static_cast<int>(span);
  return true;
}
