/*
 * Shows a four-entry popup over the control, then asks for a file name and hands it to the plug-in
 * core's matching save or load function.
 */
#include "PresetsMenu.h"

#include "EditorOf.h"

PresetsMenu::PresetsMenu(IPluginBase* plug, IRECT rect, const IColor* color, IText* text, const char* label)
    : IDropDownMenu(plug, rect, color, text, label) {}

// Returns the chosen index, or -1 when there is no editor or CreateIPopupMenu reports failure.
int PresetsMenu::doPopupMenu() {
  IGraphics* g = EditorOf(mPlug);
  if (!g) return -1;
  IPopupMenu menu;
  menu.AddItem("Save Preset...");
  menu.AddItem("Save Bank...");
  menu.AddSeparator();
  menu.AddItem("Load Preset...");
  menu.AddItem("Load Bank...");
  if (!g->CreateIPopupMenu(&menu, &mRect)) return -1;

  // The index is matched against EItem, which counts the separator as 2, so Load Preset is 3 and
  // Load Bank 4; a change to the order above needs the same change in the enum.
  const int chosen = menu.GetChosenItemIdx();
  KitString fileName;
  // A cancelled prompt leaves the name empty; the file functions then do
  // nothing.
  switch (chosen) {
    case kSavePreset:
      fileName.Set(mPlug->GetPresetName(mPlug->GetCurrentPresetIdx()));
      g->PromptForFile(&fileName, kFileSave, &mLastFolder, "fxp");
      mPlug->SaveProgramAsFXP(fileName.Get());
      break;
    case kSaveBank:
      fileName.Set("PresetsBank");
      g->PromptForFile(&fileName, kFileSave, &mLastFolder, "fxb");
      mPlug->SaveBankAsFXB(fileName.Get());
      break;
    case kLoadPreset:
      g->PromptForFile(&fileName, kFileOpen, &mLastFolder, "fxp");
      mPlug->LoadProgramFromFXP(fileName.Get());
      break;
    case kLoadBank:
      g->PromptForFile(&fileName, kFileOpen, &mLastFolder, "fxb");
      mPlug->LoadBankFromFXB(fileName.Get());
      break;
    default: break;
  }
  return chosen;
}
