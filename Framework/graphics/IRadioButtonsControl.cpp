/*
 * Lays out one rectangle per button at construction, then uses that list both for hits and for
 * drawing. A press turns the index of the rectangle hit into a value between 0 and 1, and
 * ActiveButton turns the value back into an index when drawing, so a value set elsewhere lights
 * the nearest button.
 */
#include "IRadioButtonsControl.h"

#include "IGraphics.h"

IRadioButtonsControl::IRadioButtonsControl(IPluginBase* plug, IRECT rect, int paramIdx, int buttonCount,
                                           IBitmap* bitmap, EDirection direction, bool reverse)
    : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mBitmap(bitmap ? *bitmap : IBitmap()) {
  const int n = buttonCount > 0 ? buttonCount : 0;
  const int w = mBitmap.W;
  // The frames are stacked vertically, so a button is one frame high; an image without frames
  // gives height 0 instead of a division by zero.
  const int h = mBitmap.N > 0 ? static_cast<int>(static_cast<double>(mBitmap.H) / mBitmap.N) : 0;
  // One button has no gap to share out; it sits at the start edge.
  const int gaps = n > 1 ? n - 1 : 1;
  if (direction == kHorizontal) {
    // For a width of 100 and three buttons of 20, the gap is (100 - 60) / 2 = 20 and the buttons
    // start at 0, 40 and 80. Truncation can leave a few pixels unused at the far edge, and buttons
    // too wide for the rectangle get a negative gap and overlap.
    const int dX = static_cast<int>(static_cast<double>(rect.R - rect.L - n * w) / gaps);
    for (int i = 0; i < n; ++i) {
      const int step = i * (w + dX);
      if (reverse) mButtonRects.emplace_back(rect.R - w - step, rect.T, rect.R - step, rect.T + h);
      else mButtonRects.emplace_back(rect.L + step, rect.T, rect.L + step + w, rect.T + h);
    }
  } else {
    const int dY = static_cast<int>(static_cast<double>(rect.B - rect.T - n * h) / gaps);
    for (int i = 0; i < n; ++i) {
      const int step = i * (h + dY);
      if (reverse) mButtonRects.emplace_back(rect.L, rect.B - h - step, rect.L + w, rect.B - step);
      else mButtonRects.emplace_back(rect.L, rect.T + step, rect.L + w, rect.T + step + h);
    }
  }
}

void IRadioButtonsControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  if (mod && mod->R) {
    PromptUserInput();
    return;
  }
  const int n = static_cast<int>(mButtonRects.size());
  for (int i = 0; i < n; ++i) {
    if (mButtonRects[i].Contains(x, y)) {
      // The third of four buttons gives 2 / 3. A press in a gap leaves the value as it was, though
      // the control is still marked dirty below.
      mValue = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      break;
    }
  }
  SetDirty(true);
}

int IRadioButtonsControl::ActiveButton() const {
  const int n = static_cast<int>(mButtonRects.size());
  if (n < 1) return 0;
  // The value is kept in 0..1 by every path that sets it, but a value that
  // is not a number would make the conversion undefined.
  const double v = mValue == mValue ? mValue : 0.0;
  // Adding a half before truncation rounds to the nearest button: with four buttons, 0.6 gives 1.8
  // + 0.5 = 2.3, so button 2.
  const double k = static_cast<double>(n - 1) * v + 0.5;
  if (k < 0.0) return 0;
  if (k >= n - 1) return n - 1;
  return static_cast<int>(k);
}

bool IRadioButtonsControl::Draw(IGraphics* graphics) {
  const int active = ActiveButton();
  for (int i = 0; i < static_cast<int>(mButtonRects.size()); ++i)
    graphics->DrawBitmap(&mBitmap, &mButtonRects[i], i == active ? 2 : 1, &mBlend);
  return true;
}
