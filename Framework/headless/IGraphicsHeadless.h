#pragma once
// An editor layer without a window, for Linux and for tests on every build:
// it draws into the back buffer like any layer, runs the redraw cycle on
// request instead of a timer, loads images as PNG files from a folder,
// answers popup menus with a choice set in advance and holds a text entry
// open until it is committed.

#include <functional>
#include <string>
#include <vector>

#include "IGraphics.h"

class IGraphicsHeadless : public IGraphics {
 public:
  struct ShownMenuItem {
    std::string text;  // as shown, numbering applied
    int flags;
  };
  struct TextEntry {
    bool open = false;
    IControl* control = nullptr;
    IParam* param = nullptr;
    IRECT rect;
    std::string text;
    IText style;
  };

  IGraphicsHeadless(IPluginBase* plug, int width, int height, int fps = 0);

  // ---- The layer ----
  bool DrawScreen(IRECT* dirty) override;
  void ForceEndUserEdit() override { mTextEntry.open = false; }
  const char* GetGUIAPI() override { return "Headless"; }
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) override;
  void HostPath(KitString* path) override { path->Set(""); }
  void PluginPath(KitString* path) override { path->Set(""); }
  void DesktopPath(KitString* path) override { path->Set(""); }
  void AppSupportPath(KitString* path, bool) override { path->Set(""); }
  void SandboxSafeAppSupportPath(KitString* path) override { path->Set(""); }
  void PromptForFile(KitString* file, EFileAction action, KitString* folder, const char* extensions) override;
  bool PromptForColor(IColor*, const char*) override { return false; }
  bool OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) override;
  using IGraphics::OpenWindow;
  void* OpenWindow(void*) override { return nullptr; }
  void CloseWindow() override {}
  void* GetWindow() override { return nullptr; }
  bool GetTextFromClipboard(KitString* str) override {
    str->Set("");
    return false;
  }
  void UpdateTooltips() override {}
  RasterBitmap* OSLoadBitmap(int id, const char* name) override;

  // ---- Driving it ----
  // One tick of the redraw cycle: the union of the dirty controls, then a
  // draw pass over it. False when nothing was dirty.
  bool RedrawDirty();
  // A draw pass over the whole editor.
  bool RedrawAll();
  // Writes the back buffer to a PNG file.
  bool WritePNG(const char* path) const;

  // Images are read from this folder (names are relative to it).
  void SetResourceFolder(const char* folder) { mResourceFolder = folder ? folder : ""; }
  int OSLoadBitmapCalls() const { return mLoadCalls; }

  // The index the next popup menus choose in their top menu; -1 dismisses.
  void SetPopupMenuChoice(int index) { mMenuChoice = index; }
  int PopupMenusShown() const { return mMenusShown; }
  const std::vector<ShownMenuItem>& LastMenuShown() const { return mLastMenu; }
  IRECT LastMenuRect() const { return mLastMenuRect; }

  const TextEntry& PendingTextEntry() const { return mTextEntry; }
  // Commits the open text entry with the typed text, as a native field
  // does: a parameter takes it as a typed value, a control without one gets
  // the text itself. False when no entry is open.
  bool CommitTextEntry(const char* typed);

  int DrawScreenCalls() const { return mDrawScreenCalls; }
  IRECT LastScreenRect() const { return mLastScreenRect; }

  // Web addresses and files: the layer opens only the addresses it was told
  // it can open, and records every request.
  struct URLRequest {
    std::string url, windowTitle;
    bool hasConfirmMsg, hasErrMsg;
  };
  void SetOpenableURLs(std::vector<std::string> urls) { mOpenableURLs = std::move(urls); }
  const std::vector<URLRequest>& URLRequests() const { return mURLRequests; }

  // File dialogs: each answers with the path set here (empty: cancelled),
  // its folder becoming the dialog's folder. What the dialog was asked with
  // is recorded; the callback runs while the dialog is open, as the native
  // layers keep painting behind a modal dialog.
  struct FileDialog {
    std::string file, folder, extensions;
    EFileAction action;
  };
  void SetFileDialogChoice(const char* path) { mFileChoice = path ? path : ""; }
  void SetDuringFileDialog(std::function<void()> during) { mDuringFileDialog = std::move(during); }
  const std::vector<FileDialog>& FileDialogs() const { return mFileDialogs; }

 protected:
  void ApplyResize(int w, int h) override;

 private:
  std::vector<std::string> mOpenableURLs;
  std::vector<URLRequest> mURLRequests;
  std::string mFileChoice;
  std::function<void()> mDuringFileDialog;
  std::vector<FileDialog> mFileDialogs;

  std::string mResourceFolder;
  int mLoadCalls = 0;
  int mMenuChoice = -1;
  int mMenusShown = 0;
  std::vector<ShownMenuItem> mLastMenu;
  IRECT mLastMenuRect;
  TextEntry mTextEntry;
  int mDrawScreenCalls = 0;
  IRECT mLastScreenRect;
};
