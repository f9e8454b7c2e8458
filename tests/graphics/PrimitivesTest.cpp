// The drawing primitives at known pixels, each clipped to the pass.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BitmapPNGWriter.h"
#include "GraphicsTestPlugin.h"

namespace {

// A control that draws whatever the test asks for.
class PaintControl : public IControl {
 public:
  PaintControl(IPluginBase* plug, IRECT rect) : IControl(plug, rect) {}
  // Without a paint function it draws nothing and reports success.
  bool Draw(IGraphics* g) override { return paint ? paint(g) : true; }
  std::function<bool(IGraphics*)> paint;
};

// Gives every test its own plug-in, with one control that covers the whole 300 x 200 editor, so a
// pass over any part of it reaches the painter. Tests draw through Pass and then read single
// pixels back.
struct Primitives : testing::Test {
  GraphicsTestPlugin* plug = nullptr;
  IGraphicsHeadless* g = nullptr;
  PaintControl* painter = nullptr;

  void SetUp() override {
    // The builder runs inside the plug-in's constructor, so painter is set by the time this
    // statement ends.
    plug = new GraphicsTestPlugin([this](GraphicsTestPlugin* p, IGraphics* editor) {
      painter = new PaintControl(p, IRECT(0, 0, 300, 200));
      editor->AttachControl(painter);
    });
    g = plug->Editor();
  }
  void TearDown() override { delete plug; }

  // Clears the back buffer to white, then runs one pass over r with paint.
  bool Pass(IRECT r, std::function<bool(IGraphics*)> paint) {
    // The white pass covers the whole editor even when r is small, so a pixel painted by an
    // earlier pass cannot be mistaken for the result of this one.
    painter->paint = [](IGraphics* gr) {
      IRECT all(0, 0, 300, 200);
      return gr->FillIRect(&COLOR_WHITE, &all);
    };
    IRECT all(0, 0, 300, 200);
    g->Draw(&all);
    bool result = false;
    // The result stays false if the pass never calls the control, so expecting true also proves
    // that drawing took place. The function refers to locals of this call and remains in painter
    // afterwards, so the next drawing pass has to come from Pass, which replaces it first.
    painter->paint = [&](IGraphics* gr) { return result = paint(gr); };
    g->Draw(&r);
    return result;
  }
  bool Is(int x, int y, const IColor& c) { return g->GetPoint(x, y) == c; }
};

TEST_F(Primitives, FillsStayInsideThePassRectangle) {
  IRECT big(0, 0, 300, 200);
  EXPECT_TRUE(Pass(IRECT(50, 40, 60, 50), [&](IGraphics* gr) { return gr->FillIRect(&COLOR_RED, &big); }));
  // Right and bottom edges are exclusive: (59, 49) is the last pixel of the pass, while x 60 and y
  // 50 are already outside.
  const struct { int x, y; bool red; } cases[] = {
      {50, 40, true}, {59, 49, true}, {60, 45, false}, {55, 50, false}, {49, 45, false}, {55, 39, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Is(c.x, c.y, COLOR_RED), c.red) << c.x << "," << c.y;

  // A pass rectangle reaching past the editor is cut to it.
  EXPECT_TRUE(Pass(IRECT(-50, -50, 900, 900), [&](IGraphics* gr) { return gr->FillIRect(&COLOR_BLUE, &big); }));
  EXPECT_TRUE(Is(0, 0, COLOR_BLUE) && Is(299, 199, COLOR_BLUE));
  // An all-zero pass draws nothing at all.
  Pass(IRECT(), [&](IGraphics* gr) { return gr->FillIRect(&COLOR_RED, &big); });
  EXPECT_TRUE(Is(0, 0, COLOR_WHITE));
}

TEST_F(Primitives, BlendsReachThePixels) {
  IRECT r(10, 10, 20, 20);
  const IColor halfRed(128, 255, 0, 0);
  const IChannelBlend copy(IChannelBlend::kBlendCopy, 1.0f), add(IChannelBlend::kBlendAdd, 1.0f),
      gray(IChannelBlend::kBlendDefault, 0.25f);
  // Half red has an alpha of 128 / 255, about 0.5, so white's green and blue drop from 255 to 127.
  // Black at a weight of 0.25 leaves three quarters of white, 255 * 0.75 = 191. Copy stores the
  // alpha of 128 as well, where the blending cases end up opaque.
  const struct { const IColor* c; const IChannelBlend* b; IColor expected; } cases[] = {
      {&COLOR_RED, nullptr, COLOR_RED},
      {&halfRed, nullptr, IColor(255, 255, 127, 127)},      // source alpha mixes with white
      {&halfRed, &copy, halfRed},                           // copy ignores alpha
      {&COLOR_BLUE, &add, COLOR_WHITE},                     // added onto white saturates
      {&COLOR_BLACK, &gray, IColor(255, 191, 191, 191)},    // a grayed control's weight
  };
  for (const auto& c : cases) {
    Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) { return gr->FillIRect(c.c, &r, c.b); });
    const IColor got = g->GetPoint(15, 15);
    // One step of tolerance per channel allows for rounding in the blend.
    EXPECT_NEAR(got.A, c.expected.A, 1);
    EXPECT_NEAR(got.R, c.expected.R, 1);
    EXPECT_NEAR(got.G, c.expected.G, 1);
    EXPECT_NEAR(got.B, c.expected.B, 1);
  }
}

TEST_F(Primitives, BitmapsClipToThePassAndPickFrames) {
  // Three stacked frames, 60 x 90: rows 0..29 red, 30..59 green, 60..89 blue.
  RasterMemBitmap* frames = new RasterMemBitmap(60, 90);
  RasterFillRect(frames, 0, 0, 60, 30, RasterPack(255, 0, 0, 255), 1.0f, kRasterModeCopy);
  RasterFillRect(frames, 0, 30, 60, 30, RasterPack(0, 255, 0, 255), 1.0f, kRasterModeCopy);
  RasterFillRect(frames, 0, 60, 60, 30, RasterPack(0, 0, 255, 255), 1.0f, kRasterModeCopy);
  IBitmap bmp(frames, 60, 90, 3);
  g->RetainBitmap(&bmp);  // the cache owns it
  IRECT dest(100, 100, 160, 130);

  // Frames count from 1, and state 0 shows the first one as well. State 2 starts at source row 30,
  // which is green. State 7 would start at row 180 of an image with 90 rows, so nothing is drawn
  // and the white stays.
  const struct { int state; IColor expected; } cases[] = {
      {0, COLOR_RED}, {1, COLOR_RED}, {2, COLOR_GREEN}, {3, COLOR_BLUE}, {7, COLOR_WHITE} /* past the image */};
  for (const auto& c : cases) {
    Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) { return gr->DrawBitmap(&bmp, &dest, c.state); });
    EXPECT_EQ(g->GetPoint(130, 115), c.expected) << c.state;
  }
  // Partly outside the pass: only the overlap is drawn, the source moves with it.
  IRECT tall(100, 100, 160, 190);
  // The pass begins 20 columns and 50 rows into the destination, so its first pixel has to come
  // from source (20, 50). Drawing the source from its origin at the clipped corner would show red
  // there.
  Pass(IRECT(120, 150, 200, 200), [&](IGraphics* gr) { return gr->DrawBitmap(&bmp, &tall, 0, 0); });
  EXPECT_TRUE(Is(119, 170, COLOR_WHITE));
  EXPECT_TRUE(Is(120, 150, COLOR_GREEN));  // source row 50
  EXPECT_TRUE(Is(159, 189, COLOR_BLUE));
  EXPECT_TRUE(Is(160, 170, COLOR_WHITE));
  // Entirely outside: nothing.
  Pass(IRECT(0, 0, 50, 50), [&](IGraphics* gr) { return gr->DrawBitmap(&bmp, &tall, 1); });
  EXPECT_TRUE(Is(130, 115, COLOR_WHITE));
}

TEST_F(Primitives, LinesAndOutlinesWhereTheRulesPutThem) {
  IRECT r(20, 20, 60, 40);
  // Lines and outlines include the right and bottom edges, 60 and 40, unlike fills, which stop one
  // pixel before them. A horizontal line's position is measured upwards from the bottom, so 0 is y
  // 40 and 1 is y 20. The radial line runs from 10 to 30 pixels above its centre, y 90 to 70.
  // Points round, so 7.6 becomes 8, while lines truncate, so 5.9 becomes 5.
  const struct { const char* what; std::function<bool(IGraphics*)> paint; int x, y; bool on; } cases[] = {
      {"horizontal 0 on bottom edge", [&](IGraphics* gr) { return gr->DrawHorizontalLine(&COLOR_RED, &r, 0.0f); }, 30, 40, true},
      {"horizontal 1 on top edge", [&](IGraphics* gr) { return gr->DrawHorizontalLine(&COLOR_RED, &r, 1.0f); }, 30, 20, true},
      {"horizontal clamped above", [&](IGraphics* gr) { return gr->DrawHorizontalLine(&COLOR_RED, &r, 7.0f); }, 30, 20, true},
      {"horizontal clamped below", [&](IGraphics* gr) { return gr->DrawHorizontalLine(&COLOR_RED, &r, -3.0f); }, 30, 40, true},
      {"horizontal NaN on bottom edge", [&](IGraphics* gr) { return gr->DrawHorizontalLine(&COLOR_RED, &r, std::nanf("")); }, 30, 40, true},
      {"vertical half", [&](IGraphics* gr) { return gr->DrawVerticalLine(&COLOR_RED, &r, 0.5f); }, 40, 30, true},
      {"rect outline on R", [&](IGraphics* gr) { return gr->DrawRect(&COLOR_RED, &r); }, 60, 30, true},
      {"rect outline on B", [&](IGraphics* gr) { return gr->DrawRect(&COLOR_RED, &r); }, 40, 40, true},
      {"rect inside empty", [&](IGraphics* gr) { return gr->DrawRect(&COLOR_RED, &r); }, 40, 30, false},
      {"radial 0 points up", [&](IGraphics* gr) { return gr->DrawRadialLine(&COLOR_RED, 100.0f, 100.0f, 0.0f, 10.0f, 30.0f); }, 100, 75, true},
      {"radial 0 not below", [&](IGraphics* gr) { return gr->DrawRadialLine(&COLOR_RED, 100.0f, 100.0f, 0.0f, 10.0f, 30.0f); }, 100, 105, false},
      {"point rounds", [&](IGraphics* gr) { return gr->DrawPoint(&COLOR_RED, 7.6f, 8.4f); }, 8, 8, true},
      {"line truncates", [&](IGraphics* gr) { return gr->DrawLine(&COLOR_RED, 5.9f, 150.9f, 25.9f, 150.9f); }, 5, 150, true},
      {"filled circle centre", [&](IGraphics* gr) { return gr->FillCircle(&COLOR_RED, 200, 100, 10.0f); }, 200, 100, true},
      {"circle outline only", [&](IGraphics* gr) { return gr->DrawCircle(&COLOR_RED, 200.0f, 100.0f, 10.0f); }, 200, 100, false},
      {"circle outline top", [&](IGraphics* gr) { return gr->DrawCircle(&COLOR_RED, 200.0f, 100.0f, 10.0f); }, 200, 90, true},
      {"triangle inside", [&](IGraphics* gr) { return gr->FillTriangle(&COLOR_RED, 10, 100, 50, 100, 10, 140); }, 20, 110, true},
      {"round rect filled middle", [&](IGraphics* gr) { IRECT q(100, 20, 160, 60); return gr->FillRoundRect(&COLOR_RED, &q, nullptr, 8, true); }, 130, 40, true},
      {"round rect corner cut", [&](IGraphics* gr) { IRECT q(100, 20, 160, 60); return gr->FillRoundRect(&COLOR_RED, &q, nullptr, 8, false); }, 100, 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Pass(IRECT(0, 0, 300, 200), c.paint));
    // Anything other than white counts as drawn, since the edge of a smoothed shape need not be
    // pure red.
    EXPECT_EQ(!Is(c.x, c.y, COLOR_WHITE), c.on);
  }
  // A polygon, also clipped to a pass that does not start at the origin.
  int xs[] = {200, 240, 240, 200}, ys[] = {150, 150, 190, 190};
  // The polygon covers x 200 to 240, but the pass starts at x 210, so (205, 170) is inside the
  // shape and must still stay white. Moving the points into the pass's coordinates must not be
  // done in the caller's arrays.
  Pass(IRECT(210, 160, 300, 200), [&](IGraphics* gr) { return gr->FillIConvexPolygon(&COLOR_RED, xs, ys, 4); });
  EXPECT_TRUE(Is(220, 170, COLOR_RED));
  EXPECT_TRUE(Is(205, 170, COLOR_WHITE));
  EXPECT_EQ(xs[0], 200);  // the caller's points are left as they were
}

TEST_F(Primitives, RotatedBitmapAndMask) {
  // Makes a bitmap of a single colour. The returned copy refers to the same pixels as the one
  // handed to the cache, so the test must not delete them.
  auto solid = [&](int w, int h, int r, int gr, int b, int a) {
    RasterMemBitmap* m = new RasterMemBitmap(w, h);
    RasterFillRect(m, 0, 0, w, h, RasterPack(r, gr, b, a), 1.0f, kRasterModeCopy);
    IBitmap bmp(m, w, h, 1);
    g->RetainBitmap(&bmp);  // the cache owns it
    return bmp;
  };
  IBitmap square = solid(20, 20, 255, 0, 0, 255);
  // The point given is the centre of the bitmap: a 20 x 20 square at (100, 100) reaches about 10
  // pixels each way, so (91, 91) is covered and (120, 100) is not.
  Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) { return gr->DrawRotatedBitmap(&square, 100, 100, 0.0); });
  EXPECT_TRUE(Is(100, 100, COLOR_RED));
  EXPECT_TRUE(Is(91, 91, COLOR_RED));
  EXPECT_TRUE(Is(120, 100, COLOR_WHITE));
  // Kept to the pass like every primitive.
  Pass(IRECT(0, 0, 100, 200), [&](IGraphics* gr) { return gr->DrawRotatedBitmap(&square, 100, 100, 0.0); });
  EXPECT_TRUE(Is(95, 100, COLOR_RED));
  EXPECT_TRUE(Is(105, 100, COLOR_WHITE));

  // The mask's alpha decides where the base shows; the top is laid over it.
  IBitmap base = solid(20, 20, 0, 0, 255, 255);
  IBitmap opaqueMask = solid(20, 20, 0, 0, 0, 255);  // black adds no colour
  IBitmap clearMask = solid(20, 20, 0, 0, 0, 0);
  IBitmap clearTop = solid(20, 20, 0, 0, 0, 0);
  // Here the position is the top left corner and not the centre, so (50, 50) is the middle of the
  // 20 x 20 images.
  Pass(IRECT(0, 0, 300, 200),
       [&](IGraphics* gr) { return gr->DrawRotatedMask(&base, &opaqueMask, &clearTop, 40, 40, 0.0); });
  EXPECT_TRUE(Is(50, 50, COLOR_BLUE));
  // With a mask whose alpha is 0 the base disappears completely, although the base itself is
  // opaque.
  Pass(IRECT(0, 0, 300, 200),
       [&](IGraphics* gr) { return gr->DrawRotatedMask(&base, &clearMask, &clearTop, 40, 40, 0.0); });
  EXPECT_TRUE(Is(50, 50, COLOR_WHITE));
}

TEST_F(Primitives, PixelAccessStaysInsideTheBitmap) {
  // Covers one step past each edge, where 300 and 200 are the first invalid column and row, and
  // distances far outside.
  const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {300, 0}, {0, 200}, {100000, 100000}, {-100000, 5}};
  Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) {
    for (const auto& p : outside) gr->ForcePixel(&COLOR_RED, p.x, p.y);
    return gr->ForcePixel(&COLOR_BLUE, 299, 199);
  });
  EXPECT_TRUE(Is(299, 199, COLOR_BLUE));
  // Would be red if a point outside were moved to the nearest corner instead of being dropped.
  EXPECT_TRUE(Is(0, 0, COLOR_WHITE));
  // Reading outside the bitmap gives the transparent colour, not that of the nearest pixel.
  for (const auto& p : outside) EXPECT_EQ(g->GetPoint(p.x, p.y), COLOR_TRANSPARENT);
  // ForcePixel keeps to the pass like every primitive.
  Pass(IRECT(0, 0, 10, 10), [&](IGraphics* gr) { return gr->ForcePixel(&COLOR_BLUE, 50, 50); });
  EXPECT_TRUE(Is(50, 50, COLOR_WHITE));
  // No blending: a transparent colour is stored as it is.
  Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) { return gr->ForcePixel(&COLOR_TRANSPARENT, 5, 5); });
  EXPECT_EQ(g->GetPoint(5, 5), COLOR_TRANSPARENT);
}

TEST_F(Primitives, TextDrawsAndMeasuresAgainstTheFont) {
  IText left(12, &COLOR_BLACK, "Verdana", kTextStyleNormal, kTextAlignLeft);
  IRECT unchanged(10, 10, 10, 10);
  // An empty or null text counts as drawn and leaves the rectangle as it was.
  EXPECT_TRUE(g->DrawIText(&left, "", &unchanged));
  EXPECT_TRUE(g->DrawIText(&left, nullptr, &unchanged));
  EXPECT_EQ(unchanged, IRECT(10, 10, 10, 10));

  IRECT measured(10, 20, 200, 100);
  // Measuring shrinks the rectangle to the text. With left alignment the left and top edges stay,
  // and the other two move in.
  EXPECT_TRUE(g->MeasureIText(&left, "Tempo", &measured));
  // Measuring also leaves the font in the style's cache pointer. The test measures with that same
  // font directly, so the expected size does not depend on which font the machine provides.
  ASSERT_NE(left.mCached, nullptr);
  RasterRect m;
  left.mCached->DrawText(nullptr, "Tempo", -1, &m, kRasterTextCalcRect);
  EXPECT_EQ(measured, IRECT(10, 20, 10 + m.right, 20 + m.bottom));
  EXPECT_GT(m.right, 0);
  EXPECT_EQ(m.bottom, left.mCached->GetLineHeight());

  IText centred(12, &COLOR_BLACK, "Verdana", kTextStyleNormal, kTextAlignCenter);
  IRECT c(100, 0, 151, 50);
  g->MeasureIText(&centred, "Tempo", &c);
  // The middle of 100 to 151 is 125.5, cut to 125, and half the text's width is taken from it. A
  // text 40 wide would start at 105.
  EXPECT_EQ(c.L, 125 - m.right / 2);
  EXPECT_EQ(c.W(), m.right);
  IText right(12, &COLOR_BLACK, "Verdana", kTextStyleNormal, kTextAlignRight);
  IRECT rr(100, 0, 200, 50);
  g->MeasureIText(&right, "Tempo", &rr);
  // The right edge stays at 200 and the left edge moves in by the text's width.
  EXPECT_EQ(rr.L, 200 - m.right);
  EXPECT_EQ(rr.R, 200);

  // Drawn text hangs from the top of the rectangle and marks pixels there.
  IRECT box(20, 50, 200, 90);
  EXPECT_TRUE(Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) { return gr->DrawIText(&left, "Tempo", &box); }));
  // Counts dark pixels instead of comparing shapes, since the exact glyphs depend on the font and
  // its smoothing.
  int dark = 0;
  for (int y = 50; y < 50 + m.bottom; ++y)
    for (int x = 20; x < 20 + m.right; ++x) dark += g->GetPoint(x, y).R < 128;
  EXPECT_GT(dark, 10);
  int below = 0;
  // Starts one row below the measured height and runs to the box's bottom. Text that was centred
  // or set on the bottom edge would leave dark pixels here.
  for (int y = 50 + m.bottom + 1; y < 90; ++y)
    for (int x = 20; x < 200; ++x) below += g->GetPoint(x, y).R < 128;
  EXPECT_EQ(below, 0);
}

TEST_F(Primitives, ATinyTextSizeStillMakesAFont) {
  IText tiny(1, &COLOR_BLACK, "Verdana");
  RasterFont* font = g->CacheFont(&tiny);
  ASSERT_NE(font, nullptr);
  // The lower limit on the line height is checked for the other build only; on Windows it is
  // enough that a font is made.
  if (!GraphicsSettings::kWindowsBuild) {
    EXPECT_GE(font->GetLineHeight(), 2);
  }
}

TEST_F(Primitives, RoundRectFillStaysInsideItsRectangle) {
  // A 40 x 20 rectangle: the largest radius that fits is 9, as for the
  // outline; anything larger draws what 9 draws, a negative one square corners.
  const IRECT q(100, 50, 140, 70);
  // Returns the rectangle's pixels with a margin of 10 on every side, so two radii can be compared
  // pixel by pixel, including anything that spills over the edge.
  const auto fill = [&](int radius) {
    Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) {
      IRECT r = q;
      return gr->FillRoundRect(&COLOR_RED, &r, nullptr, radius, true);
    });
    std::vector<IColor> pixels;
    for (int y = q.T - 10; y < q.B + 10; ++y)
      for (int x = q.L - 10; x < q.R + 10; ++x) pixels.push_back(g->GetPoint(x, y));
    return pixels;
  };
  // Counts painted pixels over the whole editor, so paint that lands far from the rectangle is
  // noticed too.
  const auto outside = [&] {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) n += !q.Contains(x, y) && g->GetPoint(x, y) != COLOR_WHITE;
    return n;
  };
  const std::vector<IColor> largest = fill(9);
  // Radii 100 and 10 must match 9 exactly. Radius 4 still cuts the corner pixel but gives a
  // different picture, and 0 and -5 paint the corner, as a plain rectangle would.
  const struct { int radius; bool sameAsLargest; bool cornerPainted; } cases[] = {
      {100, true, false}, {10, true, false}, {9, true, false}, {4, false, false}, {0, false, true}, {-5, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    const std::vector<IColor> pixels = fill(c.radius);
    EXPECT_EQ(outside(), 0);
    EXPECT_TRUE(Is(120, 60, COLOR_RED));  // the middle is filled
    EXPECT_EQ(pixels == largest, c.sameAsLargest);
    EXPECT_EQ(Is(q.L, q.T, COLOR_RED), c.cornerPainted);
  }
  // An empty rectangle fills nothing.
  Pass(IRECT(0, 0, 300, 200), [&](IGraphics* gr) {
    // Top and bottom are both 50, so there is no row to fill even though the width is 40.
    IRECT flat(100, 50, 140, 50);
    return gr->FillRoundRect(&COLOR_RED, &flat, nullptr, 4, true);
  });
  EXPECT_EQ(outside(), 0);
  EXPECT_TRUE(Is(120, 60, COLOR_WHITE));
}

TEST_F(Primitives, TextWithoutAStyleOrARectangleDrawsNothing) {
  IText style(12, &COLOR_BLACK, "Verdana");
  IRECT r(10, 10, 100, 40);
  EXPECT_FALSE(g->DrawIText(&style, "Tempo", nullptr));
  EXPECT_FALSE(g->MeasureIText(&style, "Tempo", nullptr));
  EXPECT_FALSE(g->DrawIText(nullptr, "Tempo", &r));
  EXPECT_FALSE(g->MeasureIText(nullptr, "Tempo", &r));
  // The failed calls must not have touched the rectangle.
  EXPECT_EQ(r, IRECT(10, 10, 100, 40));
  // The empty text is dealt with before the rectangle is looked at, so a null rectangle does not
  // turn this into a failure. Swapping those two tests would change the result.
  EXPECT_TRUE(g->DrawIText(&style, "", nullptr));  // an empty text is drawn at once
}

TEST_F(Primitives, ANegativeTextSizeIsACharacterHeightOnWindows) {
  // Windows reads a negative height as the em; the cell around an em of 20
  // is taller than 20 (and than the default font). The macOS build keeps
  // its smallest size of 2.
  IText em(-20, &COLOR_BLACK, "Verdana");
  RasterFont* font = g->CacheFont(&em);
  ASSERT_NE(font, nullptr);
  // The else belongs to this if, because GoogleTest's EXPECT macros are written to work as an
  // unbraced branch.
  if (GraphicsSettings::kWindowsBuild) EXPECT_GT(font->GetLineHeight(), 20);
  else EXPECT_EQ(font->GetLineHeight(), 2);
}

}  // namespace
