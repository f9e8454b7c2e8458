#pragma once
// A text control bound to a parameter: it shows the parameter's display
// value (optionally followed by its label) and opens the value prompt when
// clicked, once the code that makes it enables prompting.

#include "IBasicControls.h"

class ICaptionControl : public ITextControl {
 public:
  ICaptionControl(IPluginBase* plug, IRECT rect, int paramIdx, IText* text, bool showParamLabel);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
  // Rebuilds the text from the parameter on every draw; a caption whose
  // index names no parameter draws nothing.
  bool Draw(IGraphics* graphics) override;

 protected:
  bool mShowLabel;
};
