/*
 * Converts a pointer position along a track into a value, and a value back into the handle's
 * place. Clicks and drags share SnapToMouse and the wheel adds a step; both end in SetDirty(true),
 * which brings an out-of-range result back within the limits and pushes it. Drawing and the
 * handle-only hit test use the same GetHandleRECT, so the area that reacts is the handle as drawn.
 */
#include "IFaderControl.h"

#include "IGraphics.h"
#include "WheelStep.h"

IFaderControl::IFaderControl(IPluginBase* plug, int x, int y, int length, int paramIdx, IBitmap* handle,
                             EDirection direction, bool hitHandleOnly)
    : IControl(plug, IRECT(), paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mLength(length),
      mHandleExtent(0),
      mBitmap(handle ? *handle : IBitmap()),
      mDirection(direction),
      mHitHandleOnly(hitHandleOnly) {
  // The base was given an empty rectangle because it is built before mBitmap; both rectangles are
  // filled in here, once the image size is known.
  if (Horizontal()) {
    mRect = mHitRect = IRECT(x, y, x + length, y + mBitmap.H);
    mHandleExtent = mBitmap.W;
  } else {
    mRect = mHitRect = IRECT(x, y, x + mBitmap.W, y + length);
    mHandleExtent = mBitmap.H;
  }
}

IRECT IFaderControl::GetHandleRECT(double value) const {
  // A negative argument asks for the handle at the current value.
  if (value < 0.0) value = mValue;
  IRECT r(mRect.L, mRect.T, mRect.L + mBitmap.W, mRect.T + mBitmap.H);
  const int travel = mLength - mHandleExtent;
  if (Horizontal()) {
    const int offset = static_cast<int>(value * travel);
    r.L += offset;
    r.R += offset;
  } else {
    // Vertical tracks have 1 at the top. With length 120, a handle of 20 and value 0.75, the
    // handle sits 0.25 * 100 = 25 pixels down.
    const int offset = static_cast<int>((1.0 - value) * travel);
    r.T += offset;
    r.B += offset;
  }
  return r;
}

void IFaderControl::SnapToMouse(int x, int y) {
  const int travel = mLength - mHandleExtent;
  // A track no longer than its handle leaves nowhere to move; the value
  // stays rather than becoming a division by zero.
  if (travel > 0) {
    // Half the handle is subtracted so that its centre follows the pointer: 60 pixels into that
    // same track, laid horizontally, gives (60 - 10) / 100 = 0.5.
    if (Horizontal()) mValue = static_cast<double>(x - mRect.L - mHandleExtent / 2) / travel;
    else mValue = 1.0 - static_cast<double>(y - mRect.T - mHandleExtent / 2) / travel;
  }
  SetDirty(true);
}

void IFaderControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  if (mod && mod->R) {
    PromptUserInput();
    return;
  }
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) {
  (void)dX, (void)dY, (void)mod;
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseWheel(int x, int y, IMouseMod* mod, int notches) {
  (void)x, (void)y;
  mValue += WheelStep(mod, notches);
  SetDirty(true);
}

bool IFaderControl::Draw(IGraphics* graphics) {
  IRECT handle = GetHandleRECT(mValue);
  return graphics->DrawBitmap(&mBitmap, &handle, 1, &mBlend);
}

bool IFaderControl::IsHit(int x, int y) {
  if (mHitHandleOnly) return GetHandleRECT(mValue).Contains(x, y);
  return mHitRect.Contains(x, y);
}
