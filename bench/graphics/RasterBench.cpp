// The raster work of one editor redraw: a filled background, a full-size
// additive gradient, 30 antialiased round-rectangle outlines, 60 short texts
// and 800 line segments, for the whole frame (900 x 720 and 1800 x 1440) and
// for one 410 x 234 area with everything clipped to it. Aims: under 8 ms for
// the 1800 x 1440 frame, under 1.5 ms for the small area, on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Raster.h"

namespace {

struct Area {
  int x, y, w, h;
};

// Clip helpers for the small-area redraw: the editor only issues what meets
// the pass rectangle and clips rectangles to it.
bool Meets(const Area& a, int x, int y, int w, int h) {
  return x < a.x + a.w && x + w >= a.x && y < a.y + a.h && y + h >= a.y;
}

void Frame(RasterBitmap* bmp, RasterCachedFont* font, int W, int H, const Area& pass) {
  const float sx = W / 900.0f, sy = H / 720.0f;
  RasterFillRect(bmp, pass.x, pass.y, pass.w, pass.h, RasterPack(11, 11, 51, 255), 1.0f, 0x10000);
  // Full-size additive gradient, clipped to the pass.
  const float w = static_cast<float>(W), h = static_cast<float>(H);
  const float s[4] = {0.2f, 0.05f, 0.1f, 1.0f}, ac[4] = {0.6f, 0.09f, 0.37f, 1.0f}, dn[4] = {0.1f, 0.4f, 0.3f, 1.0f};
  const int gx = pass.x, gy = pass.y;
  RasterGradRect(bmp, gx, gy, pass.w, pass.h, s[0] + (ac[0] - s[0]) / w * gx + (dn[0] - s[0]) / h * gy,
                 s[1] + (ac[1] - s[1]) / w * gx + (dn[1] - s[1]) / h * gy,
                 s[2] + (ac[2] - s[2]) / w * gx + (dn[2] - s[2]) / h * gy, 1.0f, (ac[0] - s[0]) / w,
                 (ac[1] - s[1]) / w, (ac[2] - s[2]) / w, 0.0f, (dn[0] - s[0]) / h, (dn[1] - s[1]) / h,
                 (dn[2] - s[2]) / h, 0.0f, 1);
  // 30 slider outlines in two columns.
  for (int i = 0; i < 30; ++i) {
    const int x = static_cast<int>((30 + (i % 2) * 440) * sx), y = static_cast<int>((60 + (i / 2) * 42) * sy);
    const int rw = static_cast<int>(380 * sx), rh = static_cast<int>(21 * sy);
    if (!Meets(pass, x, y, rw, rh)) continue;
    RasterRoundRect(bmp, static_cast<float>(x), static_cast<float>(y), static_cast<float>(rw),
                    static_cast<float>(rh), static_cast<int>(6 * sy), RasterPack(200, 200, 220, 255), 1.0f,
                    0x10000, true);
  }
  // 60 short texts.
  font->SetTextColor(RasterPack(230, 230, 230, 255));
  for (int i = 0; i < 60; ++i) {
    RasterRect r{static_cast<int>((20 + (i % 4) * 220) * sx), static_cast<int>((40 + (i / 4) * 44) * sy), 0, 0};
    r.right = r.left + static_cast<int>(100 * sx);
    r.bottom = r.top + static_cast<int>(16 * sy);
    if (!Meets(pass, r.left, r.top, r.right - r.left, r.bottom - r.top)) continue;
    font->DrawText(bmp, "Attack 0.52", -1, &r, kRasterTextNoClip | kRasterTextCenter);
  }
  // 800 short segments of an oscilloscope trace.
  const int ox = static_cast<int>(480 * sx), oy = static_cast<int>(520 * sy);
  const int ow = static_cast<int>(400 * sx), oh = static_cast<int>(180 * sy);
  if (Meets(pass, ox, oy, ow, oh)) {
    for (int trace = 0; trace < 2; ++trace) {
      int px = ox, py = oy + oh / 2;
      for (int j = 1; j <= 400; ++j) {
        const int x = ox + j * ow / 400;
        const int y = oy + oh / 2 + static_cast<int>(std::sin(j * 0.07 + trace) * oh * 0.45);
        RasterLine(bmp, px, py, x, y, RasterPack(246, 133, 25, 255), 1.0f, 0x10000, false);
        px = x;
        py = y;
      }
    }
  }
}

void Run(benchmark::State& state, int W, int H, Area pass) {
  RasterSysBitmap bmp(W, H);
  RasterCachedFont font;
  font.SetFromHFont(RasterCreateFont(static_cast<int>(14 * H / 720), 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 4, 0, "Futura"),
                    RasterCachedFont::kOwnsHandle);
  Frame(&bmp, &font, W, H, pass);  // glyphs rendered once, as in a running editor
  for (auto _ : state) {
    Frame(&bmp, &font, W, H, pass);
    benchmark::DoNotOptimize(bmp.getBits());
  }
}

void BM_FullFrame900x720(benchmark::State& s) { Run(s, 900, 720, {0, 0, 900, 720}); }
void BM_FullFrame1800x1440(benchmark::State& s) { Run(s, 1800, 1440, {0, 0, 1800, 1440}); }
void BM_Area410x234(benchmark::State& s) { Run(s, 1800, 1440, {480, 300, 410, 234}); }

BENCHMARK(BM_FullFrame900x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrame1800x1440)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Area410x234)->Unit(benchmark::kMillisecond);

// The single primitives, at the large size.
void BM_AdditiveGradient1800x1440(benchmark::State& state) {
  RasterSysBitmap bmp(1800, 1440);
  for (auto _ : state) {
    RasterGradRect(&bmp, 0, 0, 1800, 1440, 0.1f, 0.2f, 0.3f, 1.0f, 1e-4f, 1e-4f, -1e-4f, 0, 1e-4f, 2e-4f, 0, 0, 1);
    benchmark::DoNotOptimize(bmp.getBits());
  }
}
BENCHMARK(BM_AdditiveGradient1800x1440)->Unit(benchmark::kMillisecond);

void BM_AntialiasedRoundRect760x42(benchmark::State& state) {
  RasterSysBitmap bmp(1800, 1440);
  for (auto _ : state) {
    RasterRoundRect(&bmp, 60.0f, 120.0f, 760.0f, 42.0f, 12, RasterPack(200, 200, 220, 255), 1.0f, 0x10000, true);
    benchmark::DoNotOptimize(bmp.getBits());
  }
}
BENCHMARK(BM_AntialiasedRoundRect760x42)->Unit(benchmark::kMicrosecond);

}  // namespace
