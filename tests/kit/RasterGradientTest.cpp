// Two-axis gradients: values at known pixels against the formula, the
// additive mode's clamping and saturation, and clipping.
#include <gtest/gtest.h>

#include <cmath>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

struct Grad {
  float s[4], dx[4], dy[4];  // R, G, B, A
};

int Expected(const Grad& g, int k, int col, int row) {
  const double v = (static_cast<double>(g.s[k]) + col * static_cast<double>(g.dx[k]) + row * static_cast<double>(g.dy[k])) * 255.0;
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
}

void Draw(RasterBitmap* b, const Grad& g, int x, int y, int w, int h, int mode) {
  RasterGradRect(b, x, y, w, h, g.s[0], g.s[1], g.s[2], g.s[3], g.dx[0], g.dx[1], g.dx[2], g.dx[3], g.dy[0],
                 g.dy[1], g.dy[2], g.dy[3], mode);
}

int Channel(RasterPixel p, int k) {
  return k == 0 ? RasterPixelR(p) : k == 1 ? RasterPixelG(p) : k == 2 ? RasterPixelB(p) : RasterPixelA(p);
}

TEST(RasterGradRect, CopyFollowsTheFormulaEverywhere) {
  // Start, across and down colours as the editor forms them, over 37 x 9
  // pixels (not a multiple of four wide, so every inner path runs).
  const int w = 37, h = 9;
  const float start[4] = {20, 200, 90, 255}, across[4] = {240, 10, 90, 255}, down[4] = {0, 255, 180, 128};
  Grad g{};
  for (int k = 0; k < 4; ++k) {
    g.s[k] = start[k] / 255.0f;
    g.dx[k] = (across[k] / 255.0f - start[k] / 255.0f) / w;
    g.dy[k] = (down[k] / 255.0f - start[k] / 255.0f) / h;
  }
  auto b = rt::Filled(w, h, 0);
  Draw(b.get(), g, 0, 0, w, h, 0);
  EXPECT_EQ(rt::At(*b, 0, 0), RasterPack(20, 200, 90, 255));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(Channel(rt::At(*b, x, y), k), Expected(g, k, x, y), 1) << x << "," << y << " channel " << k;
}

TEST(RasterGradRect, AddClampsEachValueThenSaturates) {
  Grad g{{-0.5f, 0.2f, 0.9f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.25f, 0.0f, 0.0f, 0.0f}};
  auto b = rt::Filled(3, 5, RasterPack(100, 100, 100, 200));
  Draw(b.get(), g, 0, 0, 3, 5, 1);
  // Red: -0.5 + 0.25 row, clamped at 0 before adding: rows 0..2 add nothing.
  const int red[] = {100, 100, 100, 100 + 64, 100 + 128};
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(RasterPixelR(rt::At(*b, 1, y)), red[y]) << y;
    EXPECT_EQ(RasterPixelG(rt::At(*b, 1, y)), 151) << y;  // 100 + 51
    EXPECT_EQ(RasterPixelB(rt::At(*b, 1, y)), 255) << y;  // 100 + 230 saturates
    EXPECT_EQ(RasterPixelA(rt::At(*b, 1, y)), 255) << y;
  }
}

TEST(RasterGradRect, ClippedPixelsKeepTheirUnclippedValues) {
  Grad g{{0.0f, 0.0f, 0.0f, 1.0f}, {0.02f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.03f, 0.0f, 0.0f}};
  auto whole = rt::Filled(40, 20, 0);
  Draw(whole.get(), g, -7, -5, 40, 30, 0);
  // Pixel (x, y) is column x + 7, row y + 5 of the gradient.
  EXPECT_EQ(RasterPixelR(rt::At(*whole, 0, 0)), Expected(g, 0, 7, 5));
  EXPECT_EQ(RasterPixelG(rt::At(*whole, 0, 0)), Expected(g, 1, 7, 5));
  EXPECT_EQ(RasterPixelR(rt::At(*whole, 32, 19)), Expected(g, 0, 39, 24));
  EXPECT_EQ(rt::At(*whole, 33, 0), 0u);  // past the gradient's right edge
  auto none = rt::Filled(4, 4, 0);
  Draw(none.get(), g, 4, 0, 10, 10, 0);
  Draw(none.get(), g, 0, -10, 10, 10, 0);
  Draw(none.get(), g, 0, 0, 0, 10, 0);
  EXPECT_EQ(rt::Changed(*none, 0).count, 0);
}

}  // namespace
