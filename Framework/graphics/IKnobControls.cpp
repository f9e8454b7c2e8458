/*
 * Turns drags and wheel notches into a knob value and shows it as a line, a turned bitmap, one
 * frame of a strip or a rotated mask. The input handlers only change mValue and mark the control
 * dirty; the editor's next redraw calls Draw, which derives the angle or frame from mValue and
 * alters nothing. Bitmaps are kept as copies of the small IBitmap structure, so the constructor's
 * pointers need not outlive the call, and a null one becomes an image without size.
 */
#include "IKnobControls.h"

#include <cmath>

#include "FrameForValue.h"
#include "IGraphics.h"
#include "WheelStep.h"

void IKnobControl::OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) {
  (void)x, (void)y;
  double gearing = mGearing;
  // Higher gearing means finer movement. On a knob 100 pixels wide with gearing 4, a dX of 20 adds
  // 20 / 100 / 4 = 0.05; with C or S held it adds 0.005.
  if (mod && (mod->C || mod->S)) gearing *= 10.0;
  // Drag up is a negative dY over a negative extent (T - B): the value rises.
  const double extent = mDirection != kVertical ? mRect.R - mRect.L : mRect.T - mRect.B;
  const double delta = mDirection != kVertical ? dX : dY;
  // A knob without size or gearing has no scale to move along; the value
  // stays instead of becoming a division by zero.
  if (extent != 0.0 && gearing != 0.0) mValue += delta / extent / gearing;
  SetDirty(true);
}

void IKnobControl::OnMouseWheel(int x, int y, IMouseMod* mod, int notches) {
  (void)x, (void)y;
  // The step depends on the notches and modifiers alone; direction, gearing and knob size play no
  // part.
  mValue += WheelStep(mod, notches);
  SetDirty(true);
}

IKnobLineControl::IKnobLineControl(IPluginBase* plug, IRECT rect, int paramIdx, const IColor* color,
                                   double innerRadius, double outerRadius, double minAngle, double maxAngle,
                                   EDirection direction, double gearing)
    : IKnobControl(plug, rect, paramIdx, direction, gearing),
      mColor(color ? *color : COLOR_BLACK),
      mMinAngle(static_cast<float>(minAngle)),
      mMaxAngle(static_cast<float>(maxAngle)),
      mInnerRadius(static_cast<float>(innerRadius)),
      mOuterRadius(static_cast<float>(outerRadius)) {
  // A zero outer radius stands for half the width: a rectangle from 40 to 100 gives 30.
  if (mOuterRadius == 0.0f) mOuterRadius = 0.5f * static_cast<float>(rect.R - rect.L);
  mBlend = IChannelBlend(IChannelBlend::kBlendCopy, 1.0f);
}

bool IKnobLineControl::Draw(IGraphics* graphics) {
  const double v = mMinAngle + static_cast<double>(mMaxAngle - mMinAngle) * mValue;
  // Angle 0 points straight up and positive angles turn clockwise, because y grows downwards: sine
  // moves x and the cosine is subtracted from y. A quarter turn gives s = 1 and c = 0, a line to
  // the right.
  const float s = static_cast<float>(std::sin(v)), c = static_cast<float>(std::cos(v));
  const float cx = static_cast<float>(mRect.L + mRect.R) * 0.5f;
  const float cy = static_cast<float>(mRect.T + mRect.B) * 0.5f;
  return graphics->DrawLine(&mColor, cx + s * mInnerRadius, cy - c * mInnerRadius, cx + s * mOuterRadius,
                            cy - c * mOuterRadius, &mBlend, true);
}

IKnobRotaterControl::IKnobRotaterControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                         double minAngle, double maxAngle, int pivotYOffset, EDirection direction,
                                         double gearing)
    : IKnobControl(plug, IRECT(x, y, x + (bitmap ? bitmap->W : 0), y + (bitmap ? bitmap->H : 0)), paramIdx,
                   direction, gearing),
      mBitmap(bitmap ? *bitmap : IBitmap()),
      mMinAngle(minAngle),
      mMaxAngle(maxAngle),
      mPivotYOffset(pivotYOffset) {}

bool IKnobRotaterControl::Draw(IGraphics* graphics) {
  // Integer division drops the half pixel: edges 10 and 21 give a centre of 15.
  const int cx = (mRect.L + mRect.R) / 2, cy = (mRect.T + mRect.B) / 2;
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  return graphics->DrawRotatedBitmap(&mBitmap, cx, cy, angle, mPivotYOffset, &mBlend);
}

static IRECT OneFrame(int x, int y, const IBitmap* bitmap) {
  // Without frames there is nothing to divide the height by. The all-zero rectangle returned
  // counts as empty, so Contains rejects every point. Otherwise a 48 by 480 strip of 10 frames
  // yields a knob of 48 by 48.
  if (!bitmap || bitmap->N < 1) return IRECT();
  return IRECT(x, y, x + bitmap->W, y + bitmap->H / bitmap->N);
}

IKnobMultiControl::IKnobMultiControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                                     EDirection direction, double gearing)
    : IKnobControl(plug, OneFrame(x, y, bitmap), paramIdx, direction, gearing),
      mBitmap(bitmap ? *bitmap : IBitmap()) {}

// The leading colons reach the free function; without them the member of the same name would hide
// it.
int IKnobMultiControl::FrameForValue() const { return ::FrameForValue(mBitmap.N, mValue); }

bool IKnobMultiControl::Draw(IGraphics* graphics) {
  return graphics->DrawBitmap(&mBitmap, &mRect, FrameForValue(), &mBlend);
}

IKnobRotatingMaskControl::IKnobRotatingMaskControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* base,
                                                   IBitmap* mask, IBitmap* top, double minAngle, double maxAngle,
                                                   EDirection direction, double gearing)
    : IKnobControl(plug, IRECT(x, y, x + (base ? base->W : 0), y + (base ? base->H : 0)), paramIdx, direction,
                   gearing),
      mBaseBitmap(base ? *base : IBitmap()),
      mMaskBitmap(mask ? *mask : IBitmap()),
      mTopBitmap(top ? *top : IBitmap()),
      mMinAngle(minAngle),
      mMaxAngle(maxAngle) {}

bool IKnobRotatingMaskControl::Draw(IGraphics* graphics) {
  const double angle = mMinAngle + (mMaxAngle - mMinAngle) * mValue;
  // The position passed is the top left corner, not the centre that IKnobRotaterControl passes.
  // The control's size comes from the base bitmap alone.
  return graphics->DrawRotatedMask(&mBaseBitmap, &mMaskBitmap, &mTopBitmap, mRect.L, mRect.T, angle, &mBlend);
}
