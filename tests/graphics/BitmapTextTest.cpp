// Text drawn from a font image: which glyph frame lands in which cell, how
// lines are aligned, cut and wrapped, and the control around it.

#include <climits>
#include <string>

#include "IBitmapMonoText.h"
#include "StockFixture.h"

namespace {

// A font of every code from the space to '~' (95 frames), cells 10 x 12;
// each glyph frame is filled with the colour naming its frame.
constexpr int kCellW = 10, kCellH = 12, kGlyphs = 95;

struct BitmapText : StockFixture {
  FrameImage font{kCellW, kCellH, kGlyphs};
  struct Painter : IControl {
    std::function<void(IGraphics*)> paint;
    explicit Painter(IPluginBase* p) : IControl(p, IRECT(0, 0, 300, 200)) {}
    bool Draw(IGraphics* gr) override {
      IRECT all(0, 0, 300, 200);
      gr->FillIRect(&COLOR_WHITE, &all);
      if (paint) paint(gr);
      return true;
    }
  }* painter = nullptr;

  void SetUp() override {
    painter = Make<Painter>([](IPluginBase* p) { return new Painter(p); });
  }
  // Draws str and returns, per cell-sized step along each line, the frame
  // found at the top-left pixel of where cells of that line would sit.
  void Text(const char* str, IRECT rect, int align, bool centre, bool multi, int spacing = 2, int cellW = kCellW) {
    painter->paint = [this, str, rect, align, centre, multi, spacing, cellW](IGraphics* gr) {
      IText style(10, &COLOR_BLACK, nullptr, kTextStyleNormal, align);
      IRECT r = rect;
      DrawBitmapedText(gr, &font.bitmap, &r, &style, nullptr, str, centre, multi, cellW, kCellH, spacing);
    };
    g->RedrawAll();
  }
  // The frames of the cells at left positions x0, x0 + step, ... on row y.
  std::vector<int> Row(int x0, int y, int count, int step = kCellW + 2) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(FrameAt(g, x0 + i * step, y));
    return out;
  }
};

int F(char c) { return c - 31; }

TEST_F(BitmapText, CellsAreAlignedWithoutCountingTheSpacing) {
  const std::vector<int> hello{F('H'), F('e'), F('l'), F('l'), F('o')};
  const struct { int align; bool centre; int x0, y0; } cases[] = {
      {kTextAlignLeft, false, 0, 0},
      {kTextAlignCenter, false, 25, 0},
      {kTextAlignRight, false, 50, 0},
      {kTextAlignLeft, true, 0, 4},
      {7, false, 0, 0},  // an unknown alignment is left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    Text("Hello", IRECT(0, 0, 100, 20), c.align, c.centre, false);
    EXPECT_EQ(Row(c.x0, c.y0, 5), hello);
    // Each cell is exactly 10 x 12, the spacing left clear.
    EXPECT_EQ(FrameAt(g, c.x0 + 9, c.y0 + 11), F('H'));
    EXPECT_EQ(FrameAt(g, c.x0 + 10, c.y0), 0);
    EXPECT_EQ(FrameAt(g, c.x0 + 11, c.y0), 0);
    EXPECT_EQ(FrameAt(g, c.x0, c.y0 + 12), 0);
    if (c.x0 > 0) {
      EXPECT_EQ(FrameAt(g, c.x0 - 1, c.y0), 0);
    }
  }
  // Centred, the last cell ends at 73 + 10: 17 pixels short of the right edge.
  Text("Hello", IRECT(0, 0, 100, 20), kTextAlignCenter, false, false);
  EXPECT_EQ(FrameAt(g, 82, 0), F('o'));
  EXPECT_EQ(FrameAt(g, 83, 0), 0);
}

TEST_F(BitmapText, OneLineIsCutAndWrappedLinesEachStartAgain) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm";
  auto expect = [&](int from, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(F(alphabet[from + i]));
    return out;
  };
  const std::vector<int> none(10, 0);
  // One line, 15 characters in 100 pixels: the first 10.
  Text(alphabet.substr(0, 15).c_str(), IRECT(0, 0, 100, 50), kTextAlignLeft, false, false, 0);
  auto firstTen = expect(0, 10);
  firstTen.push_back(0);
  EXPECT_EQ(Row(0, 0, 11, kCellW), firstTen);
  EXPECT_EQ(Row(0, kCellH, 10, kCellW), none);

  // Wrapped, 25 characters: lines of 10, 10 and 5, 12 pixels apart.
  Text(alphabet.substr(0, 25).c_str(), IRECT(0, 0, 100, 50), kTextAlignLeft, false, true, 0);
  EXPECT_EQ(Row(0, 0, 10, kCellW), expect(0, 10));
  EXPECT_EQ(Row(0, 12, 10, kCellW), expect(10, 10));
  auto third = expect(20, 5);
  third.resize(10, 0);
  EXPECT_EQ(Row(0, 24, 10, kCellW), third);

  // Wrapped, 20 characters: two full lines and nothing below.
  Text(alphabet.substr(0, 20).c_str(), IRECT(0, 0, 100, 50), kTextAlignLeft, false, true, 0);
  EXPECT_EQ(Row(0, 12, 10, kCellW), expect(10, 10));
  EXPECT_EQ(Row(0, 24, 10, kCellW), none);

  // A width that is not a whole number of cells: 39 characters, 19 a line,
  // need three lines; the last character is not lost.
  Text(alphabet.substr(0, 39).c_str(), IRECT(0, 0, 199, 50), kTextAlignLeft, false, true, 0);
  EXPECT_EQ(Row(0, 12, 1, kCellW), expect(19, 1));
  EXPECT_EQ(Row(0, 24, 2, kCellW), (std::vector<int>{F('m'), 0}));

  // A short text wrapped fits one line, aligned like a single line.
  Text("AB", IRECT(0, 0, 100, 50), kTextAlignRight, false, true, 0);
  EXPECT_EQ(Row(80, 0, 2, kCellW), (std::vector<int>{F('A'), F('B')}));
}

TEST_F(BitmapText, CodesWithoutAGlyphShowTheSpace) {
  const struct { std::string text; int frame; } cases[] = {
      {" ", 1}, {"!", 2}, {"A", 34}, {"~", 95}, {"\t", 1}, {"\x7f", 1}, {"\xe9", 1}, {"\x80", 1},
  };
  for (const auto& c : cases) {
    Text(c.text.c_str(), IRECT(0, 0, 100, 20), kTextAlignLeft, false, false);
    EXPECT_EQ(FrameAt(g, 0, 0), c.frame) << static_cast<int>(static_cast<unsigned char>(c.text[0]));
  }
}

TEST_F(BitmapText, CellsThatDoNotFitDrawNothing) {
  const struct { IRECT rect; bool multi; int cellW; } cases[] = {
      {{0, 0, 9, 20}, false, kCellW},   // wider than the rectangle
      {{0, 0, 9, 20}, true, kCellW},
      {{0, 0, 0, 20}, true, kCellW},    // no width at all
      {{0, 0, 100, 20}, false, 0},      // no cell width
      {{0, 0, 100, 20}, true, -4},
  };
  for (const auto& c : cases) {
    Text("ABC", c.rect, kTextAlignLeft, false, c.multi, 0, c.cellW);
    for (int x = 0; x < 40; ++x) ASSERT_EQ(FrameAt(g, x, 0), 0) << c.rect.R << " " << c.cellW << " at " << x;
  }
}

TEST_F(BitmapText, ControlDrawsItsTextAndChangesOnlyWhenItDiffers) {
  IText centred(10, &COLOR_BLACK, nullptr, kTextStyleNormal, kTextAlignCenter);
  auto* text = Make<IBitmapTextControl>([&](IPluginBase* p) {
    return new IBitmapTextControl(p, IRECT(20, 30, 120, 54), &font.bitmap, "Hi", &centred, kCellW, kCellH, 1, false, true);
  });
  g->RedrawAll();
  // Centred: x0 = 20 + (100 - 20) / 2 = 60; top = 30 + (24 - 12) / 2 = 36.
  EXPECT_EQ(FrameAt(g, 60, 36), F('H'));
  EXPECT_EQ(FrameAt(g, 71, 36), F('i'));
  EXPECT_EQ(FrameAt(g, 60, 35), 0);

  EXPECT_FALSE(g->RedrawDirty());
  text->SetTextFromPlug("Hi");
  EXPECT_FALSE(text->IsDirty());
  text->SetTextFromPlug("Yo!");
  EXPECT_TRUE(text->IsDirty());
  EXPECT_TRUE(GestureEvents().empty());
  EXPECT_TRUE(g->RedrawDirty());
  EXPECT_EQ(FrameAt(g, 55, 36), F('Y'));
  EXPECT_EQ(FrameAt(g, 77, 36), F('!'));

  text->SetTextFromPlug(nullptr);
  EXPECT_STREQ(text->GetTextString(), "");
  EXPECT_TRUE(text->Draw(g));
  g->RedrawAll();
  EXPECT_EQ(g->GetPoint(60, 36), COLOR_WHITE);
}

TEST_F(BitmapText, HugeRectanglesAndCellsDoNotOverflow) {
  const std::vector<int> none{0, 0, 0};
  // Edges two thousand million pixels either side: the centred text sits
  // in the middle, its first cells left of the editor.
  Text("Hello", IRECT(-2000000000, 0, 2000000000, 20), kTextAlignCenter, false, false);
  // Cells at x -25, -13, -1, 11 and 23.
  EXPECT_EQ(FrameAt(g, 0, 0), F('l'));
  EXPECT_EQ(Row(11, 0, 2), (std::vector<int>{F('l'), F('o')}));
  // Cells wider than any text can be: nothing fits, nothing is drawn.
  for (int align : {kTextAlignLeft, kTextAlignCenter, kTextAlignRight}) {
    SCOPED_TRACE(align);
    Text("Hello", IRECT(0, 0, 100, 20), align, true, true, 2, INT_MAX / 2);
    EXPECT_EQ(Row(0, 0, 3), none);
  }
  // A wrapped text whose lines run far below the int range is drawn where
  // it can be and skipped beyond.
  Text("Hello", IRECT(0, INT_MAX - 30, 20, INT_MAX), kTextAlignLeft, false, true);
  EXPECT_EQ(Row(0, 0, 3), none);
}

}  // namespace
