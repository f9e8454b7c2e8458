// Two-axis gradients, copied or added. A full-editor additive gradient is
// drawn on every header repaint, so the inner loop does four pixels at a
// time with SSE2 where the compiler offers it. Both paths clamp each value
// to 0..255, round it to nearest (even) and store it or add it with
// saturation; they may differ by float rounding (a value within a few
// millionths of a half can round either way).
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
  // When no value of the rectangle can leave +-2^20 (far beyond 0..255),
  // the fast path needs no clamping of its own.
  double reach[4];
  for (int k = 0; k < 4; ++k)
    reach[k] = std::fabs(static_cast<double>(start.v[k])) + std::fabs(static_cast<double>(across.v[k])) * w +
               std::fabs(static_cast<double>(down.v[k])) * h;
  const bool bounded = std::isfinite(reach[0] + reach[1] + reach[2] + reach[3]) &&
                       std::max({reach[0], reach[1], reach[2], reach[3]}) < 1048576.0;
  (void)bounded;
  for (int j = y0; j < y1; ++j) {
    const float fj = static_cast<float>(j - y);
    Lanes rowStart;
    for (int k = 0; k < 4; ++k) rowStart.v[k] = start.v[k] + fj * down.v[k];
    RasterPixel* px = Row(bmp, j) + x0;
    const int n = x1 - x0;
    int i = 0;
#if defined(__SSE2__)
    const __m128 s = _mm_loadu_ps(rowStart.v), d = _mm_loadu_ps(across.v);
    const __m128 d2 = _mm_add_ps(d, d), d3 = _mm_add_ps(d2, d);
    if (bounded) {
      // Every value fits the integer conversion, and the packs clamp to
      // 0..255 on their own.
      for (; i + 4 <= n; i += 4) {
        const __m128 v0 = _mm_add_ps(s, _mm_mul_ps(_mm_set1_ps(static_cast<float>(firstCol + i)), d));
        const __m128i p01 = _mm_packs_epi32(_mm_cvtps_epi32(v0), _mm_cvtps_epi32(_mm_add_ps(v0, d)));
        const __m128i p23 = _mm_packs_epi32(_mm_cvtps_epi32(_mm_add_ps(v0, d2)), _mm_cvtps_epi32(_mm_add_ps(v0, d3)));
        __m128i bytes = _mm_packus_epi16(p01, p23);
        __m128i* where = reinterpret_cast<__m128i*>(px + i);
        if (add) bytes = _mm_adds_epu8(bytes, _mm_loadu_si128(where));
        _mm_storeu_si128(where, bytes);
      }
    }
#endif
    ScalarRun(px + i, n - i, firstCol + i, rowStart, across, add);
  }
}
