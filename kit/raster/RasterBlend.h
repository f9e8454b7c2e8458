#pragma once
// The one per-pixel mixing rule of the library (see the notes at the top of
// Raster.h), in integer arithmetic so every build gets the same bytes.
// Opacities are 16.16 fixed point: 65536 is fully opaque.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Raster.h"

namespace raster_detail {

inline constexpr uint32_t kOpaque = 65536;

// Weight as a 16.16 opacity, clamped to 0..1; NaN draws nothing.
inline uint32_t WeightToFixed(float weight) {
  if (!(weight > 0.0f)) return 0;
  if (weight >= 1.0f) return kOpaque;
  return static_cast<uint32_t>(std::lround(static_cast<double>(weight) * kOpaque));
}

// Scales an opacity by a 0..255 factor, rounding to nearest.
inline uint32_t ScaleBy255(uint32_t o, int f) {
  return static_cast<uint32_t>((static_cast<uint64_t>(o) * static_cast<uint32_t>(f) + 127) / 255);
}

inline int Mix(int s, int d, uint32_t o) {
  return static_cast<int>((static_cast<uint32_t>(s) * o + static_cast<uint32_t>(d) * (kOpaque - o) +
                           32768u) >> 16);
}
inline int AddScaled(int s, int d, uint32_t o) {
  return std::min(255, d + static_cast<int>((static_cast<uint32_t>(s) * o + 32768u) >> 16));
}
inline int Dodge(int s, int d) {
  if (s >= 255) return d > 0 ? 255 : 0;
  return std::min(255, (d * 255 + (255 - s) / 2) / (255 - s));
}

// Mixes source pixel s into d. weightCov is weight x coverage in 16.16.
inline RasterPixel BlendPixel(RasterPixel d, RasterPixel s, int mode, uint32_t weightCov) {
  if (weightCov == 0) return d;
  const int op = mode & kRasterModeOperatorMask;
  const bool useAlpha = (mode & kRasterModeUseAlpha) != 0;
  const int sa = RasterPixelA(s), sr = RasterPixelR(s), sg = RasterPixelG(s), sb = RasterPixelB(s);
  const int da = RasterPixelA(d), dr = RasterPixelR(d), dg = RasterPixelG(d), db = RasterPixelB(d);
  const uint32_t o = useAlpha ? ScaleBy255(weightCov, sa) : weightCov;
  if (op == kRasterModeAdd) {
    return RasterPack(AddScaled(sr, dr, o), AddScaled(sg, dg, o), AddScaled(sb, db, o),
                      AddScaled(sa, da, weightCov));
  }
  if (o == 0) return d;
  const int outA = useAlpha ? Mix(255, da, o) : Mix(sa, da, o);
  if (op == kRasterModeDodge) {
    return RasterPack(Mix(Dodge(sr, dr), dr, o), Mix(Dodge(sg, dg), dg, o), Mix(Dodge(sb, db), db, o),
                      outA);
  }
  if (o == kOpaque && !useAlpha) return s;
  return RasterPack(Mix(sr, dr, o), Mix(sg, dg, o), Mix(sb, db, o), outA);
}

// A colour drawn with one weight and mode over many pixels, with a fast path
// for the common opaque copy.
struct Painter {
  RasterPixel color;
  int mode;
  uint32_t weight;  // 16.16
  bool plainStore;  // every fully covered pixel simply becomes color

  Painter(RasterPixel c, float w, int m) : color(c), mode(m), weight(WeightToFixed(w)) {
    const int op = m & kRasterModeOperatorMask;
    const bool isCopy = op != kRasterModeAdd && op != kRasterModeDodge;
    const bool opaqueSource = !(m & kRasterModeUseAlpha) || RasterPixelA(c) == 255;
    plainStore = isCopy && weight == kOpaque && opaqueSource;
  }
  bool Visible() const { return weight != 0; }

  // Coverage 0..255.
  void Plot(RasterPixel& d, int coverage) const {
    if (coverage >= 255) {
      d = plainStore ? color : BlendPixel(d, color, mode, weight);
    } else if (coverage > 0) {
      d = BlendPixel(d, color, mode, ScaleBy255(weight, coverage));
    }
  }
  void Span(RasterPixel* row, int x0, int x1) const {  // inclusive, already clipped
    if (plainStore) {
      std::fill(row + x0, row + x1 + 1, color);
    } else {
      for (int x = x0; x <= x1; ++x) row[x] = BlendPixel(row[x], color, mode, weight);
    }
  }
};

// Coverage 0..1 as 0..255.
inline int CoverageByte(float c) {
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<int>(c * 255.0f + 0.5f);
}

inline bool Inside(const RasterBitmap* b, int x, int y) {
  return x >= 0 && y >= 0 && x < b->getWidth() && y < b->getHeight();
}

inline RasterPixel* Row(RasterBitmap* b, int y) { return b->getBits() + static_cast<ptrdiff_t>(y) * b->getRowSpan(); }
inline const RasterPixel* Row(const RasterBitmap* b, int y) {
  return b->getBits() + static_cast<ptrdiff_t>(y) * b->getRowSpan();
}

inline bool Drawable(const RasterBitmap* b) {
  return b && b->getBits() && b->getWidth() > 0 && b->getHeight() > 0;
}

// Floor division for possibly negative numerators (denominator > 0).
inline int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

}  // namespace raster_detail
