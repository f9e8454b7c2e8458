#pragma once
// What the text code shares between the FreeType and the GDI builds: line
// splitting, alignment, and blending glyph coverage into a bitmap. Each
// build supplies the three operations at the bottom for its font handle.

#include <cstdint>
#include <vector>

#include "Raster.h"

namespace raster_detail {

struct TextLine {
  const char* text;
  int length;
};

// Lines broken at CR, LF or CR LF, as the Win32 text call breaks them.
std::vector<TextLine> SplitLines(const char* text, int length);

// Blends a w x h coverage mask (0..255, rows of stride bytes) in colour at
// (x, y). The colour's alpha is used only when useAlpha is set.
void BlendCoverage(RasterBitmap* bmp, int x, int y, const uint8_t* coverage, int w, int h,
                   int stride, RasterPixel color, bool useAlpha);

}  // namespace raster_detail

// The platform part of RasterCachedFont.
int RasterFontLineHeight(RasterCachedFont::Impl* impl);
int RasterFontMeasureLine(RasterCachedFont::Impl* impl, const char* text, int length);
// Draws one line with its cell's top-left corner at (x, y).
void RasterFontDrawLine(RasterCachedFont::Impl* impl, RasterBitmap* bmp, int x, int y,
                        const char* text, int length, RasterPixel color, bool useAlpha);
