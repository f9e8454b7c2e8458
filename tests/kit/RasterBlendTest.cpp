// The packing and the per-pixel rules: every mode with alpha, weight and
// destination alpha against a reference computed here in double precision
// from the documented formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

// The packed value depends on the build, so both layouts are spelled out, while the channel
// readers below must agree with RasterPack in either.
TEST(RasterPacking, ChannelsLandInTheBuildsByteOrder) {
  const RasterPixel p = RasterPack(0x11, 0x22, 0x33, 0x44);
  unsigned char bytes[4];
  std::memcpy(bytes, &p, 4);
  if (RasterSettings::kAlphaInLowByte) {
    EXPECT_EQ(p, 0x33221144u);
  } else {
    // Windows order, also on Linux: bytes B, G, R, A in memory.
    EXPECT_EQ(p, 0x44112233u);
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0x44);
  }
  EXPECT_EQ(RasterPixelR(p), 0x11);
  EXPECT_EQ(RasterPixelG(p), 0x22);
  EXPECT_EQ(RasterPixelB(p), 0x33);
  EXPECT_EQ(RasterPixelA(p), 0x44);
  EXPECT_EQ(RasterPack(0, 0, 0, 0), 0u);  // transparent is 0 in every order
  static_assert(RasterPack(127, 127, 127, 255) != 0, "packing is constexpr");
}

// Plain ints, so that a sum can pass 255 before it is clamped.
struct Rgba {
  int r, g, b, a;
};

// The documented rules, in double precision.
Rgba Reference(Rgba d, Rgba s, double weight, int mode) {
  // NaN is caught first because std::clamp would let it through: its comparisons with NaN are all
  // false.
  weight = std::isnan(weight) ? 0.0 : std::clamp(weight, 0.0, 1.0);
  // The low byte selects the operator: 1 adds, 2 dodges, and the rest copy. Bit 0x10000 lets the
  // source alpha take part, and other bits, such as 0x100, have no effect here.
  const int op = mode & 0xFF;
  const bool useAlpha = (mode & 0x10000) != 0;
  // The opacity joins weight and source alpha: weight 0.5 with alpha 100 gives 0.5 * 100 / 255,
  // about 0.196. Without the alpha bit it is the weight alone.
  const double o = weight * (useAlpha ? s.a / 255.0 : 1.0);
  auto rnd = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  auto mix = [&](int sv, int dv) { return rnd(sv * o + dv * (1.0 - o)); };
  if (op == 1) {
    auto add = [&](int sv, int dv, double k) { return std::min(255, dv + rnd(sv * k)); };
    // Alpha is scaled by the weight only. Using the opacity would count the source alpha twice:
    // 128 at full weight has to add 128, not 128 * 128 / 255 = 64.
    return {add(s.r, d.r, o), add(s.g, d.g, o), add(s.b, d.b, o), add(s.a, d.a, weight)};
  }
  // With the alpha bit the result moves towards 255 by the opacity, so alpha 60 over a transparent
  // pixel gives 60. Without it, alpha is mixed like a colour channel.
  const int a = useAlpha ? rnd(255 * o + d.a * (1.0 - o)) : mix(s.a, d.a);
  if (op == 2) {
    auto dodge = [&](int sv, int dv) {
      // A source of 255 would divide by zero in the line below, so the limit is given directly:
      // full brightness, except that black stays black.
      if (sv == 255) return dv > 0 ? 255 : 0;
      return std::min(255, rnd(dv * 255.0 / (255 - sv)));
    };
    // The dodged value is rounded and capped before it is mixed with the destination, so two
    // roundings take place; merging them could shift a result by one.
    return {mix(dodge(s.r, d.r), d.r), mix(dodge(s.g, d.g), d.g), mix(dodge(s.b, d.b), d.b), a};
  }
  return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), a};
}

struct BlendCase {
  const char* what;
  Rgba dst, src;
  float weight;
  int mode;
};

TEST(RasterBlend, PutPixelFollowsTheRuleForEveryModeAlphaAndWeight) {
  const BlendCase cases[] = {
      {"copy ignoring alpha writes all four channels", {10, 20, 30, 255}, {200, 100, 50, 77}, 1.0f, 0x0},
      {"copy ignoring alpha at weight 0.25 mixes alpha too", {10, 20, 30, 200}, {200, 100, 50, 77}, 0.25f, 0x0},
      {"copy with alpha, opaque source", {10, 20, 30, 40}, {200, 100, 50, 255}, 1.0f, 0x10000},
      {"copy with alpha, half transparent source", {10, 20, 30, 255}, {200, 100, 50, 100}, 1.0f, 0x10000},
      {"grayed control: weight 0.25 scales opacity", {240, 240, 240, 255}, {0, 0, 0, 255}, 0.25f, 0x10000},
      {"weight and alpha multiply", {0, 0, 0, 0}, {255, 255, 255, 100}, 0.5f, 0x10000},
      {"source over a transparent destination", {0, 0, 0, 0}, {90, 180, 30, 60}, 1.0f, 0x10000},
      {"add with alpha", {100, 150, 200, 100}, {60, 60, 60, 128}, 1.0f, 0x10001},
      {"add saturates", {200, 250, 255, 250}, {100, 10, 1, 255}, 1.0f, 0x10001},
      {"add ignoring alpha", {10, 10, 10, 0}, {20, 30, 40, 50}, 0.5f, 0x00001},
      {"dodge with alpha", {100, 50, 0, 255}, {128, 200, 255, 255}, 1.0f, 0x10002},
      {"dodge at weight 0.25", {100, 50, 20, 255}, {128, 200, 255, 200}, 0.25f, 0x10002},
      {"bilinear bit changes nothing for a pixel", {10, 20, 30, 255}, {200, 100, 50, 100}, 1.0f, 0x10100},
      {"unknown operator acts as copy", {10, 20, 30, 255}, {200, 100, 50, 100}, 1.0f, 0x10007},
      {"weight above 1 is 1", {10, 20, 30, 255}, {200, 100, 50, 100}, 3.0f, 0x10000},
      {"weight below 0 draws nothing", {10, 20, 30, 255}, {200, 100, 50, 100}, -1.0f, 0x10000},
      {"weight NaN draws nothing", {10, 20, 30, 255}, {200, 100, 50, 100}, std::numeric_limits<float>::quiet_NaN(), 0x0},
  };
  for (const BlendCase& c : cases) {
    // The pixel drawn is the centre of a 3 by 3 bitmap, so a write that strays to a neighbour is
    // seen as well.
    auto bmp = rt::Filled(3, 3, RasterPack(c.dst.r, c.dst.g, c.dst.b, c.dst.a));
    RasterPutPixel(bmp.get(), 1, 1, RasterPack(c.src.r, c.src.g, c.src.b, c.src.a), c.weight, c.mode);
    const Rgba e = Reference(c.dst, c.src, c.weight, c.mode);
    const RasterPixel got = rt::At(*bmp, 1, 1);
    // The match is exact, with no tolerance, so a change of rounding in the blend code must be
    // made in Reference too.
    EXPECT_EQ(got, RasterPack(e.r, e.g, e.b, e.a))
        << c.what << ": got " << RasterPixelR(got) << "," << RasterPixelG(got) << "," << RasterPixelB(got) << ","
        << RasterPixelA(got) << " expected " << e.r << "," << e.g << "," << e.b << "," << e.a;
    // The count of changed pixels is 0 when the blend leaves the colour as it was, as with weight
    // -1, and otherwise 1.
    EXPECT_EQ(rt::Changed(*bmp, RasterPack(c.dst.r, c.dst.g, c.dst.b, c.dst.a)).count,
              got == RasterPack(c.dst.r, c.dst.g, c.dst.b, c.dst.a) ? 0 : 1)
        << c.what;
  }
}

TEST(RasterBlend, HandComputedValues) {
  // A few values worked out by hand, so the reference itself is checked.
  auto one = [](RasterPixel d, RasterPixel s, float w, int mode) {
    auto b = rt::Filled(1, 1, d);
    RasterPutPixel(b.get(), 0, 0, s, w, mode);
    return rt::At(*b, 0, 0);
  };
  // 240 * 0.75 = 180 under a quarter-weight black.
  EXPECT_EQ(one(RasterPack(240, 240, 240, 255), RasterPack(0, 0, 0, 255), 0.25f, 0x10000), RasterPack(180, 180, 180, 255));
  // Half weight of white over black: 127.5 rounds to 128.
  EXPECT_EQ(one(RasterPack(0, 0, 0, 255), RasterPack(255, 255, 255, 255), 0.5f, 0x10000), RasterPack(128, 128, 128, 255));
  // Add: 100 + 60 * 128/255 = 130.1 -> 130; alpha 100 + 128 = 228.
  EXPECT_EQ(one(RasterPack(100, 100, 100, 100), RasterPack(60, 60, 60, 128), 1.0f, 0x10001), RasterPack(130, 130, 130, 228));
  // Dodge: 100 / (1 - 128/255) = 200.8 -> 201.
  EXPECT_EQ(RasterPixelR(one(RasterPack(100, 0, 0, 255), RasterPack(128, 0, 0, 255), 1.0f, 0x10002)), 201);
}

TEST(RasterPixelAccess, OutsideTheBitmapReadsZeroAndWritesNothing) {
  auto b = rt::Filled(4, 3, RasterPack(1, 2, 3, 4));
  // The points lie just past each edge and at the ends of the int range, where arithmetic on the
  // coordinates before the bounds check could overflow.
  const int points[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 3}, {-2147483647 - 1, 0}, {2147483647, 2147483647}};
  for (const auto& p : points) {
    RasterPutPixel(b.get(), p[0], p[1], RasterPack(255, 255, 255, 255), 1.0f, 0);
    EXPECT_EQ(RasterGetPixel(b.get(), p[0], p[1]), 0u) << p[0] << "," << p[1];
  }
  EXPECT_EQ(rt::Changed(*b, RasterPack(1, 2, 3, 4)).count, 0);
  // The last valid corner of the 4 by 3 bitmap still reads back, so the bounds are not one too
  // tight.
  EXPECT_EQ(RasterGetPixel(b.get(), 3, 2), RasterPack(1, 2, 3, 4));
  EXPECT_EQ(RasterGetPixel(nullptr, 0, 0), 0u);
  RasterPutPixel(nullptr, 0, 0, 0, 1.0f, 0);  // no crash
}

TEST(RasterBitmaps, SizesSpansAndClearRect) {
  RasterMemBitmap empty(0, 0, 4);
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.getBits(), nullptr);
  RasterMemBitmap aligned(5, 2, 4);
  // The third constructor argument aligns the rows: a width of 5 is rounded up to a span of 8
  // pixels, so rows must be stepped by the span and not by the width.
  EXPECT_EQ(aligned.getRowSpan(), 8);
  EXPECT_EQ(rt::At(aligned, 4, 1), 0u);  // starts transparent black
  // Negative sizes count as zero, and one negative side empties the other as well: the height of 2
  // becomes 0.
  RasterMemBitmap negative(-3, 2);
  EXPECT_EQ(negative.getWidth(), 0);
  EXPECT_EQ(negative.getHeight(), 0);
  RasterSysBitmap sys(7, 3);
  EXPECT_EQ(sys.getWidth(), 7);
  EXPECT_EQ(sys.getRowSpan(), 7);
  // A device context exists exactly in the builds that draw text through GDI.
  EXPECT_EQ(RasterSettings::kGdiText, sys.getDC() != nullptr);

  // Clearing the alpha of every pixel keeps the colour; clipped at the edges.
  auto b = rt::Filled(4, 4, RasterPack(10, 20, 30, 200));
  // The first pixel value is a mask ANDed with each pixel, the second is then ORed in. The mask
  // here keeps the colour and zeroes alpha. Columns -5 to 94 are clipped to 0 to 3, and only rows
  // 1 and 2 are touched.
  RasterClearRect(b.get(), -5, 1, 100, 2, RasterPack(255, 255, 255, 0), 0);
  EXPECT_EQ(rt::At(*b, 0, 1), RasterPack(10, 20, 30, 0));
  EXPECT_EQ(rt::At(*b, 3, 2), RasterPack(10, 20, 30, 0));
  EXPECT_EQ(rt::At(*b, 0, 0), RasterPack(10, 20, 30, 200));
  EXPECT_EQ(rt::At(*b, 0, 3), RasterPack(10, 20, 30, 200));
  // A mask of 0 wipes the pixel before the OR, which turns the call into a plain fill.
  RasterClearRect(b.get(), 0, 0, 1, 1, 0, RasterPack(1, 1, 1, 1));
  EXPECT_EQ(rt::At(*b, 0, 0), RasterPack(1, 1, 1, 1));
}

}  // namespace
