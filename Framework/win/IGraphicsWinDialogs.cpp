// Message boxes, the file and colour dialogs, and opening web addresses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "IGraphicsWin.h"
#include "WebAddress.h"
// After windows.h, which these system headers build on.
#include <commdlg.h>
#include <shellapi.h>
#include <wininet.h>

namespace {

// Shows modal Windows dialogs and turns their outcome into simple results for the caller. A file
// prompt that ends without a choice leaves an empty path, while the colour prompt and OpenURL
// return false. The editor window owns these dialogs; ShowMessageBox uses the host's main window
// instead. Windows calls ColorDialogHookProc from inside ChooseColorA, and the title travels to it
// in lCustData.
constexpr int kPathBufferSize = 256;
constexpr size_t kMaxFilterText = 126;
constexpr size_t kMaxDefaultExtension = 15;

void CopyBounded(char* dst, size_t size, const char* src) {
  // An overlong source is cut and still ends in a zero; null becomes empty text.
  std::snprintf(dst, size, "%s", src ? src : "");
}

}  // namespace

int IGraphicsWin::ShowMessageBox(const char* text, const char* caption, int type) {
  HWND owner = GetHostMainWindow();
  // A host window that has gone since it was found cannot own the box.
  if (owner && !IsWindow(owner)) owner = nullptr;
  return MessageBoxA(owner, text, caption, static_cast<UINT>(type));
}

void IGraphicsWin::PromptForFile(KitString* file, EFileAction action, KitString* folder, const char* extensions) {
  if (!file) return;
  if (!WindowIsOpen()) {
    file->Set("");
    return;
  }
  KitString ownFolder;
  if (!folder) folder = &ownFolder;
  char fileName[kPathBufferSize];
  CopyBounded(fileName, sizeof(fileName), file->Get());
  // An empty folder is filled with the desktop path in the caller's own object, and that stays
  // even if the user cancels.
  if (folder->IsEmpty()) DesktopPath(folder);
  char initialDir[kPathBufferSize];
  CopyBounded(initialDir, sizeof(initialDir), folder->Get());

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = mEditorWnd;
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = kPathBufferSize - 1;
  ofn.lpstrInitialDir = initialDir;

  // "a b" offers one filter "*.a;*.b", shown as its own description.
  char filter[2 * (kMaxFilterText + 1) + 1] = {0};
  char defaultExt[kMaxDefaultExtension + 1] = {0};
  if (extensions && *extensions) {
    std::string patterns;
    const char* p = extensions;
    while (*p) {
      while (*p == ' ') ++p;
      const char* end = std::strchr(p, ' ');
      if (!end) end = p + std::strlen(p);
      if (end > p) {
        if (!patterns.empty()) patterns += ';';
        patterns += "*.";
        patterns.append(p, static_cast<size_t>(end - p));
      }
      p = end;
    }
    // Example: "wav aif" gives "*.wav;*.aif", 11 characters, with the two copies at offsets 0 and
    // 12. The zeroed tail supplies the double zero that ends the list; at the limit that takes 126
    // + 1 + 126 + 2 = 255 bytes, the whole array.
    if (patterns.size() > kMaxFilterText) patterns.resize(kMaxFilterText);
    std::memcpy(filter, patterns.c_str(), patterns.size());
    std::memcpy(filter + patterns.size() + 1, patterns.c_str(), patterns.size());
    ofn.lpstrFilter = filter;

    const char* firstEnd = std::strchr(extensions, ' ');
    size_t firstLength = firstEnd ? static_cast<size_t>(firstEnd - extensions) : std::strlen(extensions);
    if (firstLength > kMaxDefaultExtension) firstLength = kMaxDefaultExtension;
    std::memcpy(defaultExt, extensions, firstLength);
    ofn.lpstrDefExt = defaultExt;
  }

  BOOL chosen;
  if (action == kFileSave) {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameA(&ofn);
  } else {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&ofn);
  }
  // Cancelling and a dialog error both come back as FALSE, so the caller sees the same empty path
  // for either.
  if (!chosen) {
    file->Set("");
    return;
  }
  char drive[_MAX_DRIVE] = {0}, dir[_MAX_DIR] = {0};
  _splitpath(fileName, drive, dir, nullptr, nullptr);
  char chosenFolder[kPathBufferSize];
  // The folder keeps its trailing backslash: "C:\Songs\a.wav" gives "C:\Songs\".
  std::snprintf(chosenFolder, sizeof(chosenFolder), "%s%s", drive, dir);
  folder->Set(chosenFolder);
  file->Set(fileName);
}

UINT_PTR CALLBACK IGraphicsWin::ColorDialogHookProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  if (msg == WM_INITDIALOG && lParam) {
    const CHOOSECOLORA* cc = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const char* prompt = reinterpret_cast<const char*>(cc->lCustData);
    if (prompt && *prompt) SetWindowTextA(dlg, prompt);
  }
  // Zero lets the dialog go on with its own handling of the message.
  return 0;
}

bool IGraphicsWin::PromptForColor(IColor* color, const char* prompt) {
  if (!mEditorWnd || !color) return false;
  // The dialog needs 16 entries and writes the user's custom colours back, so the array is kept
  // for the next call; it starts all black.
  if (!mCustomColors) mCustomColors = new COLORREF[16]();
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = mEditorWnd;
  cc.rgbResult = RGB(color->R, color->G, color->B);
  cc.lpCustColors = mCustomColors;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  cc.lCustData = reinterpret_cast<LPARAM>(prompt);
  cc.lpfnHook = ColorDialogHookProc;
  if (!ChooseColorA(&cc)) return false;
  color->R = GetRValue(cc.rgbResult);
  color->G = GetGValue(cc.rgbResult);
  color->B = GetBValue(cc.rgbResult);
  return true;
}

bool IGraphicsWin::OpenURL(const char* url, const char* windowTitle, const char* confirmMsg, const char* errMsg) {
  if (confirmMsg && MessageBoxA(mEditorWnd, confirmMsg, windowTitle, MB_YESNO) != IDYES) return false;
  DWORD state = 0;
  // The shell's "open" verb runs whatever it is given, programs included.
  if (IsOpenableWebAddress(url) && InternetGetConnectedState(&state, 0)) {
    const INT_PTR opened =
        reinterpret_cast<INT_PTR>(ShellExecuteA(mEditorWnd, "open", url, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteA reports success as a value above 32; smaller values are error codes.
    if (opened > 32) return true;
  }
  // Reached when the address is refused, no connection is reported or the shell fails; a user who
  // answers No gets no error box.
  if (errMsg) MessageBoxA(mEditorWnd, errMsg, windowTitle, MB_OK);
  return false;
}
