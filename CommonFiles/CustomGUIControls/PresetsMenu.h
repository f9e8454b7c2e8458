#pragma once
// A drop-down menu that saves and loads program and bank files through the
// plug-in core, after a file prompt.

#include "IDropDownMenu.h"
#include "KitString.h"

class PresetsMenu : public IDropDownMenu {
 public:
  enum EItem { kSavePreset = 0, kSaveBank, kSeparator, kLoadPreset, kLoadBank };

  PresetsMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label);

  int doPopupMenu() override;

  const char* LastFolder() const { return mLastFolder.Get(); }

 protected:
  KitString mLastFolder;  // folder of the last file prompt
};
