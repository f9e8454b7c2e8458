/*
 * Stands in for a window by recording what the editor asks of it and answering from settings made
 * beforehand. Menus, addresses and file dialogs are answered within the call, while a text entry
 * stays pending until CommitTextEntry. Redrawing happens when the caller asks through RedrawDirty
 * or RedrawAll.
 */
#include "IGraphicsHeadless.h"

#include "BitmapPNGWriter.h"
#include "Raster.h"

IGraphicsHeadless::IGraphicsHeadless(IPluginBase* plug, int width, int height, int fps)
    : IGraphics(plug, width, height, fps) {}

bool IGraphicsHeadless::DrawScreen(IRECT* dirty) {
  ++mDrawScreenCalls;
  // A null rectangle is recorded as a default one, so an earlier rectangle does not linger.
  mLastScreenRect = dirty ? *dirty : IRECT();
  return true;
}

void IGraphicsHeadless::ApplyResize(int w, int h) {
  if (w == Width() && h == Height()) return;
  IGraphics::ApplyResize(w, h);
}

int IGraphicsHeadless::ShowMessageBox(const char*, const char*, int) { return 0; }

IPopupMenu* IGraphicsHeadless::CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) {
  // The capture is released even when there is no menu to show.
  ReleaseMouseCapture();
  if (!menu) return nullptr;
  ++mMenusShown;
  mLastMenuRect = rect ? *rect : IRECT();
  mLastMenu.clear();
  // The texts and flags are copied before a choice is made, so the record outlives the menu and is
  // kept for dismissed menus too.
  for (int i = 0; i < menu->GetNItems(); ++i)
    mLastMenu.push_back({menu->GetDisplayText(i), menu->GetItem(i)->GetFlags()});
  // The choice -1 finds no item and so counts as a dismissal. Submenus are not entered: choosing
  // an item that holds one returns this menu.
  IPopupMenuItem* item = menu->GetItem(mMenuChoice);
  // Separators, titles and disabled items cannot be chosen.
  if (!item || (item->GetFlags() & (kMenuItemSeparator | kMenuItemTitle | kMenuItemDisabled))) return nullptr;
  menu->SetChosenItemIdx(mMenuChoice);
  return menu;
}

// A new entry replaces a pending one without committing it. The text and style are copied, but the
// control and parameter are kept as pointers and must stay alive until the commit.
void IGraphicsHeadless::CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str,
                                        IParam* param) {
  mTextEntry.open = true;
  mTextEntry.control = control;
  mTextEntry.param = param;
  mTextEntry.rect = rect ? *rect : IRECT();
  mTextEntry.text = str ? str : "";
  mTextEntry.style = text ? *text : IText();
}

bool IGraphicsHeadless::CommitTextEntry(const char* typed) {
  if (!mTextEntry.open) return false;
  // Closed before the text is applied, so an entry opened while applying it stays open.
  mTextEntry.open = false;
  // The field accepts no more characters than the control allows.
  std::string text = typed ? typed : "";
  const int maxLength = mTextEntry.control ? mTextEntry.control->GetTextEntryLength() : 0;
  // The limit counts bytes: with a limit of 4, "12345" becomes "1234". A limit of 0 or less means
  // none.
  if (maxLength > 0 && static_cast<int>(text.size()) > maxLength) text.resize(static_cast<size_t>(maxLength));
  ApplyTextEntry(mTextEntry.control, mTextEntry.param, text.c_str());
  return true;
}

RasterBitmap* IGraphicsHeadless::OSLoadBitmap(int id, const char* name) {
  (void)id;
  ++mLoadCalls;
  if (!name) return nullptr;
  std::string path = mResourceFolder.empty() ? std::string(name) : mResourceFolder + "/" + name;
  return RasterLoadPNG(path.c_str());
}

bool IGraphicsHeadless::RedrawDirty() {
  IRECT r;
  // IsDirty fills r with the area that the draw pass then covers.
  if (!IsDirty(&r)) return false;
  Draw(&r);
  return true;
}

bool IGraphicsHeadless::RedrawAll() {
  IRECT r(0, 0, Width(), Height());
  return Draw(&r);
}

bool IGraphicsHeadless::WritePNG(const char* path) const {
  return WriteBitmapPNG(GetDrawBitmap(), path);
}

bool IGraphicsHeadless::OpenURL(const char* url, const char* windowTitle, const char* confirmMsg,
                                const char* errMsg) {
  const std::string address = url ? url : "";
  mURLRequests.push_back({address, windowTitle ? windowTitle : "", confirmMsg != nullptr, errMsg != nullptr});
  // The address must match a listed one exactly, including case.
  for (const std::string& openable : mOpenableURLs)
    if (openable == address) return true;
  return false;
}

void IGraphicsHeadless::PromptForFile(KitString* file, EFileAction action, KitString* folder,
                                      const char* extensions) {
  // Recorded before the callback runs and before file is overwritten, so it shows what the caller
  // passed in.
  mFileDialogs.push_back({file ? file->Get() : "", folder ? folder->Get() : "", extensions ? extensions : "", action});
  if (mDuringFileDialog) mDuringFileDialog();
  if (!file) return;
  // A cancelled dialog empties file but leaves folder as it was.
  file->Set(mFileChoice.c_str());
  if (folder && !mFileChoice.empty()) {
    // Both kinds of slash count: "a/b/c.wav" gives the folder "a/b", and a bare "c.wav" gives an
    // empty one.
    const size_t slash = mFileChoice.find_last_of("/\\");
    folder->Set(slash == std::string::npos ? "" : mFileChoice.substr(0, slash).c_str());
  }
}
