#pragma once
// Multi-frame images made in the test, each frame filled with a colour that
// names it: red channel = frame number (from 1), green and blue fixed. A
// pixel of the back buffer then tells which frame was drawn there.

#include <memory>

#include "IGraphics.h"
#include "Raster.h"

inline constexpr int kFrameG = 100, kFrameB = 200;

inline IColor FrameColor(int frame) { return IColor(255, frame, kFrameG, kFrameB); }

// The frame drawn at (x, y), 0 where no frame shows.
inline int FrameAt(IGraphics* g, int x, int y) {
  const IColor c = g->GetPoint(x, y);
  return (c.G == kFrameG && c.B == kFrameB && c.A == 255) ? c.R : 0;
}

struct FrameImage {
  std::unique_ptr<RasterMemBitmap> raster;
  IBitmap bitmap;

  // n frames of w x h each, stacked or side by side.
  FrameImage(int w, int h, int n, bool sideBySide = false) {
    const int totalW = sideBySide ? w * n : w, totalH = sideBySide ? h : h * n;
    raster = std::make_unique<RasterMemBitmap>(totalW, totalH);
    for (int f = 1; f <= n; ++f) {
      const IColor c = FrameColor(f);
      RasterFillRect(raster.get(), sideBySide ? (f - 1) * w : 0, sideBySide ? 0 : (f - 1) * h, w, h,
                     RasterPack(c.R, c.G, c.B, c.A), 1.0f, kRasterModeCopy);
    }
    bitmap = IBitmap(raster.get(), totalW, totalH, n, sideBySide);
  }
};
