/*
 * Wraps the platform's library loader behind one handle. Open replaces whatever was loaded, Symbol
 * looks names up in it, and Close unloads it, after which addresses from Symbol must not be used.
 */
#include "PluginLibrary.h"

#include "LoaderSettings.h"

#if QD_LOADER_WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

std::string HostNativePath(const std::string& path) {
  // On the Windows build "/tmp/a.dll" becomes "Z:\tmp\a.dll"; relative paths and paths with a
  // drive pass unchanged.
  if (!loader_settings::kWin32 || path.empty() || path[0] != '/') return path;
  std::string p = std::string(loader_settings::kUnixRootDrive) + path;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

bool PluginLibrary::Open(const std::string& path) {
  Close();
  const std::string native = HostNativePath(path);
#if QD_LOADER_WIN32
  mHandle = reinterpret_cast<void*>(LoadLibraryA(native.c_str()));
  if (!mHandle) mError = "LoadLibrary failed for " + native + " (error " + std::to_string(GetLastError()) + ")";
#else
  // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL keeps
  // the library's symbols from serving libraries loaded later.
  mHandle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!mHandle) {
    const char* err = dlerror();
    mError = err ? err : "dlopen failed";
  }
#endif
  return mHandle != nullptr;
}

void PluginLibrary::Close() {
  if (!mHandle) return;
#if QD_LOADER_WIN32
  FreeLibrary(reinterpret_cast<HMODULE>(mHandle));
#else
  dlclose(mHandle);
#endif
  mHandle = nullptr;
}

void* PluginLibrary::Symbol(const char* name) const {
  // Needed because on Linux dlsym takes a null handle as a request to search the program's global
  // symbols.
  if (!mHandle) return nullptr;
#if QD_LOADER_WIN32
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(mHandle), name));
#else
  return dlsym(mHandle, name);
#endif
}
