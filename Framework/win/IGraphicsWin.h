#pragma once
// The Windows editor layer: a child window of its own class inside the
// host's window, redrawn by a timer, turning window messages into the
// editor framework's entry points and copying the back buffer to the screen.
// It also holds the native text entry, popup menus, dialogs and the other
// platform services. Everything runs on the thread of the host's windows.
//
// The 8-bit ("A") forms of the Win32 calls are used throughout; texts are
// the system's ANSI code page, except the clipboard, which is read as UTF-16
// and handed on as UTF-8.

#include <windows.h>

#include "IGraphics.h"
#include "KitString.h"
#include "WinModule.h"

class IGraphicsWin : public IGraphics {
 public:
  // Where a text entry stands; the timer acts on it at its next tick.
  enum EEntryState {
    kTextEntryNone = 0,       // no entry pending
    kTextEntryEditing = 1,    // the edit window has the focus
    kTextEntryRepainted = 2,  // the timer repainted the editor around the edit window
    kTextEntryCancel = 3,     // next tick: close, discard the text
    kTextEntryCommit = 4      // next tick: apply the text, close
  };
  static constexpr UINT_PTR kEditorTimerId = 2;
  static constexpr int kTextEntryCtrlId = 99;
  static constexpr const char* kWindowClassName = "PluginWndClass";

  IGraphicsWin(IPluginBase* plug, int width, int height, int fps = 0);
  ~IGraphicsWin() override;

  // The creator hands over the library's module (s_moduleInstance): it owns
  // the window class and the image resources.
  void SetModuleInstance(HINSTANCE module) { mModuleInstance = module; }
  HINSTANCE GetModuleInstance() const { return mModuleInstance; }

  // ---- The layer ----
  bool DrawScreen(IRECT* dirty) override;
  // Without an open entry there is nothing to end, and a state left at
  // cancel would close the next entry at once.
  void ForceEndUserEdit() override {
    if (mTextEntryWnd) mTextEntryState = kTextEntryCancel;
  }
  bool WindowIsOpen() override { return mEditorWnd != nullptr; }
  const char* GetGUIAPI() override { return "Windows GDI"; }
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IPopupMenu* CreateIPopupMenu(IPopupMenu* menu, IRECT* rect) override;
  void CreateTextEntry(IControl* control, IText* text, IRECT* rect, const char* str, IParam* param) override;
  void HostPath(KitString* path) override;
  void PluginPath(KitString* path) override;
  void DesktopPath(KitString* path) override;
  void AppSupportPath(KitString* path, bool system = false) override;
  void SandboxSafeAppSupportPath(KitString* path) override;
  void PromptForFile(KitString* file, EFileAction action = kFileOpen, KitString* folder = nullptr,
                     const char* extensions = "") override;
  bool PromptForColor(IColor* color, const char* prompt = "") override;
  bool OpenURL(const char* url, const char* windowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsg = nullptr) override;
  using IGraphics::OpenWindow;
  void* OpenWindow(void* parent) override;
  void CloseWindow() override;
  void* GetWindow() override { return mEditorWnd; }
  bool GetTextFromClipboard(KitString* str) override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void UpdateTooltips() override {}
  RasterBitmap* OSLoadBitmap(int id, const char* name) override;

  // ---- Windows specifics ----
  static LRESULT CALLBACK PlugWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TextEntryProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK ColorDialogHookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
  static BOOL CALLBACK EnumMainWindowProc(HWND wnd, LPARAM editor);

  // A pop-up menu of the model; the items of one menu take consecutive
  // command numbers from *runningNumber on, submenus after their parent's
  // items, depth-first. Null when no menu could be made.
  static HMENU BuildNativeMenu(IPopupMenu* menu, int* runningNumber);
  // The menu (of the model, in the numbering above) holding the command,
  // with the item's index in it; null when none does.
  static IPopupMenu* FindMenuForCommand(int command, int* index, int* runningNumber, IPopupMenu* menu);

  // The folder of the module's file, with its trailing backslash; empty when
  // it has none.
  static void GetModuleDirectory(HMODULE module, KitString* out);
  static void GetWindowClassName(HWND wnd, KitString* out);
  static bool IsChildStyleWindow(HWND wnd);

  HWND GetHostMainWindow();
  void SetTooltipText(const char* text);

  // What the tests and the instrument read back.
  HWND GetTextEntryWindow() const { return mTextEntryWnd; }
  int GetTextEntryState() const { return mTextEntryState; }
  IControl* GetTextEntryControl() const { return mTextEntryControl; }
  static int WindowClassUseCount();

 protected:
  void ApplyResize(int w, int h) override;

 private:
  LRESULT HandleMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleTextEntryMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTimerTick();
  LRESULT OnKeyDownMessage(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Applies (commit) or discards the typed text and destroys the edit window.
  void EndTextEntry(bool apply);
  // The editor window is being destroyed, by CloseWindow or by its parent's
  // destruction: every handle that dies with it is let go of.
  void ForgetEditorWindow();
  // Unregisters the window class once no editor window uses it.
  void ReleaseWindowClass();
  void HideTooltip();
  void CreateTooltipWindow();
  static IMouseMod MouseModFromWParam(WPARAM wParam);

  HINSTANCE mModuleInstance = nullptr;
  HWND mEditorWnd = nullptr;
  bool mClosing = false;  // CloseWindow is destroying the window itself
  HWND mTextEntryWnd = nullptr;
  HWND mTooltipWnd = nullptr;
  IControl* mTextEntryControl = nullptr;
  IParam* mTextEntryParam = nullptr;
  WNDPROC mTextEntryPrevProc = nullptr;
  int mTextEntryState = kTextEntryNone;
  bool mTooltipShown = false;
  int mTooltipControlIdx = -1;
  COLORREF* mCustomColors = nullptr;  // 16, made on first use
  DWORD mProcessId = 0;
  HWND mParentWnd = nullptr;
  HWND mHostMainWnd = nullptr;
  KitString mHostMainWndClass;
  HFONT mTextEntryFont = nullptr;  // lives with the edit window
};
