#include "BuiltInPresetsOnlyMenu.h"

#include "EditorOf.h"

BuiltInPresetsOnlyMenu::BuiltInPresetsOnlyMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text,
                                               const char* label)
    : PresetsMenu(plug, rect, color, text, label) {}

int BuiltInPresetsOnlyMenu::doPopupMenu() {
  IGraphics* g = EditorOf(mPlug);
  if (!g) return -1;
  IPopupMenu menu;
  const int n = mPlug->NPresets();
  for (int i = 0; i < n; ++i) menu.AddItem(mPlug->GetPresetName(i));
  if (!g->CreateIPopupMenu(&menu, &mRect)) return -1;
  const int chosen = menu.GetChosenItemIdx();
  // Restores through the plug-in core, which applies every parameter and
  // redraws the controls; the host's program is not changed.
  mPlug->RestorePreset(chosen);
  return chosen;
}
