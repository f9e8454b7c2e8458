// Text layout shared by every build: line breaks, alignment, measuring,
// the per-thread text colour and the blending of glyph coverage.
#include <algorithm>
#include <cstring>

#include "RasterBlend.h"
#include "RasterText.h"

using namespace raster_detail;

namespace {
// The colour the calling thread last set, and on which font; two editors
// drawing with one shared font on two threads each keep their own colour.
struct ThreadColor {
  // One record serves the whole thread, so a colour set on a second font displaces the first
  // font's; null matches no font.
  const RasterFont* font = nullptr;
  RasterPixel color = 0;
};
thread_local ThreadColor tThreadColor;
}  // namespace

// Clears the record so that a later font at the same address does not take up the old colour on
// this thread.
RasterFont::~RasterFont() {
  if (tThreadColor.font == this) tThreadColor.font = nullptr;
}

void RasterFont::SetTextColor(RasterPixel color) {
  mSharedColor.store(color, std::memory_order_relaxed);
  tThreadColor.font = this;
  tThreadColor.color = color;
}

RasterPixel RasterFont::GetTextColor() const { return ColorForThisThread(); }

// A thread whose last colour went to another font falls back to mSharedColor, the latest colour
// set on this font by any thread.
RasterPixel RasterFont::ColorForThisThread() const {
  return tThreadColor.font == this ? tThreadColor.color : mSharedColor.load(std::memory_order_relaxed);
}

// The lines point into text, which must outlive them. There is always at least one: "" gives one
// empty line, and "a\n" gives "a" and an empty line.
std::vector<TextLine> raster_detail::SplitLines(const char* text, int length) {
  std::vector<TextLine> lines;
  int start = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back({text + start, i - start});
    // Skipping the LF keeps CR LF from counting as two breaks; the bound is tested before the next
    // byte is read.
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back({text + start, length - start});
  return lines;
}

void raster_detail::BlendCoverage(RasterBitmap* bmp, int x, int y, const uint8_t* coverage, int w,
                                  int h, int stride, RasterPixel color, bool useAlpha) {
  if (!Drawable(bmp) || !coverage || w <= 0 || h <= 0) return;
  const RasterPixel c = useAlpha ? color
                                 : RasterPack(RasterPixelR(color), RasterPixelG(color), RasterPixelB(color), 255);
  const Painter p(c, 1.0f, kRasterModeCopy | kRasterModeUseAlpha);
  // Clips the mask to the bitmap. With y = -3, h = 10 and a bitmap 5 high, mask rows 3 to 7 land
  // on rows 0 to 4; a mask wholly outside leaves an empty range.
  const int j0 = std::max(0, -y), j1 = std::min(h, bmp->getHeight() - y);
  const int i0 = std::max(0, -x), i1 = std::min(w, bmp->getWidth() - x);
  for (int j = j0; j < j1; ++j) {
    RasterPixel* row = Row(bmp, y + j) + x;
    const uint8_t* cov = coverage + static_cast<ptrdiff_t>(j) * stride;
    for (int i = i0; i < i1; ++i) p.Plot(row[i], cov[i]);
  }
}

int RasterCachedFont::GetLineHeight() const { return mImpl ? RasterFontLineHeight(mImpl) : 0; }

int RasterCachedFont::DrawText(RasterBitmap* bmp, const char* text, int len, RasterRect* rect,
                               int flags) {
  if (!mImpl || !rect) return 0;
  if (!text) text = "";
  const int length = len < 0 ? static_cast<int>(std::strlen(text)) : len;
  const int lineHeight = RasterFontLineHeight(mImpl);
  if (lineHeight <= 0) return 0;  // no font
  const std::vector<TextLine> lines = SplitLines(text, length);
  const int height = lineHeight * static_cast<int>(lines.size());
  // Measuring comes before the bitmap check, so it works with a null bmp. Left and top stay as
  // given.
  if (flags & kRasterTextCalcRect) {
    int widest = 0;
    for (const TextLine& l : lines) widest = std::max(widest, RasterFontMeasureLine(mImpl, l.text, l.length));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  if (!bmp) return 0;
  const RasterPixel color = ColorForThisThread();
  const bool useAlpha = (flags & kRasterTextUseAlpha) != 0;
  // Hanging from the top edge; each line aligned on its own.
  int top = rect->top;
  for (const TextLine& l : lines) {
    const int w = RasterFontMeasureLine(mImpl, l.text, l.length);
    int x = rect->left;
    if (flags & kRasterTextCenter) {
      // A line wider than the rectangle overhangs both sides: width 100 and w = 120 give left -
      // 10.
      x = rect->left + (rect->right - rect->left - w) / 2;
    } else if (flags & kRasterTextRight) {
      x = rect->right - w;
    }
    // An empty line draws nothing but still takes its height.
    if (l.length > 0) RasterFontDrawLine(mImpl, bmp, x, top, l.text, l.length, color, useAlpha);
    top += lineHeight;
  }
  return height;
}
