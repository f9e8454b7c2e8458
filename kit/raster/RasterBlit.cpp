// Blits between bitmaps, whole-bitmap copies, masked clears and single
// pixels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "RasterBlend.h"

using namespace raster_detail;

namespace {

// Clips a w x h copy from (sx, sy) of src to (x, y) of dst so both stay in
// their bitmaps, moving the two origins together. False when nothing is left.
bool ClipCopy(const RasterBitmap* dst, const RasterBitmap* src, int& x, int& y, int& sx, int& sy,
              int& w, int& h) {
  // The sums run in 64 bits because an origin plus a size near the int limits would overflow.
  int64_t X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
  auto clipAxis = [](int64_t& d, int64_t& s, int64_t& len, int64_t dLimit, int64_t sLimit) {
    // A negative start moves both origins forward and shortens the run: d = -3, s = 0, len = 10
    // becomes d = 0, s = 3, len = 7. The next test then sees the shifted s, and since it can only
    // raise d, the first fix stays valid.
    if (d < 0) { s -= d; len += d; d = 0; }
    if (s < 0) { d -= s; len += s; s = 0; }
    // A zero or negative len passes through here and fails the test below, so the caller need not
    // check w and h first.
    len = std::min({len, dLimit - d, sLimit - s});
    return len > 0;
  };
  if (!clipAxis(X, SX, W, dst->getWidth(), src->getWidth())) return false;
  if (!clipAxis(Y, SY, H, dst->getHeight(), src->getHeight())) return false;
  x = static_cast<int>(X); y = static_cast<int>(Y); sx = static_cast<int>(SX); sy = static_cast<int>(SY);
  w = static_cast<int>(W); h = static_cast<int>(H);
  return true;
}

// A filtered sample: straight colour and the share of the taps that fell
// inside the allowed area (0..1).
struct Sample {
  RasterPixel color = 0;
  // Stays 0 when no tap with any weight hit the area; the caller can then skip the pixel.
  float coverage = 0.0f;
};

struct SourceArea {
  const RasterBitmap* bmp;
  // Bilinear clamps to these bounds, so x0 <= x1 and y0 <= y1 must hold.
  int x0, y0, x1, y1;  // allowed texels, inclusive
};

// Mixes up to four taps, weighting colour by alpha so transparent
// neighbours do not darken an edge. Taps outside the area count as
// transparent (holdEdges false) or repeat the nearest edge texel (true).
Sample Bilinear(const SourceArea& a, float u, float v, bool holdEdges) {
  // u and v count from texel centres: a whole number lands on one texel, and the fraction is the
  // share of the next one.
  const float fu = std::floor(u), fv = std::floor(v);
  const float tx = u - fu, ty = v - fv;
  const int ix = static_cast<int>(fu), iy = static_cast<int>(fv);
  float acc[4] = {0, 0, 0, 0};  // alpha-weighted r, g, b and alpha
  float inside = 0.0f;
  for (int k = 0; k < 4; ++k) {
    int px = ix + (k & 1), py = iy + (k >> 1);
    // Bit 0 of k picks the column and bit 1 the row. With tx = 0.25 and ty = 0 the four weights
    // are 0.75, 0.25, 0 and 0.
    const float wgt = ((k & 1) ? tx : 1.0f - tx) * ((k >> 1) ? ty : 1.0f - ty);
    if (wgt <= 0.0f) continue;
    if (holdEdges) {
      px = std::clamp(px, a.x0, a.x1);
      py = std::clamp(py, a.y0, a.y1);
    } else if (px < a.x0 || px > a.x1 || py < a.y0 || py > a.y1) {
      continue;
    }
    const RasterPixel p = Row(a.bmp, py)[px];
    const float al = static_cast<float>(RasterPixelA(p)) * wgt;
    acc[0] += static_cast<float>(RasterPixelR(p)) * al;
    acc[1] += static_cast<float>(RasterPixelG(p)) * al;
    acc[2] += static_cast<float>(RasterPixelB(p)) * al;
    acc[3] += al;
    inside += wgt;
  }
  Sample s;
  if (inside <= 0.0f) return s;
  s.coverage = std::min(inside, 1.0f);
  // Dividing by the inside share keeps the area's border out of the alpha, as coverage already
  // carries it. One opaque tap of weight 0.5 beside one outside gives alpha 127.5 / 0.5 = 255 and
  // coverage 0.5.
  const float alpha = acc[3] / inside;
  auto toByte = [](float f) { return static_cast<int>(std::clamp(f, 0.0f, 255.0f) + 0.5f); };
  // Taps that are all fully transparent leave no colour to divide out. The coverage still stands,
  // so a copy that ignores alpha writes zero pixels there.
  if (acc[3] > 0.0f) {
    s.color = RasterPack(toByte(acc[0] / acc[3]), toByte(acc[1] / acc[3]), toByte(acc[2] / acc[3]),
                         toByte(alpha));
  } else {
    s.color = 0;
  }
  return s;
}

}  // namespace

// ClipCopy rewrites the position and size arguments in place, so everything after it works on the
// clipped rectangle. Source and destination may be the same bitmap.
void RasterBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int srcX, int srcY, int w,
                int h, float weight, int mode) {
  if (!Drawable(dst) || !Drawable(src)) return;
  const uint32_t wf = WeightToFixed(weight);
  if (wf == 0 || !ClipCopy(dst, src, x, y, srcX, srcY, w, h)) return;
  // For this case BlendPixel would return the source pixel unchanged, so whole rows can be moved
  // with the same result.
  const bool plain = wf == kOpaque && (mode & (kRasterModeOperatorMask | kRasterModeUseAlpha)) == 0;
  // Within one bitmap, walk the rows so a moved area is read before it is
  // overwritten.
  const bool upwards = dst == src && y > srcY;
  for (int k = 0; k < h; ++k) {
    const int j = upwards ? h - 1 - k : k;
    RasterPixel* d = Row(dst, y + j) + x;
    const RasterPixel* s = Row(src, srcY + j) + srcX;
    if (plain) {
      // With y equal to srcY in one bitmap, the two runs can overlap within a row, which memcpy
      // does not allow.
      std::memmove(d, s, static_cast<size_t>(w) * sizeof(RasterPixel));
    } else {
      for (int i = 0; i < w; ++i) d[i] = BlendPixel(d[i], s[i], mode, wf);
    }
  }
}

// Each destination pixel takes one sample at its centre, mapped back into the source rectangle.
// Pixels whose sample falls outside the bitmap keep their old value.
void RasterScaledBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int w, int h,
                      float srcX, float srcY, float srcW, float srcH, float weight, int mode) {
  if (!Drawable(dst) || !Drawable(src) || w <= 0 || h <= 0) return;
  // The negated comparisons also reject NaN. A negative source size draws nothing rather than
  // mirroring.
  if (!std::isfinite(srcX) || !std::isfinite(srcY) || !(srcW > 0.0f) || !(srcH > 0.0f) ||
      !std::isfinite(srcW) || !std::isfinite(srcH))
    return;
  const uint32_t wf = WeightToFixed(weight);
  if (wf == 0) return;
  // The source rectangle clipped to the bitmap, in edge coordinates.
  const double lo_u = std::max<double>(srcX, 0.0), hi_u = std::min<double>(srcX + srcW, src->getWidth());
  const double lo_v = std::max<double>(srcY, 0.0), hi_v = std::min<double>(srcY + srcH, src->getHeight());
  if (!(lo_u < hi_u) || !(lo_v < hi_v)) return;
  // Texels that are only partly inside count as allowed: edges 2.5 to 5.0 give texels 2 to 4.
  SourceArea area{src, static_cast<int>(std::floor(lo_u)), static_cast<int>(std::floor(lo_v)),
                  static_cast<int>(std::ceil(hi_u)) - 1, static_cast<int>(std::ceil(hi_v)) - 1};
  const bool bilinear = (mode & kRasterModeBilinear) != 0;
  // Source texels per destination pixel: 4 texels over 8 pixels step by 0.5, with the first sample
  // 0.25 past srcX.
  const double su = static_cast<double>(srcW) / w, sv = static_cast<double>(srcH) / h;
  // Clipping narrows only the loop ranges. i and j still count from the unclipped corner, so a
  // partly hidden image keeps its scale and phase.
  const int j0 = std::max(0, -y), j1 = std::min(h, dst->getHeight() - y);
  const int i0 = std::max(0, -x), i1 = std::min(w, dst->getWidth() - x);
  for (int j = j0; j < j1; ++j) {
    const double v = srcY + (j + 0.5) * sv;  // sample point, edge coordinates
    if (v < lo_v || v >= hi_v) continue;
    RasterPixel* d = Row(dst, y + j) + x;
    for (int i = i0; i < i1; ++i) {
      const double u = srcX + (i + 0.5) * su;
      if (u < lo_u || u >= hi_u) continue;
      if (bilinear) {
        // Half a texel converts edge coordinates to the centre coordinates Bilinear expects. Held
        // edges keep all the weight inside, so the sample's coverage needs no use here.
        const Sample s = Bilinear(area, static_cast<float>(u - 0.5), static_cast<float>(v - 0.5), true);
        d[i] = BlendPixel(d[i], s.color, mode, wf);
      } else {
        const int tx = std::clamp(static_cast<int>(std::floor(u)), area.x0, area.x1);
        const int ty = std::clamp(static_cast<int>(std::floor(v)), area.y0, area.y1);
        d[i] = BlendPixel(d[i], Row(src, ty)[tx], mode, wf);
      }
    }
  }
}

// Walks the upright w x h destination rectangle and looks up each pixel in the turned source.
// Nothing is drawn outside that rectangle, and nothing is scaled: one pixel is one texel, so srcW
// and srcH only set the source centre and the optional clip.
void RasterRotatedBlit(RasterBitmap* dst, const RasterBitmap* src, int x, int y, int w, int h,
                       int srcX, int srcY, int srcW, int srcH, float angle, bool clipToSource,
                       float weight, int mode, float centerOffsetX, float centerOffsetY) {
  if (!Drawable(dst) || !Drawable(src) || w <= 0 || h <= 0 || srcW <= 0 || srcH <= 0) return;
  if (!std::isfinite(angle) || !std::isfinite(centerOffsetX) || !std::isfinite(centerOffsetY)) return;
  const uint32_t wf = WeightToFixed(weight);
  if (wf == 0) return;
  // Without clipToSource, corners that swing past the source rectangle show whatever else the
  // bitmap holds there.
  SourceArea area{src, 0, 0, src->getWidth() - 1, src->getHeight() - 1};
  if (clipToSource) {
    area.x0 = std::max(area.x0, srcX);
    area.y0 = std::max(area.y0, srcY);
    area.x1 = static_cast<int>(std::min<int64_t>(area.x1, static_cast<int64_t>(srcX) + srcW - 1));
    area.y1 = static_cast<int>(std::min<int64_t>(area.y1, static_cast<int64_t>(srcY) + srcH - 1));
    if (area.x0 > area.x1 || area.y0 > area.y1) return;
  }
  const bool bilinear = (mode & kRasterModeBilinear) != 0;
  const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));
  // The same offset goes into both centres, so it moves the pivot only; at angle 0 it cancels out.
  const double dcx = x + w * 0.5 + centerOffsetX, dcy = y + h * 0.5 + centerOffsetY;
  const double scx = srcX + srcW * 0.5 + centerOffsetX, scy = srcY + srcH * 0.5 + centerOffsetY;
  const int y0 = std::max(0, y), y1 = static_cast<int>(std::min<int64_t>(dst->getHeight(), static_cast<int64_t>(y) + h));
  const int x0 = std::max(0, x), x1 = static_cast<int>(std::min<int64_t>(dst->getWidth(), static_cast<int64_t>(x) + w));
  for (int py = y0; py < y1; ++py) {
    RasterPixel* d = Row(dst, py);
    for (int px = x0; px < x1; ++px) {
      // Destination pixel centre back through the rotation into the source.
      const double vx = px + 0.5 - dcx, vy = py + 0.5 - dcy;
      // This is the inverse rotation, with the angle in radians. At a quarter turn c = 0 and s =
      // 1, so the pixel one to the right of the centre reads the texel one above the source
      // centre: positive angles turn the image clockwise with y downwards.
      const double u = scx + c * vx + s * vy, v = scy - s * vx + c * vy;
      if (bilinear) {
        const Sample smp = Bilinear(area, static_cast<float>(u - 0.5), static_cast<float>(v - 0.5), false);
        if (smp.coverage <= 0.0f) continue;
        // Coverage scales the weight, not the colour, so the turned edges are smoothed even in
        // modes that ignore source alpha.
        d[px] = BlendPixel(d[px], smp.color, mode, ScaleBy255(wf, CoverageByte(smp.coverage)));
      } else {
        const double fu = std::floor(u), fv = std::floor(v);
        // The range is tested on doubles, before the casts, because a far-off position may not fit
        // an int.
        if (fu < area.x0 || fu > area.x1 || fv < area.y0 || fv > area.y1) continue;
        d[px] = BlendPixel(d[px], Row(src, static_cast<int>(fv))[static_cast<int>(fu)], mode, wf);
      }
    }
  }
}

// Copying a bitmap onto itself succeeds without work; a null on either side fails.
bool RasterCopy(RasterMemBitmap* dst, const RasterBitmap* src) {
  if (!dst || !src || dst == src) return dst != nullptr && dst == src;
  if (!dst->resize(src->getWidth(), src->getHeight())) return false;
  // Rows are copied one at a time because the two bitmaps may have different row spans.
  for (int j = 0; j < src->getHeight(); ++j)
    std::copy(Row(src, j), Row(src, j) + src->getWidth(), Row(dst, j));
  return true;
}

// Writes bits directly, without blending: a keepMask of 0 fills with orBits, and a mask of all
// ones only sets bits.
void RasterClearRect(RasterBitmap* bmp, int x, int y, int w, int h, RasterPixel keepMask,
                     RasterPixel orBits) {
  if (!Drawable(bmp) || w <= 0 || h <= 0) return;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = static_cast<int>(std::min<int64_t>(bmp->getWidth(), static_cast<int64_t>(x) + w));
  const int y1 = static_cast<int>(std::min<int64_t>(bmp->getHeight(), static_cast<int64_t>(y) + h));
  for (int j = y0; j < y1; ++j) {
    RasterPixel* r = Row(bmp, j);
    for (int i = x0; i < x1; ++i) r[i] = (r[i] & keepMask) | orBits;
  }
}

void RasterPutPixel(RasterBitmap* bmp, int x, int y, RasterPixel color, float weight, int mode) {
  if (!Drawable(bmp) || !Inside(bmp, x, y)) return;
  RasterPixel& d = Row(bmp, y)[x];
  d = BlendPixel(d, color, mode, WeightToFixed(weight));
}

// Outside the bitmap the answer is 0, which a caller cannot tell from a stored 0 pixel.
RasterPixel RasterGetPixel(const RasterBitmap* bmp, int x, int y) {
  if (!Drawable(bmp) || !Inside(bmp, x, y)) return 0;
  return Row(bmp, y)[x];
}
