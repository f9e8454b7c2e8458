#pragma once
// The instrument's slider: its filled and unfilled parts drawn as two-axis
// gradients at two brightness levels, a thick soft outline, and the two end
// labels while the pointer is over it.

#include "BLSlider.h"

class GradientSlider : public BLSlider {
 public:
  // text: font and colour of the hover labels (copied). The labels are held
  // by pointer and must outlive the control (literals).
  GradientSlider(IPluginBase* plug, IRECT rect, int paramIdx, IText* text, const IColor* start, const IColor* across,
                 const IColor* down, const IColor* outline, int cornerRadius, const char* lowLabel,
                 const char* highLabel, double snapThreshold, double snapMin, double snapMax, double snapShape);

  bool Draw(IGraphics* g) override;

  // How many outlines past the first one the border is made of.
  static int OutlineCount(int w, int h);

 protected:
  int mCornerRadius;
  IColor mStartColor;
  IColor mAcrossColor;
  IColor mDownColor;
  IColor mOutlineColor;
  const char* mLowLabel;   // not owned
  const char* mHighLabel;  // not owned
  float mUnfilledBrightness = 0.65f;
  float mFilledBrightness = 1.15f;
};
