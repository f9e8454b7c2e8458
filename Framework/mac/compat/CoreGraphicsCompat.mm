#include "CoreGraphicsCompat.h"

#import <GNUstepGUI/GSDisplayServer.h>

#include <cstdlib>
#include <cstring>
#include <vector>

struct CGContext {
  NSGraphicsContext* context;
};
struct QdCompatCGColorSpace {
  int refs;
};
struct QdCompatCGDataProvider {
  const uint8_t* data;
  size_t size;
  void* info;
  CGDataProviderReleaseDataCallback release;
};
struct CGImage {
  size_t width, height, bytesPerRow;
  std::vector<uint8_t> rgba;  // a copy in the layout AppKit's bitmaps take
};

CGContextRef QdCompatCGContextWithGraphicsContext(NSGraphicsContext* context) {
  if (!context) return nullptr;
  return new CGContext{context};
}

void QdCompatCGContextRelease(CGContextRef context) { delete context; }

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size) {
  double scale = 1.0;
  if (context) {
    const char* text = std::getenv("QD_GNUSTEP_DEVICE_SCALE");
    if (text && *text) {
      const double s = std::atof(text);
      if (s > 0.0) scale = s;
    }
  }
  return CGSizeMake(size.width * scale, size.height * scale);
}

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image) {
  if (!context || !image || image->rgba.empty()) return;
  unsigned char* planes[1] = {image->rgba.data()};
  NSBitmapImageRep* rep = [[NSBitmapImageRep alloc]
      initWithBitmapDataPlanes:planes
                    pixelsWide:static_cast<NSInteger>(image->width)
                    pixelsHigh:static_cast<NSInteger>(image->height)
                 bitsPerSample:8
               samplesPerPixel:4
                      hasAlpha:YES
                      isPlanar:NO
                colorSpaceName:NSDeviceRGBColorSpace
                   bytesPerRow:static_cast<NSInteger>(image->width * 4)
                  bitsPerPixel:32];
  NSGraphicsContext* saved = [NSGraphicsContext currentContext];
  [NSGraphicsContext setCurrentContext:context->context];
  [context->context saveGraphicsState];
  [context->context setImageInterpolation:NSImageInterpolationNone];
  [rep drawInRect:NSMakeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height)
          fromRect:NSZeroRect
         operation:NSCompositeCopy
          fraction:1.0
    respectFlipped:NO
             hints:nil];
  [context->context restoreGraphicsState];
  [NSGraphicsContext setCurrentContext:saved];
  [rep release];
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return new QdCompatCGColorSpace{1}; }

CGColorSpaceRef CGColorSpaceCreateWithPlatformColorSpace(const void* profile) {
  return profile ? new QdCompatCGColorSpace{1} : nullptr;
}

void CGColorSpaceRelease(CGColorSpaceRef space) {
  if (space && --space->refs == 0) delete space;
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release) {
  if (!data) return nullptr;
  return new QdCompatCGDataProvider{static_cast<const uint8_t*>(data), size, info, release};
}

void CGDataProviderRelease(CGDataProviderRef provider) {
  if (!provider) return;
  if (provider->release) provider->release(provider->info, provider->data, provider->size);
  delete provider;
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo bitmapInfo,
                         CGDataProviderRef provider, const CGFloat* decode, bool shouldInterpolate,
                         CGColorRenderingIntent intent) {
  (void)decode, (void)shouldInterpolate, (void)intent;
  if (!provider || !space || width == 0 || height == 0) return nullptr;
  if (bitsPerComponent != 8 || bitsPerPixel != 32 || bitmapInfo != kCGImageAlphaNoneSkipFirst) return nullptr;
  if (bytesPerRow < width * 4 || provider->size < bytesPerRow * (height - 1) + width * 4) return nullptr;
  CGImage* image = new CGImage{width, height, bytesPerRow, {}};
  image->rgba.resize(width * height * 4);
  uint8_t* out = image->rgba.data();
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* in = provider->data + y * bytesPerRow;
    for (size_t x = 0; x < width; ++x, in += 4, out += 4) {
      out[0] = in[1];
      out[1] = in[2];
      out[2] = in[3];
      out[3] = 255;  // the first byte is skipped: the image is opaque
    }
  }
  return image;
}

void CGImageRelease(CGImageRef image) { delete image; }

CGDirectDisplayID CGMainDisplayID() { return 1; }

size_t CGDisplayPixelsHigh(CGDirectDisplayID display) {
  (void)display;
  NSScreen* screen = [NSScreen mainScreen];
  return screen ? static_cast<size_t>([screen frame].size.height) : 0;
}

CGError CGDisplayHideCursor(CGDirectDisplayID display) {
  (void)display;
  [NSCursor hide];
  return kCGErrorSuccess;
}

CGError CGDisplayShowCursor(CGDirectDisplayID display) {
  (void)display;
  [NSCursor unhide];
  return kCGErrorSuccess;
}

CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point) {
  GSDisplayServer* server = GSCurrentServer();
  if (!server) return kCGErrorFailure;
  // The display server takes a bottom-up position.
  const CGFloat height = static_cast<CGFloat>(CGDisplayPixelsHigh(display));
  [server setMouseLocation:NSMakePoint(point.x, height - point.y) onScreen:0];
  return kCGErrorSuccess;
}
