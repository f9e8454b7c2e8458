#pragma once
// A row of four buttons choosing an LFO's shape (sine, ramp down, ramp up,
// square), each with a drawn icon, over a two-axis gradient.

#include "IControl.h"

class LFOShapesButtonGroup : public IControl {
 public:
  LFOShapesButtonGroup(IPluginBase* plug, IRECT rect, int paramIdx, const IColor* start, const IColor* across,
                       const IColor* down, const IColor* button, int pad);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* g) override;

  // Width of one button, and the rectangle of button i.
  int ButtonWidth() const;
  IRECT ButtonRect(int i) const;
  // The colour button i's icon is drawn in.
  IColor IconColor(int i) const;
  int Selected() const { return mSelected; }

 protected:
  IColor mButtonColor;
  IColor mStartColor;
  IColor mAcrossColor;
  IColor mDownColor;
  int mPad;
  int mSelected = 0;
  int mNumButtons = 4;
};
