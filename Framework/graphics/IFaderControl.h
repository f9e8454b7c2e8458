#pragma once
// A handle image sliding along a track of a given length; value 0 at the
// left or bottom end, 1 at the right or top end. The track is not drawn.

#include "EDirection.h"
#include "IControl.h"

class IFaderControl : public IControl {
 public:
  IFaderControl(IPluginBase* plug, int x, int y, int length, int paramIdx, IBitmap* handle,
                EDirection direction = kVertical, bool hitHandleOnly = false);

  // Right button: value prompt; otherwise the handle jumps to the pointer.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  // The handle follows the pointer's position, not its movement.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  // 0.01 per notch, 0.001 with control or shift.
  void OnMouseWheel(int x, int y, IMouseMod* mod, int notches) override;
  bool Draw(IGraphics* graphics) override;
  bool IsHit(int x, int y) override;

  // Centres the handle on the pointer and sends the value.
  virtual void SnapToMouse(int x, int y);

  // Where the handle sits for a value; a negative value means the current one.
  IRECT GetHandleRECT(double value = -1.0) const;
  int GetLength() const { return mLength; }
  int GetHandleExtent() const { return mHandleExtent; }

 protected:
  bool Horizontal() const { return mDirection != kVertical; }

  int mLength;
  int mHandleExtent;
  IBitmap mBitmap;
  EDirection mDirection;
  bool mHitHandleOnly;
};
