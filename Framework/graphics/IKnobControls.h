#pragma once
// Knobs: dragged along one axis (by the control's own size times the
// gearing for the whole range) and turned by the wheel. Four ways to show
// one: a line from the centre, a rotated image, one frame of a filmstrip,
// and a rotated mask between a fixed base and a rotated top image.

#include "EDirection.h"
#include "IControl.h"

class IKnobControl : public IControl {
 public:
  IKnobControl(IPluginBase* plug, IRECT rect, int paramIdx, EDirection direction = kVertical,
               double gearing = kDefaultGearing)
      : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
        mDirection(direction),
        mGearing(gearing) {}

  static constexpr double kDefaultGearing = 4.0;

  // Up or right raises the value; control or shift makes it ten times finer.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int notches) override;

 protected:
  EDirection mDirection;
  double mGearing;
};

class IKnobLineControl : public IKnobControl {
 public:
  // An outer radius of 0 reaches half the control's width. Angles in
  // radians, 0 straight up, growing clockwise.
  IKnobLineControl(IPluginBase* plug, IRECT rect, int paramIdx, const IColor* color, double innerRadius = 0.0,
                   double outerRadius = 0.0, double minAngle = kDefaultMinAngle, double maxAngle = kDefaultMaxAngle,
                   EDirection direction = kVertical, double gearing = kDefaultGearing);

  static constexpr double kDefaultMinAngle = -0.75 * 3.14159265358979323846;
  static constexpr double kDefaultMaxAngle = 0.75 * 3.14159265358979323846;

  bool Draw(IGraphics* graphics) override;

 protected:
  IColor mColor;
  float mMinAngle, mMaxAngle, mInnerRadius, mOuterRadius;
};

class IKnobRotaterControl : public IKnobControl {
 public:
  // The image turns about the centre of its rectangle at (x, y), moved down
  // by pivotYOffset; angles in radians.
  IKnobRotaterControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                      double minAngle = IKnobLineControl::kDefaultMinAngle,
                      double maxAngle = IKnobLineControl::kDefaultMaxAngle, int pivotYOffset = 0,
                      EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

 protected:
  IBitmap mBitmap;
  double mMinAngle, mMaxAngle;
  int mPivotYOffset;
};

class IKnobMultiControl : public IKnobControl {
 public:
  // One frame high at (x, y); the value picks the nearest frame.
  IKnobMultiControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* bitmap,
                    EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;
  int FrameForValue() const;

 protected:
  IBitmap mBitmap;
};

class IKnobRotatingMaskControl : public IKnobControl {
 public:
  // The size of the base image at (x, y); angles in degrees.
  IKnobRotatingMaskControl(IPluginBase* plug, int x, int y, int paramIdx, IBitmap* base, IBitmap* mask,
                           IBitmap* top, double minAngle = -135.0, double maxAngle = 135.0,
                           EDirection direction = kVertical, double gearing = kDefaultGearing);

  bool Draw(IGraphics* graphics) override;

 protected:
  IBitmap mBaseBitmap, mMaskBitmap, mTopBitmap;
  double mMinAngle, mMaxAngle;
};
