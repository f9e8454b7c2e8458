#pragma once
// A value box: the bound parameter's display value and label, and a typed
// value prompt that covers the whole box on a click or double click.

#include "ICaptionControl.h"

class TextEditBox : public ICaptionControl {
 public:
  TextEditBox(IPluginBase* plug, IRECT rect, int paramIdx, IText* text);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  void OnMouseDblClick(int x, int y, IMouseMod* mod) override;
};
