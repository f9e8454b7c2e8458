/*
 * Repacks the bitmap's pixels into a plain RGBA byte buffer and hands it to libpng's simplified
 * write interface in one call.
 */
#include "BitmapPNGWriter.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "Raster.h"

bool WriteBitmapPNG(const RasterBitmap* bitmap, const char* path) {
  if (!bitmap || !path || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0) return false;
  const int w = bitmap->getWidth(), h = bitmap->getHeight();
  // Rows are packed without padding: 3 by 2 pixels take 24 bytes. Widening to size_t before
  // multiplying avoids int overflow.
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    // The source advances by its row span, which may differ from the width, so rows are located
    // separately on each side.
    const RasterPixel* row = bitmap->getBits() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->getRowSpan());
    unsigned char* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x) {
      out[4 * x + 0] = static_cast<unsigned char>(RasterPixelR(row[x]));
      out[4 * x + 1] = static_cast<unsigned char>(RasterPixelG(row[x]));
      out[4 * x + 2] = static_cast<unsigned char>(RasterPixelB(row[x]));
      out[4 * x + 3] = static_cast<unsigned char>(RasterPixelA(row[x]));
    }
  }
  png_image image;
  // libpng expects the structure zeroed and its version set before use.
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  // The second 0 is the row stride, which tells libpng that the rows are tightly packed.
  const int ok = png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr);
  png_image_free(&image);
  return ok != 0;
}
