// Folders, the clipboard and images from the library's resources.
#include <cstring>
#include <vector>

#include "IGraphicsWin.h"
// After windows.h, which these system headers build on.
#include <shlobj.h>
#include "Raster.h"

namespace {

void SpecialFolderPath(int folder, KitString* out) {
  char path[MAX_PATH] = {0};  // MAX_PATH is the 260 the shell writes at most
  if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) path[0] = '\0';
  path[255] = '\0';
  out->Set(path);
}

}  // namespace

void IGraphicsWin::GetModuleDirectory(HMODULE module, KitString* out) {
  out->Set("");
  char path[256] = {0};
  const DWORD n = GetModuleFileNameA(module, path, sizeof(path));
  path[sizeof(path) - 1] = '\0';
  if (n == 0 || path[0] == '\0') return;
  char* last = std::strrchr(path, '\\');
  if (!last || last[1] == '\0') return;
  last[1] = '\0';
  out->Set(path);
}

void IGraphicsWin::HostPath(KitString* path) { GetModuleDirectory(nullptr, path); }

void IGraphicsWin::PluginPath(KitString* path) { GetModuleDirectory(mModuleInstance, path); }

void IGraphicsWin::DesktopPath(KitString* path) { SpecialFolderPath(CSIDL_DESKTOPDIRECTORY, path); }

void IGraphicsWin::AppSupportPath(KitString* path, bool system) {
  SpecialFolderPath(system ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA, path);
}

void IGraphicsWin::SandboxSafeAppSupportPath(KitString* path) { AppSupportPath(path, false); }

bool IGraphicsWin::GetTextFromClipboard(KitString* str) {
  str->Set("");
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr)) return false;
  bool ok = false;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  const wchar_t* wide = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (wide) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      std::vector<char> utf8(static_cast<size_t>(n));
      if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr) == n) {
        utf8[static_cast<size_t>(n) - 1] = '\0';
        str->Set(utf8.data());
        ok = true;
      }
    }
    GlobalUnlock(data);
  }
  CloseClipboard();
  return ok;
}

RasterBitmap* IGraphicsWin::OSLoadBitmap(int id, const char* name) {
  // An empty name has no characters after its first to look at.
  if (!name || !*name) return nullptr;
  // The extension: after the last '.' from the second character on.
  const char* dot = std::strrchr(name + 1, '.');
  const char* ext = dot ? dot + 1 : name + 1;
  if (_stricmp(ext, "png") != 0) return nullptr;
  return RasterLoadPNGFromResource(mModuleInstance, id);
}
