// PNG images stored as module resources of type "PNG".
#include <windows.h>

#include "Raster.h"

// Finds, loads and locks the resource, then decodes its bytes in place; a missing or too short one
// empties dest. Nothing is freed, because resource memory belongs to the loaded module.
RasterMemBitmap* RasterLoadPNGFromResource(void* module, int resourceId, RasterMemBitmap* dest) {
  HMODULE mod = static_cast<HMODULE>(module);
  HRSRC res = FindResourceA(mod, MAKEINTRESOURCEA(resourceId), "PNG");
  HGLOBAL handle = res ? LoadResource(mod, res) : nullptr;
  const void* data = handle ? LockResource(handle) : nullptr;
  const DWORD size = res ? SizeofResource(mod, res) : 0;
  if (!data || size < 8) {
    if (dest) dest->resize(0, 0);
    return nullptr;
  }
  return RasterLoadPNGFromMemory(data, size, dest);
}
