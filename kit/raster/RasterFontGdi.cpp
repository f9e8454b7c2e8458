// Fonts on Windows: GDI makes, measures and renders the glyphs. Each line is
// drawn white on black into a scratch DIB section, and its brightness is
// then blended as coverage into the destination, so the destination keeps a
// meaningful alpha channel (GDI itself writes alpha 0) and the colour's
// alpha can be honoured.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "RasterText.h"

using namespace raster_detail;

// Passes font parameters to GDI and gives each cached font a private memory context and bitmap in
// which lines are measured and drawn. Setting a font only stores its handle; Ready builds the
// context on the first query or draw, and Scratch enlarges the bitmap when a line needs more room.
// The three line functions take the lock and call Ready first, so Measure and Scratch can count on
// a live context. A newly set font drops the context and bitmap, and the next call rebuilds them.
RasterFontHandle RasterCreateFont(int height, int width, int escapement, int orientation,
                                  int weight, int italic, int underline, int strikeOut,
                                  int charSet, int outPrecision, int clipPrecision, int quality,
                                  int pitchAndFamily, const char* face) {
  return CreateFontA(height, width, escapement, orientation, weight, static_cast<DWORD>(italic),
                     static_cast<DWORD>(underline), static_cast<DWORD>(strikeOut),
                     static_cast<DWORD>(charSet), static_cast<DWORD>(outPrecision),
                     static_cast<DWORD>(clipPrecision), static_cast<DWORD>(quality),
                     static_cast<DWORD>(pitchAndFamily), face);
}

void RasterDeleteFont(RasterFontHandle font) {
  if (font) DeleteObject(font);
}

struct RasterCachedFont::Impl {
  std::mutex lock;  // the scratch context is used by one thread at a time
  HFONT font = nullptr;
  bool owns = false;
  HDC dc = nullptr;
  HBITMAP section = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  HGDIOBJ oldFont = nullptr;
  uint32_t* bits = nullptr;
  int scratchW = 0, scratchH = 0;
  int lineHeight = 0;

  ~Impl() { Release(); }

  // Puts the original objects back first, since GDI will not delete a bitmap still selected into a
  // context. The font and its ownership stay, so Ready can rebuild from them.
  void Release() {
    if (dc) {
      if (oldFont) SelectObject(dc, oldFont);
      if (oldBitmap) SelectObject(dc, oldBitmap);
      DeleteDC(dc);
    }
    if (section) DeleteObject(section);
    dc = nullptr;
    section = nullptr;
    oldBitmap = oldFont = nullptr;
    bits = nullptr;
    scratchW = scratchH = 0;
  }

  // A device context with the font selected (and the metrics read).
  bool Ready() {
    if (dc) return true;
    if (!font) return false;
    dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    oldFont = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    if (GetTextMetricsA(dc, &tm)) lineHeight = tm.tmHeight;
    SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(255, 255, 255));
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    return true;
  }

  bool Scratch(int w, int h) {
    // Each side only grows: after a 100x16 line, a request for 60x20 allocates 100x20. If that
    // fails, the old bitmap stays in use.
    if (w <= scratchW && h <= scratchH) return true;
    w = std::max(w, scratchW);
    h = std::max(h, scratchH);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top one.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* b = nullptr;
    HBITMAP s = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &b, nullptr, 0);
    if (!s || !b) {
      if (s) DeleteObject(s);
      return false;
    }
    HGDIOBJ previous = SelectObject(dc, s);
    // Only the first swap returns the context's own bitmap; later ones return the previous
    // section, deleted just below.
    if (!oldBitmap) oldBitmap = previous;
    if (section) DeleteObject(section);
    section = s;
    bits = static_cast<uint32_t*>(b);
    scratchW = w;
    scratchH = h;
    return true;
  }

  int Measure(const char* text, int length) {
    SIZE size = {};
    if (length <= 0 || !GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    return size.cx;
  }
};

RasterCachedFont::RasterCachedFont() : mImpl(new Impl) {}

RasterCachedFont::~RasterCachedFont() {
  mImpl->Release();
  if (mImpl->owns) RasterDeleteFont(mImpl->font);
  delete mImpl;
}

bool RasterCachedFont::SetFromHFont(RasterFontHandle font, int flags) {
  if (!font) return false;
  std::lock_guard<std::mutex> hold(mImpl->lock);
  mImpl->Release();
  // Release has already deselected the old font, so it can go. Setting the same handle again must
  // not destroy it.
  if (mImpl->owns && mImpl->font != font) RasterDeleteFont(mImpl->font);
  mImpl->font = font;
  mImpl->owns = (flags & kOwnsHandle) != 0;
  mImpl->lineHeight = 0;
  return true;
}

int RasterFontLineHeight(RasterCachedFont::Impl* impl) {
  std::lock_guard<std::mutex> hold(impl->lock);
  return impl->Ready() ? impl->lineHeight : 0;
}

int RasterFontMeasureLine(RasterCachedFont::Impl* impl, const char* text, int length) {
  std::lock_guard<std::mutex> hold(impl->lock);
  return impl->Ready() ? impl->Measure(text, length) : 0;
}

void RasterFontDrawLine(RasterCachedFont::Impl* impl, RasterBitmap* bmp, int x, int y,
                        const char* text, int length, RasterPixel color, bool useAlpha) {
  std::lock_guard<std::mutex> hold(impl->lock);
  if (!impl->Ready()) return;
  // Room for overhangs (italics, wide glyphs) on both sides.
  const int pad = impl->lineHeight / 2 + 2;
  // With a line height of 16, pad is 10: text measuring 50 takes 70 columns and starts at column
  // 10.
  const int w = impl->Measure(text, length) + 2 * pad, h = impl->lineHeight;
  if (w <= 0 || h <= 0 || !impl->Scratch(w, h)) return;
  // Rows lie a full bitmap width apart, which exceeds w after a longer line.
  const int stride = impl->scratchW;
  for (int j = 0; j < h; ++j) std::memset(impl->bits + static_cast<size_t>(j) * stride, 0, static_cast<size_t>(w) * 4);
  TextOutA(impl->dc, pad, 0, text, length);
  // GDI may batch its calls, so the text must be flushed before the bits are read directly.
  GdiFlush();
  std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j) {
    const uint32_t* row = impl->bits + static_cast<size_t>(j) * stride;
    for (int i = 0; i < w; ++i) {
      const uint32_t p = row[i];
      // Subpixel smoothing gives the channels different values; the brightest one counts, so 40,
      // 200, 120 becomes 200.
      coverage[static_cast<size_t>(j) * w + i] =
          static_cast<uint8_t>(std::max({p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF}));
    }
  }
  // Moving left by pad puts the text origin back at x.
  BlendCoverage(bmp, x - pad, y, coverage.data(), w, h, w, color, useAlpha);
}
