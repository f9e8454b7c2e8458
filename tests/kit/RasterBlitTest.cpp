// Blits: clipping of the source to its bitmap and of the destination,
// weights and modes, scaling, rotation and the masked-knob sequence.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

// Green and blue of 9 cannot occur in Pattern, whose green starts at 100 and whose blue is 200, so
// an untouched pixel is never taken for a copied one.
const RasterPixel kBack = RasterPack(9, 9, 9, 255);

// Every source pixel tells where it came from.
std::unique_ptr<RasterMemBitmap> Pattern(int w, int h) {
  auto b = std::make_unique<RasterMemBitmap>(w, h);
  // Red carries the column and green the row: source pixel (4, 2) holds (14, 102, 200). The values
  // fit a byte up to 246 columns and 156 rows.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rt::Set(*b, x, y, RasterPack(10 + x, 100 + y, 200, 255));
  return b;
}

// Destination corner, source corner and size, in the order RasterBlit takes them.
struct BlitCase {
  const char* what;
  int x, y, sx, sy, w, h;
};

TEST(RasterBlit, ClipsSourceAndDestinationTogether) {
  // Take the negative source offset: destination column 2 would read source column -1 and rows 2
  // and 3 would read rows -2 and -1, so drawing starts at (3, 4) with source (0, 0) and ends at
  // (5, 5).
  const BlitCase cases[] = {
      {"inside", 1, 1, 0, 0, 3, 2},
      {"destination over the left and top edges", -2, -1, 0, 0, 5, 4},
      {"destination over the right and bottom edges", 8, 6, 0, 0, 5, 5},
      {"source offset past the right of the image (a frame beyond the last)", 0, 0, 4, 0, 6, 3},
      {"source offset past the bottom of the image", 0, 0, 0, 3, 3, 6},
      {"source offset entirely beyond the image", 0, 0, 0, 50, 3, 3},
      {"negative source offset", 2, 2, -1, -2, 4, 4},
      {"huge sizes", 0, 0, 0, 0, INT_MAX, INT_MAX},
      {"extreme offsets", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 10, 10},
      {"zero size", 0, 0, 0, 0, 0, 3},
  };
  auto src = Pattern(6, 5);
  for (const BlitCase& c : cases) {
    // A new destination for each case, so pixels from an earlier case cannot hide a missing copy.
    auto dst = rt::Filled(10, 8, kBack);
    RasterBlit(dst.get(), src.get(), c.x, c.y, c.sx, c.sy, c.w, c.h, 1.0f, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        // Computed in 64 bits because x - INT_MIN does not fit an int: for x = 0 it is 2147483648.
        // Adding the source offset to it stays in 64 bits as well.
        const int64_t i = static_cast<int64_t>(x) - c.x, j = static_cast<int64_t>(y) - c.y;
        const int64_t u = c.sx + i, v = c.sy + j;
        // The expectation is decided pixel by pixel with no clipped rectangle. With INT_MAX sizes
        // the tests against w and h always pass, and the 6 x 5 source alone limits the copy.
        const bool covered = i >= 0 && j >= 0 && i < c.w && j < c.h && u >= 0 && v >= 0 && u < 6 && v < 5;
        const RasterPixel expected = covered ? rt::At(*src, static_cast<int>(u), static_cast<int>(v)) : kBack;
        EXPECT_EQ(rt::At(*dst, x, y), expected) << c.what << " at " << x << "," << y;
      }
  }
}

TEST(RasterBlit, WeightAndModeApplyPerPixel) {
  auto src = rt::Filled(2, 2, RasterPack(200, 0, 0, 128));
  auto dst = rt::Filled(2, 2, RasterPack(100, 100, 100, 255));
  // The effective opacity is 0.5 * 128 / 255 = 0.251, so red becomes 200 * 0.251 + 100 * 0.749 =
  // 125.1 and green and blue 74.9, rounded to 125 and 75.
  RasterBlit(dst.get(), src.get(), 0, 0, 0, 0, 2, 2, 0.5f, 0x10000);
  EXPECT_EQ(rt::At(*dst, 1, 1), RasterPack(125, 75, 75, 255));
  // One pixel only, so (1, 1) keeps the blended value that the weight 0 check below compares
  // against.
  RasterBlit(dst.get(), src.get(), 0, 0, 0, 0, 1, 1, 1.0f, 0);  // copy ignoring alpha
  EXPECT_EQ(rt::At(*dst, 0, 0), RasterPack(200, 0, 0, 128));
  RasterBlit(dst.get(), src.get(), 0, 0, 0, 0, 2, 2, 0.0f, 0);  // weight 0: nothing
  EXPECT_EQ(rt::At(*dst, 1, 1), RasterPack(125, 75, 75, 255));
}

TEST(RasterBlit, OverlappingMoveWithinOneBitmap) {
  auto b = Pattern(6, 5);
  // Holds the original pixels, since the blit overwrites its own source. A plain top-down copy
  // would fail here: (1, 1) receives (0, 0) first, and (2, 2) would then read that copy instead of
  // the old (1, 1).
  auto copy = Pattern(6, 5);
  RasterBlit(b.get(), b.get(), 1, 1, 0, 0, 5, 4, 1.0f, 0);
  for (int y = 1; y < 5; ++y)
    for (int x = 1; x < 6; ++x) EXPECT_EQ(rt::At(*b, x, y), rt::At(*copy, x - 1, y - 1)) << x << "," << y;
}

TEST(RasterScaledBlit, NearestAndBilinear) {
  auto src = Pattern(3, 2);
  auto dst = rt::Filled(6, 4, kBack);
  // Each source pixel covers a 2 x 2 block. The centre of destination column 3 falls at source 3.5
  // / 2 = 1.75, which is inside column 1.
  RasterScaledBlit(dst.get(), src.get(), 0, 0, 6, 4, 0.0f, 0.0f, 3.0f, 2.0f, 1.0f, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(rt::At(*dst, x, y), rt::At(*src, x / 2, y / 2)) << x << "," << y;

  // Bilinear: a two-pixel ramp 0 -> 200 stretched to four pixels samples at
  // 0.25, 0.75, 1.25, 1.75 source pixels, holding the edges.
  RasterMemBitmap ramp(2, 1);
  rt::Set(ramp, 0, 0, RasterPack(0, 0, 0, 255));
  rt::Set(ramp, 1, 0, RasterPack(200, 0, 0, 255));
  RasterMemBitmap out(4, 1);
  // Source centres lie at 0.5 and 1.5. The sample at 0.75 is a quarter of the way between them,
  // giving 50, and 1.25 gives 150; the outer two lie beyond the centres and take the edge values.
  RasterScaledBlit(&out, &ramp, 0, 0, 4, 1, 0.0f, 0.0f, 2.0f, 1.0f, 1.0f, 0x100);
  const int expected[] = {0, 50, 150, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(RasterPixelR(rt::At(out, x, 0)), expected[x]) << x;

  // A source rectangle reaching past the image samples only the image.
  auto clipped = rt::Filled(4, 4, kBack);
  // The 4 x 4 source rectangle starts at column 1 and maps one to one, but the image has only
  // columns 1 and 2 and rows 0 and 1 to give, hence a 2 x 2 result.
  RasterScaledBlit(clipped.get(), src.get(), 0, 0, 4, 4, 1.0f, 0.0f, 4.0f, 4.0f, 1.0f, 0x100);
  EXPECT_EQ(rt::Changed(*clipped, kBack), rt::MakeBox(0, 0, 1, 1));
}

TEST(RasterRotatedBlit, QuarterTurnsMovePixelsClockwise) {
  auto src = Pattern(3, 3);
  struct Case {
    double angle;
    int fromX, fromY;  // where destination (0, 0) reads from
  };
  const double pi = 3.14159265358979323846;
  // At pi / 2 the bottom-left source pixel (0, 2) arrives at the top left, which is a clockwise
  // turn with y growing downwards.
  const Case cases[] = {{0.0, 0, 0}, {pi / 2, 0, 2}, {pi, 2, 2}, {-pi / 2, 2, 0}};
  for (const Case& c : cases) {
    // Quarter turns put the samples on pixel centres, so bilinear filtering must return the same
    // exact pixels as nearest.
    for (int mode : {0x0, 0x100}) {
      auto dst = rt::Filled(3, 3, kBack);
      RasterRotatedBlit(dst.get(), src.get(), 0, 0, 3, 3, 0, 0, 3, 3, static_cast<float>(c.angle), true, 1.0f,
                        mode, 0.0f, 0.0f);
      EXPECT_EQ(rt::At(*dst, 0, 0), rt::At(*src, c.fromX, c.fromY)) << c.angle << " mode " << mode;
      // The centre of a 3 x 3 bitmap is the fixed point of the rotation, so it keeps its pixel at
      // every angle.
      EXPECT_EQ(rt::At(*dst, 1, 1), rt::At(*src, 1, 1)) << c.angle << " mode " << mode;
    }
  }
  // Moved off the source, a rotated blit clipped to it draws nothing.
  auto dst = rt::Filled(3, 3, kBack);
  RasterRotatedBlit(dst.get(), src.get(), 0, 0, 3, 3, 10, 10, 3, 3, 0.3f, true, 1.0f, 0x10100, 0.0f, 0.0f);
  EXPECT_EQ(rt::Changed(*dst, kBack).count, 0);
}

TEST(RasterRotatedBlit, MaskedKnobSequenceGivesTheMaskAlpha) {
  // Base copied, alpha cleared, mask added with alpha, top copied over.
  auto base = rt::Filled(4, 4, RasterPack(50, 60, 70, 255));
  auto mask = rt::Filled(4, 4, RasterPack(0, 0, 0, 0));
  // Only column 1 is opaque, and it is black, so adding the mask changes alpha and leaves the
  // colour as it was.
  for (int y = 0; y < 4; ++y) rt::Set(*mask, 1, y, RasterPack(0, 0, 0, 255));
  RasterMemBitmap scratch(0, 0, 4);
  // The scratch bitmap starts at 0 x 0 and takes its size from the copy. The remaining steps need
  // that size, so a failure ends the test here.
  ASSERT_TRUE(RasterCopy(&scratch, base.get()));
  EXPECT_EQ(scratch.getWidth(), 4);
  // Colour survives this step and only alpha drops to 0, as the check of (2, 2) below confirms.
  RasterClearRect(&scratch, 0, 0, 4, 4, RasterPack(255, 255, 255, 0), 0);
  RasterRotatedBlit(&scratch, mask.get(), 0, 0, 4, 4, 0, 0, 4, 4, 0.0f, true, 1.0f, 0x10101, 0.0f, 0.0f);
  EXPECT_EQ(rt::At(scratch, 1, 2), RasterPack(50, 60, 70, 255));
  EXPECT_EQ(rt::At(scratch, 2, 2), RasterPack(50, 60, 70, 0));
  auto out = rt::Filled(4, 4, kBack);
  // Blending by the alpha just built shows the base in column 1 and leaves the background where
  // alpha is 0.
  RasterBlit(out.get(), &scratch, 0, 0, 0, 0, 4, 4, 1.0f, 0x10000);
  EXPECT_EQ(rt::At(*out, 1, 0), RasterPack(50, 60, 70, 255));
  EXPECT_EQ(rt::At(*out, 3, 0), kBack);
}

}  // namespace
