#include <strings.h>

#include <cstring>

#include "IGraphicsCocoa.h"
#include "IGraphicsMac.h"
#include "MacPlatform.h"
#include "Raster.h"

RasterBitmap* LoadImgFromResourceOSX(const char* bundleIdentifier, const char* fileName) {
  if (!fileName) return nullptr;
  const char* dot = std::strrchr(fileName, '.');
  const char* extension = dot ? dot + 1 : fileName;
  if (strcasecmp(extension, "png") != 0) return nullptr;

  RasterBitmap* bitmap = nullptr;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSBundle* bundle = MacBundleWithIdentifier(bundleIdentifier);
  // Images are found by their base name: the folders of the file name and
  // its extension are dropped.
  NSString* baseName = [[ToNSString(fileName) lastPathComponent] stringByDeletingPathExtension];
  if (bundle && [baseName length] > 0) {
    NSString* path = [bundle pathForResource:baseName ofType:@"png"];
    const char* file = path ? [path UTF8String] : nullptr;
    if (file && *file) bitmap = RasterLoadPNG(file, nullptr);
  }
  [pool drain];
  return bitmap;
}
