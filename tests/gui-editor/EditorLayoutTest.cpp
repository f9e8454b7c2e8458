// The editor's integer layout metrics at its four sizes, the size an editor
// width is taken for, and the text size of a text box, against the design
// tables.
#include <gtest/gtest.h>

#include "QuillotoneDemoLayout.h"

using namespace quillotone;

namespace {

// One row of expected values for a single editor size. The rows of kTable fill it by position, so
// a field added, removed or moved here needs the same change in every row; ints in the wrong place
// still compile.
struct Metrics {
  int w, h;
  int marginX, header, footer, body;
  int columnWidth, topBarHeight, topBarTop, logoTop;
  int row, shortCell, envCell, lfoCell, delayCell;
  int columnX[4];
  int topRow, middleRow, bottomRow, tempoCell, unisonCell, delayCellY;
  int lfoButton, lfoGroupW, lfoGroupH, lfoGroupOffsetX;
  int sliderW, sliderH, sliderGap;
  int bigOffX, bigOffY, titleH, titleOffY, firstSliderOffY;
};

// The rows agree within themselves, which helps when editing one: body is height less header and
// footer (720 - 110 - 20 = 590), and each grid row starts 2 pixels below the cell above it, as in
// middleRow 112 + 87 + 2 = 201. Rounded sizes don't scale exactly from row to row, so each is
// written out.
const Metrics kTable[] = {
    {750, 600, 31, 92, 16, 492, 169, 18, 74, 11, 96, 72, 242, 170, 146, {33, 204, 375, 546},
     94, 168, 412, 340, 192, 266, 18, 77, 20, 46, 107, 35, 13, 27, 11, 17, 13, 43},
    {900, 720, 37, 110, 20, 590, 204, 22, 88, 13, 116, 87, 291, 204, 175, {39, 245, 451, 657},
     112, 201, 494, 407, 230, 319, 20, 85, 22, 60, 130, 43, 16, 31, 14, 21, 16, 53},
    {1150, 920, 47, 141, 25, 754, 261, 28, 113, 17, 149, 112, 373, 261, 224, {49, 312, 575, 838},
     143, 257, 632, 520, 294, 408, 26, 109, 28, 76, 167, 55, 20, 40, 18, 27, 21, 69},
    {1800, 1440, 75, 221, 40, 1179, 410, 44, 177, 27, 234, 176, 585, 410, 352, {77, 489, 901, 1313},
     223, 401, 988, 813, 459, 637, 36, 149, 38, 131, 260, 86, 32, 63, 28, 43, 34, 111},
};

TEST(EditorLayout, MetricsAtEachSizeMatchTheDesignTable) {
  for (const Metrics& e : kTable) {
    SCOPED_TRACE(std::to_string(e.w) + " x " + std::to_string(e.h));
    const EditorLayout m = MakeEditorLayout(e.w, e.h);
    EXPECT_EQ(m.mGUIWidth, e.w);
    EXPECT_EQ(m.mGUIHeight, e.h);
    // The padding stays at 2 pixels at every size, like mLFOPad at 1, so neither has a column in
    // the table.
    EXPECT_EQ(m.mPadding, 2);
    EXPECT_EQ(m.mMarginX, e.marginX);
    EXPECT_EQ(m.mHeaderHeight, e.header);
    EXPECT_EQ(m.mFooterHeight, e.footer);
    EXPECT_EQ(m.mBodyHeight, e.body);
    EXPECT_EQ(m.mColumnWidth, e.columnWidth);
    EXPECT_EQ(m.mTopBarHeight, e.topBarHeight);
    EXPECT_EQ(m.mTopBarTop, e.topBarTop);
    EXPECT_EQ(m.mLogoTop, e.logoTop);
    EXPECT_EQ(m.mRowHeight, e.row);
    EXPECT_EQ(m.mShortCellHeight, e.shortCell);
    EXPECT_EQ(m.mEnvCellHeight, e.envCell);
    EXPECT_EQ(m.mLFOCellHeight, e.lfoCell);
    EXPECT_EQ(m.mDelayCellHeight, e.delayCell);
    // ColumnX counts columns from 1, the table's array from 0.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(m.ColumnX(k), e.columnX[k - 1]) << "column " << k;
    EXPECT_EQ(m.mTopRowY, e.topRow);
    EXPECT_EQ(m.mMiddleRowY, e.middleRow);
    EXPECT_EQ(m.mBottomRowY, e.bottomRow);
    EXPECT_EQ(m.mTempoCellY, e.tempoCell);
    EXPECT_EQ(m.mUnisonCellY, e.unisonCell);
    EXPECT_EQ(m.mDelayCellY, e.delayCellY);
    EXPECT_EQ(m.mLFOButtonSize, e.lfoButton);
    EXPECT_EQ(m.mLFOPad, 1);
    EXPECT_EQ(m.mLFOGroupWidth, e.lfoGroupW);
    EXPECT_EQ(m.mLFOGroupHeight, e.lfoGroupH);
    EXPECT_EQ(m.mLFOGroupOffsetX, e.lfoGroupOffsetX);
    EXPECT_EQ(m.mSliderWidth, e.sliderW);
    EXPECT_EQ(m.mSliderHeight, e.sliderH);
    EXPECT_EQ(m.mSliderGap, e.sliderGap);
    EXPECT_EQ(m.mBigSliderOffsetX, e.bigOffX);
    EXPECT_EQ(m.mBigSliderOffsetY, e.bigOffY);
    EXPECT_EQ(m.mTitleHeight, e.titleH);
    EXPECT_EQ(m.mTitleOffsetY, e.titleOffY);
    EXPECT_EQ(m.mFirstSliderOffsetY, e.firstSliderOffY);
  }
}

// Column k starts at margin + (k - 1) * width + 2k. At 900 wide the fourth is 37 + 3 * 204 + 8 =
// 657, and its right edge plus the margin comes to 898, inside the editor.
TEST(EditorLayout, ColumnsAreFourColumnWidthsWithTwoPixelGutters) {
  for (const EditorSize& s : kEditorSizes) {
    const EditorLayout m = MakeEditorLayout(s.width, s.height);
    EXPECT_EQ(m.ColumnX(1), m.mMarginX + 2);
    EXPECT_EQ(m.ColumnX(2), m.mColumnWidth + m.mMarginX + 4);
    EXPECT_EQ(m.ColumnX(3), m.mMarginX + 2 * m.mColumnWidth + 6);
    EXPECT_EQ(m.ColumnX(4), 3 * m.mColumnWidth + m.mMarginX + 8);
    // The grid and its right margin fit the editor.
    EXPECT_LE(m.ColumnX(4) + m.mColumnWidth + m.mMarginX, s.width);
    EXPECT_LE(m.mBodyHeight + m.mHeaderHeight, s.height);
  }
}

// The choice is the first size at least as wide as the editor: 750 still gives index 0, 751 gives
// 1. Widths beyond the largest size stay at the last index.
TEST(EditorLayout, SizeIsChosenByWidthAlone) {
  const struct {
    int width;
    int index;
  } cases[] = {{0, 0}, {600, 0}, {750, 0}, {751, 1}, {900, 1}, {901, 2}, {1150, 2}, {1151, 3}, {1800, 3}, {5000, 3}};
  for (const auto& c : cases) EXPECT_EQ(EditorSizeIndexForWidth(c.width, kEditorSizes), c.index) << c.width;
  EXPECT_EQ(kEditorSizes[kStartSizeIdx].width, 900);
  EXPECT_EQ(kEditorSizes[kStartSizeIdx].height, 720);
}

TEST(EditorLayout, TextSizeIsHalfTheHeightLessThePlatformsConstant) {
#if defined(QD_SETTING_WINDOWS)
  const int below = 1;
#else
  const int below = 3;
#endif
  // The mac column holds the results for a constant of 3. Halving drops the remainder: 43 / 2 =
  // 21, less 3 is 18.
  const struct {
    int height;
    int mac;
  } cases[] = {{43, 18}, {53, 23}, {35, 14}, {86, 40}, {21, 7}};
  // Adding 3 - below turns the listed result into this platform's: unchanged where below is 3, two
  // more on Windows, so height 43 gives 20.
  for (const auto& c : cases) EXPECT_EQ(fontSizeFromHeight(c.height), c.mac + 3 - below) << c.height;
}

}  // namespace
