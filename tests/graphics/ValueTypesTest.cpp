/*
 * Checks small value structs at their edges, mostly with tables of inputs and expected results. A
 * rectangle is empty when its four coordinates are zero, not when its area is zero, and the
 * containment, intersection and union results depend on that difference. Sizes and font names are
 * limited instead of overflowing, and blend methods outside the known range fall back to a defined
 * mode. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "IGraphicsStructs.h"

namespace {

// One row of the table below. Intersects is asked from a's side, and since the answer can change
// when the two are swapped, both orders get their own row.
struct RectCase {
  IRECT a, b;
  bool aIntersectsB;
  IRECT intersect, unite;
};

TEST(IRECT, EmptyOnlyWhenAllZero) {
  EXPECT_TRUE(IRECT().Empty());
  EXPECT_TRUE(IRECT(0, 0, 0, 0).Empty());
  EXPECT_FALSE(IRECT(0, 0, 0, 5).Empty());
  // Zero area at a place other than the origin is not empty. This matters for Intersect, whose
  // result for two touching rectangles can be such a sliver.
  EXPECT_FALSE(IRECT(5, 5, 5, 5).Empty());
  EXPECT_EQ(IRECT(3, 4, 13, 24).W(), 10);
  EXPECT_EQ(IRECT(3, 4, 13, 24).H(), 20);
}

TEST(IRECT, WidthAndHeightSaturateInsteadOfWrapping) {
  // The plain difference would overflow a signed int: from -2000000000 to 2000000000 is
  // 4000000000, above INT_MAX, so the width stops at INT_MAX. Reversed extremes stop at INT_MIN.
  const struct { IRECT r; int w, h; } cases[] = {
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MAX},
      {{-2000000000, 0, 2000000000, 10}, INT_MAX, 10},
      {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, INT_MIN, INT_MIN},
      {{-5, -7, 5, 7}, 10, 14},
      {{20, 30, 10, 10}, -10, -20},  // a reversed rectangle keeps its sign
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.r.W(), c.w) << c.r.L << ".." << c.r.R;
    EXPECT_EQ(c.r.H(), c.h) << c.r.T << ".." << c.r.B;
  }
}

TEST(IRECT, ContainsIsHalfOpenAndFalseForEmpty) {
  const IRECT r(10, 20, 30, 40);
  const struct { int x, y; bool in; } cases[] = {
      {10, 20, true}, {29, 39, true}, {30, 25, false}, {15, 40, false}, {9, 25, false}, {15, 19, false},
  };
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(IRECT().Contains(0, 0));
  // Not empty, yet it contains nothing: with the right and bottom edges excluded, x = 5 would have
  // to be both at least 5 and below 5.
  EXPECT_FALSE(IRECT(5, 5, 5, 5).Contains(5, 5));
}

TEST(IRECT, IntersectAndUnionTable) {
  const RectCase cases[] = {
      // Touching edges: asked from the left the right edge counts, from the right it does not.
      {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}, {0, 0, 20, 10}},
      {{10, 0, 20, 10}, {0, 0, 10, 10}, false, {0, 0, 0, 0}, {0, 0, 20, 10}},
      {{0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 10, 10, 10}, {0, 0, 10, 20}},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {0, 0, 0, 0}, {0, 0, 30, 30}},
      // An empty rectangle on either side never intersects and never widens a union.
      {{0, 0, 0, 0}, {-5, -5, 5, 5}, false, {0, 0, 0, 0}, {-5, -5, 5, 5}},
      {{-5, -5, 5, 5}, {0, 0, 0, 0}, false, {0, 0, 0, 0}, {-5, -5, 5, 5}},
      {{5, 5, 5, 5}, {0, 0, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.L << "," << c.a.T << "," << c.a.R << "," << c.a.B << " vs " << c.b.L
                                    << "," << c.b.T << "," << c.b.R << "," << c.b.B);
    EXPECT_EQ(c.a.Intersects(c.b), c.aIntersectsB);
    // A miss yields the all-zero rectangle, which Empty recognizes. A touch yields one without
    // area, such as {10, 0, 10, 10}, which does not count as empty.
    EXPECT_EQ(c.a.Intersect(c.b), c.intersect);
    EXPECT_EQ(c.a.Union(c.b), c.unite);
  }
}

TEST(IColor, NamedConstants) {
  const struct { const IColor& c; int a, r, g, b; } cases[] = {
      {COLOR_TRANSPARENT, 0, 0, 0, 0},       {COLOR_BLACK, 255, 0, 0, 0},
      {COLOR_GRAY, 255, 127, 127, 127},      {COLOR_WHITE, 255, 255, 255, 255},
      {COLOR_RED, 255, 255, 0, 0},           {COLOR_GREEN, 255, 0, 255, 0},
      {COLOR_BLUE, 255, 0, 0, 255},          {COLOR_YELLOW, 255, 255, 255, 0},
      {COLOR_ORANGE, 255, 255, 127, 0},      {DEFAULT_TEXT_COLOR, 255, 0, 0, 0},
      {DEFAULT_TEXT_ENTRY_BGCOLOR, 255, 255, 255, 255}, {DEFAULT_TEXT_ENTRY_FGCOLOR, 255, 0, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.c, IColor(c.a, c.r, c.g, c.b));
}

TEST(IText, DefaultsAndBoundedFace) {
  const IText t;
  EXPECT_EQ(t.mQuality, kTextQualityDefault);
  EXPECT_EQ(t.mAlign, kTextAlignCenter);
  EXPECT_EQ(t.mStyle, kTextStyleNormal);
  EXPECT_EQ(t.mOrientation, 0);
  EXPECT_EQ(t.mColor, DEFAULT_TEXT_COLOR);
  EXPECT_EQ(t.mTextEntryBGColor, DEFAULT_TEXT_ENTRY_BGCOLOR);
  EXPECT_EQ(t.mTextEntryFGColor, DEFAULT_TEXT_ENTRY_FGCOLOR);
  EXPECT_EQ(t.mCached, nullptr);
  // The default face and size depend on the platform, and the expected pair is chosen by the same
  // build constant.
  if (GraphicsSettings::kWindowsBuild) {
    EXPECT_STREQ(t.mFont, "Verdana");
    EXPECT_EQ(t.mSize, 12);
  } else {
    EXPECT_STREQ(t.mFont, "Monaco");
    EXPECT_EQ(t.mSize, 10);
  }

  const IText styled(14, &COLOR_RED, "Futura", kTextStyleBold, kTextAlignLeft, 90, kTextQualityAntialias);
  EXPECT_STREQ(styled.mFont, "Futura");
  EXPECT_EQ(styled.mSize, 14);
  EXPECT_EQ(styled.mColor, COLOR_RED);
  EXPECT_EQ(styled.mTextEntryBGColor, DEFAULT_TEXT_ENTRY_BGCOLOR);

  const IText longFace(10, nullptr, "An extremely long font face name that cannot fit");
  // The name is cut to 31 characters, and strlen finding an end there shows that the terminator
  // survived the cut.
  EXPECT_EQ(std::strlen(longFace.mFont), 31u);
}

TEST(IChannelBlend, MapsToModeAndWeight) {
  // Methods 4 and -1 lie outside the known ones and get the mode of method 0 but keep their own
  // weight. A null blend gets that mode too, with full weight.
  const IChannelBlend b0(0, 0.5f), b1(1, 0.25f), b2(2, 1.0f), b3(3, 0.75f), b4(4, 0.3f), bNeg(-1, 0.6f);
  const struct { const IChannelBlend* b; int mode; float weight; } cases[] = {
      {nullptr, 0x10000, 1.0f}, {&b0, 0x10000, 0.5f}, {&b1, 0x0, 0.25f},     {&b2, 0x10001, 1.0f},
      {&b3, 0x10002, 0.75f},    {&b4, 0x10000, 0.3f}, {&bNeg, 0x10000, 0.6f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BlendMode(c.b), c.mode);
    EXPECT_FLOAT_EQ(BlendWeight(c.b), c.weight);
  }
}

TEST(IMouseMod, AllFalseByDefault) {
  const IMouseMod m;
  EXPECT_FALSE(m.L || m.R || m.S || m.C || m.A);
}

}  // namespace
