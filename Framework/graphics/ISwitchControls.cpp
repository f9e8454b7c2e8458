/*
 * Turns mouse presses into values between 0 and 1 for several kinds of switch. Each handler
 * changes mValue or opens the prompt, then calls SetDirty, while drawing stays with the bitmap
 * base class except in the overlay. The hit areas of the frames switch are computed once, from the
 * rectangle the control has at construction.
 */
#include "ISwitchControls.h"

#include "IGraphics.h"

void ISwitchControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  const int n = mBitmap.N;
  // Three frames step by 0.5, giving 0, 0.5, 1 and then 1.5, which wraps to 0. With fewer than two
  // frames the step is 1, so presses alternate between 0 and 1.
  mValue += n >= 2 ? 1.0 / (n - 1) : 1.0;
  // Accumulated steps land a little off 1.0; the margin keeps the last frame.
  if (mValue > 1.001) mValue = 0.0;
  SetDirty(true);
}

void ISwitchPopUpControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  PromptUserInput();
  SetDirty(true);
}

ISwitchFramesControl::ISwitchFramesControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                           bool framesSideBySide, IChannelBlend::EBlendMethod method)
    : ISwitchControl(plug, x, y, paramIdx, bitmap, method) {
  mDisablePrompt = false;
  const int n = mBitmap.N;
  // Single precision and truncation throughout, so the areas tile the
  // control as they always have (the last pixel may belong to none).
  for (int i = 1; i <= n; ++i) {
    if (framesSideBySide) {
      const float d = static_cast<float>(mRect.R - mRect.L) / static_cast<float>(n);
      // A width of 100 with three frames gives d = 33.33 and the areas 0..33, 33..66 and 66..99,
      // relative to the left edge.
      const int left = static_cast<int>(static_cast<float>(i - 1) * d) + mRect.L;
      const int right = static_cast<int>(static_cast<float>(left) + d);
      mFrameRects.emplace_back(left, mRect.T, right, mRect.B);
    } else {
      const float d = static_cast<float>(mRect.B - mRect.T) / static_cast<float>(n);
      const int top = static_cast<int>(static_cast<float>(i - 1) * d) + mRect.T;
      const int bottom = static_cast<int>(static_cast<float>(top) + d);
      mFrameRects.emplace_back(mRect.L, top, mRect.R, bottom);
    }
  }
}

void ISwitchFramesControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)mod;
  const int n = static_cast<int>(mFrameRects.size());
  for (int i = 0; i < n; ++i) {
    // The first area that contains the point wins; a press outside them all keeps the old value.
    if (mFrameRects[i].Contains(x, y)) {
      // A single area has no range to spread over: it stands for 0.
      mValue = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
      break;
    }
  }
  SetDirty(true);
}

// The press itself is the inherited step, so a two-frame image goes from 0 to 1 and returns to 0
// here.
void IContactControl::OnMouseUp(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  mValue = 0.0;
  SetDirty(true);
}

bool IBitmapOverlayControl::Draw(IGraphics* graphics) {
  if (mValue < 0.5) {
    // The hit area changes only during drawing, so after a change of value it stays as it was
    // until the next draw pass.
    mHitRect = mOffHitRect;
    return true;
  }
  mHitRect = mRect;
  return IBitmapControl::Draw(graphics);
}

IInvisibleSwitchControl::IInvisibleSwitchControl(IPluginBase* plug, IRECT rect, int paramIdx)
    : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendCopy, 1.0f)) {
  mDisablePrompt = true;
}

void IInvisibleSwitchControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  // A value between the ends flips to the opposite side: 0.3 becomes 1 and 0.5 becomes 0.
  mValue = mValue < 0.5 ? 1.0 : 0.0;
  SetDirty(true);
}
