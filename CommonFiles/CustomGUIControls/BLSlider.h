#pragma once
// A slider's input without its drawing: mouse position, drag, wheel and
// double click become a normalized value, optionally snapped to whole
// numbers of the parameter's real range.

#include "IControl.h"
#include "EDirection.h"

class BLSlider : public IControl {
 public:
  // snapMin, snapMax and snapShape repeat the bound parameter's range and
  // shape; snapping is on only for 0 < snapThreshold <= 0.5.
  BLSlider(IPluginBase* plug, IRECT rect, int paramIdx, int direction, double snapThreshold, double snapMin,
           double snapMax, double snapShape);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseUp(int x, int y, IMouseMod* mod) override;
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  void OnMouseWheel(int x, int y, IMouseMod* mod, int notches) override;
  void OnMouseOver(int x, int y, IMouseMod* mod) override;
  void OnMouseOut() override;

  // Sets the value from a pointer position, snapped; no clamp, no report.
  virtual void SnapToMouse(int x, int y);

  bool IsMouseOver() const { return mMouseIsOver; }

 protected:
  bool mMouseIsOver = false;
  int mDirection;
  double mSnapThreshold;
  double mSnapMin;
  double mSnapMax;
  double mSnapShape;
};
