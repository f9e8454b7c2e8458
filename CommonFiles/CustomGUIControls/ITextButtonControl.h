#pragma once
// A text button: its label drawn in the panel colour at 5/6 of its height.
// The rectangle itself is never filled.

#include "IBasicControls.h"

class ITextButtonControl : public IPanelControl {
 public:
  // The label is held by pointer and must outlive the control (literals).
  ITextButtonControl(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label);

  bool Draw(IGraphics* g) override;

 protected:
  const char* mLabel;  // not owned
};
