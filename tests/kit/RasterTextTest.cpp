// Text through the kit's fonts on every build: cell height, measuring,
// alignment, hanging from the top, colour alpha, line breaks and drawing
// with one font from two threads.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "Raster.h"
#include "RasterTestUtil.h"

namespace {

const RasterPixel kBack = RasterPack(0, 0, 0, 255);

std::unique_ptr<RasterCachedFont> MakeFont(const char* face, int height, int weight = 400, int quality = 4) {
  auto f = std::make_unique<RasterCachedFont>();
  RasterFontHandle h = RasterCreateFont(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, quality, 0, face);
  if (!h || !f->SetFromHFont(h, RasterCachedFont::kOwnsHandle | RasterCachedFont::kNativeRendering)) return nullptr;
  return f;
}

RasterRect Measure(RasterCachedFont& f, const char* text) {
  RasterRect r;
  f.DrawText(nullptr, text, -1, &r, kRasterTextNoClip | kRasterTextCalcRect);
  return r;
}

TEST(RasterText, HeightIsTheCellHeightForEveryFaceAndSize) {
  for (const char* face : {"Futura", "Monaco", "Ebrima", "Verdana"}) {
    for (int size : {8, 10, 12, 14, 17, 24, 40}) {
      auto f = MakeFont(face, size);
      ASSERT_NE(f, nullptr) << face;
      // FreeType fonts are scaled to the cell exactly; GDI's font mapper may
      // land a pixel off, and its own cell height is what counts there.
      if (RasterSettings::kGdiText) {
        EXPECT_NEAR(f->GetLineHeight(), size, 1) << face << " " << size;
      } else {
        EXPECT_EQ(f->GetLineHeight(), size) << face << " " << size;
      }
      const RasterRect r = Measure(*f, "Attack");
      EXPECT_EQ(r.bottom, f->GetLineHeight()) << face << " " << size;
      EXPECT_GT(r.right, size) << face << " " << size;  // six letters are wider than one cell
    }
  }
}

TEST(RasterText, MeasuringAddsAdvancesLineByLine) {
  auto f = MakeFont("Verdana", 14);
  ASSERT_NE(f, nullptr);
  const int lh = f->GetLineHeight();
  const int a = Measure(*f, "Tre").right, b = Measure(*f, "molo").right;
  EXPECT_EQ(Measure(*f, "Tremolo").right, a + b);  // no kerning between glyphs
  RasterRect shifted{10, 20, 0, 0};
  f->DrawText(nullptr, "Tremolo", 3, &shifted, kRasterTextCalcRect);  // length 3: "Tre"
  EXPECT_EQ(shifted.right, 10 + a);
  EXPECT_EQ(shifted.bottom, 20 + lh);
  const RasterRect two = Measure(*f, "Tre\nmolo");
  EXPECT_EQ(two.right, b);
  EXPECT_EQ(two.bottom, 2 * lh);
  EXPECT_EQ(Measure(*f, "a\r\nb\rc").bottom, 3 * lh);
  // Bold is wider.
  auto bold = MakeFont("Futura", 14, 700);
  auto regular = MakeFont("Futura", 14, 400);
  EXPECT_GT(Measure(*bold, "Wave Sweep").right, Measure(*regular, "Wave Sweep").right);
}

TEST(RasterText, AlignedInTheRectangleAndHangingFromItsTop) {
  auto f = MakeFont("Verdana", 16);
  ASSERT_NE(f, nullptr);
  const int w = Measure(*f, "Rate").right;
  struct Case {
    const char* what;
    int flags;
    int expectedLeft;  // where the text's advance box starts
  };
  const int L = 20, R = 140, T = 10;
  const Case cases[] = {
      {"left", 0, L},
      {"centre", kRasterTextCenter, L + (R - L - w) / 2},
      {"right", kRasterTextRight, R - w},
  };
  rt::Box reference;
  for (const Case& c : cases) {
    auto b = rt::Filled(160, 40, kBack);
    f->SetTextColor(RasterPack(255, 255, 255, 255));
    RasterRect r{L, T, R, T + 5};
    EXPECT_EQ(f->DrawText(b.get(), "Rate", -1, &r, c.flags | kRasterTextNoClip), f->GetLineHeight()) << c.what;
    EXPECT_EQ(r.left, L);  // drawing leaves the rectangle as it was
    EXPECT_EQ(r.right, R);
    const rt::Box ink = rt::Changed(*b, kBack);
    ASSERT_GT(ink.count, 20) << c.what;
    // Ink lies within the cell below the top edge (not clipped to the
    // rectangle's short height), inside the advance box give or take a pixel.
    EXPECT_GE(ink.t, T) << c.what;
    EXPECT_LT(ink.b, T + f->GetLineHeight()) << c.what;
    EXPECT_GT(ink.b, T + 5) << c.what;
    EXPECT_GE(ink.l, c.expectedLeft - 1) << c.what;
    EXPECT_LE(ink.r, c.expectedLeft + w) << c.what;
    if (c.flags == 0) {
      reference = ink;
    } else {
      // The same glyphs, moved.
      EXPECT_EQ(ink.count, reference.count) << c.what;
      EXPECT_EQ(ink.l - reference.l, c.expectedLeft - L) << c.what;
      EXPECT_EQ(ink.t, reference.t) << c.what;
    }
  }
}

TEST(RasterText, ColourAlphaOnlyWithItsFlag) {
  auto f = MakeFont("Verdana", 30, 700, 3);  // non-antialiased: every inked pixel fully covered
  ASSERT_NE(f, nullptr);
  auto maxRed = [](const RasterBitmap& b) {
    int m = 0;
    for (int y = 0; y < b.getHeight(); ++y)
      for (int x = 0; x < b.getWidth(); ++x) m = std::max(m, RasterPixelR(rt::At(b, x, y)));
    return m;
  };
  f->SetTextColor(RasterPack(255, 0, 0, 128));
  auto plain = rt::Filled(60, 40, kBack);
  RasterRect r{0, 0, 60, 40};
  f->DrawText(plain.get(), "H", -1, &r, 0);
  EXPECT_EQ(maxRed(*plain), 255);
  auto blended = rt::Filled(60, 40, kBack);
  f->DrawText(blended.get(), "H", -1, &r, kRasterTextUseAlpha);
  EXPECT_EQ(maxRed(*blended), 128);
  EXPECT_EQ(RasterPixelA(rt::At(*blended, 0, 0)), 255);  // untouched pixels keep their alpha
}

TEST(RasterText, OneFontDrawnFromTwoThreadsKeepsEachThreadsColour) {
  auto f = MakeFont("Futura", 13);
  ASSERT_NE(f, nullptr);
  auto run = [&](RasterPixel color, bool* clean) {
    auto b = rt::Filled(200, 20, kBack);
    for (int i = 0; i < 200; ++i) {
      f->SetTextColor(color);
      RasterRect r{0, 0, 200, 20};
      f->DrawText(b.get(), "Timbre Envelope 42", -1, &r, 0);
    }
    *clean = true;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 200; ++x) {
        const RasterPixel p = rt::At(*b, x, y);
        // Only black, the thread's colour, or mixes of the two.
        const bool redThread = RasterPixelR(color) == 255;
        if ((redThread ? RasterPixelB(p) : RasterPixelR(p)) != 0) *clean = false;
      }
  };
  bool cleanA = false, cleanB = false;
  std::thread a(run, RasterPack(255, 0, 0, 255), &cleanA);
  std::thread b(run, RasterPack(0, 0, 255, 255), &cleanB);
  a.join();
  b.join();
  EXPECT_TRUE(cleanA);
  EXPECT_TRUE(cleanB);
}

TEST(RasterText, WithoutAFontNothingHappens) {
  RasterCachedFont empty;
  RasterRect r{1, 2, 3, 4};
  EXPECT_EQ(empty.DrawText(nullptr, "x", -1, &r, kRasterTextCalcRect), 0);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(empty.GetLineHeight(), 0);
  EXPECT_FALSE(empty.SetFromHFont(nullptr, 0));
  auto f = MakeFont("Verdana", 12);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->DrawText(nullptr, "x", -1, nullptr, 0), 0);
}

}  // namespace
