#include "ResizeMenu.h"

#include "EditorOf.h"

ResizeMenu::ResizeMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label,
                       int currentSize, const Size* sizes)
    : IDropDownMenu(plug, rect, color, text, label), mCurrentSize(currentSize) {
  for (int i = 0; i < kNumSizes; ++i) mSizes[i] = sizes ? sizes[i] : Size{0, 0};
}

int ResizeMenu::doPopupMenu() {
  IGraphics* g = EditorOf(mPlug);
  if (!g) return -1;
  IPopupMenu menu;
  menu.AddItem("Small");
  menu.AddItem("Medium");
  menu.AddItem("Large");
  menu.AddItem("Huge");
  menu.CheckItemAlone(mCurrentSize);
  if (!g->CreateIPopupMenu(&menu, &mRect)) return -1;
  return menu.GetChosenItemIdx();
}

void ResizeMenu::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y;
  if (mod && mod->L) {
    const int i = doPopupMenu();
    // Only an index of the size table resizes; a platform layer that
    // reports anything else is treated as no choice.
    IGraphics* g = EditorOf(mPlug);
    if (i >= 0 && i < kNumSizes && g) {
      // The rebuild deletes this control. Inside an event it waits until the
      // event returns; called from anywhere else it happens at once, so
      // nothing of the control is touched after it.
      g->Resize(mSizes[i].width, mSizes[i].height);
      return;
    }
  }
  Redraw();
  SetDirty(true);
}
