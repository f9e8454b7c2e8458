#pragma once
// Small helpers for the raster tests: filled bitmaps, channel access and
// the bounding box of what an operation changed.

#include <algorithm>
#include <cmath>
#include <memory>

#include "Raster.h"

namespace rt {

inline std::unique_ptr<RasterMemBitmap> Filled(int w, int h, RasterPixel p) {
  auto b = std::make_unique<RasterMemBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->getBits()[y * b->getRowSpan() + x] = p;
  return b;
}

inline RasterPixel At(const RasterBitmap& b, int x, int y) { return b.getBits()[y * b.getRowSpan() + x]; }
inline void Set(RasterBitmap& b, int x, int y, RasterPixel p) { b.getBits()[y * b.getRowSpan() + x] = p; }

struct Box {
  int count = 0;
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1;  // inclusive
  bool operator==(const Box& o) const { return count == o.count && l == o.l && t == o.t && r == o.r && b == o.b; }
};

// Pixels that differ from `background`.
inline Box Changed(const RasterBitmap& bmp, RasterPixel background) {
  Box box;
  for (int y = 0; y < bmp.getHeight(); ++y)
    for (int x = 0; x < bmp.getWidth(); ++x)
      if (At(bmp, x, y) != background) {
        ++box.count;
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
      }
  return box;
}

inline Box MakeBox(int l, int t, int r, int b) {  // a full inclusive rectangle
  Box box;
  if (l > r || t > b) return box;
  box.count = (r - l + 1) * (b - t + 1);
  box.l = l; box.t = t; box.r = r; box.b = b;
  return box;
}

}  // namespace rt
