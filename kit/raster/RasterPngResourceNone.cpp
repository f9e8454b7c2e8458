// Builds without module resources: images come from files only.
#include "Raster.h"

RasterMemBitmap* RasterLoadPNGFromResource(void*, int, RasterMemBitmap* dest) {
  if (dest) dest->resize(0, 0);
  return nullptr;
}
