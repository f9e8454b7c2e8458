#pragma once
// A row or column of buttons drawn from one two-frame image (frame 1 off,
// frame 2 on); pressing button i of n sets the value i / (n - 1).

#include <vector>

#include "EDirection.h"
#include "IControl.h"

class IRadioButtonsControl : public IControl {
 public:
  // The buttons are spread evenly over rect, the first at its left (or top)
  // edge, or with reverse at its right (or bottom) edge.
  IRadioButtonsControl(IPluginBase* plug, IRECT rect, int paramIdx, int buttonCount, IBitmap* bitmap,
                       EDirection direction = kVertical, bool reverse = false);

  // A right press opens the value prompt; any other picks the button hit.
  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;

  const std::vector<IRECT>& ButtonRects() const { return mButtonRects; }
  // The button the value lights, 0 .. n - 1.
  int ActiveButton() const;

 protected:
  std::vector<IRECT> mButtonRects;
  IBitmap mBitmap;
};
