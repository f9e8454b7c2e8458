/*
 * Turns pointer and wheel input into mValue. A press is handled as a drag without movement, and a
 * drag first maps and snaps the position, then forces the end values when the pointer has left the
 * slider.
 */
#include "BLSlider.h"

#include <cmath>

BLSlider::BLSlider(IPluginBase* plug, IRECT rect, int paramIdx, int direction, double snapThreshold, double snapMin,
                   double snapMax, double snapShape)
    : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mDirection(direction),
      mSnapThreshold(snapThreshold),
      mSnapMin(snapMin),
      mSnapMax(snapMax),
      mSnapShape(snapShape) {}

void BLSlider::OnMouseDown(int x, int y, IMouseMod* mod) {
  OnMouseDrag(x, y, 0, 0, mod);
  SetDirty(true);
}

void BLSlider::OnMouseUp(int x, int y, IMouseMod* mod) { (void)x, (void)y, (void)mod; }

void BLSlider::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) {
  (void)mod;
  SnapToMouse(x, y);
  if (mDirection == kHorizontal) {
    // Overrides the snapped result, since SnapToMouse can give values outside 0 to 1 there.
    if (x + dX < mRect.L) mValue = 0.0;
    else if (x + dX > mRect.R) mValue = 1.0;
  } else {
    if (y + dY < mRect.T) mValue = 1.0;
    else if (y + dY > mRect.B) mValue = 0.0;
  }
  SetDirty(true);
}

void BLSlider::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  // A negative default means there is none, and the double click does nothing.
  if (mDefaultValue >= 0.0) {
    mValue = mDefaultValue;
    SetDirty(true);
  }
}

void BLSlider::OnMouseWheel(int x, int y, IMouseMod* mod, int notches) {
  (void)x, (void)y, (void)mod;
  // One notch is 0.05 in single precision.
  mValue += static_cast<double>(static_cast<float>(notches) * 0.05f);
  SetDirty(true);
}

void BLSlider::OnMouseOver(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  mMouseIsOver = true;
  SetDirty(false);
}

void BLSlider::OnMouseOut() {
  mMouseIsOver = false;
  SetDirty(false);
}

void BLSlider::SnapToMouse(int x, int y) {
  // A slider without length has no position to map; the value stays.
  if (mDirection == kHorizontal) {
    if (mRect.R == mRect.L) return;
    // The added 1 lets the last pixel inside reach the full value: from 0 to 100, x = 99 gives
    // 1.0.
    mValue = static_cast<double>(x + 1 - mRect.L) / static_cast<double>(mRect.R - mRect.L);
  } else {
    if (mRect.B == mRect.T) return;
    mValue = 1.0 - static_cast<double>(y - mRect.T) / static_cast<double>(mRect.B - mRect.T);
  }

  const double t = mSnapThreshold;
  if (t <= 0.0 || t > 0.5) return;
  const double range = mSnapMax - mSnapMin;
  // Snapping is judged in real units, then mapped back through the inverse shape. With range 0 to
  // 10, shape 1 and threshold 0.2, 0.71 is 7.1 and becomes 0.7, while 0.79 is 7.9 and becomes 0.8.
  const double real = mSnapMin + range * std::pow(mValue, mSnapShape);
  double whole = 0.0;
  const double fraction = std::modf(real, &whole);
  if (t > fraction) mValue = std::pow((whole - mSnapMin) / range, 1.0 / mSnapShape);
  else if (t > 1.0 - fraction) mValue = std::pow((whole + 1.0 - mSnapMin) / range, 1.0 / mSnapShape);
}
