#pragma once
// The instrument's presets menu: it lists the factory presets and restores
// the chosen one.

#include "PresetsMenu.h"

class BuiltInPresetsOnlyMenu : public PresetsMenu {
 public:
  BuiltInPresetsOnlyMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label);

  int doPopupMenu() override;
};
