#pragma once
// A button that opens the platform's file dialog. Each dialog, chosen or
// cancelled, flips the value between 0 and 1 and sends it, so the plug-in
// learns that it should read the chosen path. The image shows while the
// dialog is open, and one more redraw follows its closing.

#include "IControl.h"
#include "IGraphics.h"
#include "KitString.h"

class IFileSelectorControl : public IControl {
 public:
  enum ESelectState { kSelectIdle = 0, kSelecting = 1, kSelectDone = 2 };

  // extensions: space-separated, as the dialog offers them.
  IFileSelectorControl(IPluginBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap, EFileAction action,
                       const char* folder = "", const char* extensions = "");

  void OnMouseDown(int x, int y, IMouseMod* mod) override;
  bool Draw(IGraphics* graphics) override;
  // Also dirty once more after the dialog closed.
  bool IsDirty() override;

  // The path chosen last (empty after a cancel).
  void GetLastSelectedFileForPlug(KitString* out) const;
  // The file the next dialog starts from.
  void SetLastSelectedFileFromPlug(const char* path) { mFile.Set(path); }
  const char* GetFolder() const { return mFolder.Get(); }
  ESelectState GetSelectState() const { return mSelectState; }

 protected:
  IBitmap mBitmap;
  KitString mFolder;
  KitString mFile;
  KitString mExtensions;
  EFileAction mFileAction;
  ESelectState mSelectState = kSelectIdle;
};
