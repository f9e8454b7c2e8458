// The library's entry function. It lives in the same object file as
// s_moduleInstance, so a plug-in that reads the handle also links this
// function in place of the runtime's empty default.
#include "WinModule.h"

HINSTANCE s_moduleInstance = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reason;
  (void)reserved;
  s_moduleInstance = module;
  return TRUE;
}
