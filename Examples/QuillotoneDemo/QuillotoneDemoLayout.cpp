/*
 * Turns an editor size into the whole-pixel metrics the controls are placed by, and a window width
 * into one of the listed sizes. No state is kept between calls. Within MakeEditorLayout later
 * metrics build on earlier ones, so the assignments cannot be reordered freely.
 */
#include "QuillotoneDemoLayout.h"

#include "QuillotoneDemoSettings.h"

namespace quillotone {

// Picks the first size at least as wide as the window, so the list must ascend by width. Anything
// wider than the rest falls to the last entry, which the loop therefore skips.
int EditorSizeIndexForWidth(int width, const EditorSize* sizes) {
  for (int i = 0; i < kNumEditorSizes - 1; ++i)
    if (width <= sizes[i].width) return i;
  return kNumEditorSizes - 1;
}

int fontSizeFromHeight(int h) { return h / 2 - kFontSizeBelowHalfHeight; }

EditorLayout MakeEditorLayout(int width, int height) {
  EditorLayout m;
  const int W = width, H = height;
  m.mGUIWidth = W;
  m.mGUIHeight = H;
  m.mPadding = 2;
  m.mMarginX = W / 24;
  m.mHeaderHeight = static_cast<int>(H / 6.5);
  m.mFooterHeight = H / 36;
  m.mLogoTop = m.mHeaderHeight / 8;
  m.mBodyHeight = H - m.mHeaderHeight - m.mFooterHeight;
  // The 10 is five 2-pixel gaps, one on each side of every column: W = 960 gives (960 - 80 - 10) /
  // 4 = 217.
  m.mColumnWidth = (W - 2 * m.mMarginX - 10) / 4;
  m.mTopBarHeight = m.mHeaderHeight / 5;
  m.mTopBarTop = m.mHeaderHeight - m.mHeaderHeight / 5;

  // The body less a margin of 8 is divided into the rows and cells.
  const int b = m.mBodyHeight - 8;
  m.mRowHeight = b / 5;
  m.mShortCellHeight = m.mRowHeight - b / 20;
  m.mEnvCellHeight = b / 2;
  m.mLFOCellHeight = b / 20 + (3 * b) / 10 + 1;
  m.mDelayCellHeight = (3 * b) / 10 + 1;

  // Four columns with 2-pixel gutters.
  for (int k = 0; k < 4; ++k) m.mColumnX[k] = m.mMarginX + 2 + k * (m.mColumnWidth + 2);
  m.mTopRowY = m.mHeaderHeight + 2;
  m.mMiddleRowY = m.mHeaderHeight + m.mShortCellHeight + 4;
  m.mBottomRowY = m.mMiddleRowY + m.mEnvCellHeight + m.mPadding;
  m.mTempoCellY = m.mMiddleRowY + m.mLFOCellHeight + m.mPadding;
  m.mUnisonCellY = m.mHeaderHeight + m.mRowHeight + 2 + m.mPadding;
  m.mDelayCellY = m.mUnisonCellY + m.mPadding + m.mShortCellHeight;

  // LFO shape buttons: a multiple-of-four-ish size from the height.
  m.mLFOButtonSize = H / 40 + (H / 40) % 4;
  m.mLFOPad = m.mPadding / 2;
  // Four buttons with a pad before, between and after them: buttons of 18 and a pad of 1 give 77.
  m.mLFOGroupWidth = 5 * m.mLFOPad + 4 * m.mLFOButtonSize;
  m.mLFOGroupHeight = 2 * m.mLFOPad + m.mLFOButtonSize;
  m.mLFOGroupOffsetX = m.mColumnWidth / 2 - m.mLFOGroupWidth / 2;

  // Sliders are inset by the margin inside their column.
  m.mSliderWidth = m.mColumnWidth - 2 * m.mMarginX;
  m.mSliderHeight = m.mSliderWidth / 3;
  m.mSliderGap = b / 36;
  m.mBigSliderOffsetX = (m.mColumnWidth - (11 * m.mSliderWidth) / 10) / 2 + 1;
  m.mBigSliderOffsetY = m.mSliderWidth / 9;
  m.mTitleHeight = m.mSliderWidth / 6;
  m.mTitleOffsetY = (4 * m.mTitleHeight) / 5;
  m.mFirstSliderOffsetY = m.mTitleHeight + 2 * m.mTitleOffsetY;
  return m;
}

}  // namespace quillotone
