// The back buffer on Windows: a top-down 32-bit DIB section selected into a
// memory device context, so GDI can draw into it and the window layer can
// copy it to the screen with BitBlt. Its rows are exactly the width.
#include <windows.h>

#include "Raster.h"

RasterSysBitmap::RasterSysBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    DeleteDC(dc);
    return;
  }
  mOldObject = SelectObject(dc, section);
  mDC = dc;
  mSection = section;
  mBits = static_cast<RasterPixel*>(bits);
  mWidth = width;
  mHeight = height;
  mRowSpan = width;
}

RasterSysBitmap::~RasterSysBitmap() {
  if (mDC) {
    SelectObject(mDC, static_cast<HGDIOBJ>(mOldObject));
    DeleteDC(mDC);
  }
  if (mSection) DeleteObject(static_cast<HGDIOBJ>(mSection));
}
