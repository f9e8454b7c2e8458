// Fills, lines and outlines at known pixels: inclusive edges, clipping at
// every edge, coverage of antialiased edges, radius clamping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

// Black under white ink makes the red channel a direct reading of coverage: 0 is untouched, 255 is
// full and about 128 is half.
const RasterPixel kBack = RasterPack(0, 0, 0, 255);
const RasterPixel kInk = RasterPack(255, 255, 255, 255);

// The expected box has inclusive edges: x = 2 with w = 3 covers columns 2 to 4.
struct RectCase {
  const char* what;
  int x, y, w, h;
  rt::Box expected;
};

TEST(RasterFillRect, ClipsAtEveryEdge) {
  // A start of -2 with width 4 covers columns -2 to 1, of which 0 and 1 remain. In the huge case 5
  // + INT_MAX does not fit an int, so the right edge cannot be formed by plain int addition.
  const RectCase cases[] = {
      {"inside", 2, 1, 3, 2, rt::MakeBox(2, 1, 4, 2)},
      {"over the left edge", -2, 1, 4, 2, rt::MakeBox(0, 1, 1, 2)},
      {"over the top edge", 2, -3, 2, 5, rt::MakeBox(2, 0, 3, 1)},
      {"over the right edge", 8, 1, 10, 1, rt::MakeBox(8, 1, 9, 1)},
      {"over the bottom edge", 0, 7, 1, 9, rt::MakeBox(0, 7, 0, 7)},
      {"covering everything", -100, -100, 1000, 1000, rt::MakeBox(0, 0, 9, 7)},
      {"huge size does not overflow", 5, 5, INT_MAX, INT_MAX, rt::MakeBox(5, 5, 9, 7)},
      {"far left", INT_MIN, 0, 10, 10, rt::Box()},
      {"right of the bitmap", 10, 0, 5, 5, rt::Box()},
      {"below the bitmap", 0, 8, 5, 5, rt::Box()},
      {"zero width", 3, 3, 0, 2, rt::Box()},
      {"negative height", 3, 3, 2, -2, rt::Box()},
  };
  for (const RectCase& c : cases) {
    auto b = rt::Filled(10, 8, kBack);
    RasterFillRect(b.get(), c.x, c.y, c.w, c.h, kInk, 1.0f, 0);
    EXPECT_EQ(rt::Changed(*b, kBack), c.expected) << c.what;
  }
}

TEST(RasterFillRect, ModesAndWeightReachEveryPixel) {
  auto b = rt::Filled(4, 4, RasterPack(100, 100, 100, 255));
  RasterFillRect(b.get(), 0, 0, 4, 4, RasterPack(200, 0, 0, 128), 0.5f, 0x10000);  // o = 0.5 * 128/255
  // 200 * 0.251 + 100 * 0.749 = 125.1; 0 * 0.251 + 100 * 0.749 = 74.9
  EXPECT_EQ(rt::At(*b, 3, 3), RasterPack(125, 75, 75, 255));
  // The additive mode on top of the blended (125, 75, 75): 125 + 200 and 75 + 200 both pass 255
  // and must stop there, not wrap around.
  RasterFillRect(b.get(), 0, 0, 4, 4, RasterPack(200, 200, 200, 255), 1.0f, 0x10001);
  EXPECT_EQ(rt::At(*b, 0, 0), RasterPack(255, 255, 255, 255));
}

struct PixelsCase {
  const char* what;
  int x1, y1, x2, y2;
  std::vector<std::pair<int, int>> pixels;  // exactly these are drawn
};

TEST(RasterLine, BothEndsIncludedAndClippedLinesKeepTheirPixels) {
  // The shallow line has exact heights 0, 0.5, 1, 1.5 and 2, and the halves go to the larger y:
  // row 1 at x = 1, row 2 at x = 3. The reversed line must choose the same pixels, so the rounding
  // may not depend on the drawing direction.
  const PixelsCase cases[] = {
      {"horizontal", 1, 2, 4, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"vertical, drawn upwards", 3, 5, 3, 3, {{3, 3}, {3, 4}, {3, 5}}},
      {"single point", 6, 6, 6, 6, {{6, 6}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"shallow, reversed", 4, 2, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"from far outside", -1000000000, 1, 1000000000, 1,
       {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}}},
      {"crossing the bottom-right corner", 8, 6, 12, 10, {{8, 6}, {9, 7}}},
      {"entirely outside", -5, -5, -1, -1, {}},
  };
  for (const PixelsCase& c : cases) {
    for (bool aa : {false, true}) {
      // An antialiased line of another slope shares its coverage between two rows, so the pixel
      // list cannot describe it. Horizontal, vertical and exact diagonal lines pass through pixel
      // centres and must look the same both ways.
      if (aa && c.y1 != c.y2 && c.x1 != c.x2 && std::abs(c.x2 - c.x1) != std::abs(c.y2 - c.y1)) continue;
      auto b = rt::Filled(10, 8, kBack);
      RasterLine(b.get(), c.x1, c.y1, c.x2, c.y2, kInk, 1.0f, 0, aa);
      auto e = rt::Filled(10, 8, kBack);
      // The expected picture is built from the list and compared in full, so a stray pixel fails
      // as surely as a missing one.
      for (auto [x, y] : c.pixels) rt::Set(*e, x, y, kInk);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
          EXPECT_EQ(rt::At(*b, x, y), rt::At(*e, x, y)) << c.what << (aa ? " antialiased" : "") << " at " << x << "," << y;
    }
  }
}

TEST(RasterLine, AntialiasedShallowLineSplitsCoverageBetweenTwoRows) {
  auto b = rt::Filled(10, 8, kBack);
  RasterLine(b.get(), 0, 0, 4, 2, kInk, 1.0f, 0x10000, true);
  // At x = 1 the exact y is 0.5: two half-covered pixels.
  EXPECT_NEAR(RasterPixelR(rt::At(*b, 1, 0)), 128, 1);
  EXPECT_NEAR(RasterPixelR(rt::At(*b, 1, 1)), 128, 1);
  // At x = 2 the line passes through the centre of (2, 1).
  EXPECT_EQ(rt::At(*b, 2, 1), kInk);
  // The line is a whole pixel away from this centre, so no coverage may spill here.
  EXPECT_EQ(rt::At(*b, 2, 0), kBack);
  EXPECT_EQ(rt::At(*b, 0, 0), kInk);
  EXPECT_EQ(rt::At(*b, 4, 2), kInk);
}

TEST(RasterFillTriangle, CentresOnTheEdgesAreInside) {
  auto b = rt::Filled(10, 8, kBack);
  RasterFillTriangle(b.get(), 0, 0, 4, 0, 0, 4, kInk, 1.0f, 0);
  int count = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      // The slanted edge is the line x + y = 4, and centres lying on it count as inside. The rows
      // then hold 5, 4, 3, 2 and 1 pixels, 15 in all.
      const bool inside = x + y <= 4;
      EXPECT_EQ(rt::At(*b, x, y) == kInk, inside) << x << "," << y;
      count += inside;
    }
  EXPECT_EQ(count, 15);
  // The same triangle in any vertex order, and clipped by the top-left corner.
  auto c = rt::Filled(10, 8, kBack);
  // This triangle spans columns -4 to 4, and its half from column 0 on is the same 15 pixels as
  // above. The second call covers them again with the vertices in another order and must add none.
  RasterFillTriangle(c.get(), 0, 4, -4, 0, 4, 0, kInk, 1.0f, 0);
  RasterFillTriangle(c.get(), 0, 0, 0, 4, 4, 0, kInk, 1.0f, 0);
  EXPECT_EQ(rt::Changed(*c, kBack).count, 15);
}

TEST(RasterFillConvexPolygon, SquaresPointsAndBadInput) {
  struct Case {
    const char* what;
    std::vector<int> xs, ys;
    rt::Box expected;
  };
  // Vertices name pixel centres and the outline is included, so 1 to 3 is three pixels wide. For
  // the same reason one point still draws a pixel and two points draw a segment.
  const Case cases[] = {
      {"square with inclusive edges", {1, 3, 3, 1}, {1, 1, 3, 3}, rt::MakeBox(1, 1, 3, 3)},
      {"clipped by the right and bottom edges", {7, 20, 20, 7}, {5, 5, 20, 20}, rt::MakeBox(7, 5, 9, 7)},
      {"clipped by the left and top edges", {-9, 2, 2, -9}, {-9, -9, 1, 1}, rt::MakeBox(0, 0, 2, 1)},
      {"one point", {4}, {5}, rt::MakeBox(4, 5, 4, 5)},
      {"a vertical segment", {2, 2}, {1, 4}, rt::MakeBox(2, 1, 2, 4)},
      {"no points", {}, {}, rt::Box()},
  };
  for (const Case& c : cases) {
    auto b = rt::Filled(10, 8, kBack);
    RasterFillConvexPolygon(b.get(), c.xs.data(), c.ys.data(), static_cast<int>(c.xs.size()), kInk, 1.0f, 0);
    EXPECT_EQ(rt::Changed(*b, kBack), c.expected) << c.what;
  }
  auto b = rt::Filled(4, 4, kBack);
  // Null arrays with a count of 3 must draw nothing, so the count alone does not decide whether
  // the points are read.
  RasterFillConvexPolygon(b.get(), nullptr, nullptr, 3, kInk, 1.0f, 0);
  EXPECT_EQ(rt::Changed(*b, kBack).count, 0);
}

TEST(RasterFillCircle, PixelsWithinTheRadiusAndSoftEdges) {
  auto b = rt::Filled(11, 11, kBack);
  RasterFillCircle(b.get(), 5.0f, 5.0f, 2.0f, kInk, 1.0f, 0, false);
  int count = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      // Squared distances keep the test in exact integers. Radius 2 gives rows of 1, 3, 5, 3 and 1
      // pixels, 13 in total, including those exactly at distance 2.
      const bool inside = (x - 5) * (x - 5) + (y - 5) * (y - 5) <= 4;
      EXPECT_EQ(rt::At(*b, x, y) == kInk, inside) << x << "," << y;
      count += inside;
    }
  EXPECT_EQ(count, 13);

  auto a = rt::Filled(11, 11, kBack);
  // Coverage falls from 1 to 0 over the one pixel around the radius, as r + 0.5 - distance. For
  // (7, 7) that is 3.5 - 2.828 = 0.672, or about 171 of 255.
  RasterFillCircle(a.get(), 5.0f, 5.0f, 3.0f, kInk, 1.0f, 0x10000, true);
  EXPECT_EQ(rt::At(*a, 5, 5), kInk);
  EXPECT_EQ(rt::At(*a, 7, 5), kInk);                           // distance 2 <= r - 0.5
  EXPECT_NEAR(RasterPixelR(rt::At(*a, 8, 5)), 128, 1);          // distance 3 = r: half covered
  EXPECT_EQ(rt::At(*a, 9, 5), kBack);                           // distance 4 >= r + 0.5
  const double d = std::sqrt(2.0) * 2.0;                        // (7, 7)
  EXPECT_NEAR(RasterPixelR(rt::At(*a, 7, 7)), std::lround((3.5 - d) * 255.0), 1);

  // Clipped at every edge without touching memory outside.
  auto c = rt::Filled(6, 6, kBack);
  RasterFillCircle(c.get(), 0.0f, 0.0f, 100.0f, kInk, 1.0f, 0, true);
  EXPECT_EQ(rt::Changed(*c, kBack).count, 36);
  // Drawn in the background colour over a bitmap already full of ink: if a NaN radius painted
  // anything, the count would fall below 36.
  RasterFillCircle(c.get(), 3.0f, 3.0f, NAN, kBack, 1.0f, 0, true);
  EXPECT_EQ(rt::Changed(*c, kBack).count, 36);
}

TEST(RasterCircle, OutlineThroughPixelCentres) {
  auto b = rt::Filled(21, 21, kBack);
  // The outline is one pixel wide and centred on the path. Column 16 = 10 + 6 is on it and gets
  // full ink, while columns 15 and 17 are a whole pixel off and get none.
  RasterCircle(b.get(), 10.0f, 10.0f, 6.0f, kInk, 1.0f, 0x10000, true);
  EXPECT_EQ(rt::At(*b, 16, 10), kInk);  // on the path
  EXPECT_EQ(rt::At(*b, 10, 4), kInk);
  EXPECT_EQ(rt::At(*b, 17, 10), kBack);  // one pixel away: no coverage
  EXPECT_EQ(rt::At(*b, 15, 10), kBack);
  EXPECT_EQ(rt::At(*b, 10, 10), kBack);  // not filled
  // Without antialiasing: every drawn pixel within half a pixel of the path.
  auto n = rt::Filled(21, 21, kBack);
  RasterCircle(n.get(), 10.0f, 10.0f, 6.0f, kInk, 1.0f, 0, false);
  int count = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      // Distance of the pixel centre from the path, measured inwards or outwards alike.
      const double dist = std::fabs(std::hypot(x - 10.0, y - 10.0) - 6.0);
      EXPECT_EQ(rt::At(*n, x, y) == kInk, dist <= 0.5) << x << "," << y;
      count += rt::At(*n, x, y) == kInk;
    }
  EXPECT_GT(count, 30);
}

TEST(RasterArc, AnglesStartUpAndGrowClockwise) {
  struct Case {
    const char* what;
    float from, to;
    bool up, right, down, left;
  };
  const double pi = 3.14159265358979;
  // Zero is the top of the circle and pi / 2 the right side. Starting at 1.5, just before pi / 2,
  // and ending just after pi keeps both tested points clearly inside the arc. The reversed bounds
  // must give that same arc and not the rest of the circle.
  const Case cases[] = {
      {"first quarter", 0.0f, static_cast<float>(pi / 2), true, true, false, false},
      {"second quarter", 1.5f, static_cast<float>(pi + 0.01), false, true, true, false},
      {"across zero", static_cast<float>(-pi / 2), 0.1f, true, false, false, true},
      {"reversed bounds", static_cast<float>(pi + 0.01), 1.5f, false, true, true, false},
      {"full turn", 0.0f, static_cast<float>(2 * pi), true, true, true, true},
  };
  for (const Case& c : cases) {
    auto b = rt::Filled(21, 21, kBack);
    RasterArc(b.get(), 10.0f, 10.0f, 6.0f, c.from, c.to, kInk, 1.0f, 0, true);
    // The four tested pixels lie exactly on the path at radius 6, so inside the arc they get full
    // ink even with antialiasing.
    EXPECT_EQ(rt::At(*b, 10, 4) == kInk, c.up) << c.what;
    EXPECT_EQ(rt::At(*b, 16, 10) == kInk, c.right) << c.what;
    EXPECT_EQ(rt::At(*b, 10, 16) == kInk, c.down) << c.what;
    EXPECT_EQ(rt::At(*b, 4, 10) == kInk, c.left) << c.what;
  }
}

TEST(RasterRoundRect, OutlineOnTheOuterPixelsWithTheRadiusClamped) {
  // The rectangle covers columns 2 to 11 and rows 1 to 6. The path runs through the centres of
  // those outer pixels, so it measures 9 x 5.
  auto draw = [](int radius, bool aa) {
    auto b = rt::Filled(16, 10, kBack);
    RasterRoundRect(b.get(), 2.0f, 1.0f, 10.0f, 6.0f, radius, kInk, 1.0f, 0x10000, aa);
    return b;
  };
  for (bool aa : {false, true}) {
    auto square = draw(0, aa);
    EXPECT_EQ(rt::Changed(*square, kBack), (rt::Box{28, 2, 1, 11, 6})) << aa;  // 2 * 10 + 2 * 4 pixels
    EXPECT_EQ(rt::At(*square, 2, 1), kInk);
    EXPECT_EQ(rt::At(*square, 11, 6), kInk);
    // A negative radius counts as 0 and gives square corners.
    auto negative = draw(-4, aa);
    EXPECT_EQ(rt::Changed(*negative, kBack), rt::Changed(*square, kBack));

    auto round = draw(2, aa);
    // The corner arc is centred on (4, 3), so pixel (2, 1) is 2.83 away, 0.83 off the path. That
    // leaves a coverage of about 0.17, or 44, with antialiasing and nothing without it.
    EXPECT_LT(RasterPixelR(rt::At(*round, 2, 1)), 64) << "corner cut";
    EXPECT_EQ(rt::At(*round, 7, 1), kInk) << "top edge";
    EXPECT_EQ(rt::At(*round, 2, 4), kInk) << "left edge";
    // Never outside the rectangle's pixels.
    const rt::Box box = rt::Changed(*round, kBack);
    // These are bounds and not equalities, so faint pixels inside the rectangle are allowed but
    // none beyond it.
    EXPECT_GE(box.l, 2);
    EXPECT_GE(box.t, 1);
    EXPECT_LE(box.r, 11);
    EXPECT_LE(box.b, 6);

    // Half the smaller side of the path (6 - 1) / 2 = 2.5 is the largest radius.
    auto big = draw(100, aa);
    // 3 is already above the limit of 2.5, so it and 100 must be cut to the same radius and give
    // identical pictures.
    auto three = draw(3, aa);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x) EXPECT_EQ(rt::At(*big, x, y), rt::At(*three, x, y)) << x << "," << y;
  }
  auto none = rt::Filled(4, 4, kBack);
  // A width of 0 has no outer pixels to draw on, even though the height and radius are positive.
  RasterRoundRect(none.get(), 0.0f, 0.0f, 0.0f, 3.0f, 1, kInk, 1.0f, 0, true);
  EXPECT_EQ(rt::Changed(*none, kBack).count, 0);
}

}  // namespace
