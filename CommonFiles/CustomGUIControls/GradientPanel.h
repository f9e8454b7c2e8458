#pragma once
// A panel filled with a two-axis gradient, added onto what lies below it.

#include "IBasicControls.h"

class GradientPanel : public IPanelControl {
 public:
  // The panel colour is the gradient's start (top-left) colour.
  GradientPanel(IPluginBase* plug, IRECT rect, const IColor* start, const IColor* across, const IColor* down);

  bool Draw(IGraphics* g) override;

 protected:
  IColor mAcrossColor;
  IColor mDownColor;
};
