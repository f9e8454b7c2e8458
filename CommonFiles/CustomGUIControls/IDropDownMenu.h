#pragma once
// A text button with a small down-pointing triangle that shows a popup menu
// on a left click; each subclass builds and acts on its own menu.

#include "ITextButtonControl.h"

class IDropDownMenu : public ITextButtonControl {
 public:
  IDropDownMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label);

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* g) override;

  // Shows the menu and acts on the choice; the chosen index or -1.
  virtual int doPopupMenu() = 0;

  // Side of the triangle (its width; it is half as high).
  static int TriangleSize(int height);
};
