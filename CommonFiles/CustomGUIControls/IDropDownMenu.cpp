/*
 * Adds a triangle at the right edge to the text button and opens the subclass's menu on a left
 * press.
 */
#include "IDropDownMenu.h"

#include "IGraphics.h"

IDropDownMenu::IDropDownMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label)
    : ITextButtonControl(plug, rect, color, text, label) {}

int IDropDownMenu::TriangleSize(int height) {
  // Rounded up to even so that the halves in Draw are exact: height 20 gives 5, then 6.
  const int t = (5 * height) / 18;
  return t + (t & 1);
}

bool IDropDownMenu::Draw(IGraphics* g) {
  ITextButtonControl::Draw(g);
  const int t = TriangleSize(mRect.H());
  const int R = mRect.R, T = mRect.T;
  g->FillTriangle(&mColor, R - t, T + t, R, T + t, R - t + t / 2, T + t + t / 2, &mBlend);
  return true;
}

void IDropDownMenu::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y;
  if (mod && mod->L) doPopupMenu();
  Redraw();
  SetDirty(true);
}
