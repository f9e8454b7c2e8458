// The instrument's editor where no window layer is built: the off-screen
// editor, reading the logo images from the folder of the binary that holds
// this code (the plug-in library, or a test linking the instrument), where
// the build puts resources/img.
#include <string>

#include "IGraphicsHeadless.h"
#include "QuillotoneDemoGraphics.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

std::string FolderOfThisBinary() {
  std::string path;
#if defined(_WIN32)
  HMODULE module = nullptr;
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&MakeInstrumentGraphics), &module)) {
    char buffer[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(module, buffer, MAX_PATH);
    if (n > 0 && n < MAX_PATH) path.assign(buffer, n);
  }
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&MakeInstrumentGraphics), &info) && info.dli_fname) path = info.dli_fname;
#endif
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

IGraphics* MakeInstrumentGraphics(IPluginBase* plug, int w, int h, int fps) {
  auto* graphics = new IGraphicsHeadless(plug, w, h, fps);
  graphics->SetResourceFolder(FolderOfThisBinary().c_str());
  return graphics;
}
