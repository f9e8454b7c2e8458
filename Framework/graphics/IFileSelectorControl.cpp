/*
 * A click runs the file dialog to its end inside the mouse handler and moves a small state
 * machine: selecting while the dialog is open, done after it, idle again once IsDirty has reported
 * the done state. Draw shows the image in the selecting state alone, so the redraw after closing
 * leaves it out.
 */
#include "IFileSelectorControl.h"

#include "IPluginBase.h"

IFileSelectorControl::IFileSelectorControl(IPluginBase* plug, IRECT rect, int paramIdx, IBitmap* bitmap,
                                           EFileAction action, const char* folder, const char* extensions)
    : IControl(plug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendDefault, 1.0f)),
      mBitmap(bitmap ? *bitmap : IBitmap()),
      mFolder(folder),
      mExtensions(extensions),
      mFileAction(action) {}

void IFileSelectorControl::OnMouseDown(int x, int y, IMouseMod* mod) {
  (void)x, (void)y, (void)mod;
  IGraphics* graphics = mPlug ? dynamic_cast<IGraphics*>(mPlug->GetGUI()) : nullptr;
  if (!graphics) return;
  mSelectState = kSelecting;
  SetDirty(false);
  // Modal: returns with the chosen path and its folder, or an empty path.
  graphics->PromptForFile(&mFile, mFileAction, &mFolder, mExtensions.Get());
  // From 0 the step gives 1; from 1 it gives 2, which wraps to 0.
  mValue += 1.0;
  if (mValue > 1.0) mValue = 0.0;
  mSelectState = kSelectDone;
  SetDirty(true);
}

bool IFileSelectorControl::Draw(IGraphics* graphics) {
  if (mSelectState == kSelecting) graphics->DrawBitmap(&mBitmap, &mRect, 0, 0, nullptr);
  return true;
}

bool IFileSelectorControl::IsDirty() {
  if (IControl::IsDirty()) return true;
  if (mSelectState == kSelectDone) {
    mSelectState = kSelectIdle;
    return true;
  }
  return false;
}

void IFileSelectorControl::GetLastSelectedFileForPlug(KitString* out) const {
  if (out) out->Set(mFile.Get());
}
