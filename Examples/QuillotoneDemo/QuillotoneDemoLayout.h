#pragma once
// The editor's four sizes and the integer metrics its whole geometry is
// built from. The controls are rebuilt from these at every size, never
// scaled, so each size has pixel-exact positions of its own.

namespace quillotone {

struct EditorSize {
  int width;
  int height;
};

inline constexpr int kNumEditorSizes = 4;
// Small, Medium, Large, Huge; the editor starts at Medium.
inline constexpr EditorSize kEditorSizes[kNumEditorSizes] = {{750, 600}, {900, 720}, {1150, 920}, {1800, 1440}};
inline constexpr int kStartSizeIdx = 1;

// The size an editor of this width is taken for: the first whose width it
// does not exceed, else the largest. Only the width counts.
int EditorSizeIndexForWidth(int width, const EditorSize* sizes);

// Text size for a text box of this height.
int fontSizeFromHeight(int h);

// Every metric is an integer computed from the editor's width and height;
// divisions truncate. Columns are numbered 1..4 (ColumnX).
struct EditorLayout {
  int mGUIWidth = 0;
  int mGUIHeight = 0;
  int mPadding = 0;
  int mMarginX = 0;
  int mHeaderHeight = 0;
  int mFooterHeight = 0;
  int mLogoTop = 0;
  int mBodyHeight = 0;
  int mColumnWidth = 0;
  int mTopBarHeight = 0;
  int mTopBarTop = 0;
  int mRowHeight = 0;
  int mShortCellHeight = 0;
  int mEnvCellHeight = 0;
  int mLFOCellHeight = 0;
  int mDelayCellHeight = 0;
  int mColumnX[4] = {0, 0, 0, 0};
  int mTopRowY = 0;
  int mMiddleRowY = 0;
  int mBottomRowY = 0;
  int mTempoCellY = 0;
  int mUnisonCellY = 0;
  int mDelayCellY = 0;
  int mLFOButtonSize = 0;
  int mLFOPad = 0;
  int mLFOGroupWidth = 0;
  int mLFOGroupHeight = 0;
  int mLFOGroupOffsetX = 0;
  int mSliderWidth = 0;
  int mSliderHeight = 0;
  int mSliderGap = 0;
  int mBigSliderOffsetX = 0;
  int mBigSliderOffsetY = 0;
  int mTitleHeight = 0;
  int mTitleOffsetY = 0;
  int mFirstSliderOffsetY = 0;

  int ColumnX(int column) const { return mColumnX[column - 1]; }
};

EditorLayout MakeEditorLayout(int width, int height);

}  // namespace quillotone
