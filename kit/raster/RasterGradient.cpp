// Two-axis gradients, copied or added. A full-editor additive gradient is
// drawn on every header repaint, so the inner loop does four pixels at a
// time with SSE2 where the compiler offers it; both paths give the same
// bytes (clamp, scale to 0..255, round to nearest even, then store or add
// with saturation).
#include <algorithm>
#include <cmath>

#include "RasterBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace raster_detail;

namespace {

// Values of the four channels in the order of their bytes in memory
// (byte k holds the channel at bit 8k).
struct Lanes {
  float v[4];
};

Lanes InByteOrder(float r, float g, float b, float a) {
  Lanes l{};
  l.v[RasterSettings::kShiftR / 8] = r;
  l.v[RasterSettings::kShiftG / 8] = g;
  l.v[RasterSettings::kShiftB / 8] = b;
  l.v[RasterSettings::kShiftA / 8] = a;
  return l;
}

inline int ToByte(float v) {  // v already scaled to 0..255; NaN gives 0
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<int>(std::nearbyint(v));
}

void ScalarRun(RasterPixel* px, int count, int first, const Lanes& start, const Lanes& step, bool add) {
  for (int i = 0; i < count; ++i) {
    const float fi = static_cast<float>(first + i);
    RasterPixel out = 0;
    for (int k = 0; k < 4; ++k) {
      int c = ToByte(start.v[k] + fi * step.v[k]);
      if (add) c = std::min(255, c + static_cast<int>((px[i] >> (8 * k)) & 0xFF));
      out |= static_cast<RasterPixel>(c) << (8 * k);
    }
    px[i] = out;
  }
}

}  // namespace

void RasterGradRect(RasterBitmap* bmp, int x, int y, int w, int h, float r, float g, float b,
                    float a, float drdx, float dgdx, float dbdx, float dadx, float drdy,
                    float dgdy, float dbdy, float dady, int mode) {
  if (!Drawable(bmp) || w <= 0 || h <= 0) return;
  const bool add = (mode & kRasterModeOperatorMask) == kRasterModeAdd;
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = static_cast<int>(std::min<int64_t>(bmp->getWidth(), static_cast<int64_t>(x) + w));
  const int y1 = static_cast<int>(std::min<int64_t>(bmp->getHeight(), static_cast<int64_t>(y) + h));
  if (x0 >= x1) return;
  const Lanes start = InByteOrder(r * 255.0f, g * 255.0f, b * 255.0f, a * 255.0f);
  const Lanes across = InByteOrder(drdx * 255.0f, dgdx * 255.0f, dbdx * 255.0f, dadx * 255.0f);
  const Lanes down = InByteOrder(drdy * 255.0f, dgdy * 255.0f, dbdy * 255.0f, dady * 255.0f);
  const int firstCol = x0 - x;
  for (int j = y0; j < y1; ++j) {
    const float fj = static_cast<float>(j - y);
    Lanes rowStart;
    for (int k = 0; k < 4; ++k) rowStart.v[k] = start.v[k] + fj * down.v[k];
    RasterPixel* px = Row(bmp, j) + x0;
    const int n = x1 - x0;
    int i = 0;
#if defined(__SSE2__)
    const __m128 s = _mm_loadu_ps(rowStart.v), d = _mm_loadu_ps(across.v);
    const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f);
    auto lane = [&](int col) {
      const __m128 v = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(static_cast<float>(col)), d));
      return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, lo), hi));
    };
    for (; i + 4 <= n; i += 4) {
      const int col = firstCol + i;
      const __m128i p01 = _mm_packs_epi32(lane(col), lane(col + 1));
      const __m128i p23 = _mm_packs_epi32(lane(col + 2), lane(col + 3));
      __m128i bytes = _mm_packus_epi16(p01, p23);
      __m128i* where = reinterpret_cast<__m128i*>(px + i);
      if (add) bytes = _mm_adds_epu8(bytes, _mm_loadu_si128(where));
      _mm_storeu_si128(where, bytes);
    }
#endif
    ScalarRun(px + i, n - i, firstCol + i, rowStart, across, add);
  }
}
